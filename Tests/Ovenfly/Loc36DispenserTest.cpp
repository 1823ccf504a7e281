/*
 * Drives a two-place drink dispenser through its own calls and checks when a fill may start. A tap
 * on the shared tap zone fills the first empty place, and while that runs, taps and drops are
 * refused. The fixture binds zones and state pictures first and then refreshes and resets the
 * machine, so the tests begin with an idle one. None of them calls Update, so a fill lasts until
 * the test reports its end through OnItemLeftPlace or resets the machine.
 */
#include <string>
#include <vector>

#include "Src/Apparatus/Location36/ovLoc36Dispenser.h"
#include "Src/Nodes/ovLoc36DispenserNode.h"
#include "Tests/Ovenfly/Loc32Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// Restaurant 36's soda fountain of two places, each hit through its zone
// in a row at y 0.5, with the tap zone below them; a cup and syrup make a
// cola, which a shelf's syrup completes.
class Loc36Fountain : public Loc32Kitchen {
protected:
  void SetUp() override
  {
    Loc32Kitchen::SetUp();
    game->m_iCurrentLocation = 36;
    cup = LevelledIngredient("Cup", 1, 0);
    syrup = LevelledIngredient("Syrup", 1, 1);
    cola = Dish("Cola", {cup, syrup});
    Tools::ApparatusXml xml{{{"Name", "Fountain"}, {"BaseIngredient", "Cup"}}, {{"Dish", "Cola"}}};
    Levels(xml, 1, {{"PlaceCount", "2"}, {"CookingTime", "2"}, {"BurnTime", "9"}});
    fountain = Create<CLoc36Dispenser>("Loc36Dispenser", xml);
    // Places count from 1. A place's zone and the tap zone bound below carry the same attributes;
    // the place number, which the tap zone lacks, tells them apart.
    for (int place = 1; place <= 2; ++place)
      fountain->BindLayoutObject(Square(Spot(place), {{"ApparatusPart", "SelectionZone"}}, place), nullptr);
    fountain->BindLayoutObject(Square(kTapZone, {{"ApparatusPart", "SelectionZone"}}), nullptr);
    for (const char* state : {"Idle", "Active"})
      parts.push_back(Sprite({{"ApparatusState", state}}, {}));
    for (L::IObject* part : parts)
      fountain->BindLayoutObject(part, nullptr);
    fountain->RefreshVisuals();
    fountain->ResetAll();
    fountain->RefreshPresentation();
    shelf = Add(new CGenericApparatus("Shelf", "", 7, game.get(), &dispatcher));
  }
  // Place 1 lies at x -0.5 and place 2 at x 0.5. The tap zone at y 1.5 is below them because y
  // grows downwards.
  static Vector2 Spot(int place) { return {-0.5f + float(place - 1), 0.5f}; }
  CApparatusNode& Place(int place) { return *fountain->FindPlace(place); }
  // A cup already filled on the place.
  void Filled(int place)
  {
    // Writes the record and the active flag straight into the node, so no fill runs and the
    // machine stays idle.
    SItemRecord record;
    record.item = cup;
    Place(place).GetItemData().AddItem(record);
    Place(place).m_bActive = true;
  }
  std::string Parts() const
  {
    // One digit for each picture in binding order: "10" is the idle look, "01" a running fill.
    std::string shown;
    for (const L::IObject* part : parts)
      shown += part->IsVisible() ? '1' : '0';
    return shown;
  }

  static constexpr Vector2 kTapZone{0.0f, 1.5f};
  CIngredient* cup = nullptr;
  CIngredient* syrup = nullptr;
  CDish* cola = nullptr;
  CLoc36Dispenser* fountain = nullptr;
  CGenericApparatus* shelf = nullptr;
  std::vector<L::IObject*> parts; // idle, active
};

TEST_F(Loc36Fountain, TheTapZoneFillsTheFirstEmptyPlaceAndATapNeverStopsIt)
{
  EXPECT_EQ(fountain->m_lDispenserNodes.size(), 2u);
  EXPECT_NE(fountain->m_pTapZone, nullptr);
  EXPECT_EQ(Parts(), "10");
  // With place 1 taken, the first empty place is 2, which the checks below expect to be working.
  Filled(1);
  EXPECT_EQ(fountain->OnTap(kTapZone, nullptr), CApparatus::kTapUsed);
  EXPECT_TRUE(fountain->m_bRunningEmpty);
  EXPECT_EQ(fountain->m_bIdle, 0);
  EXPECT_EQ(Place(2).GetItemData().m_eNodeState, ITEM_NODE_WORKING);
  EXPECT_EQ(Parts(), "01");
  // Neither another tap on the tap zone nor one on the filled cup does a
  // thing while the fill runs.
  EXPECT_EQ(fountain->OnTap(kTapZone, nullptr), CApparatus::kTapNotHandled);
  IItemNode* dragged = nullptr;
  EXPECT_EQ(fountain->OnTap(Spot(1), &dragged), CApparatus::kTapNotHandled);
  EXPECT_EQ(dragged, nullptr);
  EXPECT_EQ(fountain->m_bIdle, 0);
  EXPECT_EQ(Place(2).GetItemData().m_eNodeState, ITEM_NODE_WORKING);
  // The place's node ends the fill; then the filled cup can be taken.
  fountain->OnItemLeftPlace(2);
  EXPECT_EQ(Parts(), "10");
  EXPECT_FALSE(fountain->m_bRunningEmpty);
  // The same tap was refused during the fill. What it hands out is the machine's shared drag node,
  // not the node of place 1.
  EXPECT_EQ(fountain->OnTap(Spot(1), &dragged), CApparatus::kTapDragStarted);
  EXPECT_EQ(dragged, fountain->m_pcKindDragNode);
}

TEST_F(Loc36Fountain, WithEveryPlaceFullTheTapZoneStartsNothing)
{
  Filled(1);
  Filled(2);
  EXPECT_EQ(fountain->OnTap(kTapZone, nullptr), CApparatus::kTapNotHandled);
  EXPECT_EQ(fountain->m_bIdle, 1);
}

TEST_F(Loc36Fountain, DropsOnAPlaceTakeIngredientsOnlyWhileNoEmptyFillRuns)
{
  struct Case {
    const char* name;
    bool dish;
    bool filling;
    bool accepted;
  };
  const Case cases[] = {
      {"an ingredient", false, false, true},
      {"a dish", true, false, false},
      {"an ingredient while an empty place fills", false, true, false},
  };
  for (const Case& c : cases) {
    // The first case leaves syrup on place 2. Without this reset the later cases would not find
    // that place empty.
    fountain->ResetForLevel();
    fountain->RefreshPresentation();
    // Both places are empty here, so the tap fills place 1. The drop on place 2 is then refused
    // because of the running fill, not because the place is taken.
    if (c.filling) {
      ASSERT_EQ(fountain->OnTap(kTapZone, nullptr), CApparatus::kTapUsed) << c.name;
    }
    CItemNode* carried = Carried(shelf, c.dish ? static_cast<COutputItem*>(cola) : syrup);
    carried->m_grabOffset = {0.0f, 0.0f};
    // Place 2 stays empty in every case.
    EXPECT_EQ(fountain->OnPointerUp(Spot(2), carried), c.accepted) << c.name;
    EXPECT_EQ(carried->GetItemData().m_eNodeState, c.accepted ? ITEM_NODE_USED : ITEM_NODE_DRAGGED) << c.name;
    // The accepted syrup lies on the place by itself: the held count goes from 0 to 1 with no cup
    // there.
    EXPECT_EQ(Place(2).GetItemData().m_held.size(), c.accepted ? 1u : 0u) << c.name;
  }
}

} // namespace
