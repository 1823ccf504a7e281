/*
 * Checks restaurant 35's slicing board, from dough dropped on the slicer to noodles picked up from
 * the places, by hand and with the automatic machine. The fixture binds one slicer and three
 * places, and keeps each place's pick-up zone apart from its picture so that tests can tell them
 * apart. Carry prepares the dragged dough, OnPointerUp starts a slice, Run passes the time, and
 * Portions shows which places are filled. StartLevel brings the board back to a fresh state and
 * has to follow Automatic before the machine's effect on the heap is seen.
 */
#include <memory>
#include <string>
#include <vector>

#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/Location35/ovLoc35CuttingBoard.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Apparatus/ovHeap.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/Loc18Support.h"
#include "Tests/Ovenfly/SpineFixture.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// Restaurant 35's slicing board: cooked dough is sliced into noodles over
// the 2 s of cooking time by one slicer (left of the origin), then lies on
// up to two of three places above; each place is picked up through its
// "Output" zone, its picture drawn to the side. A heap of noodles takes the
// board's product.
class Loc35Boards : public Loc18Kitchen {
protected:
  void SetUp() override
  {
    Loc18Kitchen::SetUp();
    game->m_iCurrentLocation = 35;
    dough = LevelledIngredient("Dough", 1, 0);
    noodles = LevelledIngredient("Noodles", 1, 1);
    Tools::ApparatusXml heapXml{{{"Name", "NoodleHeap"}, {"BaseIngredient", "Noodles"}}, {{"Ingredient", "Noodles"}}};
    Levels(heapXml, 1, {});
    // The heap is made before the board, with the board's product as its base, so it is already in
    // the kitchen when the board is created.
    heap = Create<CHeap>("Heap", heapXml);
    heap->m_lTableIngredientParts.push_back(Sprite({{"ApparatusPart", "TableIngredient"}}, {}));
    Tools::ApparatusXml xml{{{"Name", "Board"}, {"BaseIngredient", "Dough"}}, {{"Ingredient", "Noodles"}}};
    // The slices are expected in the baked condition, and dough already in that condition is
    // refused as input.
    xml.outputAttributes = {{"Preparation", "Bake"}};
    Levels(xml, 1, {{"PlaceCount", "3"}, {"CookingTime", "2"}, {"CuttingBoardCount", "1"}});
    board = Create<CLoc35CuttingBoard>("Loc35CuttingBoard", xml);
    auto* slicer = MakeSpineObject(LoadSpineResource(TestDir(), "DoughSlicer", {{"slice", 1.0f}}, {"Dough0"}));
    AddInt(*slicer, "PlaceNR", 1);
    AddInt(*slicer, "ApparatusUpgrade", 0);
    objects.emplace_back(slicer);
    Bind(slicer);
    // The drop zone lies at (-1.5, 0), well away from the places at y 0.6, so a drop on the slicer
    // cannot hit an output zone.
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", 1}, {"ApparatusUpgrade", 0}}, kSlicer, {0.4f, 0.4f}));
    for (int place = 1; place <= 3; ++place) {
      Bind(OutputZone(place, false));
      Bind(Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", place}, {"ApparatusUpgrade", 0}, {"IngredientUpgrade", 0}},
                  Picture(place)));
    }
    board->RefreshPresentation();
    StartLevel();
    shelf = Add(new CGenericApparatus("Shelf", "", 1, game.get(), &dispatcher));
    carried = std::make_unique<CItemNode>("Carried", shelf, true);
  }
  void TearDown() override
  {
    // Freed before the base class's teardown, because the node was made with a pointer to the
    // shelf.
    carried.reset();
    Loc18Kitchen::TearDown();
  }
  void StartLevel()
  {
    board->ResetForLevel();
    board->RefreshBreakdownEligibility();
    // Emptied last, so that events sent by the resets are not mistaken for those of the test.
    events.sent.clear();
  }
  // A place's "Output" pick-up zone: a dummy around the spot.
  L::CDummyObject* OutputZone(int place, bool automatic)
  {
    L::CDummyObject* zone = Zone(Place(place), {0.2f, 0.2f});
    std::vector<Ulmara::SVertex> mesh(3, Ulmara::SVertex{});
    // The corners average to (0, 0), which centres the triangle on the place. At the height of the
    // centre it reaches from -0.2 to 0.2 across; its top is 0.4 up, at y 1.0, below the picture at
    // 1.2.
    const float corners[3][2] = {{-0.2f, -0.2f}, {0.4f, -0.2f}, {-0.2f, 0.4f}};
    for (int i = 0; i < 3; ++i) {
      mesh[i].x = corners[i][0];
      mesh[i].y = corners[i][1];
    }
    zone->SetMesh(mesh);
    AddText(*zone, "ApparatusPart", "Output");
    AddBool(*zone, "SelectionZone", true);
    AddInt(*zone, "PlaceNR", place);
    if (automatic)
      AddBool(*zone, "ApparatusAutomatic", true);
    zone->SetOffset(Place(place));
    zone->UpdateTransform();
    return zone;
  }
  void Bind(L::IObject* object) { EXPECT_FALSE(board->BindLayoutObject(object, nullptr)); }
  // Places 1 to 3 are at x -0.5, 0 and 0.5.
  static Vector2 Place(int place) { return {-0.5f + 0.5f * float(place - 1), 0.6f}; }
  static Vector2 Picture(int place) { return {Place(place).x, 1.2f}; }
  // A cooked piece of dough holding one item, dragged.
  CItemNode& Carry(COutputItem* item, int condition = ITEM_CONDITION_GRILLED)
  {
    // One node serves all calls, so a new call overwrites the item returned before. Clear also
    // removes the used state that an accepted drop leaves behind.
    CItemData& data = carried->GetItemData();
    data.Clear();
    data.SetOutputItem(item, true);
    data.m_iCookStage = 2;
    data.m_eCondition = condition;
    data.m_eNodeState = ITEM_NODE_DRAGGED;
    carried->m_grabOffset = {0.0f, 0.0f};
    return *carried;
  }
  void Run(float seconds)
  {
    // Run(2.25f) makes 18 updates and ends 0.25 s after a 2 s slice; Run(1.25f) makes 10 and ends
    // just after one automatic period of 1 s.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.125f)
      board->Update({0.0f, 0.0f}, 0.125f);
  }
  std::string Portions() const
  {
    // One digit per place from 1 to 3: "110" means that places 1 and 2 are filled and 3 is free.
    std::string held;
    for (int place = 1; place <= 3; ++place)
      held += board->FindPlaceNode(place)->m_bActive ? "1" : "0";
    return held;
  }
  // The automatic machine with a picture per place, its period 1 s.
  SAutomaticPart* Automatic()
  {
    SAutomaticPart* part = board->AttachAutomaticPart("AutoBoard", "");
    part->flags |= SAutomaticPart::kAutomaticMode;
    for (int place = 1; place <= 3; ++place) {
      autoParts[place - 1] = Sprite({}, {{"PlaceNR", place}, {"IngredientUpgrade", 0}});
      part->sprites.push_back(autoParts[place - 1]);
      // Calls the board directly instead of using Bind, which would demand a false result.
      board->BindLayoutObject(OutputZone(place, true), nullptr); // the automatic part takes it as well
    }
    // Replaces the 2 s of cooking time for the machine, so a single Run(1.25f) covers one period.
    board->m_bDurationOverride = true;
    board->m_fDurationOverride = 1.0f;
    return part;
  }
  std::string AutoPartsShown() const
  {
    std::string shown;
    for (const L::IObject* part : autoParts)
      shown += part->IsVisible() ? "1" : "0";
    return shown;
  }

  static constexpr Vector2 kSlicer{-1.5f, 0.0f};
  CIngredient* dough = nullptr;
  CIngredient* noodles = nullptr;
  CHeap* heap = nullptr;
  CLoc35CuttingBoard* board = nullptr;
  CApparatus* shelf = nullptr;
  std::unique_ptr<CItemNode> carried;
  // Indexed from 0, so the picture of place 1 is entry 0.
  L::IObject* autoParts[3] = {};
  IItemNode* slot = nullptr;
};

TEST_F(Loc35Boards, OnlyASinglePieceOfTheBaseIsTakenByDropOrHandOver)
{
  const struct {
    const char* what;
    CIngredient* item;
    bool extraHeld;
    int condition;
    bool taken;
  } cases[] = {
      {"a cooked piece of dough", dough, false, ITEM_CONDITION_GRILLED, true},
      {"dough holding a second item", dough, true, ITEM_CONDITION_GRILLED, false},
      {"another ingredient", noodles, false, ITEM_CONDITION_GRILLED, false},
      {"dough this board made already", dough, false, ITEM_CONDITION_BAKED, false},
  };
  for (const auto& c : cases) {
    for (bool handed : {false, true}) {
      // Each case runs twice, dropped and handed over, and starts from a fresh board, as a slicer
      // still busy with the last dough would refuse the next.
      StartLevel();
      board->RefreshPresentation();
      CItemNode& item = Carry(c.item, c.condition);
      if (c.extraHeld)
        item.GetItemData().m_held.push_back({noodles});
      const bool taken = handed ? board->ReceiveFromAppliance(&item) : board->OnPointerUp(kSlicer, &item);
      EXPECT_EQ(taken, c.taken) << c.what << (handed ? " handed over" : " dropped");
      // A drop marks the item as used. A hand-over leaves it dragged even when it is accepted, so
      // that change of state is not made by ReceiveFromAppliance.
      EXPECT_EQ(item.GetItemData().m_eNodeState, c.taken && !handed ? ITEM_NODE_USED : ITEM_NODE_DRAGGED) << c.what;
    }
  }
}

TEST_F(Loc35Boards, ASlicerStillSlicingTakesNothingAndEachSliceFillsAtMostTwoPlaces)
{
  ASSERT_TRUE(board->OnPointerUp(kSlicer, &Carry(dough)));
  EXPECT_FALSE(board->OnPointerUp(kSlicer, &Carry(dough))) << "the slicer is busy";
  Run(2.25f);
  EXPECT_EQ(Portions(), "110");
  // One place is left at this point, so the second slice fills just that one, and "110" becomes
  // "111".
  ASSERT_TRUE(board->OnPointerUp(kSlicer, &Carry(dough)));
  Run(2.25f);
  EXPECT_EQ(Portions(), "111");
  const CItemData& slice = board->FindPlaceNode(1)->GetItemData();
  ASSERT_EQ(slice.m_held.size(), 1u);
  EXPECT_EQ(slice.m_held[0].typeId, -1);
  EXPECT_EQ(slice.m_held[0].condition, ITEM_CONDITION_BAKED);
  EXPECT_EQ(tasks->used, (std::vector<std::string>{"Board", "Board"})) << "each finished slice uses the board";
}

TEST_F(Loc35Boards, ASliceIsPickedUpThroughItsOutputZoneOnly)
{
  ASSERT_TRUE(board->OnPointerUp(kSlicer, &Carry(dough)));
  Run(2.25f);
  EXPECT_EQ(board->OnTap(Picture(1), &slot), CApparatus::kTapNotHandled) << "the picture is no zone";
  // A single slice fills places 1 and 2, so place 3 has a zone but nothing to pick up.
  EXPECT_EQ(board->OnTap(Place(3), &slot), CApparatus::kTapNotHandled) << "an empty place";
  ASSERT_EQ(board->OnTap(Place(2), &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(slot, board->m_pDragNode);
  // The slice now travels on the drag node, while its place stays marked as takeable.
  EXPECT_TRUE(board->FindPlaceNode(2)->m_bTakeable);
  EXPECT_EQ(events.sent.back().id, kDragStarted);
  EXPECT_EQ(events.sent.back().place, 2);
}

// With the mouse the carried slice keeps where it lay on its place
// relative to the pointer, wherever on the zone it was pressed.
TEST_F(Loc35Boards, AMouseCarriesTheSliceFromWhereItLayOnItsPlace)
{
  // The flag is global, so its value is kept and put back at the end.
  const bool mouse = g_bMouseInput;
  g_bMouseInput = true;
  for (const float dx : {0.05f, -0.1f}) {
    ASSERT_TRUE(board->OnPointerUp(kSlicer, &Carry(dough)));
    Run(2.25f);
    const Vector2 press{Place(2).x + dx, Place(2).y};
    ASSERT_EQ(board->OnTap(press, &slot), CApparatus::kTapDragStarted) << dx;
    // The picture of place 2 is at (0, 1.2) and its zone at (0, 0.6). A press 0.05 to the right
    // gives the offset (-0.05, 0.6), and one 0.1 to the left gives (0.1, 0.6).
    const Vector2 offset = board->m_pDragNode->m_grabOffset;
    EXPECT_FLOAT_EQ(offset.x, Picture(2).x - press.x) << dx;
    EXPECT_FLOAT_EQ(offset.y, Picture(2).y - press.y) << dx;
    // Clears the drag and the filled places, so the next round slices onto an empty board.
    StartLevel();
  }
  g_bMouseInput = mouse;
}

TEST_F(Loc35Boards, TheAutomaticMachineFillsFreePlacesWhileTheHeapIsOffAndADraggedSliceStaysHidden)
{
  ASSERT_EQ(board->m_vecLinkedApparatus, (std::vector<CApparatus*>{heap}));
  EXPECT_TRUE(heap->m_bEnabled);
  Automatic();
  // The heap is still enabled until this call; attaching the machine does not switch it off in
  // this test.
  StartLevel();
  EXPECT_FALSE(heap->m_bEnabled);
  EXPECT_FALSE(heap->m_lTableIngredientParts[0]->IsVisible());
  Run(1.25f);
  // One automatic run fills all three places, unlike the slicer's two per slice.
  EXPECT_EQ(Portions(), "111");
  EXPECT_EQ(AutoPartsShown(), "111");
  ASSERT_EQ(board->OnTapAutomatic(Place(1), &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(AutoPartsShown(), "011");
  board->OnItemUsed(2);
  Run(1.25f);
  // Place 1 reads as empty because its slice is being dragged, and place 2 has just been used. The
  // slice on place 3 alone holds back the machine.
  EXPECT_EQ(Portions(), "001") << "a place still holds a slice: no new run";
  board->OnItemUsed(3);
  Run(1.25f);
  // With place 3 used as well, the next run starts and fills 2 and 3. Place 1 is passed over while
  // its slice is still in the drag.
  EXPECT_EQ(Portions(), "011") << "the dragged slice's place is not refilled";
  EXPECT_EQ(AutoPartsShown(), "011");
  board->GetAutomaticPart()->flags &= ~SAutomaticPart::kAutomaticMode;
  // The heap does not follow the mode flag by itself in this test; the refresh after the change
  // brings back both the heap and its table picture.
  board->RefreshBreakdownEligibility();
  EXPECT_TRUE(heap->m_bEnabled);
  EXPECT_TRUE(heap->m_lTableIngredientParts[0]->IsVisible());
}

} // namespace
