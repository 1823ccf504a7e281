/*
 * Drives a two-place oven and a trash bin with pointer positions and checks which zone, door and
 * place answers. The fixture builds the oven from an XML description, binds squares and sprites to
 * it, then overwrites the places' bounds so that a point can hit a zone or a bounds box
 * separately. Dragged items come from a table node prepared by Carry; a taken drop leaves that
 * node used, a refused one leaves it dragged. Cook stages are written straight into the nodes,
 * since no test here lets time pass. The bin's fixture builds on the oven's, and a separate test
 * covers the factory table.
 */
#include <memory>
#include <string>
#include <vector>

#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Apparatus/Location32/ovLoc32Combiner.h"
#include "Src/Apparatus/Location32/ovLoc32Cooker.h"
#include "Src/Apparatus/Location32/ovLoc32MultiBlender.h"
#include "Src/Apparatus/Location32/ovLoc32NachoMachine.h"
#include "Src/Apparatus/Location32/ovLoc32Spawner.h"
#include "Src/Apparatus/Location32/ovLoc32TrashBin.h"
#include "Src/Apparatus/Location32/ovLoc32TwoStepsCooker.h"
#include "Src/Game/ovMouseInput.h"
#include "Tests/Ovenfly/Loc32Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// An oven of two places with doors whose zones overlap between them; the
// places' own bounds lie below their zones. The oven's body covers both.
class Loc32CookerTrash : public Loc32Kitchen {
protected:
  void SetUp() override
  {
    Loc32Kitchen::SetUp();
    // The tray is made of the nachos, so the ingredient has to exist first.
    nachos = LevelledIngredient("Nachos", 1, 0);
    tray = Dish("Tray", {nachos});
  }
  void TearDown() override
  {
    // The pointer mode is a global that outlives the fixture; without this, a test that switches
    // it would change how later tests' ovens open their doors.
    g_bMousePointer = mouse;
    Loc32Kitchen::TearDown();
  }

  CLoc32Cooker* Oven()
  {
    Tools::ApparatusXml xml{{{"Name", "Oven"}, {"BaseIngredient", "Nachos"}}, {{"Dish", "Tray"}}};
    Levels(xml, 1, {{"PlaceCount", "2"}, {"CookingTime", "2"}, {"BurnTime", "9"}});
    auto* oven = Create<CLoc32Cooker>("Loc32Cooker", xml);
    // The body has the same part name as the place zones but no place number, which leaves room
    // for points such as (0.8, 0.8) that are on the oven and in neither place's zone.
    oven->BindLayoutObject(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, {0.0f, 0.0f}, {3.0f, 3.0f}), nullptr);
    for (int place = 1; place <= 2; ++place) {
      oven->BindLayoutObject(Square(Spot(place), {{"ApparatusPart", "SelectionZone"}}, place), nullptr);
      oven->BindLayoutObject(Sprite({{"Oven", "Closed"}}, {{"PlaceNR", place}, {"ApparatusUpgrade", 0}}), nullptr);
    }
    oven->RefreshVisuals();
    oven->ResetAll();
    oven->RefreshPresentation();
    // Written after the refreshes and the reset, so that none of them can replace these values.
    // Place 1's box becomes x -0.45 to -0.25 and y 0.4 to 0.6, clear of its zone, which ends at y
    // 0.2.
    for (int place = 1; place <= 2; ++place) {
      CItemNode* node = oven->FindPlaceNode(place);
      node->m_home = Bounds(place);
      node->m_boundsMin = {Bounds(place).x - 0.1f, Bounds(place).y - 0.1f};
      node->m_boundsMax = {Bounds(place).x + 0.1f, Bounds(place).y + 0.1f};
    }
    return oven;
  }
  // Place 1's zone spans x -0.55 to -0.15, place 2's -0.25 to 0.15.
  static Vector2 Spot(int place) { return {place == 1 ? -0.35f : -0.05f, 0.0f}; }
  static Vector2 Off(Vector2 at, float dx) { return {at.x + dx, at.y}; }
  static Vector2 Bounds(int place) { return {Spot(place).x, 0.5f}; }
  // Puts the item on the table as a dragged node at the given cook stage. With the grab offset
  // zeroed, the positions a test passes need no correction for where the item was gripped.
  CItemNode* Carry(COutputItem* item, int stage)
  {
    CItemNode* node = Carried(combiner(), item, stage);
    node->m_grabOffset = {0.0f, 0.0f};
    return node;
  }
  // Makes the table on first use and hands the same one to later calls, so a test that loops over
  // cases doesn't add a second "Table" to the game.
  CApparatus* combiner()
  {
    if (!table)
      table = Add(new CGenericApparatus("Table", "", 2, game.get(), &dispatcher));
    return table;
  }
  // Places count from 1 and the door list from 0.
  static int Door(const CLoc32Cooker* oven, int place) { return oven->m_lDoors[size_t(place - 1)].state; }
  // Makes a place look as if it holds an item at that stage, without a tap or cooking. The doors
  // are left as they were until the next pointer move.
  static void Hold(CLoc32Cooker* oven, int place, int stage)
  {
    CItemNode* node = oven->FindPlaceNode(place);
    node->m_bActive = true;
    node->GetItemData().m_iCookStage = stage;
  }

  // Inside both zones: -0.2 lies between place 2's left edge at -0.25 and place 1's right edge at
  // -0.15.
  static constexpr Vector2 kOverlap{-0.2f, 0.0f};
  static constexpr Vector2 kBin{1.0f, -0.5f};
  // Initialised when the fixture is constructed, which googletest does anew for each test, so it
  // holds the value from before the test body ran.
  const bool mouse = g_bMousePointer;
  CIngredient* nachos = nullptr;
  CDish* tray = nullptr;
  CApparatus* table = nullptr;
};

TEST_F(Loc32CookerTrash, TheFactoryMakesEachUnderItsOwnClass)
{
  // The kind alone can't tell the rows apart, as two of them share Cooker; the cast in made checks
  // the class that was really created.
  struct Row {
    const char* type;
    EApparatusKind kind;
    bool (*made)(IApparatus*);
  };
  const Row rows[] = {
      {"Loc32Cooker", EApparatusKind::Cooker, [](IApparatus* a) { return dynamic_cast<CLoc32Cooker*>(a) != nullptr; }},
      {"Loc32Trash", EApparatusKind::Trash, [](IApparatus* a) { return dynamic_cast<CLoc32TrashBin*>(a) != nullptr; }},
      {"Loc32TwoStepsCooker", EApparatusKind::Cooker,
       [](IApparatus* a) { return dynamic_cast<CLoc32TwoStepsCooker*>(a) != nullptr; }},
      {"Loc32Combiner", EApparatusKind::Combiner,
       [](IApparatus* a) { return dynamic_cast<CLoc32Combiner*>(a) != nullptr; }},
      {"Loc32MultiBlender", EApparatusKind::MultiBlender,
       [](IApparatus* a) { return dynamic_cast<CLoc32MultiBlender*>(a) != nullptr; }},
      {"Loc32NachoMachine", EApparatusKind::AutoCooker,
       [](IApparatus* a) { return dynamic_cast<ovLoc32NachoMachine*>(a) != nullptr; }},
      {"Loc32Spawner", EApparatusKind::Spawner,
       [](IApparatus* a) { return dynamic_cast<CLoc32Spawner*>(a) != nullptr; }},
  };
  for (const Row& row : rows) {
    const SApparatusFactoryEntry* entry = FindApparatusFactoryEntry(row.type);
    // Has to be an ASSERT: the entry is dereferenced on the next lines.
    ASSERT_NE(entry, nullptr) << row.type;
    EXPECT_EQ(entry->kind, int(row.kind)) << row.type;
    std::unique_ptr<IApparatus> made(entry->create("A", "", entry->kind, game.get(), &dispatcher));
    EXPECT_TRUE(row.made(made.get())) << row.type;
  }
}

// Both zones contain the pointer, so the order of the places decides: place 1 opens on the move
// and receives the tray on release, after which its door shuts again. Place 2 must stay closed and
// empty throughout.
TEST_F(Loc32CookerTrash, ADraggedDishOverOverlappingZonesOpensOnlyTheFirstDoor)
{
  CLoc32Cooker* oven = Oven();
  ASSERT_TRUE(oven->m_bHasOven);
  CItemNode* carried = Carry(tray, 1);
  oven->OnPointerMove(kOverlap, carried);
  EXPECT_EQ(Door(oven, 1), COOKER_DOOR_OPEN);
  EXPECT_EQ(Door(oven, 2), COOKER_DOOR_CLOSED);
  ASSERT_TRUE(oven->OnPointerUp(kOverlap, carried));
  EXPECT_TRUE(oven->FindPlaceNode(1)->m_bActive);
  EXPECT_FALSE(oven->FindPlaceNode(2)->m_bActive);
  EXPECT_EQ(oven->FindPlaceNode(1)->GetItemData().m_eNodeState, ITEM_NODE_PLACED);
  EXPECT_EQ(Door(oven, 1), COOKER_DOOR_CLOSED);
  EXPECT_EQ(carried->GetItemData().m_eNodeState, ITEM_NODE_USED);
}

// Nothing is dragged here, hence the null node. At the overlap a mouse counts as being over place
// 1 alone, so place 2 stays half open although its zone holds the pointer too.
TEST_F(Loc32CookerTrash, TouchHalfOpensCookedPlacesAndAMouseOpensTheOneUnderIt)
{
  CLoc32Cooker* oven = Oven();
  Hold(oven, 1, 2);
  Hold(oven, 2, 3);
  struct Case {
    bool mouse;
    int first;
    int second;
  };
  // Both cases use one oven, so the second also shows door 1 going from half open to fully open on
  // a further move.
  for (const Case c : {Case{false, COOKER_DOOR_HALF_OPEN, COOKER_DOOR_HALF_OPEN},
                       Case{true, COOKER_DOOR_OPEN, COOKER_DOOR_HALF_OPEN}}) {
    g_bMousePointer = c.mouse;
    oven->OnPointerMove(kOverlap, nullptr);
    EXPECT_EQ(Door(oven, 1), c.first) << c.mouse;
    EXPECT_EQ(Door(oven, 2), c.second) << c.mouse;
  }
}

// The first row is the accepted drop and the others each change one condition of it. Stage 0 is
// refused where stage 1 is taken, and a point on the bounds box alone is no target.
TEST_F(Loc32CookerTrash, ADropIsTakenOnlyByAFreeShownEnabledPlaceUnderItsZone)
{
  struct Case {
    const char* name;
    Vector2 at;
    int stage;
    void (*prepare)(CLoc32Cooker*);
    bool taken;
  };
  const Case cases[] = {
      {"in place 1's zone", Spot(1), 1, [](CLoc32Cooker*) {}, true},
      {"on place 1's bounds only", Bounds(1), 1, [](CLoc32Cooker*) {}, false},
      {"a raw dish", Spot(1), 0, [](CLoc32Cooker*) {}, false},
      {"a place holding an item", Spot(1), 1, [](CLoc32Cooker* o) { o->FindPlaceNode(1)->m_bActive = true; }, false},
      {"an inactive place", Spot(1), 1, [](CLoc32Cooker* o) { o->FindPlaceNode(1)->m_bShown = false; }, false},
      {"a disabled place", Spot(1), 1, [](CLoc32Cooker* o) { o->FindPlaceNode(1)->m_bEnabled = false; }, false},
  };
  for (const Case& c : cases) {
    // A new oven for each row, because prepare changes place 1 and a taken drop fills it.
    CLoc32Cooker* oven = Oven();
    c.prepare(oven);
    CItemNode* carried = Carry(tray, c.stage);
    // The shift of 0.02 keeps the point off the exact centre while staying inside the target: x
    // -0.33 is within both the zone and the bounds box of place 1.
    EXPECT_EQ(oven->OnPointerUp({c.at.x + 0.02f, c.at.y}, carried), c.taken) << c.name;
    EXPECT_EQ(carried->GetItemData().m_eNodeState, c.taken ? ITEM_NODE_USED : ITEM_NODE_DRAGGED) << c.name;
  }
}

// The first tap hits the oven's body and fills place 1. The second, at x -0.45, is in place 1's
// zone and left of place 2's, yet the raw item there can't be lifted, so the tap acts as one on
// the body and fills place 2. Once the stage is 2, the same tap starts a drag.
TEST_F(Loc32CookerTrash, ARawItemIsNotLiftedAndTheTapStartsTheNextPlace)
{
  CLoc32Cooker* oven = Oven();
  ASSERT_EQ(oven->OnTap({0.8f, 0.8f}, nullptr), CApparatus::kTapUsed);
  ASSERT_TRUE(oven->FindPlaceNode(1)->m_bActive);
  IItemNode* slot = nullptr;
  EXPECT_EQ(oven->OnTap(Off(Spot(1), -0.1f), &slot), CApparatus::kTapUsed);
  // The out parameter must stay null while nothing is lifted, since the last step relies on it to
  // see the drag node arrive.
  EXPECT_EQ(slot, nullptr);
  EXPECT_TRUE(oven->FindPlaceNode(2)->m_bActive);
  oven->FindPlaceNode(1)->GetItemData().m_iCookStage = 2;
  EXPECT_EQ(oven->OnTap(Off(Spot(1), -0.1f), &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(slot, oven->m_pDragNode);
}

TEST_F(Loc32CookerTrash, TheLastTappedPlaceFollowsTheNodesOwnBounds)
{
  CLoc32Cooker* oven = Oven();
  // Even a disabled oven records the tapped place, so the record can be checked without a tap also
  // starting work.
  oven->m_bEnabled = false;
  struct Case {
    const char* name;
    Vector2 at;
    int last;
  };
  // The oven is shared by the rows, so the one expecting 0 comes first, before a place has been
  // recorded. Its point, x 0.10 and y 0, is in place 2's zone but below its bounds box.
  const Case cases[] = {
      {"place 2's zone only", Off(Spot(2), 0.15f), 0},
      {"place 2's bounds", Bounds(2), 2},
      {"place 1's bounds", Bounds(1), 1},
  };
  for (const Case& c : cases) {
    oven->OnTap(c.at, nullptr);
    EXPECT_EQ(oven->m_iLastTappedPlace, c.last) << c.name;
  }
}

// The place exists, but no layout object is bound. The same tray at the same point is accepted by
// the oven that has zones.
TEST_F(Loc32CookerTrash, ThePlacesWithoutZonesAreNeverHit)
{
  Tools::ApparatusXml xml{{{"Name", "Bare"}, {"BaseIngredient", "Nachos"}}, {{"Dish", "Tray"}}};
  Levels(xml, 1, {{"PlaceCount", "1"}});
  auto* oven = Create<CLoc32Cooker>("Loc32Cooker", xml);
  oven->RefreshVisuals();
  oven->ResetAll();
  EXPECT_FALSE(oven->OnPointerUp(Spot(1), Carry(tray, 1)));
  EXPECT_EQ(oven->OnTap(Spot(1), nullptr), CApparatus::kTapNotHandled);
}

// A bin whose zone is the 0.4 square around kBin, beside a larger picture
// zone of the generic kind that the bin ignores.
class Loc32Bin : public Loc32CookerTrash {
protected:
  // Both objects carry the same part name, and the picture is bound last: a bin that kept the
  // latest match would wrongly accept the second drop case. The caller owns the bin.
  std::unique_ptr<CLoc32TrashBin> Bin(bool zone)
  {
    auto bin = std::make_unique<CLoc32TrashBin>("Bin", "", int(EApparatusKind::Trash), game.get(), &dispatcher);
    if (zone)
      bin->BindLayoutObject(Square(kBin, {{"ApparatusPart", "SelectionZone"}}), nullptr);
    bin->BindLayoutObject(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, kBin, {1.0f, 1.0f}), nullptr);
    return bin;
  }
};

TEST_F(Loc32Bin, OnlyTheZoneTakesADrop)
{
  struct Case {
    const char* name;
    bool zone;
    Vector2 at;
    bool taken;
  };
  // The point beside the zone is at x 1.35: past the zone's edge at 1.2, but still on the picture,
  // which reaches 1.5.
  const Case cases[] = {
      {"in the zone", true, kBin, true},
      {"on the picture beside the zone", true, Off(kBin, 0.35f), false},
      {"without a zone", false, kBin, false},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CLoc32TrashBin> bin = Bin(c.zone);
    CItemNode* item = Carry(nachos, 0);
    EXPECT_EQ(bin->HitTest(c.at), c.taken) << c.name;
    EXPECT_EQ(bin->OnPointerUp(c.at, item), c.taken) << c.name;
    // Leaves open which state a binned item ends in; it must merely have stopped being dragged. A
    // refused one keeps its state.
    EXPECT_EQ(item->GetItemData().m_eNodeState != ITEM_NODE_DRAGGED, c.taken) << c.name;
  }
}

TEST_F(Loc32Bin, ThePartPositionIsTheZonesOffsetWhateverTheName)
{
  std::unique_ptr<CLoc32TrashBin> bin = Bin(true);
  for (const char* part : {"SelectionZone", "Output", "", "Anything"}) {
    const Vector2 at = bin->GetPartPosition(part, -1);
    EXPECT_FLOAT_EQ(at.x, kBin.x) << part;
    EXPECT_FLOAT_EQ(at.y, kBin.y) << part;
  }
  // With a key other than -1 the answer is the origin. One sum is enough to test both coordinates
  // here, because the zone's own offset would give 1.0 - 0.5 = 0.5.
  const Vector2 keyed = bin->GetPartPosition("SelectionZone", 1);
  EXPECT_FLOAT_EQ(keyed.x + keyed.y, 0.0f);
  const Vector2 none = Bin(false)->GetPartPosition("SelectionZone", -1);
  EXPECT_FLOAT_EQ(none.x + none.y, 0.0f);
}

} // namespace
