// Restaurant 35, the samovar cafe, read from the content sources by the
// real restaurant loader: its samovar and table are the restaurant's own
// kinds, bound to their kitchen parts, and carried items are drawn; its
// pelmeni line (smoker, cutting board, wrapper and boiler) makes pelmeni
// from a tap on the smoker to the boiled dish, and its griddle fries the
// blini on which a slice makes a ham blini.
#include <string>
#include <vector>

#include "Framework/Layout/ulSpineAnimObject.h"
#include "Src/Apparatus/Location35/ovLoc35AutoCooker.h"
#include "Src/Apparatus/Location35/ovLoc35AutoCookerCombiner.h"
#include "Src/Apparatus/Location35/ovLoc35Boiler.h"
#include "Src/Apparatus/Location35/ovLoc35Combiner.h"
#include "Src/Apparatus/Location35/ovLoc35CuttingBoard.h"
#include "Src/Apparatus/Location35/ovLoc35Wrapper.h"
#include "Src/Apparatus/Location35/ovLoc35Samovar.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovOutputItem.h"
#include "Tests/Ovenfly/DemoRestaurantFixture.h"

namespace {

using namespace Ovenfly;
using namespace DemoContent;

constexpr int kSamovarCafe = 35;

TEST_F(DemoRestaurant, RestaurantThirtyFiveLoadsWithoutAWarningWithItsSamovarAndTableBoundToTheirParts)
{
  Load(1, kSamovarCafe);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  EXPECT_EQ(location->GetLevelCount(), 3);
  auto* samovar = dynamic_cast<CLoc35Samovar*>(Appliance("Samovar"));
  ASSERT_NE(samovar, nullptr);
  EXPECT_NE(samovar->m_pSamovarAnimation, nullptr);
  EXPECT_NE(samovar->m_pLidAnimation, nullptr);
  EXPECT_NE(samovar->m_zones.Machine(), nullptr);
  auto* table = dynamic_cast<CLoc35Combiner*>(Appliance("Table"));
  ASSERT_NE(table, nullptr);
  EXPECT_NE(table->m_zones.Machine(), nullptr);
  EXPECT_NE(Appliance("Trash"), nullptr);
  const struct {
    const char* name;
    const CLoc35Zones& zones;
  } zoned[] = {{"Samovar", samovar->m_zones}, {"Table", table->m_zones}};
  for (const auto& a : zoned) {
    CApparatus* apparatus = Appliance(a.name);
    EXPECT_TRUE(apparatus->m_bAvailable) << a.name;
    const std::vector<CItemNode*> places = Places(apparatus);
    for (CItemNode* item : places) {
      EXPECT_NE(a.zones.Place(item->m_iPlace), nullptr) << a.name << " place " << item->m_iPlace;
      EXPECT_FALSE(item->GetItemData().m_objects.empty()) << a.name << " place " << item->m_iPlace;
      // The samovar's glasses are Spine pictures of the kitchen itself.
      if (apparatus != samovar) {
        EXPECT_TRUE(IsDrawnInKitchen(item)) << a.name << " place " << item->m_iPlace;
      }
    }
    EXPECT_EQ(int(places.size()), 2) << a.name;
    EXPECT_TRUE(DrawsCarriedItem(a.name)) << a.name;
  }
  // Each glass is a Spine picture of its own place that the samovar plays.
  for (int cup = 1; cup <= 2; ++cup) {
    int spines = 0;
    for (const SItemObject* record : samovar->FindPlaceNode(cup)->GetItemData().m_objects)
      spines += record->object->GetTypeID() == Ulmara::Layout::OBJECT_SPINEANIM;
    EXPECT_EQ(spines, 1) << "glass " << cup;
  }
  // A plate shows nothing before its blini is laid: its pictures are its
  // own, hidden until an ingredient picks them.
  for (CItemNode* plate : table->m_lPlates)
    for (const SItemObject* record : plate->GetItemData().m_objects)
      EXPECT_FALSE(record->visible || record->object->IsVisible())
          << "plate " << plate->m_iPlace << " shows " << record->object->GetName();
  // The samovar makes the glass of tea, the table the tea set.
  ExpectMakers({{"GlassOfTea", "Samovar"}, {"TeaSet", "Table"}});
}

// The pictures of a place that the kitchen draws now.
std::vector<std::string> CafeShownPictures(CApparatusNode* place)
{
  std::vector<std::string> names;
  for (const SItemObject* record : place->GetItemData().m_objects)
    if (record->visible)
      names.emplace_back(record->object->GetName() ? record->object->GetName() : "");
  return names;
}

void CafeWork(CApparatus* apparatus, float seconds)
{
  for (float t = 0.0f; t < seconds; t += 0.05f)
    apparatus->Update({9.0f, 9.0f}, 0.05f);
}

// The kitchen's object of that name (and kind, when given).
const Ulmara::Layout::IObject* CafeKitchenObject(CLocationData& location, const char* name, int kind)
{
  auto* layout = dynamic_cast<Ulmara::CResourceLayout2D*>(location.m_pLayoutResource);
  if (!layout || !layout->GetLayout())
    return nullptr;
  const Ulmara::Layout::CContainerObject* root = layout->GetLayout()->GetRoot();
  for (int i = 0; i < root->GetChildCount(); ++i) {
    const Ulmara::Layout::IObject* object = root->GetChild(i);
    if (object->GetName() && std::string(object->GetName()) == name && (kind < 0 || object->GetTypeID() == kind))
      return object;
  }
  return nullptr;
}

TEST_F(DemoRestaurant, RestaurantThirtyFivesSmokedHamIsSlicedFoldedIntoPelmeniAndBoiledForTheGuests)
{
  Load(1, kSamovarCafe);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  auto KitchenObject = [this](const char* name, int kind = -1) { return CafeKitchenObject(*location, name, kind); };
  auto* smoker = dynamic_cast<CLoc35AutoCooker*>(Appliance("Smoker"));
  auto* board = dynamic_cast<CLoc35CuttingBoard*>(Appliance("Board"));
  auto* wrapper = dynamic_cast<CLoc35Wrapper*>(Appliance("Wrapper"));
  auto* pot = dynamic_cast<CLoc35Boiler*>(Appliance("Pot"));
  ASSERT_TRUE(smoker && board && wrapper && pot);
  ExpectMakers({{"Pelmeni", "Wrapper"}});
  for (const char* name : {"Board", "Wrapper", "Pot"})
    EXPECT_TRUE(DrawsCarriedItem(name)) << name;
  ASSERT_TRUE(game->StartLevel(1));
  location->ResetForLevel();
  // The smoker's working ham, in the skin of the meat's level, swings in
  // the smoke while it smokes; a ham at rest hangs there while it is idle.
  auto* body = dynamic_cast<Ulmara::Layout::CSpineAnimObject*>(smoker->m_pCurrentSpine);
  ASSERT_NE(body, nullptr);
  ASSERT_NE(body->GetAnimation(), nullptr);
  EXPECT_STREQ(body->GetName(), "Ham");
  EXPECT_STREQ(body->GetAnimation()->GetSkinNameCurrent(), "Meat_0lvl");
  const Ulmara::Layout::IObject* rest = KitchenObject("HamAtRest");
  ASSERT_NE(rest, nullptr);
  // Zones are tapped beside their centres, which lie on the diagonal that
  // no zone holds.
  // A tap on the smoker smokes a ham, which lies on its place.
  IItemNode* slot = nullptr;
  ASSERT_EQ(smoker->OnTap({-1.25f, -0.05f}, &slot), CApparatus::kTapUsed);
  EXPECT_TRUE(body->IsVisible());
  EXPECT_FALSE(rest->IsVisible());
  EXPECT_STREQ(body->GetAnimation()->GetCurrentAnimationName(0), "Smoke");
  CafeWork(smoker, 1.2f);
  EXPECT_FALSE(body->IsVisible());
  EXPECT_TRUE(rest->IsVisible());
  CApparatusNode* ham = smoker->Place(0);
  EXPECT_EQ(CafeShownPictures(ham), std::vector<std::string>{"Smoked1"});
  // A tap on the ham hands it to the board, whose slice lies beside it.
  ASSERT_EQ(smoker->OnTap({-1.25f, -0.26f}, &slot), CApparatus::kTapUsed);
  EXPECT_TRUE(CafeShownPictures(ham).empty());
  CafeWork(board, 1.2f);
  CItemNode* slice = Places(board).at(0);
  EXPECT_EQ(CafeShownPictures(slice), std::vector<std::string>{"Slice1"});
  // A tap lays a dough round; the slice dropped on it and a swipe fold the
  // pelmeni.
  ASSERT_EQ(wrapper->OnTap({-0.86f, -0.71f}, &slot), CApparatus::kTapUsed);
  ASSERT_EQ(board->OnTap({-1.13f, -0.6f}, &slot), CApparatus::kTapDragStarted);
  ASSERT_TRUE(DropOn(wrapper, {-0.83f, -0.58f}, slot));
  CafeWork(wrapper, 0.3f);
  ASSERT_EQ(wrapper->OnTap({-0.83f, -0.58f}, &slot), CApparatus::kTapUsed);
  wrapper->OnPointerMove({-0.5f, -0.6f}, nullptr);
  CafeWork(wrapper, 0.6f);
  const Ulmara::Layout::IObject* folded = KitchenObject("Output1", Ulmara::Layout::OBJECT_SPRITE2D);
  ASSERT_NE(folded, nullptr);
  EXPECT_TRUE(folded->IsVisible());
  // Carried into the boiler, the pelmeni boil.
  slot = nullptr;
  ASSERT_EQ(wrapper->OnTap({-0.83f, -0.58f}, &slot), CApparatus::kTapDragStarted);
  ASSERT_TRUE(DropOn(pot, {0.5f, -0.58f}, slot));
  CafeWork(pot, 2.2f);
  CItemNode* boiled = Places(pot).at(0);
  EXPECT_EQ(boiled->GetItemData().m_iCookStage, 2);
  EXPECT_EQ(CafeShownPictures(boiled), std::vector<std::string>{"Boiled"});
  // Taken off, the pelmeni start from where the boiler showed them: a
  // mouse holds them there, as pressed.
  slot = nullptr;
  const bool mouse = g_bMousePointer;
  g_bMousePointer = true;
  const int taken = pot->OnTap({0.5f, -0.58f}, &slot);
  g_bMousePointer = mouse;
  ASSERT_EQ(taken, CApparatus::kTapDragStarted);
  auto* carried = dynamic_cast<CItemNode*>(slot);
  ASSERT_NE(carried, nullptr);
  const Ulmara::Layout::IObject* pelmeni = KitchenObject("Output1", Ulmara::Layout::OBJECT_LAYOUT2D);
  ASSERT_NE(pelmeni, nullptr);
  const Ulmara::Vector2 shown = pelmeni->GetPosition();
  EXPECT_FLOAT_EQ(carried->m_home.x, shown.x);
  EXPECT_FLOAT_EQ(carried->m_home.y, shown.y);
  EXPECT_FLOAT_EQ(carried->m_grabOffset.x, shown.x - 0.5f);
  EXPECT_FLOAT_EQ(carried->m_grabOffset.y, shown.y + 0.58f);
}

// The griddle, a tap on its stove, fries a blini in its pan; the board's
// slice dropped on it makes the ham blini that a tap on the pan carries off.
TEST_F(DemoRestaurant, RestaurantThirtyFivesGriddleFriesABliniOnWhichASliceMakesAHamBlini)
{
  Load(1, kSamovarCafe);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  auto* griddle = dynamic_cast<CLoc35AutoCookerCombiner*>(Appliance("Griddle"));
  auto* smoker = dynamic_cast<CLoc35AutoCooker*>(Appliance("Smoker"));
  auto* board = dynamic_cast<CLoc35CuttingBoard*>(Appliance("Board"));
  ASSERT_TRUE(griddle && smoker && board);
  EXPECT_TRUE(griddle->m_bAvailable);
  ExpectMakers({{"HamBlini", "Griddle"}});
  ASSERT_TRUE(game->StartLevel(1));
  location->ResetForLevel();
  CApparatusNode* pan = griddle->Place(0);
  ASSERT_NE(pan, nullptr);
  EXPECT_NE(griddle->m_zones.Machine(), nullptr);
  EXPECT_NE(griddle->m_zones.Place(1), nullptr);
  EXPECT_TRUE(pan->GetItemData().m_held.empty());
  // A tap on the stove fries a blini over the cooking time.
  IItemNode* slot = nullptr;
  ASSERT_EQ(griddle->OnTap({-0.92f, -0.35f}, &slot), CApparatus::kTapUsed);
  CafeWork(griddle, 2.2f);
  ASSERT_EQ(pan->GetItemData().m_held.size(), 1u);
  EXPECT_STREQ(pan->GetItemData().m_held.front().item->GetName(), "Blini");
  EXPECT_EQ(CafeShownPictures(pan), std::vector<std::string>{"Blini"});
  // A smoked ham's slice, dropped on the blini, makes the ham blini.
  ASSERT_EQ(smoker->OnTap({-1.25f, -0.05f}, &slot), CApparatus::kTapUsed);
  CafeWork(smoker, 1.2f);
  ASSERT_EQ(smoker->OnTap({-1.25f, -0.26f}, &slot), CApparatus::kTapUsed);
  CafeWork(board, 1.2f);
  ASSERT_EQ(board->OnTap({-1.13f, -0.6f}, &slot), CApparatus::kTapDragStarted);
  ASSERT_TRUE(DropOn(griddle, {-0.92f, -0.22f}, slot));
  const COutputItem* made = pan->GetItemData().m_pOutputItem;
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->GetName(), "HamBlini");
  EXPECT_EQ(CafeShownPictures(pan), (std::vector<std::string>{"Blini", "Slice"}));
  // A tap on the pan carries it off.
  slot = nullptr;
  ASSERT_EQ(griddle->OnTap({-0.92f, -0.22f}, &slot), CApparatus::kTapDragStarted);
  ASSERT_NE(slot, nullptr);
  ASSERT_NE(slot->GetItemData().m_pOutputItem, nullptr);
  EXPECT_STREQ(slot->GetItemData().m_pOutputItem->GetName(), "HamBlini");
}

} // namespace
