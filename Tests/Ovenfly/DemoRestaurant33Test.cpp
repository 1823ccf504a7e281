// Restaurant 33, the coffee shop, read from the content sources by the real
// restaurant loader: its grinder, espresso machine, tabletop, scoop, bean
// sack and bin are the restaurant's own kinds and find their parts in the
// kitchen layout; its pastry oven stands in the shared container, the pastry
// corner, which gives it its levels.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Framework/Layout/ulSpineAnimObject.h"
#include "Platform/Spine/Bone.h"
#include "Src/Apparatus/Location33/ovLoc33CreamDispenser.h"
#include "Src/Apparatus/Location33/ovLoc33EspressoMachine.h"
#include "Src/Apparatus/Location33/ovLoc33Grinder.h"
#include "Src/Apparatus/Location33/ovLoc33Heap.h"
#include "Src/Apparatus/Location33/ovLoc33Scoop.h"
#include "Src/Apparatus/Location33/ovLoc33Tabletop.h"
#include "Src/Apparatus/Location33/ovLoc33TrashBin.h"
#include "Src/Apparatus/ovApparatusContainer.h"
#include "Src/Game/ovLocationLoader.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Nodes/ovLoc33CombinerNode.h"
#include "Src/Nodes/ovHeldItemNames.h"
#include "Src/Nodes/ovLoc33DispenserNode.h"
#include "Src/Nodes/ovLoc33GrinderNode.h"
#include "Src/Nodes/ovLoc33MultiNode.h"
#include "Tests/Ovenfly/DemoRestaurantFixture.h"

namespace {

using namespace Ovenfly;
using namespace DemoContent;
namespace L = Ulmara::Layout;

constexpr int kCoffeeShopNr = 33;

// The coffee shop's kitchen: the checks its played run needed.
class DemoCoffeeShop : public DemoRestaurant {
protected:
  // The nested layout object that holds the picture, or null for a picture
  // standing alone in the kitchen.
  static const L::IObject* Holder(const L::IObject* picture)
  {
    const L::IObject* holder = picture->GetParent() ? picture->GetParent()->GetParent() : nullptr;
    return holder && holder->GetTypeID() == L::OBJECT_LAYOUT2D ? holder : nullptr;
  }
};

// Every appliance is the restaurant's own kind, the cup pictures follow the
// scoop, each place has its zones and Spines, every carried item is drawn
// and each dish is drawn under its last maker.
TEST_F(DemoCoffeeShop, RestaurantThirtyThreeLoadsWithoutAWarningWithEveryApplianceBoundToItsParts)
{
  Load(1, kCoffeeShopNr);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  EXPECT_EQ(location->GetLevelCount(), 3);
  // The places find their zones and Spines when the level starts.
  ASSERT_TRUE(game->StartLevel(1));
  location->ResetForLevel();

  auto* scoop = dynamic_cast<CLoc33Scoop*>(Appliance("Scoop"));
  ASSERT_NE(scoop, nullptr);
  EXPECT_EQ(scoop->m_lstConnectedApparatuses, (std::vector<std::string>{"Grinder", "Espresso"}));

  auto* grinder = dynamic_cast<CLoc33Grinder*>(Appliance("Grinder"));
  ASSERT_NE(grinder, nullptr);
  EXPECT_EQ(grinder->m_pHelperApparatus, scoop);
  ASSERT_EQ(grinder->m_lGrinderNodes.size(), 1u);
  const CLoc33GrinderNode* hopper = grinder->m_lGrinderNodes.front();
  EXPECT_NE(hopper->m_pSelectionZone, nullptr);
  EXPECT_NE(hopper->m_pInputZone, nullptr);
  EXPECT_NE(hopper->m_pOutputZone, nullptr);
  EXPECT_NE(hopper->m_pGrindingSpine, nullptr) << "a cup goes in only with its Spine";
  EXPECT_NE(hopper->m_pWorkSpine, nullptr);

  auto* espresso = dynamic_cast<CLoc33EspressoMachine*>(Appliance("Espresso"));
  ASSERT_NE(espresso, nullptr);
  EXPECT_EQ(espresso->m_pHelperApparatus, scoop);
  ASSERT_EQ(espresso->m_lMultiNodes.size(), 1u);
  const CLoc33MultiNode* place = espresso->m_lMultiNodes.front();
  EXPECT_NE(place->GetPourSpine(), nullptr) << "the cup's Spine";
  ASSERT_EQ(place->m_ingredientSpines.size(), 1u) << "the drink's Spine";
  // The place shows the drink by its nested layout, and the carried drink
  // is the nested layout of its picture: a Spine or picture standing alone
  // in the kitchen is never shown or moved.
  EXPECT_NE(Holder(place->m_ingredientSpines.front()), nullptr);
  const std::vector<L::IObject*>& carried = espresso->m_pMultiDragNode->m_pictures[-1];
  ASSERT_FALSE(carried.empty()) << "the carried drink's pictures";
  for (const L::IObject* picture : carried)
    EXPECT_NE(Holder(picture), nullptr) << picture->GetName();
  ASSERT_NE(place->m_pTarget, nullptr);
  EXPECT_EQ(place->m_pTarget->m_pcBaseIngredient, espresso->m_pcBaseIngredient)
      << "the grinder's cup holds what the machine brews on";

  auto* tabletop = dynamic_cast<CLoc33Tabletop*>(Appliance("Tabletop"));
  ASSERT_NE(tabletop, nullptr);
  EXPECT_EQ(tabletop->m_lPlates.size(), 2u);
  for (const char* heap : {"BeanHeap", "CupHeap", "MilkHeap", "SugarHeap"})
    ASSERT_NE(Appliance(heap), nullptr) << heap;
  EXPECT_NE(Appliance("Trash"), nullptr);

  // A heap's and the grinder's carried item is their drag picture itself;
  // the tabletop draws its carried mug at its drag anchor.
  for (const char* name : {"BeanHeap", "CupHeap", "MilkHeap", "SugarHeap"})
    EXPECT_NE(Appliance(name)->m_pcDragNode->GetItemData().m_pSecondVisual, nullptr) << name;
  EXPECT_FALSE(grinder->m_pGrinderDragNode->GetItemData().m_objects.empty());
  EXPECT_TRUE(DrawsCarriedItem("Tabletop"));
  for (IItemNode* node : tabletop->m_lItemNodes) {
    auto* plate = dynamic_cast<CItemNode*>(node);
    if (plate && plate->m_iPlace >= 1) {
      EXPECT_FALSE(plate->GetItemData().m_objects.empty()) << "plate " << plate->m_iPlace;
      EXPECT_TRUE(IsDrawnInKitchen(plate)) << "plate " << plate->m_iPlace;
    }
  }
  ExpectMakers({{"Latte", "Espresso"}, {"SweetLatte", "Tabletop"}, {"CreamLatte", "CreamDispenser"}});
}

// The bean sack is the coffee shop's own heap, hit by its zone: its beans
// look dug into from a handful's pick-up until it comes back; the bin
// takes the milk but sends the scoop's empty cups back.
TEST_F(DemoCoffeeShop, TheBeanSackShowsItsBeansDugWhileAHandfulIsCarriedAndTheBinRefusesTheScoopsEmptyCups)
{
  Load(1, kCoffeeShopNr);
  ASSERT_TRUE(game->StartLevel(1));
  location->ResetForLevel();
  auto* beans = dynamic_cast<CLoc33Heap*>(Appliance("BeanHeap"));
  ASSERT_NE(beans, nullptr);
  ASSERT_NE(beans->m_pSelectionZone, nullptr);
  // Off the zone's diagonal, which belongs to neither of its triangles.
  const Vector2 centre = beans->m_pSelectionZone->GetPosition();
  EXPECT_TRUE(beans->HitTest({centre.x + 0.05f, centre.y + 0.02f}));
  EXPECT_FALSE(beans->HitTest({centre.x + beans->m_pSelectionZone->GetBounds().width, centre.y}));
  auto shown = [beans] {
    std::map<std::string, bool> pictures;
    for (const L::IObject* part : beans->m_lTableIngredientParts)
      pictures[part->GetName()] = part->IsVisible();
    return pictures;
  };
  const std::map<std::string, bool> idle{{"Stock", true}, {"StockDug", false}};
  EXPECT_EQ(shown(), idle);
  beans->StartDrag();
  EXPECT_EQ(shown(), (std::map<std::string, bool>{{"Stock", false}, {"StockDug", true}}));
  beans->ReturnPortion({0.0f, 0.0f});
  EXPECT_EQ(shown(), idle);

  auto* bin = dynamic_cast<CLoc33TrashBin*>(Appliance("Trash"));
  ASSERT_NE(bin, nullptr);
  EXPECT_EQ(bin->m_lstIgnoredTargets, std::vector<std::string>{"Scoop"});
  EXPECT_NE(bin->m_pLidObject, nullptr);
  EXPECT_FALSE(bin->AcceptsItem(Appliance("CupHeap")->m_pcDragNode)) << "an empty cup";
  // A spoilt cup of grounds, drawn by the grinder's pictures, still goes in.
  EXPECT_TRUE(bin->AcceptsItem(dynamic_cast<CLoc33Grinder*>(Appliance("Grinder"))->m_pGrinderDragNode));
  EXPECT_TRUE(bin->AcceptsItem(Appliance("MilkHeap")->m_pcDragNode));
}

// A laid mug shows the mug alone, then the latte poured in and the sugar:
// the plate holds each picture of its nested layout and shows what the mug
// holds, the kitchen never draws that layout whole, and a mug drawn by
// pictures alone needs no Spine for the latte.
TEST_F(DemoCoffeeShop, ALaidMugShowsOnlyTheMugThenTheLattePouredInAndTheSugar)
{
  Load(1, kCoffeeShopNr);
  ASSERT_TRUE(game->StartLevel(1));
  location->ResetForLevel();
  auto* tabletop = dynamic_cast<CLoc33Tabletop*>(Appliance("Tabletop"));
  ASSERT_NE(tabletop, nullptr);
  auto record = [this](const char* name) {
    return SItemRecord{location->FindIngredient(name), ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f};
  };
  for (const int place : {1, 2}) {
    SCOPED_TRACE(place);
    tabletop->OnItemUsed(place);
    CLoc33CombinerNode* cup = tabletop->FindCup(place);
    ASSERT_NE(cup, nullptr);
    auto shown = [&cup] {
      std::map<std::string, bool> pictures;
      for (const SItemObject* shownObject : cup->GetItemData().m_objects)
        if (const L::IObject* holder = Holder(shownObject->object)) {
          EXPECT_FALSE(holder->IsVisible()) << holder->GetName() << " is drawn whole";
          pictures[shownObject->object->GetName()] = shownObject->visible;
        }
      return pictures;
    };
    EXPECT_EQ(shown(), (std::map<std::string, bool>{
                           {"Coffee", false}, {"Foam", false}, {"Mug", true}, {"SteamedMilk", false}, {"Sugar", false}}));
    g_logged.clear();
    tabletop->AddDraggedItems(cup, {record("Beans"), record("Milk")});
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    EXPECT_EQ(shown(), (std::map<std::string, bool>{
                           {"Coffee", true}, {"Foam", true}, {"Mug", true}, {"SteamedMilk", false}, {"Sugar", false}}));
    tabletop->AddIngredient(cup, record("Sugar"));
    EXPECT_EQ(shown(), (std::map<std::string, bool>{
                           {"Coffee", true}, {"Foam", true}, {"Mug", true}, {"SteamedMilk", false}, {"Sugar", true}}));
  }
}

// The machine's drink Spine has the animation of every drink the place
// makes, named as the place names it (the milk, then the base brewed into
// it), and the drink rises while it brews.
TEST_F(DemoCoffeeShop, TheLatteRisesInTheEspressoMachineWhileItBrews)
{
  Load(1, kCoffeeShopNr);
  ASSERT_TRUE(game->StartLevel(1));
  location->ResetForLevel();
  auto* espresso = dynamic_cast<CLoc33EspressoMachine*>(Appliance("Espresso"));
  ASSERT_NE(espresso, nullptr);
  CLoc33MultiNode* place = espresso->m_lMultiNodes.front();
  place->OnBaseDelivered(espresso->m_pcBaseIngredient);
  ASSERT_TRUE(place->PutItem({location->FindIngredient("Milk"), ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f},
                             nullptr, false));
  L::CSpineAnimObject* drink = place->GetIngredientSpine();
  ASSERT_NE(drink, nullptr);
  ASSERT_NE(drink->GetAnimation(), nullptr);
  ASSERT_NE(Holder(drink), nullptr);
  float milk = 0.0f;
  // The milk's animation ends and the brew starts on its own.
  for (int frame = 0; frame < 50 && place->GetItemData().m_held.size() < 2; ++frame) {
    espresso->Update({0.0f, 0.0f}, 0.02f);
    milk = drink->GetAnimation()->FindBone("drink")->scaleY;
  }
  ASSERT_EQ(place->GetItemData().m_held.size(), 2u) << "the brew never started";
  const std::string key = place->JoinHeldNames();
  EXPECT_TRUE(drink->GetAnimation()->DoesAnimationExist(key.c_str())) << key;
  EXPECT_GT(milk, 0.0f);
  for (int frame = 0; frame < 10; ++frame)
    espresso->Update({0.0f, 0.0f}, 0.02f);
  EXPECT_TRUE(drink->IsVisible() && Holder(drink)->IsVisible());
  EXPECT_GT(drink->GetAnimation()->FindBone("drink")->scaleY, milk) << "the drink rises while it brews";
}

// The espresso machine's latte dropped under the cream dispenser's nozzle
// stands in the place's cup, whose Spine plays the latte's items and then
// the cream, growing the cream while it dispenses; the cream latte is the
// dispenser's and its bubble shows the cream of the dispenser's level,
// whose place takes that level's cup.
TEST_F(DemoCoffeeShop, TheCreamDispenserTopsALatteWithCreamGrowingOnItsCupAtEachLevel)
{
  Load(1, kCoffeeShopNr);
  ASSERT_TRUE(game->StartLevel(1));
  location->ResetForLevel();
  auto* dispenser = dynamic_cast<CLoc33CreamDispenser*>(Appliance("CreamDispenser"));
  ASSERT_NE(dispenser, nullptr);
  EXPECT_TRUE(DrawsInKitchen(*location, dispenser->m_pcKindDragNode)) << "the carried cup";
  CLoc33DispenserNode* place = dispenser->FindCupPlace(1);
  ASSERT_NE(place, nullptr);
  ASSERT_NE(place->GetItemData().m_pOutputObject, nullptr);
  EXPECT_STREQ(place->GetItemData().m_pOutputObject->GetName(), "Cup");
  ASSERT_NE(place->m_pSelectionObject, nullptr);
  EXPECT_EQ(BubblePictures("CreamLatte"), 1);

  auto* espresso = dynamic_cast<CLoc33EspressoMachine*>(Appliance("Espresso"));
  ASSERT_NE(espresso, nullptr);
  CLoc33MultiNode* latte = espresso->m_pMultiDragNode;
  CItemData& carried = latte->GetItemData();
  carried.m_held = {{location->FindIngredient("Beans"), ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f},
                    {location->FindIngredient("Milk"), ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f}};
  carried.m_pOutputItem = location->FindDish("Latte");
  carried.m_eNodeState = ITEM_NODE_DRAGGED;
  latte->m_grabOffset = {0.0f, 0.0f};
  g_logged.clear();
  // Off the zone's diagonal, which belongs to neither of its triangles.
  const Vector2 under = place->m_pSelectionObject->GetPosition();
  ASSERT_TRUE(DropOn(dispenser, {under.x + 0.03f, under.y + 0.01f}, latte));
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  L::CSpineAnimObject* cup = place->m_pSpineObject;
  ASSERT_NE(cup, nullptr) << "the place's cup Spine";
  EXPECT_STREQ(cup->GetName(), "Cup0") << "the cup of the dispenser's level";
  for (const SItemObject* record : place->GetItemData().m_objects)
    if (record->object != cup) {
      EXPECT_FALSE(record->visible && record->object->IsVisible()) << record->object->GetName() << " is shown too";
    }
  ASSERT_NE(cup->GetAnimation(), nullptr);
  EXPECT_EQ(JoinHeldItemNames(place->GetItemData().m_held), "Beans_Milk_Cream");
  EXPECT_STREQ(cup->GetAnimation()->GetCurrentAnimationName(0), "Beans_Milk_Cream");
  EXPECT_EQ(place->GetItemData().m_pOutputItem, location->FindDish("CreamLatte"));
  EXPECT_FLOAT_EQ(cup->GetAnimation()->FindBone("cream")->scaleY, 0.0f) << "no cream before it pours";
  dispenser->Update({0.0f, 0.0f}, 0.02f);
  EXPECT_FLOAT_EQ(cup->GetAnimation()->FindBone("cream")->scaleY, 0.0f) << "no cream before it pours";
  for (int frame = 0; frame < 100 && place->GetItemData().m_eNodeState == ITEM_NODE_WORKING; ++frame)
    dispenser->Update({0.0f, 0.0f}, 0.02f);
  EXPECT_NE(place->GetItemData().m_eNodeState, ITEM_NODE_WORKING) << "the cream never finished";
  EXPECT_GT(cup->GetAnimation()->FindBone("cream")->scaleY, 0.5f) << "the cream grows on the cup";
  EXPECT_TRUE(cup->IsVisible());

  ASSERT_TRUE(dispenser->SetUpgradeLevel(1, true));
  dispenser->RefreshPresentation();
  EXPECT_EQ(location->FindIngredient("Cream")->GetUpgradeLevel(), 1);
  EXPECT_EQ(BubblePictures("CreamLatte"), 1) << "the cream of the next level";
  dispenser->OnItemUsed(1);
  carried.m_eNodeState = ITEM_NODE_DRAGGED;
  ASSERT_TRUE(DropOn(dispenser, {under.x + 0.03f, under.y + 0.01f}, latte));
  ASSERT_NE(place->m_pSpineObject, nullptr);
  EXPECT_STREQ(place->m_pSpineObject->GetName(), "Cup1");
}

// The pastry corner is the oven's one upgrade row: the oven's entry gives
// no levels, the corner hands it its own, and buying the corner's second
// level bakes faster and paints its shelf.
TEST_F(DemoCoffeeShop, ThePastryCornerHandsItsLevelsToTheOvenAndIsItsOnlyUpgradeRow)
{
  Load(1, kCoffeeShopNr);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  auto* corner = dynamic_cast<CApparatusContainer*>(Appliance("PastryCorner"));
  ASSERT_NE(corner, nullptr);
  ASSERT_EQ(corner->m_children.size(), 1u);
  EXPECT_EQ(corner->m_children[0], Appliance("PastryOven"));
  const auto* loader = dynamic_cast<const CLocationLoader*>(game->GetRestaurantLoader());
  ASSERT_NE(loader, nullptr);
  std::vector<std::string> rows;
  for (const SKitchenUpgradeRow& row : loader->GetKitchenUpgradeRows())
    rows.push_back(row.name);
  EXPECT_NE(std::find(rows.begin(), rows.end(), "PastryCorner"), rows.end());
  EXPECT_EQ(std::find(rows.begin(), rows.end(), "PastryOven"), rows.end());
  auto* oven = Appliance("PastryOven");
  EXPECT_EQ(oven->GetUpgradeLevel(), 0);
  EXPECT_FLOAT_EQ(oven->GetCookingTime(), 2.0f);
  const auto shownShelves = [&] {
    std::vector<int> shown;
    for (const L::IObject* part : corner->m_lDecorParts)
      if (part->IsVisible())
        shown.push_back(GetPropertyApparatusUpgrade(part));
    return shown;
  };
  corner->RefreshVisuals();
  EXPECT_EQ(shownShelves(), std::vector<int>{0});
  ASSERT_TRUE(corner->SetUpgradeLevel(1, false));
  EXPECT_EQ(oven->GetUpgradeLevel(), 1);
  EXPECT_FLOAT_EQ(oven->GetCookingTime(), 1.5f);
  corner->RefreshVisuals();
  EXPECT_EQ(shownShelves(), std::vector<int>{1});
}

} // namespace
