/*
 * Drives a cooker through loading, cooking, burning, dragging and returning items, and checks what
 * it shows and sounds on the way. The fixtures derive from Cookers, whose Build parses a two-level
 * grill and binds layout objects to it. A test then taps the body or a place and moves time on
 * with Run, which calls the cooker's Update in fixed frames. The first update after loading turns
 * a placed item into a working one, so the helpers spend a frame on it before the cooking time.
 * Derived fixtures add fading state parts, oven doors and a headless screen that reads back drawn
 * pixels.
 */
#include <cmath>
#include <limits>

#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulShaderHelper.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Apparatus/ovCooker.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/KitchenFakes.h"
#include "Tests/Ovenfly/KitchenNodeSupport.h"
#include "Tests/Ovenfly/SparkEffect.h"
#include "Tests/Ovenfly/SpriteScreen.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;
using MP = Ulmara::MagicParticles::CEmitter;


// A grill of raw meat with levels of 2 and 4 places, cooking 5 s, burning
// 4 s, fading its state parts in 1 s. Its body lies below its places, which
// stand in a row 0.5 apart at y 0.5, each with raw, cooked and burned
// pictures of the meat.
class Cookers : public KitchenNodeTest {
protected:
  void SetUp() override
  {
    KitchenNodeTest::SetUp();
    meat = Ingredient("Meat");
    location->m_ingredientIndices.Insert(0, "Meat");
  }
  void TearDown() override
  {
    // The cooker keeps raw pointers to the layout objects bound to it, and an effect object points
    // to the spark resource. Each user therefore goes before what it uses.
    cooker.reset();
    objects.clear();
    spark.reset();
    KitchenNodeTest::TearDown();
  }

  // Without parts only the body's zone is bound, for a test that lays out its own place and
  // pictures.
  void Build(bool withParts = true)
  {
    Tools::ApparatusXml xml{{{"Name", "Grill"}, {"BaseIngredient", "Meat"}}, {{"Ingredient", "Meat"}}};
    xml.outputAttributes = {{"Preparation", "Grill"}};
    for (int level = 0; level < 2; ++level)
      xml.upgrades.push_back({{"Level", std::to_string(level)},
                              {"PlaceCount", level == 0 ? "2" : "4"},
                              {"CookingTime", "5"},
                              {"BurnTime", "4"},
                              {"ActivateTime", "1"}});
    cooker = Parse<CCooker>(xml, 3);
    cooker->CreateItemNodes();
    cooker->SetUpgradeLevel(0, true);
    GiveSound(*cooker, APPARATUS_SOUND_FINISHED);
    GiveSound(*cooker, APPARATUS_SOUND_OBJ_PICKED_UP);
    // A selection zone without a PlaceNR belongs to the body. It lies at y -0.5, away from the row
    // of places at y 0.5, so kBody never hits a place.
    Bind(Object<L::CDummyObject>({{"ApparatusPart", "SelectionZone"}}, {}, {0.0f, -0.5f}, {2.0f, 0.5f}));
    if (!withParts)
      return;
    // Places 3 and 4 get their zones and pictures at level 0 too, before the level opens them.
    for (int place = 1; place <= 4; ++place) {
      Bind(Object<L::CDummyObject>({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}, Spot(place), {0.4f, 0.4f}));
      // The binding order matters: Pictures reads the records in this order, so "100" is raw,
      // "010" cooked and "001" burned.
      for (const char* condition : {"Raw", "Cooked", "Burned"})
        Bind(Object<L::CSpriteObject>({{"ApparatusPart", "Output"}, {"IngredientCondition", condition}, {"Ingredient_Loc01", "Meat"}},
                                      {{"PlaceNR", place}}, Spot(place), {0.3f, 0.3f}));
    }
    cooker->RefreshVisuals();
  }
  // Place 1 stands at x -0.75, place 2 at -0.25 and place 4 at 0.75. With zones 0.4 wide and 0.5
  // apart, neighbours do not overlap.
  static Vector2 Spot(int place) { return {-0.75f + 0.5f * float(place - 1), 0.5f}; }
  static constexpr Vector2 kBody{0.0f, -0.5f};

  // The result is not a sign of failure: state parts and place effects return false and are kept
  // all the same, while doors return true.
  bool Bind(L::IObject* object) { return cooker->BindLayoutObject(object, nullptr); }
  // The place must have a node, that is 1 to 4 here, since the pointer is dereferenced unchecked.
  CItemNode& Node(int place) { return *cooker->FindPlaceNode(place); }
  // Updates the cooker in frames of dt.
  void Run(float seconds, float dt = 0.5f)
  {
    // The small margin keeps rounding from adding a frame: Run(5.0f) makes ten updates of 0.5 s. A
    // time that is no multiple of dt is rounded up, so 0.75 s would make two. The pointer at (9,
    // 9) is off the body and the places.
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
      cooker->Update({9.0f, 9.0f}, dt);
  }
  // Which of the place's raw, cooked and burned pictures show.
  std::string Pictures(int place)
  {
    std::string shown;
    for (const SItemObject* record : Node(place).GetItemData().m_objects)
      shown += record->visible ? "1" : "0";
    return shown;
  }
  // Loads place 1 and cooks it done.
  void CookFirstPlace()
  {
    // The item lands on place 1 only if that place is free. A failed ASSERT leaves this helper but
    // not the calling test.
    ASSERT_EQ(cooker->OnTap(kBody, &slot), CApparatus::kTapUsed);
    // One frame to go from placed to working, then the 5 s of CookingTime. Stage 2 is cooked and
    // stage 3 burned.
    Run(0.5f);
    Run(5.0f);
    ASSERT_EQ(Node(1).GetItemData().m_iCookStage, 2);
  }
  int UISounds(int id) const
  {
    // Whole lines are compared, so the sound with id 1 is not counted for id 12.
    return int(std::count(log.lines.begin(), log.lines.end(), "SoundLoader.Play " + std::to_string(id)));
  }

  CIngredient* meat = nullptr;
  std::unique_ptr<CCooker> cooker;
  std::unique_ptr<Ulmara::CResourceEffect> spark;
  // OnTap puts the drag node here when a tap picks an item up; a tap that loads a place leaves it
  // null.
  IItemNode* slot = nullptr;
};

TEST_F(Cookers, EveryPlaceOfTheLargestLevelHasANodeButOnlyTheLevelsPlacesTakeItems)
{
  Build();
  // The node count comes from the larger level's PlaceCount, 4, although the cooker starts at
  // level 0 with 2.
  ASSERT_EQ(cooker->m_lItemNodes.size(), 4u);
  ASSERT_NE(cooker->m_pDragNode, nullptr);
  EXPECT_EQ(cooker->m_pDragNode->GetName(), "Cooker_DragNode");
  EXPECT_EQ(cooker->m_pcDragNode, cooker->m_pDragNode);
  for (int place = 1; place <= 4; ++place) {
    EXPECT_EQ(Node(place).GetName(), "Cooker_" + std::to_string(place));
    EXPECT_EQ(Node(place).m_bShown, place <= 2) << place;
  }
  EXPECT_EQ(cooker->OnTap(kBody, &slot), CApparatus::kTapUsed);
  EXPECT_EQ(cooker->OnTap(kBody, &slot), CApparatus::kTapUsed);
  EXPECT_EQ(cooker->OnTap(kBody, &slot), CApparatus::kTapNotHandled) << "every place of the level is busy";
  EXPECT_FALSE(Node(3).m_bActive);

  // False means that nothing changed, both for the level already set and for one that does not
  // exist, such as -1 below.
  EXPECT_FALSE(cooker->SetUpgradeLevel(0, false)) << "the level it has";
  EXPECT_TRUE(cooker->SetUpgradeLevel(1, false));
  EXPECT_TRUE(Node(4).m_bShown);
  EXPECT_EQ(cooker->OnTap(kBody, &slot), CApparatus::kTapUsed);
  EXPECT_TRUE(Node(3).m_bActive);
  EXPECT_EQ(cooker->m_iColorStep, 255);
  // Four places at 5 s an item: 4 x 60 / 5 = 48.
  EXPECT_FLOAT_EQ(cooker->m_fItemsPerMinute, 48.0f);
  EXPECT_FALSE(cooker->SetUpgradeLevel(-1, false));
  EXPECT_TRUE(Node(4).m_bShown) << "the places stay as they were";
}

TEST_F(Cookers, ABodyTapLoadsTheFirstFreePlaceWhichStartsWorkingAtTheNextUpdate)
{
  Build();
  EXPECT_EQ(cooker->OnTap(kBody, &slot), CApparatus::kTapUsed);
  EXPECT_EQ(slot, nullptr);
  CItemData& item = Node(1).GetItemData();
  EXPECT_TRUE(Node(1).m_bActive);
  EXPECT_EQ(item.m_eNodeState, ITEM_NODE_PLACED);
  EXPECT_EQ(Pictures(1), "100") << "the raw picture";
  // Loading sends two events in this order, first for the placed item and then for the cooker
  // being turned on.
  EXPECT_EQ(events.sent, (std::vector<SentEvent>{{kPlaced, "Grill", "Meat", 1}, {kTurnedOn, "Grill", "Meat", 1}}));
  EXPECT_EQ(tasks->used, std::vector<std::string>{"Grill"});
  EXPECT_EQ(tasks->resets, 1);
  Run(0.5f);
  EXPECT_EQ(item.m_eNodeState, ITEM_NODE_WORKING);
  EXPECT_EQ(item.m_iCookStage, 0);

  events.sent.clear();
  // A tap on a cooking item is not handled and sends no event, but the place's number is still
  // remembered.
  EXPECT_EQ(cooker->OnTap(Spot(1), &slot), CApparatus::kTapNotHandled) << "still cooking";
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(cooker->m_iLastTappedPlace, 1);
  EXPECT_TRUE(events.sent.empty());
  EXPECT_EQ(cooker->OnTap({5.0f, 5.0f}, &slot), CApparatus::kTapNotHandled);
}

TEST_F(Cookers, ACookedItemCarriesThePreparationAndShowsItsCookedPicture)
{
  Build();
  CookFirstPlace();
  const CItemData& item = Node(1).GetItemData();
  // The output's Preparation "Grill" becomes the grilled condition on three levels: the cooker,
  // the item and the ingredient the item holds.
  EXPECT_EQ(cooker->m_iStage, ITEM_CONDITION_GRILLED);
  EXPECT_EQ(item.m_eCondition, ITEM_CONDITION_GRILLED);
  EXPECT_EQ(item.m_held[0].condition, ITEM_CONDITION_GRILLED);
  EXPECT_EQ(Pictures(1), "010");
  EXPECT_EQ(Plays(*cooker, APPARATUS_SOUND_FINISHED), 1);
  EXPECT_EQ(events.Ids().back(), kCooked);
  // The 4 s of BurnTime count from the moment the item is cooked.
  Run(4.0f);
  EXPECT_EQ(item.m_iCookStage, 3);
  EXPECT_EQ(Pictures(1), "001");
  EXPECT_EQ(achievements->events, std::vector<int>{11}) << "a dish burned";
}

TEST_F(Cookers, TheCountdownStandsStillWhileTheItemIsOffItsPlace)
{
  Build();
  CookFirstPlace();
  // Uses 2 of the 4 s until burning. The rest of the test checks that exactly the other 2 s are
  // left after the return.
  Run(2.0f);
  events.sent.clear();
  ASSERT_EQ(cooker->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
  ASSERT_EQ(slot, cooker->m_pDragNode);
  EXPECT_EQ(events.sent, (std::vector<SentEvent>{{kDragStarted, "Grill", "Meat", 1}}));
  CItemNode& drag = *cooker->m_pDragNode;
  EXPECT_EQ(drag.GetItemData().m_eNodeState, ITEM_NODE_DRAGGED);
  // The drag node takes on the number of the place the item came from, which tells where it has to
  // return.
  EXPECT_EQ(drag.GetPlaceNumber(), 1);
  EXPECT_FALSE(Node(1).m_bActive);
  // While its item is carried, the place is inactive but marked takeable; the cancelled drags
  // below show the mark cleared again.
  EXPECT_TRUE(Node(1).m_bTakeable);
  EXPECT_EQ(Plays(*cooker, APPARATUS_SOUND_OBJ_PICKED_UP), 1);

  // Much longer than the 2 s left, so a countdown that ran on during the drag would burn the item
  // here.
  Run(10.0f);
  EXPECT_EQ(Node(1).GetItemData().m_iCookStage, 2) << "nothing burns while carried";
  drag.Update(drag.m_home, 0.0f); // released at home
  drag.GetItemData().m_eNodeState = ITEM_NODE_RETURNING;
  Run(1.0f); // lands in the first frame, cooks on in the second
  EXPECT_TRUE(Node(1).m_bActive);
  EXPECT_FALSE(drag.m_bActive);
  Run(1.0f);
  EXPECT_EQ(Node(1).GetItemData().m_iCookStage, 2) << "2 s before the taking, 1.5 s after the return";
  // Now 2 + 2 = 4 s have been spent on the place, and the item burns.
  Run(0.5f);
  EXPECT_EQ(Node(1).GetItemData().m_iCookStage, 3);
}

TEST_F(Cookers, AFrozenCookerNeverBurns)
{
  Build();
  CookFirstPlace();
  cooker->SetCookingFrozen(true);
  // Fifteen times the burn time, in frames of 1 s.
  Run(60.0f, 1.0f);
  EXPECT_EQ(Node(1).GetItemData().m_iCookStage, 2);
}

TEST_F(Cookers, ABurnedItemTakenAndReturnedStaysBurnedAndBurnsOnVisibly)
{
  Build();
  spark = OvenflyTest::LoadSpark(TestDir());
  ASSERT_TRUE(spark);
  auto* burning = Object<L::CEffectObject>({{"ApparatusState", "Burning"}}, {{"PlaceNR", 1}});
  burning->m_pEmitterName->SetValue("Spark");
  burning->m_pAsset->SetValue(spark.get());
  // The emitter is made from the name and asset in this update, so both are set before it.
  burning->Update();
  ASSERT_NE(burning->GetEmitter(), nullptr);
  // Bind reports false, yet the next line finds the effect in the cooker's list.
  EXPECT_FALSE(Bind(burning));
  ASSERT_EQ(cooker->m_lPlaceEffects.back(), burning);
  CookFirstPlace();
  Run(4.0f);
  ASSERT_EQ(Node(1).GetItemData().m_iCookStage, 3);
  EXPECT_EQ(burning->GetEmitter()->m_iState, MP::kPlaying);

  ASSERT_EQ(cooker->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
  EXPECT_NE(burning->GetEmitter()->m_iState, MP::kPlaying) << "interrupted while taken";
  cooker->m_pDragNode->GetItemData().m_eNodeState = ITEM_NODE_RETURNING;
  Run(1.0f);
  EXPECT_EQ(Node(1).GetItemData().m_iCookStage, 3);
  // A burned item has nothing left to cook, so it comes back idle and not working, while its
  // effect plays again.
  EXPECT_EQ(Node(1).GetItemData().m_eNodeState, ITEM_NODE_IDLE);
  EXPECT_TRUE(Node(1).m_bActive);
  EXPECT_EQ(burning->GetEmitter()->m_iState, MP::kPlaying);
}

TEST_F(Cookers, ACancelledDragPutsACookedItemBackToWorkAndLeavesABurnedOneIdle)
{
  Build();
  CookFirstPlace();
  struct Case {
    int stage;
    int keepPosition;
    int state;
    float flightTimer;
  };
  // Stages 2 and 3 tell which state the item gets back. The third case shows that a drag that
  // keeps its position also keeps its flight timer of 0.7; otherwise it is set to 0.
  const Case cases[] = {{2, 0, ITEM_NODE_WORKING, 0.0f}, {3, 0, ITEM_NODE_IDLE, 0.0f}, {2, 1, ITEM_NODE_WORKING, 0.7f}};
  for (const Case& c : cases) {
    Node(1).GetItemData().m_iCookStage = c.stage;
    // Each release makes place 1 active again, so the next case can start its drag from the same
    // item.
    ASSERT_EQ(cooker->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
    CItemNode& drag = *cooker->m_pDragNode;
    drag.m_iKeepPosition = c.keepPosition;
    drag.m_fFlightTimer = 0.7f;
    cooker->OnItemReleased(&drag);
    EXPECT_EQ(drag.GetItemData().m_eNodeState, c.state) << c.stage;
    EXPECT_FALSE(drag.m_bActive);
    EXPECT_TRUE(Node(1).m_bActive);
    EXPECT_FALSE(Node(1).m_bTakeable);
    EXPECT_EQ(drag.m_fFlightTimer, c.flightTimer);
  }
}

// State parts: one of place 1, one of place 2 and one without a place.
class CookerStateParts : public Cookers {
protected:
  void SetUp() override
  {
    Cookers::SetUp();
    Build();
    first = Object<L::CSpriteObject>({{"ApparatusState", "Active"}}, {{"PlaceNR", 1}});
    second = Object<L::CSpriteObject>({{"ApparatusState", "Active"}}, {{"PlaceNR", 2}});
    // This part is tied to a level but to no place.
    anywhere = Object<L::CSpriteObject>({{"ApparatusState", "Active"}}, {{"ApparatusUpgrade", 0}});
    for (L::IObject* part : {first, second, anywhere})
      EXPECT_FALSE(Bind(part));
    cooker->RefreshVisuals();
    // Bind returned false for the three parts, but the cooker has recorded them for fading.
    ASSERT_EQ(cooker->m_lStateParts.size(), 3u);
  }
  SCookerStatePart& Part(const L::IObject* object)
  {
    for (SCookerStatePart& part : cooker->m_lStateParts)
      if (part.object == object)
        return part;
    // Throwing fails the test at once, where a reference to nothing could not be returned.
    throw std::runtime_error("no such part");
  }
  L::IObject* first = nullptr;
  L::IObject* second = nullptr;
  L::IObject* anywhere = nullptr;
};

TEST_F(CookerStateParts, AFadeInShowsThePlacesPartsAndAFadeOutEndsDone)
{
  cooker->ShowPlaceIndicator(1);
  EXPECT_EQ(Part(first).phase, COOKER_PART_FADING_IN);
  EXPECT_TRUE(first->IsVisible());
  EXPECT_EQ(Part(second).phase, COOKER_PART_IDLE);
  // Half of the 1 s fade: 255 x 0.5 = 127.5, cut to 127.
  Run(0.5f);
  EXPECT_EQ(first->GetAlphaI(), 127);
  Run(1.0f);
  EXPECT_EQ(Part(first).phase, COOKER_PART_SHOWN);
  EXPECT_EQ(first->GetAlphaI(), 255);

  cooker->HidePlaceIndicator(1);
  EXPECT_EQ(Part(first).phase, COOKER_PART_FADING_OUT);
  // The fade-out runs late on the same timer. After 0.5 s it stands at 8.6, which leaves 0.4 s of
  // a fade ending at 9: 255 x 0.4 = 102. The next 0.5 s goes past the end, and the part is done
  // with its timer at 0.
  EXPECT_FLOAT_EQ(Part(first).timer, 8.1f);
  Run(0.5f);
  EXPECT_NEAR(first->GetAlphaI(), 102, 1);
  Run(0.5f);
  EXPECT_EQ(Part(first).phase, COOKER_PART_DONE);
  EXPECT_EQ(Part(first).timer, 0.0f);
}

TEST_F(CookerStateParts, ResomingRebuildsEachPhaseFromItsTimer)
{
  struct Case {
    float timer;
    int phase;
  };
  const Case cases[] = {{0.5f, COOKER_PART_FADING_IN}, {1.0f, COOKER_PART_FADING_IN}, {7.5f, COOKER_PART_SHOWN},
                        {8.0f, COOKER_PART_FADING_OUT}};
  for (const Case& c : cases) {
    // Sets a timer with an idle phase, so the phase found afterwards can only come from the timer.
    // The cases sit on the edges: 1.0 still fades in, and 8.0 already fades out.
    Part(first) = {c.timer, COOKER_PART_IDLE, first};
    cooker->ResomeCooker(1);
    EXPECT_EQ(Part(first).phase, c.phase) << c.timer;
  }
  // A part that is done stays done, even with a timer that would otherwise mean fading in.
  Part(first) = {0.5f, COOKER_PART_DONE, first};
  cooker->ResomeCooker(1);
  EXPECT_EQ(Part(first).phase, COOKER_PART_DONE);
  // NaN fails every ordered comparison, so it fits no phase's range and must end in the fatal
  // check.
  Part(first) = {std::numeric_limits<float>::quiet_NaN(), COOKER_PART_IDLE, first};
  SR_EXPECT_FATAL(cooker->ResomeCooker(1), "ResomeCooker failed fActivateTimeElap");
}

TEST_F(CookerStateParts, APartWithoutAPlaceIsNeverFadedByThePlaceOperations)
{
  // -1 is no place of this cooker; it is included so that a part without a place is not taken for
  // a match.
  for (int place : {-1, 1, 2}) {
    cooker->ShowPlaceIndicator(place);
    cooker->HidePlaceIndicator(place);
    cooker->OnPlacePickedUp(place);
    cooker->ResomeCooker(place);
  }
  EXPECT_EQ(Part(anywhere).phase, COOKER_PART_IDLE);
  EXPECT_EQ(Part(anywhere).timer, 0.0f);
  cooker->UpdatePlace(&Node(1), 0);
  EXPECT_TRUE(anywhere->IsVisible()) << "a stage shows it on every place";
}

// Oven doors of places 1 and 2 at level 0.
class CookerDoors : public Cookers {
protected:
  void SetUp() override
  {
    Cookers::SetUp();
    Build();
    for (int place : {1, 2})
      for (const char* state : {"Closed", "HalfOpen", "Open"}) {
        // Bound as closed, half open and open, so Shown reads "100", "010" and "001" in that
        // order.
        L::IObject* door = Object<L::CSpriteObject>({{"Oven", state}}, {{"PlaceNR", place}, {"ApparatusUpgrade", 0}});
        EXPECT_TRUE(Bind(door));
        doors[place - 1].push_back(door);
      }
    cooker->RefreshVisuals();
    // Forgets sounds made while building, so the tests count only their own door changes.
    log.lines.clear();
  }
  std::string Shown(int place) const
  {
    std::string shown;
    for (const L::IObject* door : doors[place - 1])
      shown += door->IsVisible() ? "1" : "0";
    return shown;
  }
  std::vector<L::IObject*> doors[2];
};

TEST_F(CookerDoors, ADoorSoundsOnlyWhenItChanges)
{
  EXPECT_TRUE(cooker->m_bHasOven);
  EXPECT_EQ(Shown(1), "100");
  // Closed to closed is silent, opening sounds, opening again is silent and going to half open
  // sounds: two opening sounds. The close asked for without sound stays silent, and the one after
  // it finds the door already closed.
  cooker->SetDoorState(COOKER_DOOR_CLOSED, 1, true);
  cooker->SetDoorState(COOKER_DOOR_OPEN, 1, true);
  cooker->SetDoorState(COOKER_DOOR_OPEN, 1, true);
  EXPECT_EQ(Shown(1), "001");
  cooker->SetDoorState(COOKER_DOOR_HALF_OPEN, 1, true);
  cooker->SetDoorState(COOKER_DOOR_CLOSED, 1, false);
  cooker->SetDoorState(COOKER_DOOR_CLOSED, 1, true);
  EXPECT_EQ(Shown(1), "100");
  EXPECT_EQ(Shown(2), "100");
  EXPECT_EQ(UISounds(Sound_Oven_Open), 2);
  EXPECT_EQ(UISounds(Sound_Oven_Close), 0) << "the close came without sound";
  cooker->SetDoorState(COOKER_DOOR_HALF_OPEN, 2, true);
  cooker->SetDoorState(COOKER_DOOR_CLOSED, 2, true);
  EXPECT_EQ(UISounds(Sound_Oven_Close), 1);
}

TEST_F(Cookers, ACookerWithoutDoorsNeverSoundsThemAndIgnoresPointerMoves)
{
  Build();
  log.lines.clear();
  CookFirstPlace();
  for (int state : {COOKER_DOOR_OPEN, COOKER_DOOR_CLOSED, COOKER_DOOR_HALF_OPEN})
    cooker->SetDoorState(state, 1, true);
  // With no doors bound there is nothing for the pointer to open, even over a cooked item.
  EXPECT_FALSE(cooker->OnPointerMove(Spot(1), nullptr));
  EXPECT_EQ(UISounds(Sound_Oven_Open) + UISounds(Sound_Oven_Close), 0);
}

TEST_F(CookerDoors, ThePointerOpensAtMostOneDoorPerWalk)
{
  // Both places hold cooked items and the pointer is over both.
  Node(2).SetBounds(Object<L::CDummyObject>({}, {}, Spot(1), {0.4f, 0.4f}));
  for (int place : {1, 2}) {
    Node(place).m_bActive = true;
    Node(place).GetItemData().m_iCookStage = 2;
  }
  g_bMousePointer = true;
  EXPECT_FALSE(cooker->OnPointerMove(Spot(1), nullptr));
  // The walk opens the door of place 1 fully and gives place 2, also under the pointer, just the
  // half-open state.
  EXPECT_EQ(Shown(1), "001");
  EXPECT_EQ(Shown(2), "010");
  g_bMousePointer = false;
  cooker->OnPointerMove(Spot(1), nullptr);
  EXPECT_EQ(Shown(1), "010") << "touch only half opens";
  g_bMousePointer = true;
  Node(1).m_bActive = false;
  cooker->OnPointerMove(Spot(1), nullptr);
  EXPECT_EQ(Shown(1), "100") << "an empty place closes";
  // With place 1 empty, its door no longer uses up the walk's one opening, and place 2 gets it.
  EXPECT_EQ(Shown(2), "001");
}

// Place 1 on a 64 x 64 headless screen (32 pixels a unit) with its raw,
// cooked and burned pictures set apart in a row at y 0.5: red at x -0.5,
// green at 0 and blue at 0.5.
class CookerPixels : public Cookers {
protected:
  void SetUp() override
  {
    Cookers::SetUp();
    screen.Start(TestDir(), *Ulmara::CResourceManager::GetInstance(), 64, 64);
  }
  void TearDown() override
  {
    // The frame ends before the cooker and sprites go. The screen is reset after them, because the
    // sprites draw with its white picture.
    screen.EndFrame();
    Cookers::TearDown();
    HeadlessGameScreen::Reset();
  }
  void BuildSpreadPictures()
  {
    // Leaves out the usual pictures, which lie on top of each other and could not be told apart by
    // where they are drawn.
    Build(false);
    Bind(Object<L::CDummyObject>({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", 1}}, {0.0f, 0.5f}, {1.5f, 0.4f}));
    const struct {
      const char* condition;
      float x;
      Ulmara::RGBA colour;
    } pictures[] = {{"Raw", -0.5f, {255, 0, 0, 255}}, {"Cooked", 0.0f, {0, 255, 0, 255}}, {"Burned", 0.5f, {0, 0, 255, 255}}};
    for (const auto& p : pictures) {
      auto* sprite = Object<L::CSpriteObject>(
          {{"ApparatusPart", "Output"}, {"IngredientCondition", p.condition}, {"Ingredient_Loc01", "Meat"}},
          {{"PlaceNR", 1}}, {p.x, 0.5f}, {0.25f, 0.25f});
      sprite->SetImageSource(new WhitePicture(screen.sprites.white.get()));
      // As the layout loader gives its sprites the simple shader.
      sprite->SetShaderHelperFactory(&shaders);
      sprite->SetShader(Ulmara::CResourceManager::GetInstance()->FindResource(Ulmara::kSimpleShaderName));
      // Tints the white picture, so each spot shows a pure colour that names its picture.
      sprite->SetColor(p.colour);
      sprite->Update();
      Bind(sprite);
    }
    cooker->RefreshVisuals();
  }
  // The colours at the three pictures' spots.
  std::vector<uint32_t> Drawn()
  {
    // Clears the target first, so a picture from the stage before cannot remain and pass for a
    // drawn one.
    Zarn::Render::ClearRenderTarget();
    Node(1).Render();
    // At 32 pixels a unit with the centre at (32, 32) and y upwards, x -0.5 and y 0.5 is pixel
    // (16, 16), and x 0 and 0.5 are 32 and 48. The mask drops the top byte and keeps the three
    // colour bytes.
    return {HeadlessGameScreen::Pixel(16, 16) & 0xFFFFFF, HeadlessGameScreen::Pixel(32, 16) & 0xFFFFFF,
            HeadlessGameScreen::Pixel(48, 16) & 0xFFFFFF};
  }

  HeadlessGameScreen screen;
  L::ShaderHelperFactory shaders;
};

TEST_F(CookerPixels, APlaceDrawsItsRawCookedAndBurnedPicturesWhereTheLayoutPutsThem)
{
  BuildSpreadPictures();
  const uint32_t background = HeadlessGameScreen::Pixel(0, 0) & 0xFFFFFF;
  EXPECT_EQ(Drawn(), (std::vector<uint32_t>{background, background, background})) << "an empty place draws nothing";

  ASSERT_EQ(cooker->OnTap(kBody, &slot), CApparatus::kTapUsed);
  // The seconds add up over the stages: loaded and working after 0.5 s, cooked 5 s later and
  // burned after 4 more. Pixels hold red in the lowest byte, so raw is 0x0000FF and burned, which
  // is blue, 0xFF0000.
  const struct {
    float seconds;
    std::vector<uint32_t> colours;
  } stages[] = {{0.5f, {0x0000FF, background, background}},
                {5.0f, {background, 0x00FF00, background}},
                {4.0f, {background, background, 0xFF0000}}};
  for (const auto& stage : stages) {
    Run(stage.seconds);
    EXPECT_EQ(Drawn(), stage.colours) << "after " << stage.seconds << " s more: " << Pictures(1);
  }
}

} // namespace
