#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"
#include "Framework/Core/ulValueTypes.h"

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

class CEnvironmentItem;
class CGameData;
class IInteriorInfoFrame;
struct SLocationSave;
struct STimeValue;

// A bonus an interior upgrade gives.
struct SEnvBonus {
  enum EKind : int { EXTRA_CLIENT = 1, TIPS_INCREASE = 2, EXIT_TIME_INCREASE = 4, TIP_TIME_INCREASE = 8 };
  int kind = 0;
  float value = 0.0f;
};

// One upgrade level of an interior item.
struct SEnvUpgrade {
  std::vector<SEnvBonus> bonuses;
  bool discounted = false;
  int duration = 0; // seconds
  int discountPercent = 0;
  int finishCostCoins = 0;
  int finishCostGems = 0;
  int rewardXP = 0;
  int costCoins = 0; // after an occasion's discount
  int costGems = 0;
  int fileCostCoins = 0; // the price the file gives, kept beside the current one
  int fileCostGems = 0;
  int level = 0;
};

// An upgradable interior item with its places and upgrade levels.
class CEnvironmentItemData {
public:
  CEnvironmentItemData(const char* name, const char* nameId, const char* type);

  std::string m_sName;
  std::string m_sNameId;
  // The phrase of the name id in the current language; empty without one.
  std::string m_sDisplayName;
  std::string m_sType;
  int m_iPlaceCount = 1;
  int m_iSaveIndex = 0; // of the first place; the others follow
  std::vector<SEnvUpgrade> m_upgrades;
};

// The interior totals of the current restaurant that a level starts with.
struct SInteriorBonuses {
  int extraCustomers = 0;
  float tips = 0.0f;
  float exitTime = 0.0f;
  float tipTime = 0.0f;
};

// The interior of the current restaurant: the item descriptions, the items
// at their places, the scroll of the interior screen, upgrades bought and
// finished, bonuses and discounts.
class CEnvironmentData : public Ulmara::IEventHandler {
public:
  // The events it is subscribed to, in order.
  static constexpr int kEvents[] = {48, 38, 39, 40, 64, 102, 26, 112};

  CEnvironmentData();
  ~CEnvironmentData() override;
  CEnvironmentData(const CEnvironmentData&) = delete;
  CEnvironmentData& operator=(const CEnvironmentData&) = delete;

  void OnEvent(const Ulmara::SEvent* event) override;

  // Drops every description and item and restores the initial values.
  void Reset();
  void AddItem(std::unique_ptr<CEnvironmentItemData> item);
  // Every description's display name again, in the current language.
  void RefreshItemNames();
  const std::vector<std::unique_ptr<CEnvironmentItemData>>& GetItems() const { return m_items; }
  // First description of that exact name; null when none.
  CEnvironmentItemData* FindItemData(const char* name) const;
  // The item of the description at the place, made when missing.
  CEnvironmentItem* AddPlace(CEnvironmentItemData* data, int place);
  const std::vector<std::unique_ptr<CEnvironmentItem>>& GetPlaces() const { return m_places; }

  // One root object of the interior screen's layout: an item's part, an
  // extent marker, or a part of the screen.
  void AddLayoutObject(Ulmara::Layout::IObject* object);
  // After the last object: where outward scrolling starts to be damped.
  void FinishLayout();
  // The interior spans left..right in layout units on a screen of that aspect.
  void SetExtent(float left, float right, float aspect);
  // Damped towards the nearer end beyond the damping start, clamped to the range.
  void ScrollBy(float delta);
  // Nothing when the scroll did not change, unless forced.
  void ApplyScroll(bool force);
  // The scroll as -1 at its maximum to 1 at its minimum; 0 without a range.
  float GetNormalizedPosition() const;

  // Sums the bonuses of every item's current level into the restaurant's
  // block (words 1, 2, 3 and 15) and tells the tasks of what rose.
  void RecomputeBonuses();
  // What RecomputeBonuses wrote into the current restaurant's block; zero
  // without one. The level start adds these to its customers.
  SInteriorBonuses GetBonuses() const;
  // Coin prices of every level lowered by the percentage, rounded up; gems stay.
  void ApplyDiscount(int percent);
  void ClearDiscount();

  void SelectItem(CEnvironmentItem* item);
  void DeselectItem();
  // Every item stops animating; true when any item's sound played.
  bool SuspendItems();
  // Items in their playing phase start its animation over.
  void ResumeActiveAnimations();
  void Update(float dt);
  void RequestResources();
  void ReleaseResources();
  // The item's panel in screen units; (0, 0) when no item of that name is at
  // the place (any place for 0 or less).
  Ulmara::Vector2 GetItemPanelPosition(const char* name, int place) const;
  // The save entry of an item's place, as the interior screen reads it back;
  // false when no item has that save index.
  bool RestoreItemState(int saveIndex, int level, const STimeValue& start, const STimeValue& end, bool upgrading);
  // Buys the selected item's next level (after the purchase check).
  void StartSelectedUpgrade();
  // Pays the selected item's finish-now price; the item completes soon.
  void FinishSelectedUpgradeNow();
  // Completes every item whose finish-now was paid (when the screen or the
  // restaurant is left).
  void SettlePaidUpgrades();
  // Block word 1591 once every item is at its last level.
  void CheckInteriorComplete();
  void SaveItem(CEnvironmentItem* item);

  bool m_bAtScrollLimit = false;
  int m_iUpgradesDone = 0;
  // Places times upgrade levels over every item.
  int m_iUpgradeTotal = 0;
  float m_fScreenAspect = 0.0f;
  float m_fAppliedScroll = 0.0f;
  CGameData* m_pGameData = nullptr; // not owned
  float m_fScrollRatio = 0.0f;
  float m_fMaxScroll = 0.0f;
  float m_fMinScroll = 0.0f;
  float m_fLeft = 99.0f;
  float m_fRight = -99.0f;
  float m_fScroll = 0.0f;
  float m_fScrollY = 0.0f;
  CEnvironmentItem* m_pSelected = nullptr;
  // Part of the range, from the middle, beyond which scrolling outwards is
  // damped; 1 (no damping) without a damping marker.
  float m_fDampingStart = 1.0f;
  float m_fDampingWidth = 0.0f;
  float m_fHiddenStart = 0.0f;
  float m_fHiddenWidth = 0.0f;
  bool m_bResourcesRequested = false;
  // Sound group 2 was paused for a dialog over the screen.
  bool m_bSoundsPaused = false;
  std::vector<Ulmara::Layout::IObject*> m_screenParts; // not owned
  std::vector<Ulmara::Layout::IObject*> m_effects;     // not owned
  std::vector<Ulmara::Layout::IObject*> m_spines;      // not owned

private:
  // The purchase check of events 38 and 40: affordable, it reports and buys;
  // otherwise the shop opens.
  void TryPurchase(bool finishNow);
  SLocationSave* Block() const;
  // The info dialog; null when the dialog manager has none (or it is not open).
  IInteriorInfoFrame* FindInfoFrame() const;
  IInteriorInfoFrame* OpenInfoFrame() const;
  // The open info dialog shows the item again when it is the one shown.
  void RefreshInfoFrame(CEnvironmentItem* item) const;
  // The open info dialog requests its layout again after an ended upgrade.
  void ReloadInfoFrameLayout();
  void Send(int id, Ulmara::CEventArgs* args = nullptr) const;
  void RefreshPrices();
  void OnDialogShown(const Ulmara::CEventArgs* arg);
  void OnDialogClosed(const Ulmara::CEventArgs* arg);
  void OnUpgradeEnded(CEnvironmentItem* item);

  std::vector<std::unique_ptr<CEnvironmentItemData>> m_items;
  std::vector<std::unique_ptr<CEnvironmentItem>> m_places;
};

} // namespace Ovenfly
