#include <gtest/gtest.h>

#include <memory>

#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/RestaurantMapFixture.h"
#include "Tests/Ovenfly/SavedRecords.h"

namespace {

using namespace RestaurantMapFixture;

// Leaving the game blocks the automatic save: whatever changed since the
// last one is written as the map moves on, not lost.
TEST_F(RestaurantMap, ExitGameWritesAChangedRecordBeforeTheGameEnds)
{
  EnterAndShow();
  auto records = std::make_unique<SavedRecords>(TestDir() + "/exit");
  game->SetSaveData(data.get(), tutorials.get(), records->module.get());
  game->m_saveDataName = kSaveDataName;
  game->m_tutorialsSaveDataName = kTutorialsSaveDataName;
  records->data->coins = 4321;
  game->SetSaveDirty();
  dispatcher.Send(int(EUserEventType::ExitGame));
  Frame();
  EXPECT_EQ(map->GetLeaveMode(), CRestaurantSelection::LeaveExit);
  EXPECT_FALSE(game->IsSaveDirty());
  records->module->WaitUntilIdle();
  game->SetSaveData(data.get(), tutorials.get(), nullptr);
  records->Open(true);
  EXPECT_EQ(records->data->coins, 4321u);
  map->OnLeave();
}

} // namespace
