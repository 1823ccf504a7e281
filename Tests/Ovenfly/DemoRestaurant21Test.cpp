// Restaurant 21, the espresso bar, read from the content sources by the real
// restaurant loader: its coffee machines and cream dispenser are the
// restaurant's own kinds, bound to their kitchen parts, and carried items
// are drawn.
#include <algorithm>
#include <string>
#include <vector>

#include "Src/Apparatus/Location21/ovLoc21AutoCooker.h"
#include "Src/Apparatus/Location21/ovLoc21CoffeeMaker.h"
#include "Src/Apparatus/Location21/ovLoc21Combiner.h"
#include "Src/Apparatus/Location21/ovLoc21CreamDispenser.h"
#include "Src/Apparatus/Location21/ovLoc21IcedCoffeeMaker.h"
#include "Src/Apparatus/ovAutomaticMachine.h"
#include "Src/Apparatus/ovHeap.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Game/ovSpecialOfferMachines.h"
#include "Tests/Ovenfly/DemoRestaurantFixture.h"

namespace {

using namespace Ovenfly;
using namespace DemoContent;

constexpr int kEspressoBar = 21;
// The coffee machine's save index: its place in the equipment file.
constexpr int kEspressoCoffeeMakerSaveIndex = 2;

TEST_F(DemoRestaurant, RestaurantTwentyOneLoadsWithoutAWarningWithItsCoffeeMachinesAndCreamDispenserBoundToTheirParts)
{
  Load(1, kEspressoBar);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  EXPECT_EQ(location->GetLevelCount(), 3);
  auto* machine = dynamic_cast<CLoc21CoffeeMaker*>(Appliance("CoffeeMaker"));
  ASSERT_NE(machine, nullptr);
  // Beans are its input; each of its two places has its cup pictures at
  // each of its two levels.
  ASSERT_EQ(machine->m_lInputIngredients.size(), 1u);
  EXPECT_STREQ(machine->m_lInputIngredients.front()->GetName(), "CoffeeBeans");
  for (int place = 1; place <= 2; ++place) {
    EXPECT_EQ(machine->m_mOutputParts[place].size(), 6u) << place;
    for (int level = 0; level <= 1; ++level)
      EXPECT_EQ(std::count_if(machine->m_mOutputParts[place].begin(), machine->m_mOutputParts[place].end(),
                              [level](const Ulmara::Layout::IObject* part) {
                                return GetPropertyApparatusUpgrade(part) == level;
                              }),
                3)
          << place << " at level " << level;
  }
  auto* dispenser = dynamic_cast<CLoc21CreamDispenser*>(Appliance("CreamDispenser"));
  ASSERT_NE(dispenser, nullptr);
  ASSERT_EQ(dispenser->m_lInputIngredients.size(), 1u);
  EXPECT_EQ(dispenser->m_mInputParts[dispenser->m_lInputIngredients.front()].size(), 1u);
  // The iced machine's belt of its level, the belt's end where the ready
  // cup is taken, and two cups a handful of beans.
  auto* iced = dynamic_cast<CLoc21IcedCoffeeMaker*>(Appliance("IcedCoffeeMaker"));
  ASSERT_NE(iced, nullptr);
  EXPECT_NE(iced->m_apPlaceSpine[0], nullptr);
  EXPECT_NE(iced->m_apCupZone[0], nullptr);
  EXPECT_EQ(iced->m_aiInputCount[0], 2);
  EXPECT_TRUE(DrawsCarriedItem("IcedCoffeeMaker"));
  // The cups come from a stack a tap sends to the machine; the beans from
  // a bag they are dragged from.
  auto* cups = dynamic_cast<CHeap*>(Appliance("CupHeap"));
  ASSERT_NE(cups, nullptr);
  EXPECT_TRUE(cups->m_bClickAction);
  ASSERT_NE(dynamic_cast<CHeap*>(Appliance("CoffeePile")), nullptr);
  EXPECT_TRUE(DrawsCarriedItem("CoffeeMaker"));
  EXPECT_TRUE(DrawsCarriedItem("CreamDispenser"));
  // The makers hide their carried pictures when a level starts, so the
  // guests' bubbles draw none of them.
  for (const char* maker : {"CoffeeMaker", "CreamDispenser", "IcedCoffeeMaker"})
    for (const SItemObject* carried : dynamic_cast<CItemNode*>(Appliance(maker)->m_pcDragNode)->GetItemData().m_objects)
      for (const Ulmara::Layout::IObject* ordered : location->m_dishBubble.m_layoutObjects)
        EXPECT_NE(carried->object, ordered) << maker << " " << ordered->GetName();
  // The machines make the coffee and the iced coffee, the dispenser the
  // coffee with cream.
  ExpectMakers({{"Coffee", "CoffeeMaker"}, {"CreamCoffee", "CreamDispenser"}, {"IcedCoffee", "IcedCoffeeMaker"}});
}

} // namespace

namespace {

// A tap on the cup stack sets a cup on the machine's first free place,
// which shows the machine's own empty-cup picture there.
TEST_F(DemoRestaurant, RestaurantTwentyOnesCupStackSetsACupOnTheCoffeeMachineThatShowsIt)
{
  Load(1, kEspressoBar);
  ASSERT_TRUE(game->StartLevel(1));
  location->ResetForLevel();
  auto* cups = dynamic_cast<CHeap*>(Appliance("CupHeap"));
  auto* machine = dynamic_cast<CLoc21CoffeeMaker*>(Appliance("CoffeeMaker"));
  ASSERT_TRUE(cups && machine);
  IItemNode* slot = nullptr;
  EXPECT_EQ(cups->OnTap({-1.5f, -0.53f}, &slot), CApparatus::kTapUsed);
  CItemNode* place = machine->FindPlaceNode(1);
  ASSERT_NE(place, nullptr);
  EXPECT_TRUE(place->m_bActive);
  const Ulmara::Layout::IObject* shown = place->GetItemData().m_pOutputObject;
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->IsVisible());
  // The kitchen draws the picture through the place's scene, which is
  // shown, as are the scenes of both places at both levels (their children
  // say what they hold).
  auto* layout = dynamic_cast<Ulmara::CResourceLayout2D*>(location->m_pLayoutResource);
  ASSERT_TRUE(layout && layout->GetLayout());
  const Ulmara::Layout::CContainerObject* root = layout->GetLayout()->GetRoot();
  int scenes = 0;
  for (int i = 0; i < root->GetChildCount(); ++i)
    if (const Ulmara::Layout::IObject* object = root->GetChild(i);
        std::string(GetPropertyApparatusLoc(object, kEspressoBar)) == "CoffeeMaker" &&
        std::string(GetPropertyApparatusPart(object)) == "Output") {
      ++scenes;
      EXPECT_TRUE(object->IsVisible()) << object->GetName();
    }
  EXPECT_EQ(scenes, 4);
}

} // namespace

namespace {

// The pastry oven bakes croissants on its one place, and the tray puts a
// coffee and a croissant together: both are the restaurant's own kinds,
// bound to their parts, and the tray hands out the order.
TEST_F(DemoRestaurant, RestaurantTwentyOnesPastryOvenAndTrayAreItsOwnKindsBoundToTheirParts)
{
  Load(1, kEspressoBar);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  auto* oven = dynamic_cast<CLoc21AutoCooker*>(Appliance("PastryOven"));
  ASSERT_NE(oven, nullptr);
  ASSERT_NE(oven->m_pcBaseIngredient, nullptr);
  EXPECT_STREQ(oven->m_pcBaseIngredient->GetName(), "Croissant");
  ASSERT_EQ(oven->m_lPlaceNodes.size(), 1u);
  EXPECT_FALSE(oven->FindPlaceNode(1)->GetItemData().m_objects.empty());
  EXPECT_NE(oven->m_pSelectionZone, nullptr);
  auto* tray = dynamic_cast<CLoc21Combiner*>(Appliance("Tray"));
  ASSERT_NE(tray, nullptr);
  // The paper cup is its input and chooses the pictures of its plate and
  // of the carried order.
  ASSERT_EQ(tray->m_lInputIngredients.size(), 1u);
  CIngredient* cup = tray->m_lInputIngredients.front();
  EXPECT_STREQ(cup->GetName(), "HotCup");
  ASSERT_EQ(tray->m_mOutputParts.count(cup), 1u);
  EXPECT_NE(tray->m_mOutputParts[cup][0], nullptr);
  EXPECT_EQ(tray->m_mDragParts.count(cup), 1u);
  EXPECT_TRUE(IsDrawnInKitchen(tray->FindPlate(1)));
  EXPECT_TRUE(DrawsCarriedItem("Tray"));
  ExpectMakers({{"CoffeeAndCroissant", "Tray"}});
}

} // namespace

namespace {

// The names of the tray's shown pictures.
std::vector<std::string> EspressoTrayShows(CItemNode& node)
{
  std::vector<std::string> names;
  for (const SItemObject* record : node.GetItemData().m_objects)
    if (record->visible)
      names.push_back(record->object->GetName());
  return names;
}

// A coffee put on the tray, then a croissant, make the order: the tray's
// place shows the cup, the coffee and the croissant together, and draws
// them.
TEST_F(DemoRestaurant, RestaurantTwentyOnesTrayShowsTheCoffeeAndTheCroissantPutOnIt)
{
  Load(1, kEspressoBar);
  ASSERT_TRUE(game->StartLevel(1));
  location->ResetForLevel();
  auto* tray = dynamic_cast<CLoc21Combiner*>(Appliance("Tray"));
  ASSERT_NE(tray, nullptr);
  CItemNode* plate = tray->FindPlate(1);
  ASSERT_NE(plate, nullptr);
  const Ulmara::Vector2 at = tray->m_pcSelectionZone->GetPosition();
  CItemNode coffee("Coffee", nullptr, true);
  coffee.GetItemData().SetOutputItem(location->FindDish("Coffee"), true);
  coffee.GetItemData().m_eNodeState = ITEM_NODE_DRAGGED;
  ASSERT_TRUE(tray->OnPointerUp(at, &coffee));
  EXPECT_EQ(EspressoTrayShows(*plate), (std::vector<std::string>{"Cup", "Coffee"}));
  CItemNode croissant("Croissant", nullptr, true);
  croissant.GetItemData().SetOutputItem(location->FindIngredient("Croissant"), true);
  croissant.GetItemData().m_eNodeState = ITEM_NODE_DRAGGED;
  ASSERT_TRUE(tray->OnPointerUp(at, &croissant));
  EXPECT_STREQ(plate->GetItemData().m_pOutputItem->GetName(), "CoffeeAndCroissant");
  EXPECT_EQ(EspressoTrayShows(*plate), (std::vector<std::string>{"Cup", "Coffee", "Croissant"}));
  EXPECT_TRUE(plate->m_bActive);
  // The kitchen draws the place through its render function, which the
  // tray binds: the one a node starts with draws nothing.
  EXPECT_NE(plate->GetRenderFunction()->m_callable.target_type(),
            CItemNode::RenderFunction().m_callable.target_type());
}

} // namespace

namespace {

// The offer's saved state for a run of the restaurant: 0 never offered.
struct SEspressoOfferCase {
  const char* name;
  int status;
  bool automatic;
};

// The restaurant with the game's own special-offer machines, read from its
// file, and the offer's saved state of the case.
class DemoRestaurantOffers : public DemoRestaurant, public testing::WithParamInterface<SEspressoOfferCase> {
protected:
  Ovenfly::SGameParts Parts() override
  {
    Ovenfly::SGameParts parts = DemoRestaurant::Parts();
    parts.specialOfferMachines = [](CGameData& game) { return new CSpecialOfferMachines(&game); };
    return parts;
  }
};

// Whether the oven's place shows a croissant after the seconds of a level,
// with no tap on the oven.
bool EspressoOvenBakedAfter(CLoc21AutoCooker& oven, float seconds)
{
  for (float t = 0.0f; t < seconds; t += 0.05f)
    oven.Update({0.0f, 0.0f}, 0.05f);
  CItemNode* place = oven.FindPlaceNode(1);
  return place && place->m_bActive;
}

// A record in which the automatic baker was bought and left on, read again
// by the restaurant loader, puts the oven in automatic mode driven by its
// machine: it bakes on its own from the level's start and again once its
// croissant is taken; bought and switched off, or never bought, it waits
// for a tap. The upgraded coffee machine brews at its level's speed.
TEST_P(DemoRestaurantOffers, RestaurantTwentyOnesBoughtAutomaticBakerBakesCroissantsByItselfAfterTheRestaurantIsReadAgain)
{
  const SEspressoOfferCase& c = GetParam();
  changeRecord = [&c](SSaveData& record) {
    if (c.status)
      record.SetSpecialMachineOffer(kEspressoBar, int(EAutomaticMachineType::AutomaticAutoCooker), 0, c.status);
    SApparatusSave& entry = record.locations[kEspressoBar - 1].apparatus[0];
    entry.saveIndex = kEspressoCoffeeMakerSaveIndex;
    entry.level = 1;
    entry.baseLevel = 0;
    entry.bought = 1;
    entry.upgradeSteps[0] = entry.upgradeSteps[1] = 1;
  };
  Load(1, kEspressoBar);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  auto* oven = dynamic_cast<CLoc21AutoCooker*>(Appliance("PastryOven"));
  ASSERT_NE(oven, nullptr);
  const SAutomaticPart* part = oven->GetAutomaticPart();
  ASSERT_NE(part, nullptr);
  EXPECT_TRUE(part->hasSpineMain);
  EXPECT_NE(part->machine, nullptr);
  EXPECT_EQ(oven->IsAutomatic(), c.automatic);
  EXPECT_EQ(Appliance("CoffeeMaker")->GetUpgradeLevel(), 1);
  EXPECT_FLOAT_EQ(Appliance("CoffeeMaker")->GetCookingTime(), 1.0f);
  ASSERT_TRUE(game->StartLevel(1));
  location->ResetForLevel();
  // The baker's cycle is two seconds.
  EXPECT_EQ(EspressoOvenBakedAfter(*oven, 2.5f), c.automatic);
  if (!c.automatic)
    return;
  oven->OnItemUsed(1);
  EXPECT_FALSE(oven->FindPlaceNode(1)->m_bActive);
  EXPECT_TRUE(EspressoOvenBakedAfter(*oven, 2.5f));
}

INSTANTIATE_TEST_SUITE_P(EspressoBarOffer, DemoRestaurantOffers,
                         testing::Values(SEspressoOfferCase{"BoughtAndOn", SSaveData::OfferMinus1, true},
                                         SEspressoOfferCase{"BoughtAndOff", SSaveData::OfferMinus2, false},
                                         SEspressoOfferCase{"NeverBought", 0, false}),
                         [](const testing::TestParamInfo<SEspressoOfferCase>& info) { return info.param.name; });

} // namespace
