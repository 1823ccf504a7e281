#pragma once
#include "Src/Game/ovRestaurantParts.h"

namespace Ovenfly {

// The restaurant loader's way to the central object's level files, level
// counters, refill button and interior screen.
class CLevelParts : public IRestaurantParts {
public:
  explicit CLevelParts(CGameData* gameData) : m_pGameData(gameData) {}

  void AcquireLevelFile(int level) override;
  void ReleaseLevelFile() override;
  void LoadLocation() override;
  void UpdateGeneratingCoins(int level) override;
  void StartLevel(int level) override;
  void RefreshRefillButton() override;
  void PrepareInteriorScreen() override;
  void RequestInteriorResources() override;
  void RecomputeInteriorBonuses() override;

private:
  CGameData* m_pGameData;
  int m_iHeldLevel = 0; // the level whose file is held; 0 for none
};

} // namespace Ovenfly
