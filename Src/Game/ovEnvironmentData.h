#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"

namespace Ovenfly {

class CGameData;

// A bonus an interior upgrade gives.
struct SEnvBonus {
  enum EKind : int { EXTRA_CLIENT = 1, TIPS_INCREASE = 2, EXIT_TIME_INCREASE = 4, TIP_TIME_INCREASE = 8 };
  int kind = 0;
  float value = 0.0f;
};

// One upgrade level of an interior item.
struct SEnvUpgrade {
  std::vector<SEnvBonus> bonuses;
  int duration = 0; // seconds
  int finishCostCoins = 0;
  int finishCostGems = 0;
  int rewardXP = 0;
  int costCoins = 0;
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
  std::string m_sType;
  int m_iPlaceCount = 1;
  int m_iSaveIndex = 0; // of the first place; the others follow
  std::vector<SEnvUpgrade> m_upgrades;
};

// The interior of the current restaurant: its upgradable items.
class CEnvironmentData : public Ulmara::IEventHandler {
public:
  // The events it is subscribed to, in order.
  static constexpr int kEvents[] = {48, 38, 39, 40, 64, 102, 26, 112};

  void OnEvent(const Ulmara::SEvent*) override {}

  // Drops every item.
  void Reset();
  void AddItem(std::unique_ptr<CEnvironmentItemData> item);
  const std::vector<std::unique_ptr<CEnvironmentItemData>>& GetItems() const { return m_items; }

  CGameData* m_pGameData = nullptr; // not owned
  // Places times upgrade levels over every item.
  int m_iUpgradeTotal = 0;

private:
  std::vector<std::unique_ptr<CEnvironmentItemData>> m_items;
};

} // namespace Ovenfly
