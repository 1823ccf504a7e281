#pragma once
#include <vector>

#include "Src/Apparatus/ovSpawner.h"

namespace Ovenfly {

// Restaurant 23's spawner: each place has "Active" sprites that show while
// the place produces.
class CLoc23Spawner : public CSpawner {
public:
  using CSpawner::CSpawner;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void UnbindLayout() override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void ResetForLevel() override;
  void FinishPlace(int place) override;
  void StartPlace(int place) override;

  // The place's sprites held for this level (all of them for place -1).
  void ShowActiveSprites(int place, bool visible) const;

  std::vector<Ulmara::Layout::IObject*> m_vecHeldResources;
  std::vector<Ulmara::Layout::IObject*> m_vecActiveSprites;
};

} // namespace Ovenfly
