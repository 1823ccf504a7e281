/*
 * Checks a cutting board on which taps, not time, do the work: an item is dropped, tapped through
 * its stages, and then taken by further taps. Build writes the board's XML from a list of cooking
 * times, one per upgrade level, and clears the recorded events, so each test starts with a
 * finished board and an empty event list. The tests read the board's arrays, the stage pictures
 * and the sent events to see how far the cutting has come. Log lines are caught by a sink that has
 * to be removed again, and the rows of the cut effects are tested without a board.
 */
#include <array>
#include <string>
#include <vector>

#include <lua.hpp>

#include "Framework/Core/Script/Lua/ulLuaState.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Location22/ovLoc22CuttingBoard.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Nodes/ovItemNode.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/Loc20Support.h"
#include "Tools/GameXmlWriter.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// The zones are 0.4 wide and their centres at least 1 apart, so each point belongs to a single
// zone. Places 3 and 4 exist through PlaceCount but have no zone, so no tap reaches them.
constexpr Vector2 kLoc22Place1{-0.5f, 0.0f};
constexpr Vector2 kLoc22Place2{0.5f, 0.0f};
constexpr Vector2 kLoc22Place5{1.5f, 0.0f};
constexpr int kLoc22StateChanged = int(EUserEventType::EventApparatusStateChanged);

// Restaurant 22's board of five places (zones for 1, 2 and 5), chopping
// beef and cutting ham sandwiches into halves; its adjustment moves a taken
// portion 0.25 to the right.
class Loc22Boards : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 22;
    // Level 30 is the first at which dishes are accepted; at 29 the same sandwich is refused, so
    // tests that cut dishes depend on this value.
    game->GetCurrentLocationSave()->highestLevel = 30;
    // The entry is found under the name "Board", which Build gives to the board as well. Its X of
    // 0.25 shows up later as the grab offset of a taken portion.
    WriteXml("AdditionalData_Loc22", "AdditionalData_Loc22.xml",
             Tools::WriteAdditionalDataXml(
                 {{{{{"Name", "Board"}}, {{{"Platform", "Win8"}, {"X", "0.25"}, {"Y", "0"}}}}}}));
    beef = LevelledIngredient("Beef", 1, 0);
    bread = LevelledIngredient("SandwichBread", 1, 1);
    ham = LevelledIngredient("Ham", 1, 2);
    halfBread = LevelledIngredient("Half_SandwichBread", 1, 3);
    Dish("CutBeef", {beef});
    sandwich = Dish("HamSandwich", {bread, ham});
    // The cut sandwich still holds its bread.
    Dish("HalfHamSandwich", {bread, ham, halfBread});
  }
  void TearDown() override
  {
    // A sink left in place would go on collecting lines during later tests. The effects are
    // released before the base class tears down the kitchen, and board is still null if Build
    // never ran.
    Platform::System::SetLogSink(nullptr);
    if (board)
      board->m_pCutEffects.reset();
    Loc20Kitchen::TearDown();
  }

  // Level i takes the i-th cooking time; `portions` null leaves
  // "CutPortions" out.
  void Build(std::vector<const char*> cookingTimes, const char* portions = "3")
  {
    Tools::ApparatusXml xml{{{"Name", "Board"}}, {{"Dish", "CutBeef"}, {"Dish", "HalfHamSandwich"}}};
    Tools::XmlNode input{"Input", {}, {}, {}};
    input.children.push_back({"Ingredient", {{"Name", "Beef"}}, {}, {}});
    // The prefix joined to the bread's name gives "Half_SandwichBread", the ingredient that turns
    // a ham sandwich into the dish "HalfHamSandwich".
    Tools::XmlAttributes dish{{"WithIngredient", "SandwichBread"}, {"PreparedItemPrefix", "Half_"}};
    if (portions)
      dish.push_back({"CutPortions", portions});
    input.children.push_back({"Dish", dish, {}, {}});
    xml.extra = {input};
    for (std::size_t level = 0; level < cookingTimes.size(); ++level)
      xml.upgrades.push_back(
          {{"Level", std::to_string(level)}, {"PlaceCount", "5"}, {"CookingTime", cookingTimes[level]}});
    board = Create<CLoc22CuttingBoard>("Loc22CuttingBoard", xml);
    int place = 1;
    for (const Vector2 at : {kLoc22Place1, kLoc22Place2}) {
      Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}, {"ApparatusUpgrade", 0}}, at, {0.4f, 0.4f}));
      // Four pictures per place stand for 0 to 3 finished stages. They are kept in that order, so
      // position n in the text of BeefStages is stage n.
      for (int stage = 0; stage <= 3; ++stage) {
        L::IObject* picture = Sprite({{"Ingredient_Loc22", "Beef"}},
                                     {{"StateNr", stage}, {"PlaceNR", place}, {"IngredientUpgrade", 0}, {"ApparatusUpgrade", 0}});
        beefStages[std::size_t(place - 1)].push_back(picture);
        Bind(picture);
      }
      ++place;
    }
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", 5}, {"ApparatusUpgrade", 0}}, kLoc22Place5, {0.4f, 0.4f}));
    board->RegisterSpineEvents();
    board->RefreshVisuals();
    board->ResetAll();
    board->ResetForLevel();
    board->RefreshPresentation();
    events.sent.clear();
  }
  void Bind(L::IObject* object) { EXPECT_TRUE(board->BindLayoutObject(object, nullptr)); }
  bool Drop(COutputItem* item, const Vector2& at, int stage = 0)
  {
    return board->OnPointerUp(at, Carried(board, item, stage));
  }
  int Tap(const Vector2& at) { return board->OnTap(at, &slot); }
  // One digit per stage picture: "0100" means that only the picture of stage 1 is visible, after
  // the first of the three stages is done.
  std::string BeefStages(int place)
  {
    std::string shown;
    for (const L::IObject* picture : beefStages[std::size_t(place - 1)])
      shown += picture->IsVisible() ? "1" : "0";
    return shown;
  }
  // In a state change event the field named place carries the running number of taps, not a place.
  // Build clears the events, so the count starts at 1 for a new board.
  std::vector<int> TapCounts() const
  {
    std::vector<int> counts;
    for (const SentEvent& sent : events.sent)
      if (sent.id == kLoc22StateChanged)
        counts.push_back(sent.place);
    return counts;
  }
  CItemData& Place(int place) { return board->FindPlaceNode(place)->GetItemData(); }

  CIngredient* beef = nullptr;
  CIngredient* bread = nullptr;
  CIngredient* ham = nullptr;
  CIngredient* halfBread = nullptr;
  CDish* sandwich = nullptr;
  CLoc22CuttingBoard* board = nullptr;
  std::array<std::vector<L::IObject*>, 2> beefStages;
  IItemNode* slot = nullptr;
};

TEST_F(Loc22Boards, TheWholeCookingSecondsSplitIntoThreeStagesAndAreTheTapsRequired)
{
  struct Case {
    const char* cookingTime;
    std::array<int, 3> stages;
    const char* required;
  };
  // A fraction is cut off, so 7.9 counts as 7. The expected stages fit (n + i) / 3 in whole
  // numbers for i = 0, 1 and 2: for 8 that is 8/3 = 2, 9/3 = 3 and 10/3 = 3, which add up to 8
  // again. The later stages get the remainder, and a count below 3 leaves early stages with no
  // taps.
  const Case cases[] = {{"7.9", {2, 2, 3}, "7"}, {"8", {2, 3, 3}, "8"}, {"2", {0, 1, 1}, "2"}, {"1", {0, 0, 1}, "1"}};
  std::vector<const char*> times;
  for (const Case& c : cases)
    times.push_back(c.cookingTime);
  Build(times);
  Ulmara::CLuaState lua;
  for (int level = 0; level < int(std::size(cases)); ++level) {
    const Case& c = cases[level];
    ASSERT_TRUE(board->SetUpgradeLevel(level, true));
    board->RefreshPresentation();
    EXPECT_EQ(board->m_aStageTaps, c.stages) << c.cookingTime;
    // The value is handed over as a reference into the Lua registry. It starts at -1, the result
    // an unknown name gives, so a call that wrote nothing would be noticed.
    int table = -1;
    board->GetInfoValue(&table, "TapsRequired");
    ASSERT_NE(table, -1);
    lua_rawgeti(lua.GetState(), LUA_REGISTRYINDEX, table);
    lua_getfield(lua.GetState(), -1, "TapsRequired");
    EXPECT_STREQ(lua_tostring(lua.GetState(), -1), c.required) << c.cookingTime;
    // Removes the field and the table. The text returned by lua_tostring is only guaranteed while
    // its value is on the stack, so the comparison has to come first.
    lua_pop(lua.GetState(), 2);
    EXPECT_EQ(board->GetLevelValue(1, level), std::stoi(c.required)) << "not tripled";
  }
  // Starting from 0 shows that the call itself writes the -1 for a name it does not know.
  int other = 0;
  board->GetInfoValue(&other, "Taps");
  EXPECT_EQ(other, -1);
}

TEST_F(Loc22Boards, StagesWithoutTapsArePassedOverAndTheTapTotalCountsTheDoneStages)
{
  struct Case {
    const char* cookingTime;
    std::vector<std::string> afterEachTap; // beef stage pictures of place 1
    std::vector<int> totals;
  };
  // With 1 second the stages need {0, 0, 1} taps, so a single tap passes the two empty ones and
  // ends at stage 3. With 8 seconds they need {2, 3, 3}, and the picture changes after taps 2, 5
  // and 8.
  const Case cases[] = {
      {"1", {"0001"}, {1}},
      {"2", {"0010", "0001"}, {1, 2}},
      {"8", {"1000", "0100", "0100", "0100", "0010", "0010", "0010", "0001"}, {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cookingTime);
    // Both lists are emptied before the next board is built. Pictures left in beefStages would
    // lengthen the text that BeefStages returns and break the comparison.
    objects.clear();
    beefStages = {};
    Build({c.cookingTime});
    ASSERT_TRUE(Drop(beef, kLoc22Place1));
    EXPECT_EQ(Place(1).m_pOutputItem->m_sName, "CutBeef");
    for (std::size_t tap = 0; tap < c.afterEachTap.size(); ++tap) {
      // The cook stage stays 0 during the cutting and jumps to 2 with the last tap. Until then a
      // tap cuts and returns kTapNotHandled; after that a tap starts a drag.
      EXPECT_EQ(Place(1).m_iCookStage, 0) << "before tap " << tap + 1;
      EXPECT_EQ(Tap(kLoc22Place1), CApparatus::kTapNotHandled);
      EXPECT_EQ(BeefStages(1), c.afterEachTap[tap]) << "after tap " << tap + 1;
    }
    EXPECT_EQ(TapCounts(), c.totals);
    EXPECT_EQ(Place(1).m_iCookStage, 2);
    EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::Cooked), "Board", "CutBeef", 1}));
    EXPECT_EQ(Tap(kLoc22Place1), CApparatus::kTapDragStarted) << "the cut beef is taken whole";
    EXPECT_EQ(board->m_pDragNode->GetItemData().m_pOutputItem->m_sName, "CutBeef");
    board->OnItemUsed(1);
    EXPECT_EQ(Tap(kLoc22Place1), CApparatus::kTapNotHandled) << "nothing left";
  }
}

TEST_F(Loc22Boards, DishesAreCutFromLevelThirtyOnIntoPortionsTakenOnePerTap)
{
  // 7.9 gives the stages {2, 2, 3}. Beef would need 7 taps, but a dish is done after the first
  // stage, which is 2 taps.
  Build({"7.9"});
  game->GetCurrentLocationSave()->highestLevel = 29;
  EXPECT_FALSE(Drop(sandwich, kLoc22Place1));
  game->GetCurrentLocationSave()->highestLevel = 30;
  EXPECT_FALSE(Drop(sandwich, kLoc22Place1, 3)) << "burned";
  ASSERT_TRUE(Drop(sandwich, kLoc22Place1));
  EXPECT_FALSE(Drop(beef, kLoc22Place1)) << "occupied";
  EXPECT_EQ(Tap(kLoc22Place1), CApparatus::kTapNotHandled);
  EXPECT_EQ(Tap(kLoc22Place1), CApparatus::kTapNotHandled);
  ASSERT_EQ(Place(1).m_iCookStage, 2) << "a dish is done after its first stage";
  EXPECT_EQ(board->m_aRemainingPortions[0], 3);
  EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::Cooked), "Board", "HalfHamSandwich", 1}));
  std::vector<std::string> held;
  for (const SItemRecord& record : Place(1).m_held)
    held.push_back(record.item->m_sName);
  // The cut sandwich keeps the bread and ham it came with and gains the half bread behind them.
  EXPECT_EQ(held, (std::vector<std::string>{"SandwichBread", "Ham", "Half_SandwichBread"}));

  // Each tap takes one portion once the last one is gone or back.
  struct Step {
    bool returned; // else served
    int left;
  };
  // Three portions serve four drags because a returned one is not used up: the count goes 3, 2, 2,
  // 1, 0.
  for (const Step step : {Step{false, 2}, Step{true, 2}, Step{false, 1}, Step{false, 0}}) {
    ASSERT_EQ(Tap(kLoc22Place1), CApparatus::kTapDragStarted) << step.left;
    EXPECT_EQ(slot, board->m_pDragNode);
    const CItemData& carried = board->m_pDragNode->GetItemData();
    EXPECT_EQ(carried.m_pOutputItem->m_sName, "HalfHamSandwich");
    EXPECT_EQ(carried.m_iCookStage, 2);
    EXPECT_FLOAT_EQ(board->m_pDragNode->m_grabOffset.x, 0.25f) << "the adjustment of the board";
    EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::DragStarted), "Board", "HalfHamSandwich", 1}));
    if (step.returned)
      board->OnItemArrived(1);
    else
      board->OnItemUsed(1);
    // The drag node is emptied after each step, served or returned, so that the next tap can start
    // a new drag.
    board->m_pDragNode->Reset();
    EXPECT_EQ(board->m_aRemainingPortions[0], step.left);
  }
  EXPECT_EQ(board->m_aPlaceItem[0], nullptr) << "the last portion clears the place's dish";
  EXPECT_EQ(Tap(kLoc22Place1), CApparatus::kTapNotHandled);
  EXPECT_TRUE(Drop(beef, kLoc22Place1)) << "free again";
}

TEST_F(Loc22Boards, ADishIngredientWithoutAPositivePortionCountGivesOnePortion)
{
  // The cast gives the list one element type; a bare nullptr among string literals would not
  // compile here. A null leaves the attribute out of the XML altogether.
  for (const char* portions : {static_cast<const char*>(nullptr), "0", "-2", "1"}) {
    SCOPED_TRACE(portions ? portions : "absent");
    objects.clear();
    beefStages = {};
    Build({"2"}, portions);
    ASSERT_TRUE(Drop(sandwich, kLoc22Place2));
    // 2 seconds give {0, 1, 1}. The empty first stage is passed over, so one tap finishes the
    // dish.
    EXPECT_EQ(Tap(kLoc22Place2), CApparatus::kTapNotHandled);
    ASSERT_EQ(Place(2).m_iCookStage, 2);
    EXPECT_EQ(board->m_aRemainingPortions[1], 1);
    EXPECT_EQ(Tap(kLoc22Place2), CApparatus::kTapDragStarted);
    board->OnItemUsed(2);
    board->m_pDragNode->Reset();
    EXPECT_EQ(Tap(kLoc22Place2), CApparatus::kTapNotHandled);
  }
}

TEST_F(Loc22Boards, OnlyUnburnedUncombinedListedItemsAndDishesWithABreadAreTaken)
{
  Build({"7"});
  CIngredient* cheese = Ingredient("Cheese");
  CDish* cheesePlate = Dish("CheesePlate", {cheese});
  struct Case {
    const char* what;
    COutputItem* item;
    int stage;
    bool taken;
  };
  const Case cases[] = {
      {"unlisted ingredient", cheese, 0, false},
      {"dish without a bread", cheesePlate, 0, false},
      {"combined beef", beef, 1, false},
      {"burned beef", beef, 3, false},
      {"cooked beef", beef, 2, true},
  };
  for (const Case& c : cases) {
    // Without the reset an accepted item would occupy the place, and a later refusal would prove
    // nothing about the item.
    board->ResetForLevel();
    EXPECT_EQ(Drop(c.item, kLoc22Place1, c.stage), c.taken) << c.what;
  }
  // The half sandwich still contains the listed bread, so the bread alone would let it in; being
  // an output of the board keeps it out.
  EXPECT_FALSE(board->AcceptsItem(location->FindDish("HalfHamSandwich"))) << "its own output";
}

TEST_F(Loc22Boards, APlaceNumberBeyondFourIsIgnoredWithALogLine)
{
  Build({"7"});
  // Cleared after Build, so the first line found belongs to the drop or the tap. Place 5 has a
  // zone and counts towards PlaceCount, yet it is refused because of its number.
  LogLines().clear();
  Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
  EXPECT_FALSE(Drop(beef, kLoc22Place5));
  EXPECT_EQ(Tap(kLoc22Place5), CApparatus::kTapNotHandled);
  Platform::System::SetLogSink(nullptr);
  ASSERT_FALSE(LogLines().empty());
  EXPECT_NE(LogLines().front().find("place 5"), std::string::npos) << LogLines().front();
}

TEST_F(Loc22Boards, DisablingOnePlaceDisablesTheBoardAndThatPlaceOnly)
{
  Build({"7"});
  // Switching off one place also clears the flag of the whole board, so a drop on place 1 fails
  // although that place is still enabled. Place 0 in the later call stands for the whole board and
  // enables the five places again.
  board->SetEnabled(false, 2);
  EXPECT_FALSE(board->m_bEnabled);
  EXPECT_TRUE(board->FindPlaceNode(1)->m_bEnabled);
  EXPECT_FALSE(board->FindPlaceNode(2)->m_bEnabled);
  EXPECT_FALSE(Drop(beef, kLoc22Place1)) << "the board is off";
  board->SetEnabled(true, 0);
  EXPECT_TRUE(board->m_bEnabled);
  for (int place = 1; place <= 5; ++place)
    EXPECT_TRUE(board->FindPlaceNode(place)->m_bEnabled) << place;
  EXPECT_TRUE(Drop(beef, kLoc22Place1));
}

TEST(Loc22CutEffectRows, NamesTakeRowsInTheOrderAskedAndASeventhGetsNoneWithALogLine)
{
  CLoc22CuttingBoard::SLoc22CutEffects effects;
  LogLines().clear();
  Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
  // Six different names fill rows 0 to 5, repeated names get their old row back, and "Cheese"
  // comes seventh and gets -1 both times. "Ham" at the end shows that a full table still finds
  // known names.
  const char* names[] = {"Beef", "Ham", "Bread", "Beef", "Onion", "Salad", "Tomato", "Cheese", "Cheese", "Ham"};
  std::vector<int> rows;
  for (const char* name : names)
    rows.push_back(effects.GetIngredientIndex(name));
  // Playing without a row must pass quietly: the single log line expected below is the one about
  // "Cheese".
  effects.Play(CLoc22CuttingBoard::SLoc22CutEffects::kNoRow, 0, {0.0f, 0.0f});
  Platform::System::SetLogSink(nullptr);
  EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 0, 3, 4, 5, -1, -1, 1}));
  ASSERT_EQ(LogLines().size(), 1u) << "once per name";
  EXPECT_NE(LogLines()[0].find("Cheese"), std::string::npos) << LogLines()[0];
}

} // namespace

namespace {

TEST_F(Loc22Boards, OrderBubblesDrawACutSandwichAsTheBoardDoesAndLeaveOtherDishes)
{
  Build({"2"});
  L::CSpineAnimObject* spine = Spine("Bubble", {{"Add_SandwichBread"}, {"Add_Ham_SandwichBread"}, {"Grill_Half_SandwichBread"}}, {}, {});
  struct Case {
    const char* dish;
    std::vector<std::string> tracks; // 0 to 2
  };
  const Case cases[] = {{"HalfHamSandwich", {"Add_SandwichBread", "Add_Ham_SandwichBread", "Grill_Half_SandwichBread"}},
                        {"CutBeef", {"", "", ""}}};
  for (const Case& c : cases) {
    // Both dishes are drawn on the same object. Without clearing, the sandwich's clips would still
    // be on the tracks when the beef is expected to leave them empty.
    spine->GetAnimation()->ClearAnimation();
    SRequestVisual visual;
    visual.dish = location->FindDish(c.dish);
    ASSERT_NE(visual.dish, nullptr) << c.dish;
    visual.object = spine;
    board->LayoutDish(visual);
    for (int track = 0; track < 3; ++track)
      EXPECT_EQ(Track(spine, track), c.tracks[std::size_t(track)]) << c.dish << " track " << track;
  }
}

} // namespace
