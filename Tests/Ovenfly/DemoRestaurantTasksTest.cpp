// The demo's level tasks counted by the real tasks manager over a demo
// restaurant loaded from the content sources.
#include <vector>

#include <gtest/gtest.h>

#include "Src/Managers/ovTasksManager.h"
#include "Tests/Ovenfly/DemoRestaurantFixture.h"

using namespace Ovenfly;

namespace {

// A demo restaurant whose central object keeps its own tasks manager.
class DemoTasks : public DemoRestaurant {
protected:
  SGameParts Parts() override
  {
    SGameParts parts = DemoRestaurant::Parts();
    parts.tasks = nullptr;
    return parts;
  }
};

// The tea house's task of the cookie oven standing empty: the oven's places
// keep the cookie they bake in their item data while empty, so only a place
// with a cookie on it, or one waiting to be taken, holds an item.
TEST_F(DemoTasks, TheTeaHousesEmptyCookieOvenCountsForItsEmptySpotTask)
{
  Load(1, 29);
  auto* tasks = dynamic_cast<CTasksManager*>(game->GetTasksManager());
  ASSERT_NE(tasks, nullptr);
  const STask* empty = nullptr;
  for (const auto& task : tasks->GetTasks())
    if (task->m_eKind == ETaskKind::EmptySpot && task->m_sName == "CookieOven")
      empty = task.get();
  ASSERT_NE(empty, nullptr) << "no task of the empty cookie oven";
  CApparatus* oven = Appliance("CookieOven");
  ASSERT_NE(oven, nullptr);
  const std::vector<CItemNode*> places = Places(oven);
  ASSERT_FALSE(places.empty());
  // Every place baking: no place stands empty.
  for (CItemNode* place : places)
    place->m_bActive = true;
  tasks->Update(1.0f);
  EXPECT_TRUE(empty->m_lSpotTimers.empty());
  // Empty again, each shown place counts its empty time; the level's end
  // completes the task within its 600 s.
  for (CItemNode* place : places)
    place->m_bActive = false;
  tasks->Update(2.0f);
  ASSERT_FALSE(empty->m_lSpotTimers.empty());
  EXPECT_EQ(empty->m_lSpotTimers.front(), 2.0f);
  tasks->EvaluateLevel();
  EXPECT_TRUE(empty->m_bCompleted);
}

} // namespace
