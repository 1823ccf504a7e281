/*
 * Sets up a started game whose restaurant has a small interior, so that tests can buy levels and
 * see who was told. Tasks and achievements are replaced by versions that write their calls into
 * the shared log, while a global handler keeps the events sent. The helper functions build layout
 * objects and upgrade records with fixed values. The log is emptied at the end of SetUp, so a test
 * sees only what it caused itself.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Src/Game/ovEnvironmentData.h"
#include "Src/Game/ovEnvironmentItem.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/CustomerFixtures.h"
#include "Tools/LayoutWriter.h"
#include "Tests/Common/NullManagers.h"

// The interior of restaurant 4 with noted tasks and achievements, and the
// events it sends.
namespace InteriorFixture {

using namespace Ovenfly;

class NotedTasks : public FakePart<NullTasksManager> {
public:
  using FakePart::FakePart;
  // The kind is written before the value, the reverse of the parameters. std::to_string prints
  // floats with six decimals, so 1.5 of kind 2 reads "Bonus 2 1.500000".
  void OnBonusChanged(float value, int kind) override
  {
    Note("Bonus " + std::to_string(kind) + " " + std::to_string(value));
  }
  // Only the item and its level are noted. The other numbers and the item pointer are left out, so
  // tests cannot check them through the log.
  void OnItemUpgraded(const char* item, int level, int, int, int, CEnvironmentItem*) override
  {
    Note(std::string("Upgraded ") + item + " " + std::to_string(level));
  }
};

class NotedAchievements : public FakeAchievements {
public:
  using FakeAchievements::FakeAchievements;
  void OnUpgradeBought(int coins, int experience) override
  {
    Note("Bought " + std::to_string(coins) + " " + std::to_string(experience));
  }
  void OnGameEvent(int event) override { Note("GameEvent " + std::to_string(event)); }
};

// Every event the interior sends.
struct SentEvents : Ulmara::IEventHandler {
  // Events may come without an argument, so the pointer is tested before its kind is read. As ids
  // takes every event and dialogs only some, the two lists do not match up by position.
  void OnEvent(const Ulmara::SEvent* event) override
  {
    ids.push_back(event->id);
    if (event->args && event->args->m_iKind == CDialogArg::kKind)
      dialogs.push_back(static_cast<const CDialogArg*>(event->args)->m_iDialogId);
  }
  std::vector<int> ids;
  std::vector<int> dialogs;
};

// Layout objects for the interior screens the tests write.
inline Tools::SLayoutObject LObject(const char* type, int typeId, const char* name, std::vector<Tools::SLayoutProperty> properties)
{
  Tools::SLayoutObject object;
  object.type = type;
  object.typeId = typeId;
  object.name = name;
  object.properties = std::move(properties);
  return object;
}

// Offset and size are added after the caller's own properties, so that order is part of what gets
// written.
inline Tools::SLayoutObject LSprite(const char* name, const char* offset, const char* size, std::vector<Tools::SLayoutProperty> properties)
{
  properties.push_back({"Offset", "Vector2", offset});
  properties.push_back({"Size", "Vector2", size});
  return LObject("Sprite2D", 1, name, std::move(properties));
}

// The current cost and the cost from the file start out equal. The finish costs, experience and
// duration are the same for every level, so expected values can be worked out without looking at
// the item.
inline SEnvUpgrade Level(int number, int coins, int gems, std::vector<SEnvBonus> bonuses = {})
{
  SEnvUpgrade level;
  level.level = number;
  level.costCoins = level.fileCostCoins = coins;
  level.costGems = level.fileCostGems = gems;
  level.finishCostCoins = 7;
  level.finishCostGems = 3;
  level.rewardXP = 5;
  level.duration = 60;
  level.bonuses = std::move(bonuses);
  return level;
}

// The interior of restaurant 4: a table with two places and a lamp.
class Interior : public RestaurantTest {
protected:
  SGameParts Parts() override
  {
    SGameParts parts = AllParts();
    // The factories capture the fixture to reach its log, so they may only be used while the
    // fixture lives.
    parts.tasks = [this](CGameData&, IGamePart*) -> ITasksManager* { return new NotedTasks(log, "Tasks"); };
    parts.achievements = [this](CGameData&) -> IAchievementManager* {
      return new NotedAchievements(log, "Achievements");
    };
    return parts;
  }
  void SetUp() override
  {
    RestaurantTest::SetUp();
    game->Init();
    // The block is fetched after Init, and the items are added to the interior later still. A
    // missing block ends SetUp here, before any of the pointers below are set.
    block = game->GetCurrentLocationSave();
    ASSERT_NE(block, nullptr);
    auto table = std::make_unique<CEnvironmentItemData>("Table", "ENV_TABLE", "Furniture");
    table->m_iSaveIndex = 1;
    table->m_iPlaceCount = 2;
    table->m_upgrades = {Level(1, 101, 0, {{SEnvBonus::EXTRA_CLIENT, 1.5f}, {SEnvBonus::TIPS_INCREASE, 0.25f}}),
                         Level(2, 500, 10, {{SEnvBonus::EXTRA_CLIENT, 2.0f}})};
    auto lamp = std::make_unique<CEnvironmentItemData>("Lamp", "ENV_LAMP", "Light");
    lamp->m_iSaveIndex = 3;
    lamp->m_upgrades = {Level(1, 40, 2, {{SEnvBonus::EXTRA_CLIENT, 1.4f}, {SEnvBonus::EXIT_TIME_INCREASE, 3.0f}})};
    interior().AddItem(std::move(table));
    interior().AddItem(std::move(lamp));
    // The unique pointers were moved into the interior above, so the data has to be looked up by
    // name again. The table's places are numbered 1 and 2; the lamp, which has just one, uses -1.
    tableOne = interior().AddPlace(interior().FindItemData("Table"), 1);
    tableTwo = interior().AddPlace(interior().FindItemData("Table"), 2);
    lamp_ = interior().AddPlace(interior().FindItemData("Lamp"), -1);
    for (const auto& item : interior().GetPlaces())
      item->RefreshLevel();
    // Registered last, so events from the set-up itself are not recorded.
    dispatcher.AddGlobalHandler(&sent);
    log.lines.clear();
  }
  void TearDown() override
  {
    dispatcher.RemoveHandler(&sent);
    RestaurantTest::TearDown();
  }
  CEnvironmentData& interior() { return location->m_interior; }
  void Buy(CEnvironmentItem* item, int level)
  {
    // Sets the level directly and then refreshes the item. No coins or gems are taken and no
    // purchase is announced by this helper itself.
    item->m_pCurrentLevel = item->FindLevel(level);
    item->RefreshLevel();
  }

  // These pointers are borrowed from the game and its interior. They are valid from the end of
  // SetUp until the base fixture's TearDown, and tests must not delete them.
  SLocationSave* block = nullptr;
  CEnvironmentItem* tableOne = nullptr;
  CEnvironmentItem* tableTwo = nullptr;
  CEnvironmentItem* lamp_ = nullptr;
  SentEvents sent;
};


} // namespace InteriorFixture
