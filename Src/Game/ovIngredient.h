#pragma once
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "Src/Game/ovOutputItem.h"
#include "Src/Game/ovUpgradeRecord.h"

namespace tinyxml2 {
class XMLElement;
}
namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

class CGameData;

// Something that takes the ingredient's upgrade level with it.
struct SIngredientDependant {
  enum EKind : int { KIND_OTHER = 0, KIND_APPARATUS = 1, KIND_INGREDIENT = 2 };
  int kind = KIND_OTHER;
  std::string name;
};

// An ingredient of the current restaurant with the upgrade levels the player
// buys between levels: the level picks its pictures, effects and prices, and
// buying one upgrades its dependants, is reported to the wallet server and
// moves the restaurant's kitchen-upgrade percentage.
// The restaurant's saved level of the ingredient of that save index
// follows the new level; each bought step from the saved level up, from the
// entry's lowest reported level on, goes to the wallet server.
void CatchUpSavedIngredient(CGameData& game, int index, int level, const char* name);

class CIngredient : public COutputItem {
public:
  CIngredient(const char* name, const char* nameId, bool limited, bool isItem, CGameData* gameData);

  // Level of the current record; 0 while there is none.
  int GetUpgradeLevel() const override;
  virtual int GetLevelRatio(int /*level*/, int /*extra*/) const { return 0; }
  // The ingredient's element of the restaurant's ingredient file.
  virtual void ParseXML(const tinyxml2::XMLElement* element);

  void AddUpgrade(const SIngredientUpgrade& upgrade);
  // The record of that level, or null.
  SIngredientUpgrade* FindUpgrade(int level);
  const SIngredientUpgrade* GetCurrentUpgrade() const { return m_pCurrentUpgrade; }
  // The first record, or null.
  SIngredientUpgrade* GetFirstUpgrade();
  // Quietly makes the first record the current one, as a freshly read
  // ingredient has it.
  void SelectFirstUpgrade() { m_pCurrentUpgrade = GetFirstUpgrade(); }

  // Unlock level of the first appliance built on this ingredient; 0 for none.
  int GetUnlockLevel() const;
  // -1 for a level without a record.
  int GetUpgradeCostGems(int level, bool withDiscount);
  // The record after the current one (the first without a current one)
  // carries a discount.
  bool HasNextLevelDiscount();
  // -1 drops the level. Otherwise false when the ingredient already has
  // that level or more (unless forced) or has no record of it; the
  // dependants are upgraded even then.
  bool SetUpgradeLevel(int level, bool force);
  // Percent off the coin price of the records of that level (-1: of all),
  // computed in single precision as the prices were set.
  void SetDiscount(int percent, int level);

  // Effect objects of the restaurant that play when the ingredient is
  // upgraded; those of the current level (or of any) are the matching ones.
  void AddUpgradeEffect(Ulmara::Layout::IObject* object);
  void MarkUpgradeEffects();
  void ReleaseUpgradeEffects();
  void RequestUpgradeEffects();
  void UpdateUpgradeEffects(float dt);
  void PlayUpgradeEffects();

  std::string m_sNameId;
  std::string m_sPlainName;
  bool m_bAvailable = false;
  bool m_bAtTopLevel = false;
  bool m_bNewMark = false;
  int m_iHighestLevel = 0;
  std::list<SIngredientUpgrade> m_upgrades; // in element order
  std::vector<Ulmara::Layout::IObject*> m_upgradeEffects; // not owned
  CIngredient* m_pRequiredIngredient = nullptr;
  bool m_bAcknowledged = false;
  bool m_bIsItem;
  bool m_bLimited;
  bool m_bEffectPending = false;
  bool m_bSkipSave = false;
  CGameData* m_pGameData; // not owned
  // While set (even to null) the pictures ignore upgrade levels.
  std::optional<CIngredient*> m_appearanceDependency;
  std::vector<SIngredientDependant> m_dependants;

private:
  bool MatchesLevel(const Ulmara::Layout::IObject* object) const;
  bool IsRestaurantLoaded() const;
  template <class F>
  void ForMatchingEffects(F f) const;
  void UpgradeDependant(const SIngredientDependant& dependant, int level, bool force);
  void UpdateKitchenPercentage();

  SIngredientUpgrade* m_pCurrentUpgrade = nullptr;
};

// Restaurant 18's stove fuel: how fast each level burns.
class CLoc18WoodIngredient : public CIngredient {
public:
  using CIngredient::CIngredient;

  // Temperature gain over the level's burn speed, truncated; 0 for a level
  // the file gives no speed for.
  int GetLevelRatio(int level, int extra) const override;
  void ParseXML(const tinyxml2::XMLElement* element) override;

  std::vector<float> m_burnSpeeds; // index: upgrade level
  float m_fTemperatureGain = 0.0f;
};

} // namespace Ovenfly
