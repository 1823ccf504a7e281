/*
 * Drives a level-select scroll list and its rows directly, with no dialog around them. The fixture
 * sets up a game with one restaurant's results, builds rows over the save's result array and
 * registers them with the scroll. Tests then feed in presses, moves, releases and timed updates.
 * Outcomes are read from three places: the state of the rows and the scroll, the user events
 * caught by the recorder, and the sound lines in the log.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Src/Dialogs/Progress/ovLevelSelectScroll.h"
#include "Src/Dialogs/Progress/ovScrollBarItemLevelSelect.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Game/ovWheelInput.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/GameDataTestSupport.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZInput.h"

namespace {

using Ovenfly::CScrollBarItemLevelSelect;
using Ovenfly::SLevelSelectScroll;
using Ovenfly::Vector2;
using Row = CScrollBarItemLevelSelect;

// Restaurant 1 with twelve levels, the first seven open with results 3, 2,
// 1, 0, 0, 1, 0. Rows are 0.2 high with frames 0.2 apart and 0.08 wide; the
// field shows two rows.
class LevelListTest : public GameDataTest {
protected:
  static constexpr float kRowHalf = 0.1f;
  void SetUp() override
  {
    GameDataTest::SetUp();
    Ovenfly::SGameParts parts = AllParts();
    // With no factory given, the game makes its own location object; the cast below needs a real
    // CLocationData so that the level count can be set.
    parts.locationData = nullptr;
    Make(true, std::move(parts));
    game->Init();
    game->m_iCurrentLocation = 1;
    location = dynamic_cast<Ovenfly::CLocationData*>(game->GetLocationData());
    ASSERT_NE(location, nullptr);
    location->m_iLevelCount = 12;
    // A result of -1 marks a locked level, while 0 is already open. Seven open levels put the
    // border inside row 1: levels 6 and 7 are open, 8 to 10 locked.
    const int results[] = {3, 2, 1, 0, 0, 1, 0};
    for (int i = 0; i < Ovenfly::kLevelsPerLocation; ++i)
      Block().bestResult[i] = i < 7 ? results[i] : -1;
    dispatcher.AddGlobalHandler(&events);
    // Touch is the starting point here, and a test about the mouse sets the flag itself. TearDown
    // puts it back because it is global and would carry over into other tests.
    Ovenfly::g_bMouseInput = false;
    scroll.Init({0.0f, 0.0f}, {1.0f, kRowHalf * 2.0f}, game.get());
  }
  void TearDown() override
  {
    Ovenfly::g_bMouseInput = true;
    Ovenfly::g_wheelInput = {};
    dispatcher.RemoveHandler(&events);
    // The scroll was handed plain pointers to the rows, so it lets go of them before they are
    // destroyed.
    scroll.Clear();
    rows.clear();
    GameDataTest::TearDown();
  }

  Row& AddRow(int r)
  {
    // Row r starts at level 5 * r + 1, so row 2 gets the address of bestResult[10], the result of
    // level 11. The unique_ptr keeps a row's address fixed while the vector grows, which the
    // scroll's plain pointer relies on.
    rows.push_back(std::make_unique<Row>(r, &Block().bestResult[5 * r], location->m_iLevelCount, 1.0f, kRowHalf,
                                         game.get()));
    Row& row = *rows.back();
    for (int i = 0; i < Row::kFrames; ++i)
      row.SetFrame(i, {-0.4f + 0.2f * float(i), 0.0f}, {0.08f, 0.08f});
    scroll.AddRow(&row);
    return row;
  }
  void AddRows()
  {
    for (int r = 0; r < 3; ++r)
      AddRow(r);
  }
  // The centre of frame i of a row where it stands now.
  static Vector2 FramePoint(const Row& row, int i) { return {-0.4f + 0.2f * float(i), row.GetCentre().y}; }
  int Played(unsigned sound) const
  {
    // Whole lines are compared, so counting sound 2 does not pick up sound 21.
    return int(std::count(log.lines.begin(), log.lines.end(), "SoundLoader.Play " + std::to_string(sound)));
  }

  Ovenfly::CLocationData* location = nullptr;
  SLevelSelectScroll scroll;
  std::vector<std::unique_ptr<Row>> rows;
  EventRecorder events;
};

TEST_F(LevelListTest, FramesPastTheLevelCountNeverExistDrawOrPress)
{
  AddRows();
  Row& last = *rows[2];
  // Row 2 begins at level 11, so frames 0 and 1 are levels 11 and 12, and frame 2 would be level
  // 13.
  EXPECT_TRUE(last.FrameExists(1));
  EXPECT_FALSE(last.FrameExists(2));
  // Even a stored result for level 13 must not bring its frame to life. The drawing queries count
  // frames from 1, so their frame 3 is index 2 in the press below.
  Block().bestResult[12] = 3;
  last.Refresh(12);
  EXPECT_FALSE(last.IsElementDrawn(3, Row::kAnyState, Row::kAnyValue));
  EXPECT_FALSE(last.IsNumberDrawn(3));
  EXPECT_FALSE(last.OnPointerDown(FramePoint(last, 2)));
  // Three rows of 0.2 make 0.6, and the field shows 0.4, which leaves 0.2 to scroll.
  EXPECT_FLOAT_EQ(scroll.m_fMaximum, 3 * 2 * kRowHalf - 4 * kRowHalf);
}

// One query to IsElementDrawn. The cases show its rules: an element with the lock value follows
// the locked state whatever its tag says, a state tag joined to an ordinary result is not drawn,
// and a locked level's -1 is drawn as 0.
struct FrameDrawCase {
  int frame; // 1-based, in row 1 (levels 6 to 10)
  int tag;
  int value;
  bool drawn;
};

class LevelFrameDrawing : public LevelListTest, public ::testing::WithParamInterface<FrameDrawCase> {};

TEST_P(LevelFrameDrawing, FollowsStateAndResult)
{
  const FrameDrawCase& c = GetParam();
  AddRows();
  EXPECT_EQ(rows[1]->IsElementDrawn(c.frame, c.tag, c.value), c.drawn)
      << "frame " << c.frame << " tag " << c.tag << " value " << c.value;
}

// Row 1 holds results 1, 0, -1, -1, -1.
INSTANTIATE_TEST_SUITE_P(
    Elements, LevelFrameDrawing,
    ::testing::Values(FrameDrawCase{1, Row::FrameAvailable, Row::kAnyValue, true},
                      FrameDrawCase{1, Row::FrameLocked, Row::kAnyValue, false},
                      FrameDrawCase{1, Row::kAnyState, 1, true}, FrameDrawCase{1, Row::kAnyState, 2, false},
                      FrameDrawCase{1, Row::FrameAvailable, 1, false}, FrameDrawCase{2, Row::kAnyState, 0, true},
                      FrameDrawCase{3, Row::kAnyState, 0, true}, FrameDrawCase{3, Row::kAnyState, 1, false},
                      FrameDrawCase{3, Row::FrameAvailable, Row::kLockValue, true},
                      FrameDrawCase{1, Row::FrameAvailable, Row::kLockValue, false},
                      FrameDrawCase{3, Row::FrameLocked, Row::kAnyValue, true},
                      FrameDrawCase{0, Row::kAnyState, Row::kAnyValue, false},
                      FrameDrawCase{-1, Row::kAnyState, Row::kAnyValue, false}));

TEST_F(LevelListTest, ALockedFrameHasNoNumberAndIgnoresPresses)
{
  AddRows();
  Row& row = *rows[1];
  EXPECT_EQ(row.GetFrameState(2), Row::FrameLocked);
  EXPECT_TRUE(row.IsNumberDrawn(1));
  EXPECT_FALSE(row.IsNumberDrawn(3));
  EXPECT_FALSE(row.OnPointerDown(FramePoint(row, 2)));
  // A refused press is silent and leaves no frame pressed, so the single click sound counted below
  // belongs to the accepted press.
  EXPECT_EQ(row.GetPressedFrame(), -1);
  EXPECT_TRUE(row.OnPointerDown(FramePoint(row, 1)));
  EXPECT_EQ(row.GetFrameState(1), Row::FramePressed);
  EXPECT_EQ(Played(Ovenfly::Sound_Level_Selection_Button_Clicked), 1);
}

struct LevelReleaseCase {
  const char* name;
  Vector2 shift; // from the pressed frame's centre
  int screen;
  int event;     // -1: nothing starts
};

class LevelRelease : public LevelListTest, public ::testing::WithParamInterface<LevelReleaseCase> {};

TEST_P(LevelRelease, StartsOnlyInsideTheFrameAndTheField)
{
  const LevelReleaseCase& c = GetParam();
  AddRows();
  // The current screen decides what a good release sends: FastLevelStart within a level,
  // ShowAppState from the restaurant, nothing from the welcome screen.
  game->m_iCurrentAppStateKind = c.screen;
  Row& row = *rows[1];
  const Vector2 at = FramePoint(row, 1);
  ASSERT_TRUE(row.OnPointerDown(at));
  // True means that a press was ended, not that a level starts. The second release further down
  // returns false because the press is used up.
  EXPECT_TRUE(row.OnPointerUp({at.x + c.shift.x, at.y + c.shift.y}, scroll.m_contentCentre, scroll.m_contentHalf));
  EXPECT_FALSE(row.IsPressed());
  EXPECT_EQ(row.GetFrameState(1), Row::FrameAvailable);
  if (c.event < 0) {
    EXPECT_TRUE(events.ids.empty());
    return;
  }
  // Row 1 holds levels 6 to 10, so its frame 1 is level 5 + 1 + 1 = 7.
  EXPECT_EQ(location->m_iLevelNr, 7);
  ASSERT_EQ(events.ids.size(), 1u);
  EXPECT_EQ(events.ids[0], c.event);
  EXPECT_FALSE(row.OnPointerUp(at, scroll.m_contentCentre, scroll.m_contentHalf)) << "no press left";
}

// A shift of 0.05 stays within the frame's reach of 0.08 from its centre. A shift of 0.1 falls in
// the gap before the next frame, which begins 0.12 away.
INSTANTIATE_TEST_SUITE_P(
    Releases, LevelRelease,
    ::testing::Values(
        LevelReleaseCase{"InLevel", {0.0f, 0.0f}, Ovenfly::GameScreen, int(Ovenfly::EUserEventType::FastLevelStart)},
        LevelReleaseCase{"OnRestaurant", {0.05f, 0.05f}, Ovenfly::LocationScreen,
                         int(Ovenfly::EUserEventType::ShowAppState)},
        LevelReleaseCase{"OutsideFrame", {0.1f, 0.0f}, Ovenfly::GameScreen, -1},
        LevelReleaseCase{"UnknownScreen", {0.0f, 0.0f}, Ovenfly::WelcomeScreen, -1}),
    [](const ::testing::TestParamInfo<LevelReleaseCase>& info) { return std::string(info.param.name); });

TEST_F(LevelListTest, AReleaseOutsideTheFieldStartsNothing)
{
  AddRows();
  // Frame 4 is centred at x 0.4, outside the narrowed half width of 0.3. The row's press is not
  // told the field, so it is accepted, and the release makes the check.
  scroll.SetContentHalfSize({0.3f, 2 * kRowHalf});
  Row& row = *rows[0];
  ASSERT_TRUE(row.OnPointerDown(FramePoint(row, 4)));
  EXPECT_TRUE(row.OnPointerUp(FramePoint(row, 4), scroll.m_contentCentre, scroll.m_contentHalf));
  EXPECT_TRUE(events.ids.empty());
}

TEST_F(LevelListTest, ADragBeyondTheThresholdCancelsThePressAndScrolls)
{
  AddRows();
  Row& row = *rows[0];
  const Vector2 at = FramePoint(row, 0);
  ASSERT_TRUE(scroll.OnPointerDown(at));
  ASSERT_TRUE(row.IsPressed());
  scroll.OnPointerMove({at.x, at.y + 0.025f});
  EXPECT_TRUE(row.IsPressed());
  EXPECT_FLOAT_EQ(scroll.m_position.y, 0.0f);
  // Past the threshold the list moves by the whole distance from the press, 0.05, not just by the
  // part beyond the threshold.
  scroll.OnPointerMove({at.x, at.y + 0.05f});
  EXPECT_FALSE(row.IsPressed());
  EXPECT_FLOAT_EQ(scroll.m_position.y, 0.05f);
  EXPECT_FLOAT_EQ(row.GetCentre().y, at.y + 0.05f);
}

TEST_F(LevelListTest, WithScrollingDisabledTouchPressesAreCancelledByTheNextUpdateButMousePressesAreNot)
{
  AddRows();
  scroll.m_bEnabled = false;
  Row& row = *rows[0];
  for (bool mouse : {false, true}) {
    Ovenfly::g_bMouseInput = mouse;
    scroll.OnPointerDown(FramePoint(row, 0));
    ASSERT_TRUE(row.IsPressed());
    scroll.Update(0.016f);
    EXPECT_EQ(row.IsPressed(), mouse) << (mouse ? "mouse" : "touch");
    // The mouse press outlives the update, so it is ended by hand.
    row.CancelPress();
  }
}

TEST_F(LevelListTest, ScrollingSpringsBackAtBothEndsWithoutExceedingTheFlingSpeed)
{
  AddRows();
  for (float start : {-0.3f, scroll.m_fMaximum + 0.3f}) {
    scroll.m_position.y = start;
    // Both starts lie 0.3 outside the range and head further out at 9.0, so the limit of 2.8 has
    // to hold from the first update on.
    scroll.m_fSpeed = start < 0.0f ? -9.0f : 9.0f;
    for (int i = 0; i < 300; ++i) {
      scroll.Update(1.0f / 60.0f);
      EXPECT_LE(std::fabs(scroll.m_fSpeed), 2.8f);
    }
    EXPECT_FLOAT_EQ(scroll.m_position.y, start < 0.0f ? scroll.m_fMinimum : scroll.m_fMaximum);
    EXPECT_EQ(scroll.m_fSpeed, 0.0f);
  }
}

TEST_F(LevelListTest, TheMouseFollowsTheMarkerAndTheWheelAndTicksEveryThreeTenths)
{
  Ovenfly::g_bMouseInput = true;
  // A field one row high leaves 0.6 - 0.2 = 0.4 to scroll.
  scroll.SetContentHalfSize({100.0f, kRowHalf});
  AddRows();
  scroll.m_fMarkerStartY = 0.5f;
  scroll.m_fMarkerEndY = -0.5f;
  scroll.m_markerGrabHalf = {0.05f, 0.05f};
  scroll.SetMarker(new Ovenfly::CRenderDataArray(), {0.9f, 0.5f});
  const float range = scroll.m_fMaximum - scroll.m_fMinimum;
  ASSERT_GT(range, 0.0f);
  ASSERT_TRUE(scroll.OnPointerDown({0.9f, 0.5f}));
  scroll.OnPointerMove({0.9f, 0.25f});
  // The marker's track runs 1.0 from 0.5 down to -0.5, so a drag of 0.25 is a quarter of it and
  // the target is 0.1.
  EXPECT_FLOAT_EQ(scroll.m_target.y, range * 0.25f);
  scroll.OnPointerMove({0.9f, -2.0f}); // held to the marker's end
  EXPECT_FLOAT_EQ(scroll.m_target.y, scroll.m_fMaximum);
  scroll.OnPointerUp({0.9f, -2.0f});
  scroll.Update(0.01f);
  // One update closes 15 percent of the gap to the target: from 0 to 0.06 of 0.4.
  EXPECT_FLOAT_EQ(scroll.m_position.y, 0.15f * scroll.m_fMaximum);
  int updates = 1;
  // The exact comparison can end because the position snaps to the target; the cap makes a failure
  // show up instead of looping forever.
  while (scroll.m_position.y != scroll.m_target.y && updates < 2000) {
    scroll.Update(0.01f);
    ++updates;
  }
  EXPECT_LT(updates, 2000) << "snaps to the target";
  EXPECT_FLOAT_EQ(scroll.m_markerCentre.y, -0.5f);
  EXPECT_EQ(Played(Ovenfly::Sound_Scroll), int(range / 0.3f));

  // The mouse rests at the screen's centre, inside the field.
  const uint32_t width = Zarn::g_Engine.viewportWidth, height = Zarn::g_Engine.viewportHeight;
  // The viewport size is global, so it is fixed for this one update and then put back.
  Zarn::g_Engine.viewportWidth = 1280;
  Zarn::g_Engine.viewportHeight = 720;
  Zarn::g_Input.mouseX = Zarn::g_Input.mouseY = 0.0f;
  Ovenfly::g_wheelInput.notches = 1.0f;
  scroll.Update(0.0f);
  Zarn::g_Engine.viewportWidth = width;
  Zarn::g_Engine.viewportHeight = height;
  // One notch takes the target 0.1 back towards the start, even though no time passes in the
  // update.
  EXPECT_FLOAT_EQ(scroll.m_target.y, scroll.m_fMaximum - 0.1f);
}

TEST_F(LevelListTest, AShortListKeepsItsMarkerAtTheStart)
{
  // The count has to be set before AddRow, which passes it to the row's constructor.
  location->m_iLevelCount = 3;
  scroll.SetContentHalfSize({1.0f, 1.0f});
  scroll.m_fMarkerStartY = 0.5f;
  scroll.m_fMarkerEndY = -0.5f;
  AddRow(0);
  // One row in a field 2.0 high leaves a range of zero, so there is no fraction to place the
  // marker by and it must rest at its start.
  EXPECT_EQ(scroll.m_fMinimum, scroll.m_fMaximum);
  scroll.OnScrolled(0.0f, 0.0f);
  EXPECT_FLOAT_EQ(scroll.m_markerCentre.y, 0.5f);
  scroll.ScrollToLastOpenRow();
  EXPECT_FLOAT_EQ(scroll.m_position.y, 0.0f);
  EXPECT_FLOAT_EQ(scroll.m_markerCentre.y, 0.5f);
}

TEST_F(LevelListTest, TheNewestOpenRowComesToTheTopWithinTheMaximum)
{
  AddRows();
  scroll.ScrollToLastOpenRow();
  // Level 7 is the newest open one and lies in row 1, so the list moves by one row height, 0.2.
  EXPECT_FLOAT_EQ(scroll.m_position.y, 2 * kRowHalf);
  EXPECT_FLOAT_EQ(rows[1]->GetCentre().y, kRowHalf);
  scroll.OpenAllLevels();
  EXPECT_EQ(Block().highestLevel, 12);
  EXPECT_EQ(Block().bestResult[11], 0);
  // Opening stops at the location's count of twelve; the entry for level 13 stays locked.
  EXPECT_EQ(Block().bestResult[12], -1);
  EXPECT_TRUE(game->IsSaveDirty());
  scroll.ScrollToLastOpenRow();
  // Row 2 at the top would need 0.4, which is held to the maximum of 0.2.
  EXPECT_FLOAT_EQ(scroll.m_position.y, scroll.m_fMaximum);
}

} // namespace
