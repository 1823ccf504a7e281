/*
 * Checks a two-place grill: the parts it shows at each level, the items it accepts and the counter
 * it raises. Items reach it in two ways, by a drop on a chosen place through OnPointerUp or
 * through ReceiveItemNode, which picks the place itself. After that, Run drives the grilling until
 * the item is cooked. The grill and its plate come from a shared fixture.
 */
#include <string>

#include "Src/Apparatus/Location20/ovLoc20Grill.h"
#include "Src/Game/ovItemData.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/Loc20Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// A grill of two places side by side at y 0.5 and three levels, grilling
// the mackerel, potato and pita of its plate for 2 s.
class Loc20Grills : public GrillPlateKitchen<CLoc20Grill> {
protected:
  void SetUp() override
  {
    GrillPlateKitchen::SetUp();
    // Three levels are needed because the part test raises the grill to level 2.
    MakeGrill("Loc20Grill", 3);
  }
  void Run(float seconds)
  {
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.5f)
      grill->Update({9.0f, 9.0f}, 0.5f);
  }
};

TEST_F(Loc20Grills, AnUnlockedPartShowsFromItsLevelOnAndOneWithoutALevelAlways)
{
  L::IObject* fromTwo = Sprite({{"ApparatusState", "Unlocked"}}, {{"ApparatusUpgrade", 2}});
  L::IObject* always = Sprite({{"ApparatusState", "Unlocked"}}, {});
  for (L::IObject* part : {fromTwo, always})
    EXPECT_FALSE(grill->BindLayoutObject(part, nullptr));
  // The first digit is the part that starts at level 2 and the second the one without a level, so
  // "01" becomes "11" at level 2.
  for (const auto& [level, shown] : {std::pair{0, "01"}, {1, "01"}, {2, "11"}}) {
    grill->SetUpgradeLevel(level, true);
    grill->ResetForLevel();
    const std::string seen = {fromTwo->IsVisible() ? '1' : '0', always->IsVisible() ? '1' : '0'};
    EXPECT_EQ(seen, shown) << level;
  }
}

TEST_F(Loc20Grills, OnlyARawIngredientOfThePlateIsTakenByADrop)
{
  struct Case {
    const char* what;
    bool dish;
    int stage;
    bool taken;
  };
  const Case cases[] = {
      {"raw mackerel", false, 0, true},     {"combined mackerel", false, 1, false},
      {"cooked mackerel", false, 2, false}, {"burned mackerel", false, 3, false},
      {"the plate itself", true, 0, false},
  };
  for (const Case& c : cases) {
    grill->ResetAll();
    // The cast gives both branches of the conditional the same pointer type.
    CItemNode* dragged = Carried(shelf, c.dish ? static_cast<COutputItem*>(plate) : ingredients["Mackerel"], c.stage);
    EXPECT_EQ(grill->OnPointerUp(Spot(2), dragged), c.taken) << c.what;
    EXPECT_EQ(Place(2).m_bActive, c.taken) << c.what;
    // A refused item must remain dragged, so that the drag can go on or end elsewhere.
    EXPECT_EQ(dragged->GetItemData().m_eNodeState, c.taken ? ITEM_NODE_USED : ITEM_NODE_DRAGGED) << c.what;
  }
  // The last case was refused, so the places are empty and the position alone is the reason for
  // this refusal: y 1.5 is a whole unit above them.
  EXPECT_FALSE(grill->OnPointerUp({Spot(1).x, 1.5f}, Carried(shelf, ingredients["Potato"])))
      << "a drop off the places";
}

TEST_F(Loc20Grills, AHeapsItemGoesOnTheFirstFreePlaceUntilNoneIsFree)
{
  EXPECT_TRUE(grill->ReceiveItemNode(Carried(shelf, ingredients["Potato"])));
  EXPECT_TRUE(Place(1).m_bActive);
  EXPECT_TRUE(grill->ReceiveItemNode(Carried(shelf, ingredients["Pita"])));
  EXPECT_EQ(Place(2).GetItemData().m_pOutputItem, ingredients["Pita"]);
  // Both places are taken, so the mackerel is refused, and the checks after it make sure that it
  // replaced neither item.
  EXPECT_FALSE(grill->ReceiveItemNode(Carried(shelf, ingredients["Mackerel"])));
  EXPECT_EQ(Place(1).GetItemData().m_pOutputItem, ingredients["Potato"]);
  EXPECT_EQ(Place(2).GetItemData().m_pOutputItem, ingredients["Pita"]);
}

TEST_F(Loc20Grills, RestaurantTwentySevenCountsEachGrilledNameAndTwentyNothing)
{
  struct Case {
    int restaurant;
    std::vector<const char*> held;
    float counted;
  };
  // The amount depends on the name and adds up within one item: pita alone gives 0.2, mackerel and
  // potato together 0.6.
  const Case cases[] = {
      {27, {"Mackerel", "Potato"}, 0.6f},
      {27, {"Pita"}, 0.2f},
      {20, {"Mackerel", "Potato"}, 0.0f},
  };
  for (const Case& c : cases) {
    game->m_iCurrentLocation = c.restaurant;
    // Zeroed for each case, as the counter would otherwise carry the earlier amounts along.
    Block().kitchenCounter = 0.0f;
    grill->ResetAll();
    ASSERT_TRUE(grill->ReceiveItemNode(Carried(shelf, ingredients[c.held[0]], 0)));
    // The first name arrives as a node; further names are added to that same item, so a single
    // finished place counts them together.
    for (size_t n = 1; n < c.held.size(); ++n)
      Place(1).GetItemData().AddItem({ingredients[c.held[n]]});
    // Five half-second steps pass the 2 s of grilling. The stage is asserted first, so that a
    // count of zero cannot merely mean an unfinished item.
    Run(2.5f);
    ASSERT_EQ(Place(1).GetItemData().m_iCookStage, 2);
    EXPECT_FLOAT_EQ(Block().kitchenCounter, c.counted) << c.restaurant << " " << c.held.size();
  }
}

} // namespace

namespace {

// A grilled or burned look that only the places' look layout names loads
// only when the grill asks for it: else a done item is drawn as nothing
// (restaurant 36's squid). The release gives the requests up again.
TEST_F(Loc20Grills, AcquiringTheResourcesAsksForThePlacesPicturesAndReleasingGivesThemUp)
{
  ExpectPlacePicturesHeldWhileAcquired(*grill, 2);
}

} // namespace
