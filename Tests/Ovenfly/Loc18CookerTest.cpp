/*
 * Tests the wood oven of location 18 and, at the end, the wood pile that feeds it. Build creates
 * the oven with its Spine doors, zones and firebox; a case then drops items with OnPointerUp,
 * works the doors with Tap, heats with AddWood and lets time pass in fixed steps through Run. The
 * temperature gives a heat level, and items behind closed doors go from raw through done to
 * burned, which shows in item data, door animations and sent events. Build has to come before any
 * other use of the oven, and since a running door refuses taps, cases let 0.6 s pass before they
 * need the same door again.
 */
#include <algorithm>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulImageSource.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Spine/ulResourceSpineAnim.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Location18/ovLoc18Cooker.h"
#include "Src/Apparatus/Location18/ovLoc18Wood.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Apparatus/ovHeap.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Nodes/ovLoc18CookerNode.h"
#include "Tests/Ovenfly/Loc18Support.h"
#include "Tests/Ovenfly/SparkEffect.h"
#include "Tests/Ovenfly/SpineFixture.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// A wood oven of up to two places, roast cooking in 2 s and burning 4 s
// later, with a ceiling of 150 percent. Place 1 (door 1) lies left of the
// origin, place 2 (door 2) right of it; each door's zone covers its place,
// and its Spine object opens and closes in half a second. The firebox zone
// lies below.
class Loc18Ovens : public Loc18Kitchen {
protected:
  void SetUp() override
  {
    Loc18Kitchen::SetUp();
    Ulmara::CResourceManager::GetInstance()->AddLoader(new Ulmara::CResourceSpineAnim::CLoader(11));
    roast = LevelledIngredient("Roast", 1, 0);
  }
  void TearDown() override
  {
    carried.reset();
    Loc18Kitchen::TearDown();
  }
  // Called by the test itself, since places, ceiling and number of upgrade levels differ per case.
  // Both doors are bound even when places is 1, so that the unused second door can be tested too.
  // MaxTemperature is in percent: 150 gives a ceiling of 1.5.
  void Build(int places, Tools::XmlAttributes extra = {{"MaxTemperature", "150"}}, int levels = 1)
  {
    Tools::XmlAttributes attributes{{"Name", "Oven"}};
    attributes.insert(attributes.end(), extra.begin(), extra.end());
    Tools::ApparatusXml xml{attributes, {{"Ingredient", "Roast"}}};
    Levels(xml, levels, {{"PlaceCount", std::to_string(places)}, {"CookingTime", "2"}, {"BurnTime", "4"}});
    oven = Create<CLoc18Cooker>("Loc18Cooker", xml);
    Ulmara::CResourceBase* doorSpine =
        LoadSpineResource(TestDir(), "OvenDoor",
                          {{"open", 0.5f}, {"close", 0.5f}, {"burning", 0.5f}, {"cooking_done", 0.5f}});
    for (int door = 1; door <= 2; ++door) {
      const float x = door == 1 ? -0.5f : 0.5f;
      auto* spine = MakeSpineObject(doorSpine);
      AddInt(*spine, "PlaceNR", door);
      AddInt(*spine, "ApparatusUpgrade", 0);
      objects.emplace_back(spine);
      Bind(spine);
      for (const char* state : {"Active", "Idle"})
        Bind(Sprite({{"ApparatusPart", "SelectionZone"}, {"ApparatusState", state}}, {{"PlaceNR", door}}, {x, 0.0f},
                    {0.4f, 0.4f}));
      // The item's zone is 0.3 wide inside the door's 0.4, so it reaches 0.15 from the middle and
      // the door's 0.2. A tap 0.18 off the middle therefore meets the door but not the item behind
      // it, which some cases rely on.
      L::IObject* zone = Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", door}, {"ApparatusUpgrade", 0}}, {x, 0.0f},
                                {0.3f, 0.3f});
      AddBool(*zone, "SelectionZone", true);
      Bind(zone);
    }
    for (const char* state : {"Active", "Idle"})
      Bind(Object<L::CDummyObject>({{"ApparatusPart", "Input"}, {"ApparatusState", state}}, {}, kFirebox,
                                   {0.4f, 0.2f}));
    oven->RefreshVisuals();
    oven->ResetAll();
    oven->RefreshBreakdownEligibility();
    shelf = Add(new CGenericApparatus("Shelf", "", 1, game.get(), &dispatcher));
    Run(0.6f); // the doors' opening runs
    events.sent.clear();
  }

  void Bind(L::IObject* object) { oven->BindLayoutObject(object, nullptr); }
  // A stage above 0 also marks the item as baked, so Carry(roast, 2) stands for one that has been
  // cooked already. The new node replaces the previous one, whose reference then no longer holds.
  CItemNode& Carry(COutputItem* item, int stage = 0)
  {
    carried = std::make_unique<CItemNode>("Carried", shelf, true);
    CItemData& data = carried->GetItemData();
    data.SetOutputItem(item, true);
    data.m_iCookStage = stage;
    data.m_eCondition = stage == 0 ? ITEM_CONDITION_NONE : ITEM_CONDITION_BAKED;
    data.m_eNodeState = ITEM_NODE_DRAGGED;
    carried->m_bActive = carried->m_bShown = true;
    return *carried;
  }
  void Run(float seconds, float step = 0.1f)
  {
    // The small margin keeps the summed float steps from adding one too many: Run(0.6f) makes
    // exactly six steps of 0.1. A time that is no multiple of the step is rounded up, and
    // Run(0.0f) does nothing.
    for (float t = 0.0f; t < seconds - 1e-4f; t += step)
      oven->Update({0.0f, 0.0f}, step);
  }
  // Places are counted from 1 here, while m_aDoors starts at 0. In these tests stage 0 is raw, 2
  // done and 3 burned.
  int Stage(int place) { return oven->FindPlaceNode(place)->GetItemData().m_iCookStage; }
  // A roast goes behind door 1, which closes over it at heat level 1 until
  // the roast is done.
  void CookRoastBehindDoor1()
  {
    // The order matters: a closed door refuses the drop, so the roast goes in first. The log burns
    // at rate 0 and brings 0.5, which holds heat level 1 until more wood is added. Closing takes
    // 0.5 s and cooking 2 s, so 2.6 s ends just after the roast is done.
    ASSERT_TRUE(oven->OnPointerUp(kDoor1, &Carry(roast)));
    oven->SetFireboxDoor(1);
    oven->AddWood(0.0f, 0.5f);
    Tap(kDoor1);
    Run(2.6f);
    ASSERT_EQ(Stage(1), 2);
  }
  int Tap(const Vector2& point) { return oven->OnTap(point, &slot); }

  static constexpr Vector2 kDoor1{-0.5f, 0.0f};
  static constexpr Vector2 kDoor2{0.5f, 0.0f};
  static constexpr Vector2 kFirebox{0.0f, -0.6f};
  CIngredient* roast = nullptr;
  CLoc18Cooker* oven = nullptr;
  CApparatus* shelf = nullptr;
  std::unique_ptr<CItemNode> carried;
  IItemNode* slot = nullptr;
};

TEST_F(Loc18Ovens, TheTemperatureFallsByTheBurnRateFasterWithTheFireboxOpen)
{
  Build(2);
  // An attribute left out of the XML falls back to 1, which is what doubles the loss: the burn
  // rate times (1 + 1) while the firebox is open.
  EXPECT_FLOAT_EQ(oven->m_fOpenHeatLoss, 1.0f) << "missing OpenHeatLoss";
  EXPECT_FLOAT_EQ(oven->m_fMaxTemperature, 1.5f);
  ASSERT_EQ(oven->m_eFireboxDoor, 0) << "the firebox starts open";
  struct Step {
    int firebox;
    float gain;
    float dt;
    float temperature;
  };
  // Burn rate 0.1 per second: the open firebox doubles the loss; the
  // temperature stays between 0 and the ceiling.
  const Step steps[] = {
      {1, 0.5f, 1.0f, 0.4f}, {0, 0.0f, 1.0f, 0.2f}, {0, 0.0f, 5.0f, 0.0f}, {1, 2.0f, 0.5f, 1.5f},
  };
  // The first step gives 0 + 0.5 - 0.1 = 0.4 and the second, with the firebox open, 0.4 - 0.2 =
  // 0.2; five more seconds would take 1.0 and stop at 0. The last log gives 2.0 - 0.05 = 1.95, cut
  // to 1.5. The ceiling is applied after the loss, otherwise 1.45 would come out.
  for (const Step& step : steps) {
    oven->SetFireboxDoor(step.firebox);
    // Without a gain no log is added, so the rate of 0.1 from the first one stays in force.
    if (step.gain > 0.0f)
      oven->AddWood(0.1f, step.gain);
    oven->StepTemperature(step.dt);
    EXPECT_NEAR(oven->m_fTemperature, step.temperature, 1e-5f) << "gain " << step.gain << " dt " << step.dt;
  }
}

TEST_F(Loc18Ovens, TheNeedleRisesSlowlyAndDropsAtOnce)
{
  Build(2);
  oven->SetFireboxDoor(1);
  // A rate of 0 holds the temperature at 0.9 while the needle climbs. It gains 0.3 in 0.2 s, that
  // is 1.5 per second, so 0.4 s later it has gone 0.6 further and reached 0.9.
  oven->AddWood(0.0f, 0.9f);
  oven->StepTemperature(0.2f);
  EXPECT_NEAR(oven->m_fShownTemperature, 0.3f, 1e-5f);
  oven->StepTemperature(0.4f);
  EXPECT_NEAR(oven->m_fShownTemperature, 0.9f, 1e-5f) << "never past the temperature";
  // The new rate of 0.5 cools 0.9 to 0.4 in one second. The needle is at 0.4 after the same step:
  // only rising is slowed down.
  oven->AddWood(0.5f, 0.0f);
  oven->StepTemperature(1.0f);
  EXPECT_NEAR(oven->m_fShownTemperature, 0.4f, 1e-5f);
}

TEST_F(Loc18Ovens, AHeatLevelChangesOnlyAboveItsThresholdAndIsAnnounced)
{
  Build(2);
  oven->SetFireboxDoor(1);
  struct Case {
    float temperature;
    int level;
  };
  // The values sit on either side of each threshold: 0.33 and 1.0 still belong to the lower level,
  // 0.34 and 1.01 to the next. The last case falls from level 3 straight to 0 and must send a
  // single event carrying the new level.
  const Case cases[] = {{0.33f, 0}, {0.34f, 1}, {0.66f, 1}, {0.67f, 2}, {1.0f, 2}, {1.01f, 3}, {0.2f, 0}};
  int level = 0;
  for (const Case& c : cases) {
    events.sent.clear();
    oven->m_fTemperature = c.temperature;
    oven->UpdateHeatLevel();
    EXPECT_EQ(oven->m_iHeatLevel, c.level) << c.temperature;
    if (c.level != level)
      EXPECT_EQ(events.sent, (std::vector<SentEvent>{
                                 {int(EUserEventType::EventApparatusStateChanged), "Oven", "Thermometer", c.level}}));
    else
      EXPECT_TRUE(events.sent.empty()) << c.temperature;
    level = c.level;
  }
}

TEST_F(Loc18Ovens, APausedThermometerKeepsTheTemperatureAndNothingCooks)
{
  Build(2);
  ASSERT_TRUE(oven->OnPointerUp(kDoor1, &Carry(roast)));
  // A tap that works the door reports kTapNotHandled all the same, so the result does not tell
  // whether the door moved; its state does.
  ASSERT_EQ(Tap(kDoor1), CApparatus::kTapNotHandled);
  Run(0.6f);
  ASSERT_EQ(oven->m_aDoors[0].eState, CLoc18Cooker::DOOR_CLOSED);
  oven->SetFireboxDoor(1);
  oven->AddWood(0.1f, 0.6f);
  oven->SetPartPaused("Thermometer", 0, true);
  // Five seconds at rate 0.1 would otherwise cost 0.5, and the roast would have had its 2 s of
  // cooking more than twice over.
  Run(5.0f);
  EXPECT_FLOAT_EQ(oven->m_fTemperature, 0.6f);
  EXPECT_EQ(Stage(1), 0) << "still raw";
  oven->SetPartPaused("Thermometer", 0, false);
  // In 2.1 s the temperature falls from 0.6 to 0.39, still above the first threshold, so heat
  // level 1 lasts until the roast is done.
  Run(2.1f);
  EXPECT_EQ(Stage(1), 2) << "cooked at normal speed";
}

TEST_F(Loc18Ovens, WithoutACeilingTheFireStaysAtItsFirstPicture)
{
  Build(2, {{"MaxTemperature", "0"}});
  // With a ceiling of 0 the 0.5 from the log cannot build up: the picture index is 1 right after
  // the wood is added, and the next step brings the temperature to exactly 0.
  oven->AddWood(0.1f, 0.5f);
  EXPECT_EQ(oven->m_iFireIndex, 1);
  oven->StepTemperature(0.1f);
  EXPECT_EQ(oven->m_fTemperature, 0.0f);
}

TEST_F(Loc18Ovens, ADoorTurnsOnlyOnceItsOwnRunIsOver)
{
  Build(2);
  EXPECT_EQ(Tap(kDoor1), CApparatus::kTapNotHandled);
  EXPECT_EQ(oven->m_aDoors[0].eState, CLoc18Cooker::DOOR_CLOSING);
  Tap(kDoor1);
  EXPECT_EQ(oven->m_aDoors[0].eState, CLoc18Cooker::DOOR_CLOSING) << "a closing door is never hit";
  Run(0.6f);
  EXPECT_EQ(oven->m_aDoors[0].eState, CLoc18Cooker::DOOR_CLOSED);
  EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::ApparatusTurnedOn), "Oven", "", 1}));
  // Opening has no state of its own: the door reads DOOR_OPEN from the tap on, although the run
  // still plays. The tap after this one is therefore refused because of the run, not because of
  // the state.
  Tap(kDoor1);
  EXPECT_EQ(oven->m_aDoors[0].eState, CLoc18Cooker::DOOR_OPEN);
  Tap(kDoor1);
  EXPECT_EQ(oven->m_aDoors[0].eState, CLoc18Cooker::DOOR_OPEN) << "during its opening run";
  EXPECT_EQ(oven->m_aDoors[1].eState, CLoc18Cooker::DOOR_OPEN) << "the other door untouched";
}

// Every run of a door starts on cleared tracks, so its entry may take the
// memory of the one before; a tap is kept out only by the door's latest
// opening or closing run itself.
TEST_F(Loc18Ovens, OnlyTheDoorsOwnLatestRunKeepsATapOut)
{
  Build(2);
  struct Case {
    const char* run;
    int after; // the door's state after a tap during the run
  };
  // The case with the close run has to stay last. The other two leave the door open, as the first
  // tap of each round expects, while this one leaves it closed.
  for (const Case c : {Case{"cooking_done", CLoc18Cooker::DOOR_OPEN}, Case{"burning", CLoc18Cooker::DOOR_OPEN},
                       Case{"close", CLoc18Cooker::DOOR_CLOSED}}) {
    Tap(kDoor1);
    Run(0.6f);
    ASSERT_EQ(oven->m_aDoors[0].eState, CLoc18Cooker::DOOR_CLOSED) << c.run;
    oven->PlayDoorAnimation(1, c.run);
    Tap(kDoor1);
    EXPECT_EQ(oven->m_aDoors[0].eState, c.after) << c.run;
    // Lets the opening run end, or the next round's first tap would be refused.
    Run(0.6f);
  }
}

TEST_F(Loc18Ovens, WithOnePlaceTheSecondDoorStaysClosedAndDeaf)
{
  Build(1);
  EXPECT_FALSE(oven->m_aDoors[1].bInUse);
  EXPECT_EQ(oven->m_aDoors[1].eState, CLoc18Cooker::DOOR_CLOSED);
  // Waits longer than a run of the door lasts, so a tap that does nothing is not due to a playing
  // animation.
  Run(1.0f);
  Tap(kDoor2);
  EXPECT_EQ(oven->m_aDoors[1].eState, CLoc18Cooker::DOOR_CLOSED);
  EXPECT_FALSE(oven->OnPointerUp(kDoor2, &Carry(roast)));
}

TEST_F(Loc18Ovens, OnlyRawItemsOfTheOutputsGoBehindAnOpenDoor)
{
  Build(2);
  CIngredient* bread = LevelledIngredient("Bread", 1, 1);
  EXPECT_FALSE(oven->OnPointerUp(kDoor1, &Carry(roast, 2))) << "cooked";
  EXPECT_FALSE(oven->OnPointerUp(kDoor1, &Carry(bread))) << "not an output";
  Tap(kDoor2);
  Run(0.6f);
  EXPECT_FALSE(oven->OnPointerUp(kDoor2, &Carry(roast))) << "closed door";
  EXPECT_TRUE(oven->OnPointerUp(kDoor1, &Carry(roast)));
  EXPECT_EQ(carried->GetItemData().m_eNodeState, ITEM_NODE_USED);
  EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::Placed), "Oven", "Roast", 1}));
}

TEST_F(Loc18Ovens, ItemsCookOnlyBehindAClosedDoorAndBurnAtOnceWhenOverheated)
{
  Build(2);
  oven->FindPlaceNode(2)->m_bShown = true; // level 0 shows place 1 only
  ASSERT_TRUE(oven->OnPointerUp(kDoor1, &Carry(roast)));
  ASSERT_TRUE(oven->OnPointerUp(kDoor2, &Carry(roast)));
  oven->SetFireboxDoor(1);
  oven->AddWood(0.0f, 0.5f);
  Run(3.0f);
  EXPECT_EQ(Stage(1), 0) << "door open";
  Tap(kDoor1);
  Run(2.6f);
  EXPECT_EQ(Stage(1), 2);
  EXPECT_EQ(Stage(2), 0);
  // Adds 0.6 to the 0.5 that burn rate 0 has kept, giving 1.1 and heat level 3. A single update of
  // 0.01 s is enough to burn the done roast, so neither the level nor the burning waits for
  // another frame.
  oven->AddWood(0.0f, 0.6f);
  oven->Update({0.0f, 0.0f}, 0.01f);
  EXPECT_EQ(oven->m_iHeatLevel, 3);
  EXPECT_EQ(Stage(1), 3) << "burned in the same frame";
  EXPECT_EQ(Stage(2), 0) << "behind an open door";
  EXPECT_STREQ(AnimationOf(oven->m_aDoors[0].pSpine)->GetCurrentAnimationName(0), "burning");
}

// Both doors serve a place; the item on each cooks at heat level 1 behind
// its closed door.
TEST_F(Loc18Ovens, ADoneItemShowsAtItsDoorAndASausageComesOutPlainCooked)
{
  Build(2);
  CIngredient* sausage = LevelledIngredient("Sausage", 1, 1);
  // The oven was built with the roast as its one output and would refuse the sausage otherwise.
  oven->m_lOutputs.push_back(sausage);
  // The oven's stage is baked here and the roast comes out so; the sausage ends as grilled all the
  // same.
  oven->m_iStage = ITEM_CONDITION_BAKED;
  auto* finishing = Object<L::CEffectObject>({{"ApparatusState", "Finishing"}}, {{"PlaceNR", 1}, {"ApparatusUpgrade", 0}});
  finishing->SetVisible(false);
  Bind(finishing);
  oven->FindPlaceNode(2)->m_bShown = true;
  ASSERT_TRUE(oven->OnPointerUp(kDoor1, &Carry(roast)));
  ASSERT_TRUE(oven->OnPointerUp(kDoor2, &Carry(sausage)));
  oven->SetFireboxDoor(1);
  oven->AddWood(0.0f, 0.5f);
  Tap(kDoor1);
  Tap(kDoor2);
  // Both doors take 0.5 s to close, so cooking ends about 2.5 s after the taps. The checks at 2.6
  // s fall within the 0.5 s of the cooking_done run.
  Run(0.6f);
  events.sent.clear();
  Run(2.0f);
  struct Case {
    int place;
    const char* item;
    int condition;
  };
  for (const Case c : {Case{1, "Roast", ITEM_CONDITION_BAKED}, Case{2, "Sausage", ITEM_CONDITION_GRILLED}}) {
    const CItemData& item = oven->FindPlaceNode(c.place)->GetItemData();
    EXPECT_EQ(item.m_iCookStage, 2) << c.item;
    EXPECT_EQ(item.m_eCondition, c.condition) << c.item;
    EXPECT_STREQ(AnimationOf(oven->m_aDoors[c.place - 1].pSpine)->GetCurrentAnimationName(0), "cooking_done");
    EXPECT_NE(std::find(events.sent.begin(), events.sent.end(),
                        SentEvent{int(EUserEventType::Cooked), "Oven", c.item, c.place}),
              events.sent.end())
        << c.item;
  }
  EXPECT_TRUE(finishing->IsVisible()) << "door 1's Finishing effect";
}

TEST_F(Loc18Ovens, ADoneItemLeftBehindAClosedDoorBurnsAfterTheBurnTime)
{
  Build(2);
  auto* finished = Object<L::CEffectObject>({{"ApparatusState", "Finished"}}, {{"PlaceNR", 1}, {"ApparatusUpgrade", 0}});
  finished->SetVisible(false);
  Bind(finished);
  CookRoastBehindDoor1();
  events.sent.clear();
  achievements->events.clear();
  // The roast was done about 0.1 s before the helper returned. With 3.8 s more it has waited 3.9 s
  // of the 4, and with another 0.3 s it is past the burn time.
  Run(3.8f);
  EXPECT_EQ(Stage(1), 2) << "not yet";
  Run(0.3f);
  EXPECT_EQ(Stage(1), 3);
  EXPECT_EQ(oven->FindPlaceNode(1)->GetItemData().m_eCondition, ITEM_CONDITION_BURNED);
  EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::Burned), "Oven", "Roast", 1}));
  EXPECT_EQ(achievements->events, std::vector<int>{11});
  EXPECT_TRUE(finished->IsVisible());
  EXPECT_STREQ(AnimationOf(oven->m_aDoors[0].pSpine)->GetCurrentAnimationName(0), "burning");
}

TEST_F(Loc18Ovens, BackHomeABurnedItemRestsAndAnyOtherCooksOnWithBothDropSounds)
{
  Build(2);
  Tools::ApparatusXml heapXml{{{"Name", "Roasts"}, {"BaseIngredient", "Roast"}}, {{"Ingredient", "Roast"}}};
  Levels(heapXml, 1, {});
  // The heap offers the roast as its base ingredient, and an item dragged out of the oven has this
  // heap as its source. A return is then heard at both apparatuses.
  CHeap* heap = Create<CHeap>("Heap", heapXml);
  GiveSound(*heap, APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS);
  GiveSound(*oven, APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS);
  CookRoastBehindDoor1();
  struct Case {
    float extra;
    int stage;
    int state;
  };
  int returns = 0;
  // The first round brings back the done roast, which goes on working towards burning. The second
  // waits 4.5 s behind the closed door, more than the burn time of 4 s, and brings back a burned
  // one that is idle.
  for (const Case c : {Case{0.0f, 2, ITEM_NODE_WORKING}, Case{4.5f, 3, ITEM_NODE_IDLE}}) {
    Run(c.extra);
    ASSERT_EQ(Stage(1), c.stage);
    // The same point means something else each time: on the closed door the tap opens it, and once
    // the opening run is over the next tap picks up the item.
    Tap(kDoor1);
    Run(0.6f);
    ASSERT_EQ(Tap(kDoor1), CApparatus::kTapDragStarted);
    CItemNode* drag = oven->m_pDragNode;
    EXPECT_EQ(static_cast<CLoc18CookerNode*>(drag)->m_pSource, heap);
    drag->GetItemData().m_eNodeState = ITEM_NODE_RETURNING;
    Run(0.3f);
    ++returns;
    EXPECT_FALSE(drag->m_bActive);
    EXPECT_EQ(drag->GetItemData().m_eNodeState, c.state) << c.stage;
    EXPECT_EQ(Plays(*oven, APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS), returns);
    EXPECT_EQ(Plays(*heap, APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS), returns);
    EXPECT_TRUE(oven->FindPlaceNode(1)->m_bActive) << "back on its place";
    Tap({kDoor1.x, 0.18f}); // the door beside the item closes
    Run(0.6f);
  }
}

TEST_F(Loc18Ovens, TheCarriedItemTakesThePlacesProgressTimerAndBringsItsOwnBack)
{
  Build(2);
  CookRoastBehindDoor1(); // dropped 2.6 s ago with a fresh timer of 5 s
  Tap(kDoor1);
  Run(0.6f);
  CItemData& place = oven->FindPlaceNode(1)->GetItemData();
  // This timer runs on whether the door is open or closed: 2.6 s plus the 0.6 s of opening make
  // 3.2, and 3.2 / 5 is 0.64. It is separate from the cooking, which needs a closed door.
  EXPECT_NEAR(place.m_fTimer, 3.2f, 1e-4f);
  EXPECT_NEAR(place.m_fFraction, 0.64f, 1e-4f);
  ASSERT_EQ(Tap(kDoor1), CApparatus::kTapDragStarted);
  // This local reference hides the fixture member of the same name. It stands for the oven's own
  // drag node, not for an item brought from the shelf.
  CItemData& carried = oven->m_pDragNode->GetItemData();
  EXPECT_FLOAT_EQ(carried.m_fDuration, place.m_fDuration);
  EXPECT_FLOAT_EQ(carried.m_fFraction, place.m_fFraction);
  EXPECT_FLOAT_EQ(carried.m_fTimer, place.m_fTimer);

  // Values that differ from the place's own show that the landing copies all three back. They
  // agree with each other, as 2 / 8 = 0.25.
  carried.m_fDuration = 8.0f;
  carried.m_fFraction = 0.25f;
  carried.m_fTimer = 2.0f;
  carried.m_eNodeState = ITEM_NODE_RETURNING;
  // The places count before the carried item lands, so the place holds
  // exactly the timer it took.
  for (int frame = 0; frame < 50 && oven->m_pDragNode->m_bActive; ++frame)
    oven->Update({0.0f, 0.0f}, 0.05f);
  // The loop gives up after 50 frames, 2.5 s, so a return that does not land fails here instead of
  // hanging.
  ASSERT_TRUE(oven->FindPlaceNode(1)->m_bActive) << "back on its place";
  EXPECT_FLOAT_EQ(place.m_fDuration, 8.0f);
  EXPECT_FLOAT_EQ(place.m_fFraction, 0.25f);
  EXPECT_FLOAT_EQ(place.m_fTimer, 2.0f);
  Run(1.0f);
  EXPECT_NEAR(place.m_fTimer, 3.0f, 1e-4f);
  EXPECT_NEAR(place.m_fFraction, 0.375f, 1e-4f);
  Run(6.0f);
  EXPECT_FLOAT_EQ(place.m_fTimer, 8.0f) << "stops at its duration";
  EXPECT_FLOAT_EQ(place.m_fFraction, 1.0f);
}

TEST_F(Loc18Ovens, ABurnedItemLeftInTheOvenForAMinuteCompletesTheAchievementOnce)
{
  Build(2);
  achievements->burnedDone = false;
  achievements->burnedMinutes = 1;
  CookRoastBehindDoor1();
  Run(4.2f);
  ASSERT_EQ(Stage(1), 3) << "burned a moment ago";
  // The roast burned a few tenths of a second before this point. Another 59.5 s stay just under
  // the minute, and the second after that goes past it.
  Run(59.5f, 0.5f);
  EXPECT_TRUE(achievements->completed.empty());
  Run(1.0f);
  EXPECT_EQ(achievements->completed, std::vector<int>{64});
  Run(61.0f, 0.5f);
  EXPECT_EQ(achievements->completed, std::vector<int>{64}) << "once";
}

TEST_F(Loc18Ovens, APlaceShowsThePictureOfItsStageAndACarriedItemNeverTheFire)
{
  Build(2);
  auto picture = [this](const char* name, const char* condition) {
    return Picture(name, nullptr, {{"IngredientUpgrade", 0}},
                   {{"Ingredient_Loc18", "string", "Roast"}, {"IngredientCondition", "string", condition}});
  };
  L::IObject* output = Scene("OvenOutput",
                             {picture("Raw", "Raw"), picture("Cooked", "Cooked"), picture("Burned", "Burned")},
                             {{"ApparatusPart", "string", "Output"}, {"PlaceNR", "int", "1"}, {"ApparatusUpgrade", "int", "0"}});
  Bind(output);
  // A fire is bound before and after the burned roast, so both orders are covered: it must drop
  // out as the first record and as a later one.
  Bind(Sprite({{"ApparatusPart", "DragableItem"}, {"ObjectDepiction", "Fire"}}, {}));
  Bind(Sprite({{"ApparatusPart", "DragableItem"}, {"Ingredient_Loc18", "Roast"}, {"IngredientCondition", "Burned"}}, {}));
  Bind(Sprite({{"ApparatusPart", "DragableItem"}, {"ObjectDepiction", "Fire"}}, {}));
  ASSERT_EQ(oven->m_pDragNode->GetItemData().m_objects.size(), 1u) << "each fire taken out again";
  EXPECT_FALSE(oven->m_pDragNode->GetItemData().m_objects.front()->object->HasProperty("ObjectDepiction"));
  EXPECT_EQ(GetPropertyApparatusUpgrade(Children(output).front()), 0) << "the scene's level";

  // Joins the names of all visible records, so a result of one name also proves that the other
  // pictures are hidden.
  auto shown = [this] {
    std::string names;
    for (const SItemObject* record : oven->FindPlaceNode(1)->GetItemData().m_objects)
      if (record->visible)
        names += record->object->GetName();
    return names;
  };
  ASSERT_TRUE(oven->OnPointerUp(kDoor1, &Carry(roast)));
  EXPECT_EQ(shown(), "Raw");
  oven->SetFireboxDoor(1);
  oven->AddWood(0.0f, 0.5f);
  Tap(kDoor1);
  Run(2.6f);
  EXPECT_EQ(shown(), "Cooked");
  Run(4.0f);
  EXPECT_EQ(shown(), "Burned");
  Tap({kDoor1.x, 0.18f});
  Run(0.6f);
  ASSERT_EQ(Tap(kDoor1), CApparatus::kTapDragStarted);
  EXPECT_EQ(oven->FindPlaceNode(1)->GetItemData().m_pOutputObject, output) << "the place's picture";
  EXPECT_TRUE(oven->m_pDragNode->GetItemData().m_objects.front()->visible) << "the carried burned roast";
}

// The scene lies at (0.2, 0.1), turned by a quarter turn and doubled; its
// pictures are laid out from that position turned once more by the angle.
TEST_F(Loc18Ovens, AnOutputSceneOfALevelLaysItsPicturesOutOnThePlace)
{
  Build(2);
  auto scene = [this](const char* name, std::vector<Tools::SLayoutProperty> extra) {
    std::vector<Tools::SLayoutProperty> properties{{"ApparatusPart", "string", "Output"},
                                                   {"PlaceNR", "int", "1"},
                                                   {"Offset", "Vector2", "0.2;0.1"},
                                                   {"Angle", "float", "1.5707964"},
                                                   {"Scale", "Vector2", "2;2"}};
    properties.insert(properties.end(), extra.begin(), extra.end());
    return Scene(name, {Picture(std::string(name) + "Raw", nullptr, {{"IngredientTypeID", 4}},
                                {{"Ingredient_Loc18", "string", "Roast"}})},
                 properties);
  };
  L::IObject* plain = scene("Plain", {});
  // Level 1 is not the level the oven is on, yet the scene's pictures are taken in; what counts is
  // that the scene names a level at all.
  L::IObject* levelled = scene("Levelled", {{"ApparatusUpgrade", "int", "1"}});
  Bind(plain);
  Bind(levelled);
  ASSERT_NEAR(levelled->GetAngle(), 1.5707964f, 1e-6f);
  ASSERT_NEAR(levelled->GetPosition().x, 0.2f, 1e-6f);
  ASSERT_NEAR(levelled->GetPosition().y, 0.1f, 1e-6f);

  CItemData& item = oven->FindPlaceNode(1)->GetItemData();
  ASSERT_EQ(item.m_objects.size(), 1u) << "only a scene of a level shows its pictures";
  const SItemObject& raw = *item.m_objects.front();
  EXPECT_STREQ(raw.object->GetName(), "LevelledRaw");
  // The position (0.2, 0.1) turned by the quarter turn becomes (0.1, -0.2).
  EXPECT_NEAR(raw.origin.x, 0.1f, 1e-6f);
  EXPECT_NEAR(raw.origin.y, -0.2f, 1e-6f);
  EXPECT_FLOAT_EQ(raw.ownScale.x, 2.0f);
  EXPECT_FLOAT_EQ(raw.ownScale.y, 2.0f);
  EXPECT_NEAR(raw.angle, 1.5707964f, 1e-6f);
  EXPECT_EQ(raw.typeId, 4) << "the picture's own type";
  EXPECT_EQ(GetPropertyApparatusUpgrade(raw.object), 1);
  EXPECT_EQ(oven->m_lstOutputParts, std::vector<L::IObject*>{levelled});
  EXPECT_EQ(item.m_pOutputObject, plain) << "the first output bound is the place's picture";
  EXPECT_FALSE(plain->IsVisible());
  EXPECT_FALSE(levelled->IsVisible());
}

// The baked and burned pictures come from the places' own look layout:
// unless the oven asks for them, their textures never load and a done
// roast is drawn as nothing.
TEST_F(Loc18Ovens, AcquiringTheResourcesAsksForEveryPlacesPicturesAndReleasingGivesThemUp)
{
  Build(2);
  ExpectPlacePicturesHeldWhileAcquired(*oven, 2);
}

TEST_F(Loc18Ovens, ResettingTheItemsArmsTheEffectsOfEveryPlaceAndOfTheCarriedItem)
{
  Build(2);
  // This local hides no fixture member and is gone at the end of the test body, before TearDown,
  // so everything that refers to it must let go first. The last lines do so in turn: the item
  // effects, the scene's picture, then the objects.
  std::unique_ptr<Ulmara::CResourceEffect> spark = OvenflyTest::LoadSpark(TestDir());
  auto useSpark = [&](L::CEffectObject* object) {
    object->m_pEmitterName->SetValue("Spark");
    object->m_pAsset->SetValue(spark.get());
    object->Update();
  };
  auto* carried = Object<L::CEffectObject>({{"ApparatusPart", "DragableItem"}, {"Ingredient_Loc18", "Roast"}}, {});
  useSpark(carried);
  Bind(carried);
  Tools::SLayoutObject sparkPicture = Picture("Spark", nullptr, {}, {{"Ingredient_Loc18", "string", "Roast"}});
  sparkPicture.type = "Effect";
  sparkPicture.typeId = 6;
  sparkPicture.record = Tools::EffectRecord("", "Spark");
  // Place 2 is not in play at level 0.
  L::IObject* output = Scene("SparkOutput", {sparkPicture},
                             {{"ApparatusPart", "string", "Output"}, {"PlaceNR", "int", "2"}, {"ApparatusUpgrade", "int", "0"}});
  auto* placed = dynamic_cast<L::CEffectObject*>(Children(output).front());
  ASSERT_NE(placed, nullptr);
  useSpark(placed);
  Bind(output);
  oven->ResetItems();
  for (CItemNode* node : {oven->m_pDragNode, oven->FindPlaceNode(2)}) {
    const auto& effects = node->GetItemData().m_effects;
    EXPECT_EQ(effects.size(), 1u) << node->GetName();
    EXPECT_TRUE(!effects.empty() && effects.front().emitter) << node->GetName();
  }
  oven->ReleaseItemEffects();
  // The effect objects let go of their file before it goes.
  placed->m_pAsset->SetValue(nullptr);
  placed->Update();
  objects.clear();
}

TEST_F(Loc18Ovens, APlaceIsHitInTheZoneOfTheOvensLevel)
{
  Build(2);
  CLoc18CookerNode node("Spare", oven, false);
  EXPECT_FALSE(node.HitTest({0.0f, 0.0f})) << "no zone yet";
  // A zone of level 2 does not count while the oven is at level 0.
  node.SetSelectionZone(Sprite({}, {{"ApparatusUpgrade", 2}}, {0.0f, 0.0f}, {0.2f, 0.2f}));
  EXPECT_FALSE(node.HitTest({0.0f, 0.0f})) << "another level's zone";
  node.SetSelectionZone(Sprite({}, {{"ApparatusUpgrade", 0}}, {1.0f, 0.5f}, {0.2f, 0.2f}));
  EXPECT_TRUE(node.HitTest({1.0f, 0.5f}));
  EXPECT_FLOAT_EQ(node.GetCenter().x, 1.0f);
  EXPECT_FLOAT_EQ(node.GetCenter().y, 0.5f);
  const Vector2 output = oven->GetPartPosition("Output", 2);
  EXPECT_FLOAT_EQ(output.x, kDoor2.x) << "the middle of place 2's zone";
  EXPECT_FLOAT_EQ(output.y, kDoor2.y);
}

std::vector<std::string>& ZoneLog()
{
  // The log sink is a lambda without captures, so it reaches the collected lines through this
  // function's static list.
  static std::vector<std::string> lines;
  return lines;
}

TEST_F(Loc18Ovens, AZoneIsKeptOnlyForItsOwnLevelFrom0To3AndAnyOtherIsIgnoredWithALogLine)
{
  Build(1, {{"MaxTemperature", "150"}}, 4);
  using Ints = std::vector<std::pair<const char*, int>>;
  // The second value is the level the zone is kept for, with -1 for a zone that is ignored. A
  // missing level is treated as out of range just like -1 and 4.
  const std::pair<Ints, int> cases[] = {{{}, -1},
                                        {{{"ApparatusUpgrade", -1}}, -1},
                                        {{{"ApparatusUpgrade", 4}}, -1},
                                        {{{"ApparatusUpgrade", 0}}, 0},
                                        {{{"ApparatusUpgrade", 1}}, 1},
                                        {{{"ApparatusUpgrade", 2}}, 2},
                                        {{{"ApparatusUpgrade", 3}}, 3}};
  Platform::System::SetLogSink([](const char* line) { ZoneLog().emplace_back(line); });
  for (const auto& [ints, kept] : cases) {
    const int level = ints.empty() ? -1 : ints.front().second;
    ZoneLog().clear();
    // A fresh node for each case, so a zone kept earlier cannot answer the hit test.
    CLoc18CookerNode node("Spare", oven, false);
    node.SetSelectionZone(Sprite({}, ints, {1.0f, 0.5f}, {0.2f, 0.2f}));
    const bool logged = std::any_of(ZoneLog().begin(), ZoneLog().end(), [](const std::string& line) {
      return line.find("Spare: zone of level") != std::string::npos;
    });
    EXPECT_EQ(logged, kept < 0) << level;
    for (int ovenLevel = 0; ovenLevel < 4; ++ovenLevel) {
      ASSERT_TRUE(oven->SetUpgradeLevel(ovenLevel, true));
      EXPECT_EQ(node.HitTest({1.0f, 0.5f}), ovenLevel == kept) << level << " at oven level " << ovenLevel;
    }
    ASSERT_TRUE(oven->SetUpgradeLevel(0, true));
  }
  Platform::System::SetLogSink(nullptr);
}

TEST_F(Loc18Ovens, ACookedItemIsTakenOutThroughTheOpenDoor)
{
  Build(2);
  CookRoastBehindDoor1();
  Tap(kDoor1);
  Run(0.6f);
  EXPECT_EQ(Tap(kDoor1), CApparatus::kTapDragStarted);
  EXPECT_EQ(slot, oven->m_pDragNode);
}

} // namespace

namespace {

// The oven above with a wood pile beside it whose log flies for a second;
// each log brings 30 percent and burns 10 percent a second.
class Loc18WoodPiles : public Loc18Ovens {
protected:
  void SetUp() override
  {
    Loc18Ovens::SetUp();
    Build(2);
    wood = new CLoc18WoodIngredient("Wood", "", false, false, game.get());
    wood->m_fTemperatureGain = 0.3f;
    wood->m_burnSpeeds = {0.1f};
    location->AddIngredient(wood);
    // The pile refers to the oven by the name given in TargetApparatus, and the oven has been
    // built by then.
    pile = Create<CLoc18Wood>(
        "Loc18Wood", Tools::ApparatusXml{{{"Name", "WoodPile"}, {"BaseIngredient", "Wood"}, {"TargetApparatus", "Oven"}}});
    pile->BindLayoutObject(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, kPile, {0.3f, 0.3f}), nullptr);
    auto* container = Object<L::CContainerObject>({}, {});
    // The log's animation lasts one second, and that is its flight time.
    auto* log = MakeSpineObject(LoadSpineResource(TestDir(), "Log", {{"animation", 1.0f}}));
    container->AddChild(log);
    pile->BindLayoutObject(log, nullptr);
    pile->RefreshVisuals();
    pile->RefreshPresentation();
  }
  void Fly(float seconds)
  {
    // Updates the pile alone. The oven's temperature does not fall meanwhile, so the sum of the
    // logs can be checked directly.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f)
      pile->Update({0.0f, 0.0f}, 0.1f);
  }

  static constexpr Vector2 kPile{1.2f, 0.0f};
  CLoc18WoodIngredient* wood = nullptr;
  CLoc18Wood* pile = nullptr;
};

TEST_F(Loc18WoodPiles, FourQuickTapsThrowThreeLogs)
{
  oven->SetFireboxDoor(1);
  // The fourth tap reports the same result as the others but throws nothing, since three logs are
  // in the air already.
  for (int tap = 0; tap < 4; ++tap)
    EXPECT_EQ(pile->OnTap(kPile, &slot), CApparatus::kTapNotHandled);
  EXPECT_EQ(pile->m_iLogsFlying, 3);
  EXPECT_EQ(oven->m_eFireboxDoor, 0) << "open for the logs";
  EXPECT_TRUE(oven->m_bWoodArriving);
  // All three logs land within 1.1 s and bring 3 x 0.3 = 0.9; after the last one the firebox is
  // shut again.
  Fly(1.1f);
  EXPECT_EQ(pile->m_iLogsFlying, 0);
  EXPECT_NEAR(oven->m_fTemperature, 0.9f, 1e-5f);
  EXPECT_EQ(oven->m_eFireboxDoor, 1);
  EXPECT_FALSE(oven->m_bWoodArriving);
}

TEST_F(Loc18WoodPiles, TheFireboxClosesAfterTheLastArrival)
{
  oven->SetFireboxDoor(1);
  pile->OnTap(kPile, &slot);
  Fly(0.5f);
  pile->OnTap(kPile, &slot);
  // The first log has now flown 1.1 s and landed, the second only 0.6 s. The first one's 0.3 is
  // in, but the firebox waits for the other.
  Fly(0.6f);
  EXPECT_NEAR(oven->m_fTemperature, 0.3f, 1e-5f);
  EXPECT_FLOAT_EQ(oven->m_fBurnRate, 0.1f);
  EXPECT_EQ(oven->m_eFireboxDoor, 0) << "one log still flies";
  EXPECT_EQ(Tap(kFirebox), CApparatus::kTapNotHandled);
  EXPECT_EQ(oven->m_eFireboxDoor, 0) << "no taps while wood arrives";
  // Brings the second log to 1.1 s of flight: 0.3 + 0.3 = 0.6, and the firebox can close.
  Fly(0.5f);
  EXPECT_NEAR(oven->m_fTemperature, 0.6f, 1e-5f);
  EXPECT_EQ(oven->m_eFireboxDoor, 1);
}

} // namespace
