/*
 * Tests a press that makes candy from a base mass and a filling, two places side by side. Items
 * dropped by OnPointerUp go to the place under the pointer, or wait in that place's preorder while
 * a finished candy is still there; Update presses them and moves the preorder in once the candy
 * has been used. Further tests cover the drag conversion, the chocolate counter, part positions,
 * animations and doors. Build() makes the press, and Drop, Run and MakeBar carry it through a
 * cycle. The door tests extend the same fixture with door sprites.
 */
#include <string>
#include <vector>

#include "Src/Apparatus/Location26/ovLoc26CandyPress.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovUserEvents.h"
#include "Tests/Ovenfly/Loc26Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

constexpr Vector2 kPressPlace1{-0.5f, 0.0f};
constexpr Vector2 kPressPlace2{0.5f, 0.0f};

// A chocolate press of two places: mass first, then milk or cocoa; a bar
// takes 1 s. Its Output pictures show the bars; a milk bar is dragged as a
// wrapped one.
class Loc26Presses : public Loc26Kitchen {
protected:
  // The wrapped dish is created before any press, whose OnDragConvertsTo attribute refers to it by
  // name.
  void SetUp() override
  {
    Loc26Kitchen::SetUp();
    wrapped = Dish("WrappedChocolate", {mass, milk});
  }
  CLoc26CandyPress* Build(const char* name = "ChocolateBarPress")
  {
    Tools::ApparatusXml xml{{{"Name", name}, {"BaseIngredient", "ChocolateMass"}}};
    Tools::XmlNode output{"Output", {}, {}, ""};
    output.children.push_back({"OutputItem", {{"Dish", "MilkChocolate"}, {"OnDragConvertsTo", "WrappedChocolate"}}, {}, ""});
    output.children.push_back({"OutputItem", {{"Dish", "DarkChocolate"}}, {}, ""});
    // The names are formats: Idle_%d becomes Idle_1 for place 1. GreenLight and BaseIngredient are
    // left out, and the animation test relies on their absence.
    xml.extra = {output,
                 {"AnimationsNames", {{"Working", "Work_%d_%d"}, {"Idle", "Idle_%d"}, {"RedLight", "Red_%d"}}, {}, ""}};
    Levels(xml, 1, {{"PlaceCount", "2"}, {"CookingTime", "1"}, {"BurnTime", "1"}});
    CLoc26CandyPress* built = Create<CLoc26CandyPress>("Loc26CandyPress", xml);
    int place = 1;
    for (const Vector2 at : {kPressPlace1, kPressPlace2}) {
      built->BindLayoutObject(PlaceZone(at, place), nullptr);
      // Each place gets a picture for both bars at the position of its zone, which is where a
      // taken candy is expected to start its drag.
      for (CDish* bar : {milkBar, darkBar})
        built->BindLayoutObject(Sprite({{"ApparatusPart", "Output"}, {"Dish", bar->GetName()}},
                                       {{"PlaceNR", place}, {"ApparatusUpgrade", 0}}, at),
                                nullptr);
      ++place;
    }
    for (int id : {APPARATUS_SOUND_STARTED, APPARATUS_SOUND_WORKING, APPARATUS_SOUND_OBJ_DROPED})
      GiveSound(*built, id);
    // The drop sound is counted on the supplier the item came from, so the supplier needs one as
    // well.
    GiveSound(*supplier, APPARATUS_SOUND_OBJ_DROPED);
    built->RefreshPresentation();
    // Leaves the list empty, so that a test can also check that a refused drop sends nothing.
    events.sent.clear();
    return built;
  }
  // Releases an item taken from the supplier over a point. The 0 makes it raw; the zone test
  // passes 2 instead and expects a refusal.
  bool Drop(CLoc26CandyPress& press, const Vector2& at, CIngredient* item)
  {
    return press.OnPointerUp(at, Carried(supplier, item, 0));
  }
  void Run(CLoc26CandyPress& press, float seconds)
  {
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f)
      press.Update({9.0f, 9.0f}, 0.1f);
  }
  // Mass and milk on the place, pressed into a bar.
  void MakeBar(CLoc26CandyPress& press, const Vector2& at)
  {
    // A failed assertion here leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(Drop(press, at, mass));
    ASSERT_TRUE(Drop(press, at, milk));
    // 1.5 s is past the 1 s a bar takes.
    Run(press, 1.5f);
  }
  // Returns the live data of the place, so a kept reference shows later changes too.
  static const CItemData& Item(CLoc26CandyPress& press, int place) { return press.FindPlaceNode(place)->GetItemData(); }
  // Lists the names in the order the items were added, so comparisons check the order as well.
  static std::vector<std::string> Held(const CItemData& item)
  {
    std::vector<std::string> names;
    for (const SItemRecord& record : item.m_held)
      names.push_back(record.item->GetName());
    return names;
  }
  // Sent by the supplier and not by a press, so a press has to learn of it by listening. The tests
  // read the counter straight afterwards, so the event must be handled before SendEvent returns.
  void Recycle(const char* apparatus, const char* item)
  {
    CApparatusArg arg(apparatus, item, 1);
    supplier->SendEvent(int(EUserEventType::ItemRecycled), &arg);
  }

  CDish* wrapped = nullptr;
  IItemNode* slot = nullptr;
};

// Chocolate thrown away counts wherever it was held, but an event without an apparatus name, a
// gummy bear or an unknown item adds nothing. The save is marked dirty exactly when the counter
// moves.
TEST_F(Loc26Presses, OnlyTheChocolatePressCountsChocolateThrownAway)
{
  CLoc26CandyPress* chocolate = Build();
  // A second press hears the same events. If it counted too, the counter would rise by 2 and not
  // by 1.
  Create<CLoc26CandyPress>("Loc26CandyPress", Tools::ApparatusXml{{{"Name", "GummyBearPress"}}});
  struct Case {
    const char* apparatus;
    const char* item;
    float counted;
  };
  const Case cases[] = {
      {"Combiner", "MilkChocolate", 1.0f}, {"ChocolateBarPress", "DarkChocolate", 1.0f},
      {"Combiner", "RedGummyBear", 0.0f},  {"", "MilkChocolate", 0.0f},
      {"Combiner", "NoOutput", 0.0f},
  };
  for (const Case& c : cases) {
    const float before = Counter(1344);
    game->ClearSaveDirty();
    Recycle(c.apparatus, c.item);
    EXPECT_FLOAT_EQ(Counter(1344) - before, c.counted) << c.apparatus << " " << c.item;
    EXPECT_EQ(game->IsSaveDirty(), c.counted != 0.0f) << c.item;
  }
  const float before = Counter(1344);
  // Passes no argument, so a handler has to sort out the event id before it reads the argument.
  supplier->SendEvent(int(EUserEventType::Placed), nullptr);
  EXPECT_FLOAT_EQ(Counter(1344), before) << "other events are ignored";
  EXPECT_TRUE(chocolate->IsCookingFrozen());
}

TEST_F(Loc26Presses, ADropCountsOnlyWhereThePointerItselfIsInAZoneOfTheLevel)
{
  CLoc26CandyPress* press = Build();
  CItemNode* dragged = Carried(supplier, mass, 0);
  // The offset is -0.5 - 2 = -2.5, so with the pointer at x = 2 the carried picture lies at -0.5,
  // right over place 1, while the pointer is over no zone.
  dragged->m_grabOffset = {kPressPlace1.x - 2.0f, 0.0f};
  EXPECT_FALSE(press->OnPointerUp({2.0f, 0.0f}, dragged)) << "the picture over the zone does not count";
  // This zone lies under the pointer but belongs to level 1, and the press is at level 0.
  press->BindLayoutObject(PlaceZone({2.0f, 0.0f}, 1, 1), nullptr);
  EXPECT_FALSE(press->OnPointerUp({2.0f, 0.0f}, Carried(supplier, mass, 0))) << "a zone of another level";
  EXPECT_FALSE(press->OnPointerUp(kPressPlace1, Carried(supplier, mass, 2))) << "only raw items";
  EXPECT_TRUE(Held(Item(*press, 1)).empty());
  EXPECT_TRUE(events.sent.empty());
}

// The mass alone is placed with the supplier's drop sound. The filling completes a dish, so the
// press starts at once and its start and working sounds take the place of a second drop sound.
TEST_F(Loc26Presses, MassThenFillingStartsThePressAndMakesACandyThatNeverBurns)
{
  CLoc26CandyPress* press = Build();
  ASSERT_TRUE(Drop(*press, kPressPlace1, mass));
  EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::Placed), "ChocolateBarPress", "ChocolateMass", 1}));
  EXPECT_EQ(Plays(*supplier, APPARATUS_SOUND_OBJ_DROPED), 1);
  EXPECT_EQ(Plays(*press, APPARATUS_SOUND_STARTED), 0);
  ASSERT_TRUE(Drop(*press, kPressPlace1, milk));
  EXPECT_EQ(events.sent.back().id, int(EUserEventType::ApparatusTurnedOn));
  EXPECT_EQ(Plays(*press, APPARATUS_SOUND_STARTED), 1);
  EXPECT_EQ(Plays(*press, APPARATUS_SOUND_WORKING), 1);
  EXPECT_EQ(Plays(*supplier, APPARATUS_SOUND_OBJ_DROPED), 1) << "a started press plays no drop sound";
  EXPECT_EQ(Item(*press, 1).m_eNodeState, ITEM_NODE_PLACED);

  // Cleared first, so that the dirty flag below can only come from finishing the bar.
  game->ClearSaveDirty();
  Run(*press, 1.5f);
  const CItemData& place = Item(*press, 1);
  EXPECT_EQ(place.m_iCookStage, 2);
  EXPECT_EQ(place.m_pOutputItem, milkBar);
  EXPECT_FLOAT_EQ(Counter(1344), 1.0f);
  EXPECT_TRUE(game->IsSaveDirty());
  press->SetCookingFrozen(false); // as a level reset does
  // 30 s is far beyond both the 1 s bar time and the level's BurnTime of 1 s, and the candy still
  // stays at stage 2.
  Run(*press, 30.0f);
  EXPECT_EQ(place.m_iCookStage, 2) << "a candy never burns";
  EXPECT_TRUE(Item(*press, 2).m_held.empty());
}

// UpdatePlace is called directly with the finished stage, which allows contents that dropping
// would not produce. The output may change only if the held items make up a whole dish.
TEST_F(Loc26Presses, HeldItemsOfNoDishLeaveTheOutputAndCountNothing)
{
  CLoc26CandyPress* press = Build();
  CItemNode* place = press->FindPlaceNode(1);
  CItemData& item = place->GetItemData();
  const COutputItem* before = item.m_pOutputItem;
  item.m_held = {{mass}, {mass}};
  press->UpdatePlace(place, 2);
  EXPECT_EQ(item.m_pOutputItem, before) << "two masses are no milk bar";
  // The first two items alone would be a milk bar; the extra cocoa means the set matches no dish.
  item.m_held = {{mass}, {milk}, {cocoa}};
  press->UpdatePlace(place, 2);
  EXPECT_EQ(item.m_pOutputItem, before);
  EXPECT_FLOAT_EQ(Counter(1344), 0.0f);
}

// While a bar occupies the place, further drops collect in the preorder and leave the press at
// rest. Once the bar has been used, the preorder moves in, and because it is complete the press
// starts without another drop.
TEST_F(Loc26Presses, TheNextCandyWaitsInThePreorderAndStartsOnceTheCandyIsTaken)
{
  CLoc26CandyPress* press = Build();
  MakeBar(*press, kPressPlace1);
  ASSERT_TRUE(Drop(*press, kPressPlace1, mass));
  ASSERT_TRUE(Drop(*press, kPressPlace1, cocoa));
  EXPECT_EQ(Held(Item(*press, 1)), (std::vector<std::string>{"ChocolateMass", "Milk"})) << "the bar stays";
  EXPECT_EQ(Held(press->FindPreorderNode(1)->GetItemData()), (std::vector<std::string>{"ChocolateMass", "Cocoa"}));
  EXPECT_EQ(Plays(*press, APPARATUS_SOUND_STARTED), 1) << "a preorder does not start the press";

  ASSERT_EQ(press->OnTap(kPressPlace1, &slot), CApparatus::kTapDragStarted);
  ASSERT_EQ(slot, press->m_pDragNode);
  events.sent.clear();
  // Served: the drag node is used up and the place empties.
  press->m_pDragNode->GetItemData().m_eNodeState = ITEM_NODE_USED;
  // A very short step: enough for the press to notice the used drag node and move the preorder in,
  // too short to press anything.
  press->Update({9.0f, 9.0f}, 0.01f);
  EXPECT_EQ(Held(Item(*press, 1)), (std::vector<std::string>{"ChocolateMass", "Cocoa"}));
  EXPECT_TRUE(press->FindPreorderNode(1)->GetItemData().m_held.empty());
  EXPECT_TRUE(press->FindPlaceNode(1)->m_bActive);
  ASSERT_FALSE(events.sent.empty());
  EXPECT_EQ(events.sent.front().id, int(EUserEventType::ApparatusTurnedOn));
  EXPECT_EQ(Plays(*press, APPARATUS_SOUND_STARTED), 2);
  EXPECT_EQ(Plays(*press, APPARATUS_SOUND_WORKING), 2);
  Run(*press, 1.5f);
  EXPECT_EQ(Item(*press, 1).m_pOutputItem, darkBar);
}

// Moving in does not start the press by itself. With the mass alone the place stays inactive, and
// the cocoa dropped later completes the dish and starts it.
TEST_F(Loc26Presses, AnIncompletePreorderMovesInWithoutStarting)
{
  CLoc26CandyPress* press = Build();
  MakeBar(*press, kPressPlace2);
  ASSERT_TRUE(Drop(*press, kPressPlace2, mass));
  ASSERT_EQ(press->OnTap(kPressPlace2, &slot), CApparatus::kTapDragStarted);
  press->m_pDragNode->GetItemData().m_eNodeState = ITEM_NODE_USED;
  press->Update({9.0f, 9.0f}, 0.01f);
  EXPECT_EQ(Held(Item(*press, 2)), (std::vector<std::string>{"ChocolateMass"}));
  // Still the one start from the bar made at the beginning.
  EXPECT_EQ(Plays(*press, APPARATUS_SOUND_STARTED), 1);
  EXPECT_FALSE(press->FindPlaceNode(2)->m_bActive) << "waits for its filling";
  EXPECT_TRUE(Drop(*press, kPressPlace2, cocoa));
  EXPECT_EQ(Plays(*press, APPARATUS_SOUND_STARTED), 2);
}

// The milk bar leaves as WrappedChocolate because its OutputItem names a conversion; the dark bar
// has none and is dragged as itself.
TEST_F(Loc26Presses, ATakenCandyIsDraggedAsItsConvertedDishWithoutLift)
{
  CLoc26CandyPress* press = Build();
  EXPECT_EQ(press->OnTap(kPressPlace1, &slot), CApparatus::kTapNotHandled) << "an empty place";
  MakeBar(*press, kPressPlace1);
  MakeBar(*press, kPressPlace2);
  // The second place makes a dark bar.
  CItemData& second = press->FindPlaceNode(2)->GetItemData();
  second.m_held = {{mass}, {cocoa}};
  // Works out the output again from the replaced contents, which turns the finished milk bar into
  // a dark one without pressing a second time.
  press->UpdatePlace(press->FindPlaceNode(2), 2);
  EXPECT_EQ(press->OnTap({3.0f, 3.0f}, &slot), CApparatus::kTapNotHandled) << "a tap on no zone";
  // Releasing and resetting the drag node at the end of each round lets the same bar be taken
  // again in the other pointer mode.
  for (const bool mouse : {true, false}) {
    g_bMousePointer = mouse;
    ASSERT_EQ(press->OnTap(kPressPlace1, &slot), CApparatus::kTapDragStarted);
    EXPECT_EQ(press->m_pDragNode->GetItemData().m_pOutputItem, wrapped);
    EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::DragStarted), "ChocolateBarPress", "WrappedChocolate", 1}));
    EXPECT_EQ(press->m_pDragNode->m_grabOffset.x, 0.0f);
    EXPECT_EQ(press->m_pDragNode->m_grabOffset.y, 0.0f);
    EXPECT_NEAR(press->m_pDragNode->m_home.x, kPressPlace1.x, 1e-5f) << "taken at its Output picture";
    press->OnItemReleased(press->m_pDragNode);
    press->m_pDragNode->Reset();
  }
  g_bMousePointer = true;
  ASSERT_EQ(press->OnTap(kPressPlace2, &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(press->m_pDragNode->GetItemData().m_pOutputItem, darkBar) << "no conversion for the dark bar";
}

TEST_F(Loc26Presses, ACandyWithoutItsOutputPictureKeepsTheDragNodeWhereItIs)
{
  CLoc26CandyPress* press = Build();
  // Emptied before the tap, so the press finds no picture from which to take a start position.
  press->m_vecOutputPictures.clear();
  MakeBar(*press, kPressPlace2);
  // A position unlike that of either place, so any move of the drag node would show in the checks.
  press->m_pDragNode->m_home = {0.25f, 0.75f};
  ASSERT_EQ(press->OnTap(kPressPlace2, &slot), CApparatus::kTapDragStarted);
  EXPECT_FLOAT_EQ(press->m_pDragNode->m_home.x, 0.25f);
  EXPECT_FLOAT_EQ(press->m_pDragNode->m_home.y, 0.75f);
}

// Each part reports the position of its own place. Place 5 does not exist and gives the zero
// vector, which cannot be mistaken for a real answer because the places lie at x = -0.5 and 0.5.
TEST_F(Loc26Presses, PartPositionsAreTheOutputPictureOrTheZoneCentre)
{
  CLoc26CandyPress* press = Build();
  EXPECT_NEAR(press->GetPartPosition("Output", 2).x, kPressPlace2.x, 1e-5f);
  EXPECT_NEAR(press->GetPartPosition("SelectionZone", 1).x, kPressPlace1.x, 1e-5f);
  const Vector2 none = press->GetPartPosition("Output", 5);
  EXPECT_EQ(none.x, 0.0f);
  EXPECT_EQ(none.y, 0.0f);
}

// Track 1 carries the press animation and track 2 the light. A state with no format leaves its
// track as it was: the light stays empty although the skeleton has a Green_1, and the first mass
// leaves Idle_1 playing.
TEST_F(Loc26Presses, PressAnimationsFollowTheFilledFormatsAndAnUnsetLightPlaysNothing)
{
  CLoc26CandyPress* press = Build();
  L::CSpineAnimObject* spine =
      Spine("Press1", {{"Idle_1"}, {"Work_1_0"}, {"Red_1"}, {"Green_1"}}, {}, {{"PlaceNR", 1}, {"ApparatusUpgrade", 0}});
  press->BindLayoutObject(spine, nullptr);
  // The skeleton was bound after Build() had done its refresh, so it needs one of its own before
  // it shows and plays.
  press->RefreshPresentation();
  EXPECT_TRUE(spine->IsVisible());
  EXPECT_EQ(Track(spine, 1), "Idle_1");
  EXPECT_EQ(Track(spine, 2), "") << "no GreenLight format";
  ASSERT_TRUE(Drop(*press, kPressPlace1, mass));
  EXPECT_EQ(Track(spine, 1), "Idle_1") << "no BaseIngredient format";
  ASSERT_TRUE(Drop(*press, kPressPlace1, milk));
  EXPECT_EQ(Track(spine, 1), "Work_1_0");
  EXPECT_EQ(Track(spine, 2), "Red_1");
  Run(*press, 1.5f);
  EXPECT_EQ(Track(spine, 1), "Idle_1");
}

// Closed, half-open and open doors on both places; Shown() reads them in
// that order.
class Loc26PressDoors : public Loc26Presses {
protected:
  void SetUp() override
  {
    Loc26Presses::SetUp();
    press = Build();
    for (int place : {1, 2})
      for (const char* state : {"Closed", "HalfOpen", "Open"}) {
        L::IObject* door = Sprite({{"Oven", state}}, {{"PlaceNR", place}, {"ApparatusUpgrade", 0}});
        press->BindLayoutObject(door, nullptr);
        // Kept in the order closed, half-open, open, which gives each digit of Shown() its
        // meaning.
        doors[place - 1].push_back(door);
      }
    press->RefreshVisuals();
  }
  // Gives one digit per door sprite, 1 for visible: "100" is closed, "010" half-open and "001"
  // open. Two ones would mean that two states show at once.
  std::string Shown(int place) const
  {
    std::string shown;
    for (const L::IObject* door : doors[place - 1])
      shown += door->IsVisible() ? "1" : "0";
    return shown;
  }
  CLoc26CandyPress* press = nullptr;
  std::vector<L::IObject*> doors[2];
};

// With nothing carried a finished candy's door half-opens, and opens under a
// mouse pointer that is itself in the place's zone; an empty place closes.
TEST_F(Loc26PressDoors, AFinishedCandysDoorOpensOnlyUnderAMousePointerInItsZone)
{
  MakeBar(*press, kPressPlace1);
  // The last case moves the pointer 0.3 to the right, to x = -0.2, which is near place 1 but
  // already outside its zone.
  const struct {
    bool mouse;
    Vector2 at;
    const char* first;
  } cases[] = {
      {true, kPressPlace1, "001"},
      {false, kPressPlace1, "010"},
      {true, kPressPlace2, "010"},
      {true, {kPressPlace1.x + 0.3f, 0.0f}, "010"},
  };
  for (const auto& c : cases) {
    g_bMousePointer = c.mouse;
    // With nothing carried the move is reported as unhandled, although the doors have changed.
    EXPECT_FALSE(press->OnPointerMove(c.at, nullptr));
    EXPECT_EQ(Shown(1), c.first) << c.mouse << " " << c.at.x;
    EXPECT_EQ(Shown(2), "100") << "an empty place closes";
  }
}

// A carried mass opens the empty place under the pointer itself, never the
// one its picture covers; a carried item the press neither makes nor takes
// leaves every door alone; a candy taken from the press opens its own place.
TEST_F(Loc26PressDoors, ACarriedItemOpensThePlaceUnderThePointerItselfAndATakenCandyItsOwn)
{
  // Touch mode rules out the opening under a hovering mouse, so an open door here comes from the
  // carried item.
  g_bMousePointer = false;
  CItemNode* dragged = Carried(supplier, mass, 0);
  // The offset is 0.5 - 2 = -1.5, which puts the picture at x = 0.5, over place 2, while the
  // pointer is at 2.
  dragged->m_grabOffset = {kPressPlace2.x - 2.0f, 0.0f};
  press->OnPointerMove({2.0f, 0.0f}, dragged);
  EXPECT_EQ(Shown(2), "100") << "the picture over the zone does not count";
  press->OnPointerMove(kPressPlace2, dragged);
  EXPECT_EQ(Shown(2), "001");
  EXPECT_EQ(Shown(1), "100");

  // Closed by hand, because the mass has just opened it and the nut must be seen to leave it
  // closed.
  press->SetDoorState(COOKER_DOOR_CLOSED, 2, false);
  CIngredient* nut = LevelledIngredient("Nut", 1, 3);
  press->OnPointerMove(kPressPlace2, Carried(supplier, nut, 0));
  EXPECT_EQ(Shown(2), "100");

  MakeBar(*press, kPressPlace2);
  // Turns the bar into a dark one, which has no conversion, so the drag node carries the very dish
  // the press made.
  CItemData& second = press->FindPlaceNode(2)->GetItemData();
  second.m_held = {{mass}, {cocoa}};
  press->UpdatePlace(press->FindPlaceNode(2), 2);
  ASSERT_EQ(press->OnTap(kPressPlace2, &slot), CApparatus::kTapDragStarted);
  press->SetDoorState(COOKER_DOOR_CLOSED, 2, false);
  // The pointer is over no zone at all, so the place must come from the drag node and not from the
  // position.
  press->OnPointerMove({3.0f, 3.0f}, press->m_pDragNode);
  EXPECT_EQ(Shown(2), "001") << "wherever the pointer is";
  EXPECT_EQ(Shown(1), "100");
}

// After a preorder drop the press's animation holds still while the candy
// waits; taking the candy, or a refresh, lets it run again.
TEST_F(Loc26Presses, APreorderDropPausesThePressAnimationUntilThePlaceEmptiesOrIsRefreshed)
{
  CLoc26CandyPress* press = Build();
  // Idle and work last 5 s, longer than the stretches measured here, so a time that stands still
  // means a pause and not an animation that has reached its end.
  L::CSpineAnimObject* spine =
      Spine("Press1", {{"Idle_1", 5.0f}, {"Work_1_0", 5.0f}, {"Red_1"}}, {}, {{"PlaceNR", 1}, {"ApparatusUpgrade", 0}});
  press->BindLayoutObject(spine, nullptr);
  press->RefreshPresentation();
  Ulmara::CSpineAnimation* animation = spine->GetAnimation();
  auto time = [animation] { return animation->GetAnimationTime(1); };
  auto paused = [press] { return press->FindPressAnimation(1)->paused; };

  MakeBar(*press, kPressPlace1);
  ASSERT_TRUE(Drop(*press, kPressPlace1, mass));
  // The pause begins when the preorder is complete, not when its first item arrives.
  EXPECT_FALSE(paused()) << "the mass alone does not pause it";
  ASSERT_TRUE(Drop(*press, kPressPlace1, cocoa));
  EXPECT_TRUE(paused());
  // A finished bar leaves the press at Idle_1, as the animation test shows, so the completed
  // preorder has put the work animation on the track and holds it there.
  EXPECT_EQ(Track(spine, 1), "Work_1_0");
  float held = time();
  Run(*press, 0.5f);
  EXPECT_FLOAT_EQ(time(), held);

  ASSERT_EQ(press->OnTap(kPressPlace1, &slot), CApparatus::kTapDragStarted);
  press->m_pDragNode->GetItemData().m_eNodeState = ITEM_NODE_USED;
  // Moves the preorder into the emptied place, which ends the pause and starts the press.
  press->Update({9.0f, 9.0f}, 0.01f);
  EXPECT_FALSE(paused());
  held = time();
  Run(*press, 0.5f);
  EXPECT_GT(time(), held) << "the emptied place's animation runs";

  // Together with the 0.5 s above this passes the 1 s the dark bar needs, so a new preorder can
  // wait behind it.
  Run(*press, 1.5f);
  ASSERT_EQ(Item(*press, 1).m_pOutputItem, darkBar);
  ASSERT_TRUE(Drop(*press, kPressPlace1, mass));
  ASSERT_TRUE(Drop(*press, kPressPlace1, milk));
  ASSERT_TRUE(paused());
  // The candy is still in its place and the preorder still waits, so it is the refresh alone that
  // ends the pause here.
  press->RefreshPresentation();
  EXPECT_FALSE(paused());
}

} // namespace
