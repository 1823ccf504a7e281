// Restaurant 18, the carvery, read from the content sources by the real
// restaurant loader: its wood oven, wood pile, carver, plates and cider tap
// are the restaurant's own kinds, bound to their kitchen parts, and carried
// items are drawn.
#include <string>
#include <vector>

#include "Src/Apparatus/Location18/ovLoc18Combiner.h"
#include "Src/Apparatus/Location18/ovLoc18Cooker.h"
#include "Src/Apparatus/Location18/ovLoc18CuttingBoard.h"
#include "Src/Apparatus/Location18/ovLoc18Spawner.h"
#include "Src/Apparatus/Location18/ovLoc18Wood.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Tests/Ovenfly/DemoRestaurantFixture.h"

namespace {

using namespace Ovenfly;
using namespace DemoContent;

constexpr int kCarvery = 18;

// A zone that was never filled has all its corners at the origin.
bool CarveryZoneFilled(const CLoc18Cooker::Zone& zone)
{
  for (const Ulmara::Vector2& corner : zone)
    if (corner.x != 0.0f || corner.y != 0.0f)
      return true;
  return false;
}

TEST_F(DemoRestaurant, RestaurantEighteenLoadsWithoutAWarningWithItsOvenWoodCarverPlatesAndTapBoundToTheirParts)
{
  Load(1, kCarvery);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  EXPECT_EQ(location->GetLevelCount(), 3);
  auto* oven = dynamic_cast<CLoc18Cooker*>(Appliance("Oven"));
  ASSERT_NE(oven, nullptr);
  EXPECT_FLOAT_EQ(oven->m_fMaxTemperature, 1.5f) << "without a ceiling the oven never heats";
  // Each door has its Spine object, its zones open and shut, and a place
  // whose baking roast it shows.
  for (const CLoc18Cooker::SDoor& door : oven->m_aDoors) {
    EXPECT_EQ(door.lSpines.size(), 1u);
    EXPECT_NE(door.pSpine, nullptr);
    EXPECT_TRUE(door.bInUse);
    EXPECT_TRUE(CarveryZoneFilled(door.aZones[CLoc18Cooker::DOOR_OPEN]));
    EXPECT_TRUE(CarveryZoneFilled(door.aZones[CLoc18Cooker::DOOR_CLOSED]));
  }
  EXPECT_EQ(oven->m_lstOutputParts.size(), 2u);
  for (const CLoc18Cooker::Zone& zone : oven->m_aFireboxZones)
    EXPECT_TRUE(CarveryZoneFilled(zone)) << "the firebox";
  auto* wood = dynamic_cast<CLoc18Wood*>(Appliance("WoodPile"));
  ASSERT_NE(wood, nullptr);
  EXPECT_EQ(wood->m_pTargetOven, oven);
  EXPECT_NE(wood->m_pLogTemplate, nullptr);
  auto* carver = dynamic_cast<CLoc18CuttingBoard*>(Appliance("Carver"));
  ASSERT_NE(carver, nullptr);
  EXPECT_EQ(carver->m_lstSlicerSpines.size(), 1u);
  EXPECT_NE(dynamic_cast<CLoc18Combiner*>(Appliance("Plates")), nullptr);
  auto* tap = dynamic_cast<CLoc18Spawner*>(Appliance("CiderTap"));
  ASSERT_NE(tap, nullptr);
  ExpectPlaces("Oven", 2);
  ExpectPlaces("Carver", 2);
  ExpectPlaces("Plates", 2);
  ExpectPlaces("CiderTap", 1);
  ExpectMakers({{"RoastSandwich", "Plates"}, {"Cider", "CiderTap"}});
  // Picking a mug up shows the carried pictures' own objects: standing in
  // the kitchen itself, the kitchen would draw them at its origin for good.
  auto* kitchen = dynamic_cast<Ulmara::CResourceLayout2D*>(location->m_pLayoutResource);
  ASSERT_TRUE(kitchen && kitchen->GetLayout() && tap->m_pDragNode);
  const Ulmara::Layout::CContainerObject* root = kitchen->GetLayout()->GetRoot();
  ASSERT_FALSE(tap->m_pDragNode->GetItemData().m_objects.empty());
  for (const SItemObject* record : tap->m_pDragNode->GetItemData().m_objects)
    EXPECT_NE(record->object->GetParent(), root) << record->object->GetName();

  // At the level's start the wood pile has its log's flying copies beside
  // it in the kitchen's own container (without them a tap throws nothing),
  // the carver's one slicer stands ready with its Spine object (without it
  // a slice never ends), and only the tap's first place is in play.
  ASSERT_TRUE(game->StartLevel(1));
  location->ResetForLevel();
  for (const Ulmara::Layout::IObject* log : wood->m_apLogs)
    EXPECT_NE(log, nullptr);
  EXPECT_TRUE(carver->m_aSlicers[0].bInUse);
  EXPECT_NE(carver->m_aSlicers[0].pSpine, nullptr);
  EXPECT_FALSE(carver->m_aSlicers[1].bInUse);
  EXPECT_TRUE(tap->m_aPlaces[0].bActive);
  EXPECT_FALSE(tap->m_aPlaces[1].bActive);
  EXPECT_EQ(oven->m_eFireboxDoor, 0) << "the firebox starts open";
}

// A raw roast from the heap goes into the oven's open first door; a log
// heats the oven, the roast bakes behind the shut door and its place holds
// the baked picture when the door opens again.
TEST_F(DemoRestaurant, RestaurantEighteensOvenBakesTheHeapsRoastBehindItsShutDoor)
{
  Load(1, kCarvery);
  ASSERT_TRUE(game->StartLevel(1));
  location->ResetForLevel();
  auto* oven = dynamic_cast<CLoc18Cooker*>(Appliance("Oven"));
  auto* wood = dynamic_cast<CLoc18Wood*>(Appliance("WoodPile"));
  CApparatus* heap = Appliance("RoastHeap");
  ASSERT_TRUE(oven && wood && heap);
  auto run = [&](float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.02f)
      for (CApparatus* apparatus : {heap, static_cast<CApparatus*>(oven), static_cast<CApparatus*>(wood)})
        apparatus->Update({9.0f, 9.0f}, 0.02f);
  };
  run(0.5f);
  IItemNode* slot = nullptr;
  wood->OnTap({-1.54f, -0.84f}, &slot);
  run(1.0f);
  ASSERT_GT(oven->m_fTemperature, 0.33f);
  ASSERT_EQ(heap->OnTap({-1.54f, -0.48f}, &slot), CApparatus::kTapDragStarted);
  auto* roast = dynamic_cast<CItemNode*>(slot);
  ASSERT_NE(roast, nullptr);
  ASSERT_TRUE(DropOn(oven, {-1.13f, -0.55f}, roast));
  CItemNode* place = oven->FindPlaceNode(1);
  ASSERT_NE(place, nullptr);
  oven->OnTap({-1.13f, -0.55f}, &slot);
  run(3.0f);
  oven->OnTap({-1.13f, -0.55f}, &slot);
  run(0.5f);
  std::string shown;
  for (const SItemObject* record : place->GetItemData().m_objects)
    if (record->visible)
      shown += std::string(record->object->GetName()) + " ";
  EXPECT_EQ(shown, "Cooked ");
  EXPECT_EQ(place->GetItemData().m_iCookStage, 2);
}

// A picture names its item's condition by a name pictures know ("Raw",
// "Cooked", ...): the guest's bubble leaves out a picture of any other, so
// a sandwich would be asked for as bread alone.
TEST_F(DemoRestaurant, RestaurantEighteensPlatePicturesNameConditionsAPictureKnows)
{
  Load(1, kCarvery);
  CApparatus* plates = Appliance("Plates");
  ASSERT_NE(plates, nullptr);
  int pictures = 0;
  for (IItemNode* node : plates->m_lItemNodes)
    if (auto* item = dynamic_cast<CItemNode*>(node))
      for (const SItemObject* record : item->GetItemData().m_objects) {
        const char* condition = GetPropertyIngredientCondition(record->object);
        ++pictures;
        EXPECT_TRUE(!*condition || ParseItemCondition(condition) != -1) << record->object->GetName() << ": " << condition;
      }
  EXPECT_GT(pictures, 0);
}

// The open firebox shows the fire that the oven's heat sizes: the smallest
// of a cold oven; a log makes the middle one fade in over it, and the flap
// shut over the fire puts it out of sight until the firebox opens again.
TEST_F(DemoRestaurant, RestaurantEighteensFireboxFadesInTheFireItsHeatSizesAndHidesItOnceShut)
{
  Load(1, kCarvery);
  ASSERT_TRUE(game->StartLevel(1));
  location->ResetForLevel();
  auto* oven = dynamic_cast<CLoc18Cooker*>(Appliance("Oven"));
  auto* wood = dynamic_cast<CLoc18Wood*>(Appliance("WoodPile"));
  ASSERT_TRUE(oven && wood);
  ASSERT_EQ(oven->m_lstFireSprites.size(), 3u);
  ASSERT_EQ(oven->m_lstFireEffects.size(), 1u);
  ASSERT_EQ(oven->m_lstFireboxSpines.size(), 1u);
  auto run = [&](float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.02f)
      for (CApparatus* apparatus : {static_cast<CApparatus*>(oven), static_cast<CApparatus*>(wood)})
        apparatus->Update({9.0f, 9.0f}, 0.02f);
  };
  // The fire each picture shows, by its alpha; hidden pictures show none.
  auto shown = [&] {
    std::vector<int> alphas;
    for (const CLoc18Sprite& fire : oven->m_lstFireSprites)
      alphas.push_back(fire.m_pObject->IsVisible() ? fire.m_pObject->GetAlphaI() : 0);
    return alphas;
  };
  run(1.0f);
  EXPECT_EQ(shown(), (std::vector<int>{255, 0, 0})) << "a cold oven's open firebox";

  // The log lands in the firebox, where the middle fire begins to fade in
  // over the smallest; the pile shuts the firebox behind it, and the fire
  // goes out of sight once the flap is down.
  IItemNode* slot = nullptr;
  wood->OnTap({-1.54f, -0.84f}, &slot);
  for (int frame = 0; frame < 100 && oven->m_iFireIndex != 2; ++frame)
    run(0.02f);
  ASSERT_EQ(oven->m_iFireIndex, 2) << "the log never landed";
  run(0.1f);
  const std::vector<int> landed = shown();
  EXPECT_GT(landed[1], 0);
  EXPECT_LT(landed[1], 255) << "the fire fades in, not at once";
  run(1.5f);
  ASSERT_GT(oven->m_fTemperature, 0.5f);
  EXPECT_EQ(oven->m_iFireIndex, 2);
  EXPECT_EQ(oven->m_eFireboxDoor, 1);
  EXPECT_EQ(shown(), (std::vector<int>{0, 0, 0})) << "behind the shut flap";

  // Opened by a tap, the firebox shows the middle fire faded in; the
  // smallest fades out more slowly beneath it.
  oven->OnTap({-0.95f, -0.84f}, &slot);
  EXPECT_EQ(oven->m_eFireboxDoor, 0);
  run(0.7f);
  const std::vector<int> open = shown();
  EXPECT_EQ(open[1], 255);
  EXPECT_EQ(oven->m_lstFireSprites[1].m_eFade, CLoc18Object::FADE_SHOWN);
  EXPECT_GT(open[0], 0);
  EXPECT_LT(open[0], 255);
  EXPECT_EQ(open[2], 0);

  // Shut again by a tap once its opening has run, the flap covers the fire.
  oven->OnTap({-0.95f, -0.84f}, &slot);
  EXPECT_EQ(oven->m_eFireboxDoor, 1);
  run(0.6f);
  EXPECT_EQ(shown(), (std::vector<int>{0, 0, 0}));
}

} // namespace
