#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Src/Game/ovManagers.h"
#include "Src/Game/ovRestaurantParts.h"

namespace tinyxml2 {
class XMLElement;
}

namespace Ovenfly {

class CLocationData;

// A row of the kitchen-upgrades dialog: an appliance (kind 0) or an
// ingredient (kind 1) of the restaurant file's "KitchenUpgradeList".
struct SKitchenUpgradeRow {
  enum EKind : int { KIND_APPARATUS = 0, KIND_INGREDIENT = 1 };
  std::string name;
  int kind = KIND_APPARATUS;
};

// Builds the current restaurant from its files and its block of the save
// record, in stages spread over frames: each stage requests resources, and
// answers false until the resource manager has loaded them, so that the
// screens keep drawing and call again next frame.
class CLocationLoader : public IRestaurantLoader {
public:
  // Without parts, the loader reaches the central object's level files and
  // counters and nothing else; given parts are not owned.
  CLocationLoader(CGameData* gameData, CLocationData* location, IRestaurantParts* parts = nullptr);

  // Stage 1: the restaurant's resource list, tasks and level counters.
  bool LoadResources();
  // Stage 1, the restaurant files and layout, then the level (-1: the level
  // the restaurant keeps). True once the level was started.
  bool LoadLevel(int level) override;
  // Stage 1, then the interior file, once per restaurant.
  bool LoadInterior() override;
  void RequestCustomerLayouts();
  void ReleaseCustomerLayouts();
  // Block words 8 to 10, 18 and 19 from the kitchen-upgrade rows.
  void ComputeUpgradeTotals();
  // The saved appliance and ingredient states, again.
  void RestoreApparatusStates();
  void RestoreIngredientStates();
  // Back to the start, so that the next LoadLevel reads the files again.
  void ResetFlags() override;

  const std::vector<SKitchenUpgradeRow>& GetKitchenUpgradeRows() const { return m_kitchenUpgradeRows; }

  bool m_bCustomerLayoutsRequested = false;
  bool m_bInteriorLoaded = false;
  bool m_bResourcesLoaded = false;
  bool m_bLevelReady = false;
  bool m_bSecondPhaseQueued = false;
  bool m_bInteriorScreenFlag = false;
  bool m_bResourcesRequested = false;
  bool m_bFilesParsed = false;
  bool m_bLevelStartMode = false;
  int m_iLevel = 1;

private:
  void ParseFiles();
  void ParseIngredients();
  void ParseDishes();
  void ParseEquipment();
  void ParseRestaurantFile();
  void ParseStartingEquipment(const tinyxml2::XMLElement* element);
  void ParseNewEquipment(const tinyxml2::XMLElement* element);
  void GiftCupcakeHeap(IApparatus* heap);
  void ParseInterior();
  void ParseGameConfig();
  void ParseMoodConfigs();
  void QueueLoading();
  // The level the restaurant keeps: the challenge's next one or the highest.
  int KeptLevel() const;
  bool IsChallengeActive() const;
  // The restaurant's resource name from a pattern with one "%02d".
  std::string Name(const char* pattern) const;

  CGameData* m_pGameData;
  CLocationData* m_pLocation;
  IRestaurantParts* m_pParts;
  std::unique_ptr<IRestaurantParts> m_pOwnParts;
  std::vector<SKitchenUpgradeRow> m_kitchenUpgradeRows;
  // The level whose file stage 1 holds; 0 for none.
  int m_iHeldLevelFile = 0;
};

} // namespace Ovenfly
