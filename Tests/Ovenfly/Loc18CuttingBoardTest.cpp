/*
 * Drops a roast on a cutting board, lets it slice for a set time and checks the portions laid out
 * on three places. The fixture binds slicers, zones and places to the board, and a node built on
 * another apparatus plays the dragged item. A test drops that node through OnPointerUp, moves time
 * on with Update, then reads the places, the slicer state and the recorded events. Portions leave
 * through OnTap as the board's drag node, whose state the test sets by hand.
 */
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Spine/ulResourceSpineAnim.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/Location18/ovLoc18CuttingBoard.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/Loc18Support.h"
#include "Tests/Ovenfly/SpineFixture.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;


// A roast slicer of two levels: one slicer at level 0, two at level 1 (and
// a level 2 whose count lies outside the table). Slicing takes the 2 s of
// cooking time; the "slice" animation itself lasts 1 s. Slicer 1 lies left
// of the origin, slicer 2 right of it; the three portion places lie above.
class Loc18Boards : public Loc18Kitchen {
protected:
  // Layout objects are bound before the refresh and reset, and the event list is emptied last, so
  // a test sees only the events it causes itself.
  void SetUp() override
  {
    Loc18Kitchen::SetUp();
    Ulmara::CResourceManager::GetInstance()->AddLoader(new Ulmara::CResourceSpineAnim::CLoader(11));
    roast = LevelledIngredient("Roast", 1, 0);
    bread = LevelledIngredient("Bread", 1, 1);
    Tools::ApparatusXml xml{{{"Name", "Slicer"}, {"BaseIngredient", "Roast"}}, {{"Ingredient", "Roast"}}};
    xml.outputAttributes = {{"Preparation", "Bake"}};
    const char* counts[] = {"1", "2", "2"};
    for (int level = 0; level < 3; ++level)
      xml.upgrades.push_back({{"Level", std::to_string(level == 2 ? 7 : level)},
                              {"PlaceCount", "3"},
                              {"CookingTime", "2"},
                              {"CuttingBoardCount", counts[level]}});
    board = Create<CLoc18CuttingBoard>("Loc18CuttingBoard", xml);
    Ulmara::CResourceBase* spine = LoadSpineResource(TestDir(), "MeatSlicer", {{"slice", 1.0f}});
    // Slicer 3 gets an animation and a zone at both levels although no count goes above two, so a
    // drop there lands on a real zone and is still refused.
    for (int level = 0; level <= 1; ++level)
      for (int slicer = 1; slicer <= 3; ++slicer) {
        auto* object = MakeSpineObject(spine);
        AddInt(*object, "PlaceNR", slicer);
        AddInt(*object, "ApparatusUpgrade", level);
        objects.emplace_back(object);
        Bind(object);
        Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", slicer}, {"ApparatusUpgrade", level}},
                    Slicer(slicer), {0.4f, 0.4f}));
      }
    for (int place = 1; place <= 3; ++place) {
      L::IObject* zone = Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", place}}, Place(place), {0.2f, 0.2f});
      AddBool(*zone, "SelectionZone", true);
      Bind(zone);
      Bind(Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", place}, {"ApparatusUpgrade", 0}, {"IngredientUpgrade", 0}},
                  Place(place)));
    }
    Bind(Sprite({{"ApparatusPart", "DragableItem"}, {"Ingredient_Loc18", "Roast"}}, {{"IngredientUpgrade", 0}}));
    board->RefreshPresentation();
    board->ResetForLevel();
    shelf = Add(new CGenericApparatus("Shelf", "", 1, game.get(), &dispatcher));
    carried = std::make_unique<CItemNode>("Carried", shelf, true);
    events.sent.clear();
  }
  void TearDown() override
  {
    // The node was built with a pointer to shelf, so it is destroyed before the base fixture takes
    // anything down.
    carried.reset();
    Loc18Kitchen::TearDown();
  }

  void Bind(L::IObject* object) { EXPECT_FALSE(board->BindLayoutObject(object, nullptr)); }
  static Vector2 Slicer(int slicer) { return {slicer == 1 ? -0.5f : slicer == 2 ? 0.5f : 1.5f, 0.0f}; }
  static Vector2 Place(int place) { return {-0.5f + 0.5f * float(place - 1), 0.6f}; }
  // Refills one shared node instead of making a new one. Clear drops what the previous attempt
  // left, such as the used state after an accepted drop, and the result stays readable through
  // carried afterwards.
  CItemNode& Carry(COutputItem* item, int stage, int condition = ITEM_CONDITION_GRILLED)
  {
    CItemData& data = carried->GetItemData();
    data.Clear();
    data.SetOutputItem(item, true);
    data.m_iCookStage = stage;
    data.m_eCondition = condition;
    data.m_eNodeState = ITEM_NODE_DRAGGED;
    carried->m_grabOffset = {0.0f, 0.0f};
    return *carried;
  }
  bool Drop(int slicer, COutputItem* item = nullptr, int stage = 2, int condition = ITEM_CONDITION_GRILLED)
  {
    return board->OnPointerUp(Slicer(slicer), &Carry(item ? item : roast, stage, condition));
  }
  // The small tolerance keeps rounding in t from adding a step: 2 s at 0.125 s gives exactly 16
  // updates.
  void Run(float seconds, float step = 0.125f)
  {
    for (float t = 0.0f; t < seconds - 1e-4f; t += step)
      board->Update({0.0f, 0.0f}, step);
  }
  // "1" for each place holding a portion.
  std::string Portions() const
  {
    std::string held;
    for (int place = 1; place <= 3; ++place)
      held += board->FindPlaceNode(place)->m_bActive ? "1" : "0";
    return held;
  }

  CIngredient* roast = nullptr;
  CIngredient* bread = nullptr;
  CLoc18CuttingBoard* board = nullptr;
  CApparatus* shelf = nullptr;
  std::unique_ptr<CItemNode> carried;
  IItemNode* slot = nullptr;
};

TEST_F(Loc18Boards, CuttingBoardCountEnablesOneOrTwoSlicersForGood)
{
  struct Case {
    int level;
    bool first;
    bool second;
  };
  // Slicers once bought stay in use; a level outside the table adds none.
  for (const Case c : {Case{0, true, false}, Case{1, true, true}, Case{0, true, true}, Case{7, true, true}}) {
    // The board is not reset between cases, so their order counts: level 0 comes up twice, and the
    // second slicer is in use only the second time, after level 1 has been set.
    ASSERT_TRUE(board->SetUpgradeLevel(c.level, true)) << c.level;
    EXPECT_EQ(board->m_aSlicers[0].bInUse, c.first) << c.level;
    EXPECT_EQ(board->m_aSlicers[1].bInUse, c.second) << c.level;
  }
  EXPECT_EQ(board->m_aiSlicerCount[0], 1);
  EXPECT_EQ(board->m_aiSlicerCount[1], 2);
  // The third row asks for two slicers, yet entry 2 stays 0, since a row is stored by its Level
  // value and not by its position.
  EXPECT_EQ(board->m_aiSlicerCount[2], 0) << "level 7 writes nothing";
  EXPECT_EQ(board->m_aiSlicerCount[3], 0);
}

TEST_F(Loc18Boards, OnlyACookedUnslicedRoastOnAFreeSlicerIsTaken)
{
  struct Case {
    const char* what;
    int slicer;
    bool bread;
    int stage;
    int condition;
  };
  const Case refused[] = {
      {"raw", 1, false, 0, ITEM_CONDITION_NONE},
      {"burned", 1, false, 3, ITEM_CONDITION_BURNED},
      {"already sliced", 1, false, 2, ITEM_CONDITION_BAKED},
      {"another item", 1, true, 2, ITEM_CONDITION_GRILLED},
      {"slicer 2 not bought", 2, false, 2, ITEM_CONDITION_GRILLED},
      {"slicer 3 does not exist", 3, false, 2, ITEM_CONDITION_GRILLED},
  };
  for (const Case& c : refused) {
    // Drop refills the node for every case, so an earlier refusal can't influence a later one.
    EXPECT_FALSE(Drop(c.slicer, c.bread ? bread : roast, c.stage, c.condition)) << c.what;
    EXPECT_EQ(carried->GetItemData().m_eNodeState, ITEM_NODE_DRAGGED) << c.what;
  }
  EXPECT_TRUE(events.sent.empty());
  EXPECT_FALSE(board->OnPointerUp({0.0f, -0.8f}, &Carry(roast, 2))) << "outside every zone";

  ASSERT_TRUE(Drop(1));
  EXPECT_EQ(carried->GetItemData().m_eNodeState, ITEM_NODE_USED) << "handed over";
  EXPECT_EQ(events.sent.front(), (SentEvent{kTurnedOn, "Slicer", "Roast", 1}));
  // This is a fresh grilled roast, not the one already used, so the refusal comes from the busy
  // slicer alone.
  EXPECT_FALSE(Drop(1)) << "the slice still runs";
  Run(0.5f);
  EXPECT_FALSE(Drop(1)) << "the slice still runs";
}

TEST_F(Loc18Boards, ASliceLastsTheCookingTimeAndLaysOutAtMostTwoPortions)
{
  struct Case {
    bool custom;
    float seconds;
  };
  // Neither 2 s nor 0.75 s equals the 1 s of the animation, so a slice timed by the animation
  // would fail both cases.
  for (const Case c : {Case{false, 2.0f}, Case{true, 0.75f}}) {
    board->ResetForLevel(); // also clears a custom time
    board->m_bDurationOverride = c.custom;
    board->m_fDurationOverride = 0.75f;
    events.sent.clear();
    ASSERT_TRUE(Drop(1));
    Run(c.seconds - 0.125f);
    EXPECT_EQ(Portions(), "000") << "still slicing after " << c.seconds - 0.125f;
    Run(0.125f);
    EXPECT_EQ(Portions(), "110") << c.seconds;
    const std::vector<SentEvent> expected{{kTurnedOn, "Slicer", "Roast", 1},
                                          {kTurnedOff, "Slicer", "Roast", 1},
                                          {kCooked, "Slicer", "Roast", 1}};
    EXPECT_EQ(events.sent, expected);
    const CItemData& portion = board->FindPlaceNode(1)->GetItemData();
    // Slicing leaves the cook stage at 2 and moves the condition from grilled to baked, in the
    // item and in its last held entry. That condition is what makes the board refuse a roast that
    // is already sliced.
    EXPECT_EQ(portion.m_iCookStage, 2);
    EXPECT_EQ(portion.m_eCondition, ITEM_CONDITION_BAKED) << "sliced";
    ASSERT_FALSE(portion.m_held.empty());
    EXPECT_EQ(portion.m_held.back().condition, ITEM_CONDITION_BAKED);
    EXPECT_EQ(board->m_aSlicers[0].fTime, 0.0f);
    ASSERT_NE(board->m_aSlicers[0].pSpine, nullptr);
    EXPECT_TRUE(board->m_aSlicers[0].pSpine->IsVisible());
    EXPECT_EQ(GetPropertyApparatusUpgrade(board->m_aSlicers[0].pSpine), 0) << "the slicer of the level";
    EXPECT_TRUE(AnimationOf(board->m_aSlicers[0].pSpine)->IsComplete(0)) << "at rest";
    ASSERT_EQ(portion.m_objects.size(), 1u);
    EXPECT_TRUE(portion.m_objects.front()->visible) << "the portion's picture";
    // Places 1 and 2 are still occupied, so of the two new portions only one fits, on place 3. The
    // drop is accepted all the same.
    EXPECT_TRUE(Drop(1)) << "the slicer is free again";
    Run(c.seconds);
    EXPECT_EQ(Portions(), "111") << "the second portion is lost";
  }
}

TEST_F(Loc18Boards, APortionIsTakenByATapAndComesBackWhenNobodyTakesIt)
{
  ASSERT_TRUE(Drop(1));
  Run(2.0f);
  ASSERT_EQ(Portions(), "110");
  events.sent.clear();
  EXPECT_EQ(board->OnTap(Place(3), &slot), CApparatus::kTapNotHandled) << "an empty place";
  // The tap hands out the board's own drag node through slot, while the place goes inactive and
  // its m_bTakeable turns true until the portion is back or used up.
  ASSERT_EQ(board->OnTap(Place(2), &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(slot, board->m_pcDragNode);
  const CItemNode& drag = *board->m_pDragNode;
  EXPECT_TRUE(drag.m_bActive);
  EXPECT_EQ(drag.GetPlaceNumber(), 2);
  EXPECT_EQ(drag.m_pItemData->m_eNodeState, ITEM_NODE_DRAGGED);
  EXPECT_EQ(drag.m_pItemData->m_eCondition, ITEM_CONDITION_BAKED);
  EXPECT_EQ(Portions(), "100");
  EXPECT_TRUE(board->FindPlaceNode(2)->m_bTakeable) << "locked while away";
  EXPECT_EQ(events.sent, (std::vector<SentEvent>{{int(EUserEventType::DragStarted), "Slicer", "Roast", 2}}));
  EXPECT_EQ(board->OnTap(Place(2), &slot), CApparatus::kTapNotHandled) << "nothing left there";

  // Let go outside every customer: the portion flies home.
  board->m_pDragNode->m_pItemData->m_eNodeState = ITEM_NODE_RETURNING;
  Run(1.0f);
  EXPECT_EQ(Portions(), "110");
  EXPECT_FALSE(board->FindPlaceNode(2)->m_bTakeable);

  // Served: the place is empty again.
  ASSERT_EQ(board->OnTap(Place(2), &slot), CApparatus::kTapDragStarted);
  board->m_pDragNode->m_pItemData->m_eNodeState = ITEM_NODE_USED;
  // A used portion has no flight to wait for, so a single update clears the lock and leaves the
  // place empty.
  Run(0.125f);
  EXPECT_EQ(Portions(), "100");
  EXPECT_FALSE(board->FindPlaceNode(2)->m_bTakeable);
}

TEST_F(Loc18Boards, TheMiddleOfTheSlicerZoneOfTheLevelIsItsPosition)
{
  // The part name matches nothing bound here, so the number alone picks the zone. Number 0 has no
  // zone, and x comes out as 0.
  EXPECT_FLOAT_EQ(board->GetPartPosition("Anything", 2).x, 0.5f);
  EXPECT_FLOAT_EQ(board->GetPartPosition("Anything", 0).x, 0.0f);
}

} // namespace
