// Restaurant 25, the diner, read from the content sources by the real
// restaurant loader: its soda machine finds its filling, zone, glass place,
// lamps and carried glass in the kitchen layout, and fills a glass a guest
// takes; its burger is salted on the seasoning board, grilled on the stove
// and laid on a bun.
#include <string>
#include <vector>

#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/Spine/Bone.h"
#include "Src/Apparatus/Location25/ovLoc25CookerCombiner.h"
#include "Src/Apparatus/Location25/ovLoc25SeasoningBoard.h"
#include "Src/Apparatus/Location25/ovLoc25SodaBehaviours.h"
#include "Src/Apparatus/Location25/ovLoc25SodaMachine.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Apparatus/ovCombiner.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Game/ovRestaurantParts.h"
#include "Tests/Ovenfly/DemoRestaurantFixture.h"

namespace {

using namespace Ovenfly;
using namespace DemoContent;

constexpr int kDiner = 25;
// The soda machine's place in the diner's equipment file.
constexpr int kDinerSodaMachineSaveIndex = 4;
// The middle of the machine's alcove, in layout units.
constexpr Vector2 kAlcove{0.0f, -0.6f};
// On the patty crate.
constexpr Vector2 kCrate{-1.47f, -0.63f};

CLoc25SodaMachine* SodaMachine(CLocationData* location)
{
  return dynamic_cast<CLoc25SodaMachine*>(location->FindApparatus("SodaMachine"));
}

TEST_F(DemoRestaurant, RestaurantTwentyFiveLoadsWithoutAWarningWithItsSodaMachineBoundToItsParts)
{
  Load(1, kDiner);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  EXPECT_EQ(location->GetLevelCount(), 3);
  CLoc25SodaMachine* machine = SodaMachine(location);
  ASSERT_NE(machine, nullptr);
  EXPECT_TRUE(machine->m_bAvailable);
  EXPECT_NE(dynamic_cast<CLoc25SodaMachine::DefaultApparatusImpl*>(machine->GetBehaviour()), nullptr);
  // The filling of levels 0 and 1 and the two bottles of level 2's line;
  // only the current level's are loaded.
  ASSERT_EQ(machine->m_vecSpines.size(), 4u);
  EXPECT_NE(AnimationOf(machine->m_vecSpines.front().object), nullptr) << "the filling has its skeleton";
  EXPECT_EQ(machine->FindSpine("Apparatus", -1), machine->m_vecSpines.front().object);
  for (int level = 0; level <= 2; ++level)
    EXPECT_EQ(machine->m_aZones[size_t(level)].size(), 1u) << level;
  EXPECT_TRUE(machine->HitTest(kAlcove));
  ASSERT_EQ(machine->m_vecBottlePlaces.size(), 3u) << "where a glass or the front bottle is lifted, per level";
  EXPECT_EQ(machine->m_lStateParts.size(), 2u) << "the idle and the active lamp";
  EXPECT_EQ(machine->m_lPlaceNodes.size(), 2u) << "one per bottle of the line, the highest level's";
  EXPECT_TRUE(DrawsCarriedItem("SodaMachine"));
  EXPECT_NE(Appliance("Trash"), nullptr);
  CDish* soda = location->FindDish("Soda");
  ASSERT_NE(soda, nullptr);
  EXPECT_EQ(soda->m_pProducer, machine);
}

// The filling lasts the machine's cooking time; then a tap lifts the full
// glass, drawn where the glass stood, as the soda a guest orders.
TEST_F(DemoRestaurant, RestaurantTwentyFivesSodaMachineFillsAGlassInItsCookingTimeAndATapLiftsIt)
{
  Load(1, kDiner);
  CLoc25SodaMachine* machine = SodaMachine(location);
  ASSERT_NE(machine, nullptr);
  // As the level's start does: the machine begins its first filling.
  location->ResetForLevel();
  const float cooking = machine->GetCookingTime();
  ASSERT_GT(cooking, 0.0f);
  IItemNode* carried = nullptr;
  for (float t = 0.0f; t < cooking - 0.1f; t += 0.05f)
    machine->Update({9.0f, 9.0f}, 0.05f);
  EXPECT_EQ(machine->OnTap(kAlcove, &carried), CApparatus::kTapNotHandled) << "still filling";
  for (int frame = 0; frame < 4; ++frame)
    machine->Update({9.0f, 9.0f}, 0.05f);
  ASSERT_EQ(machine->OnTap(kAlcove, &carried), CApparatus::kTapDragStarted);
  ASSERT_NE(carried, nullptr);
  const CItemData& glass = carried->GetItemData();
  EXPECT_EQ(glass.m_pOutputItem, location->FindDish("Soda"));
  EXPECT_EQ(glass.m_eCondition, static_cast<CDish*>(glass.m_pOutputItem)->m_ePreparation);
  int shown = 0;
  for (const SItemObject* record : glass.m_objects)
    shown += record->visible;
  EXPECT_EQ(shown, 1) << "the full glass";
  const Vector2 stood = machine->m_vecBottlePlaces.front()->GetOffset();
  const Vector2 home = static_cast<CItemNode*>(carried)->m_home;
  EXPECT_FLOAT_EQ(home.x, stood.x);
  EXPECT_FLOAT_EQ(home.y, stood.y);
}

// Bought up to its bottle line (level 2), the machine fills its first
// bottle under the tap and rides it to the front, then fills the second,
// which waits behind it; a tap lifts the front one as the soda a guest
// orders, from the front position.
TEST_F(DemoRestaurant, RestaurantTwentyFivesBottleLineFillsTwoBottlesAndATapLiftsTheFrontOne)
{
  changeRecord = [](SSaveData& record) {
    SApparatusSave& entry = record.locations[kDiner - 1].apparatus[0];
    entry.saveIndex = kDinerSodaMachineSaveIndex;
    entry.level = 2;
    entry.baseLevel = 0;
    entry.bought = 1;
    entry.upgradeSteps[0] = entry.upgradeSteps[1] = entry.upgradeSteps[2] = 1;
  };
  Load(1, kDiner);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  CLoc25SodaMachine* machine = SodaMachine(location);
  ASSERT_NE(machine, nullptr);
  ASSERT_EQ(machine->GetUpgradeLevel(), 2);
  EXPECT_NE(dynamic_cast<CLoc25SodaMachine::Lvl2ApparatusImpl*>(machine->GetBehaviour()), nullptr);
  EXPECT_EQ(machine->PlaceCount(), 2);
  location->ResetForLevel();
  IItemNode* carried = nullptr;
  EXPECT_EQ(machine->OnTap(kAlcove, &carried), CApparatus::kTapNotHandled) << "nothing filled yet";
  // Each bottle's ride takes the cooking time; the second starts when the
  // first reaches the front.
  const float cooking = machine->GetCookingTime();
  ASSERT_GT(cooking, 0.0f);
  for (float t = 0.0f; t < cooking + 0.1f; t += 0.05f)
    machine->Update({9.0f, 9.0f}, 0.05f);
  EXPECT_TRUE(machine->m_abBottleReady[0]) << "the first bottle at the front";
  EXPECT_FALSE(machine->m_abBottleReady[1]);
  for (float t = 0.0f; t < cooking; t += 0.05f)
    machine->Update({9.0f, 9.0f}, 0.05f);
  EXPECT_TRUE(machine->m_abBottleReady[1]) << "the second waits behind it";
  ASSERT_EQ(machine->OnTap(kAlcove, &carried), CApparatus::kTapDragStarted);
  ASSERT_NE(carried, nullptr);
  EXPECT_EQ(carried->GetItemData().m_pOutputItem, location->FindDish("Soda"));
  const Vector2 home = static_cast<CItemNode*>(carried)->m_home;
  EXPECT_GT(home.x, kAlcove.x + 0.1f) << "lifted from the front, right of the tap";
}

// A guest's bubble shows the glass the machine fills, and the burger as
// the plate gives it: bun, patty and salt.
TEST_F(DemoRestaurant, RestaurantTwentyFivesRequestBubbleShowsTheGlassOfSodaAndTheBurger)
{
  Load(1, kDiner);
  EXPECT_EQ(BubblePictures("Soda"), 1);
  EXPECT_EQ(BubblePictures("Burger"), 3);
}

int ShownPictures(const CItemData& item)
{
  int shown = 0;
  for (const SItemObject* record : item.m_objects)
    shown += record->visible;
  return shown;
}

// A finger lands a little beside an object's middle.
Vector2 Beside(const Ulmara::Layout::IObject* object)
{
  const Vector2 at = object->GetPosition();
  return {at.x + 0.03f, at.y - 0.01f};
}

// The burger as the diner makes it: a tap on the crate lays a raw patty on
// the seasoning board; held, the board salts it and hands it to the stove,
// which grills it until it pulses; the grilled patty is carried onto a bun
// on the plate, and the burger lifted from there is the dish a guest takes.
TEST_F(DemoRestaurant, RestaurantTwentyFivesBurgerIsSaltedOnTheBoardGrilledOnTheStoveAndLaidOnABun)
{
  Load(1, kDiner);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  ExpectMakers({{"Burger", "Plates"}, {"Soda", "SodaMachine"}});
  auto* board = dynamic_cast<CLoc25SeasoningBoard*>(Appliance("SeasoningBoard"));
  auto* stove = dynamic_cast<CLoc25CookerCombiner*>(Appliance("Stove"));
  auto* plates = dynamic_cast<CCombiner*>(Appliance("Plates"));
  CApparatus* crate = Appliance("PattyHeap");
  ASSERT_TRUE(board && stove && plates && crate);
  ASSERT_EQ(board->m_pcTarget, stove) << "the board hands its salted patties to the stove";
  ASSERT_TRUE(DrawsCarriedItem("Stove"));
  ASSERT_TRUE(DrawsCarriedItem("Plates"));
  location->ResetForLevel();
  ASSERT_EQ(stove->PlaceCount(), 2);
  ASSERT_EQ(Places(stove).size(), 2u);
  const Vector2 away{9.0f, 9.0f};
  IItemNode* slot = nullptr;

  // The crate's tap lays the patty on the board, where it waits raw.
  ASSERT_TRUE(crate->HitTest(kCrate));
  crate->OnTap(kCrate, &slot);
  CItemNode* onBoard = board->FindPlate(1);
  ASSERT_NE(onBoard, nullptr);
  ASSERT_EQ(onBoard->GetItemData().m_held.size(), 1u);
  EXPECT_EQ(ShownPictures(onBoard->GetItemData()), 1) << "the raw patty on the board";
  ASSERT_FALSE(board->m_avecPlaceZones[0].empty());
  const Vector2 boardPlace = board->m_avecPlaceZones[0].front()[0];
  const Vector2 onBoardPlace{boardPlace.x + 0.05f, boardPlace.y + 0.05f};
  ASSERT_TRUE(board->IsPointInPlace(onBoardPlace, 1));

  // Held for part of the salting and let go, the board keeps what it
  // counted; held again, it finishes and the patty goes to the stove.
  ASSERT_EQ(board->OnTap(onBoardPlace, &slot), CApparatus::kTapUsed);
  for (int frame = 0; frame < 10; ++frame)
    board->Update(onBoardPlace, 0.05f);
  board->OnPointerUp(onBoardPlace, nullptr);
  EXPECT_EQ(onBoard->GetItemData().m_held.size(), 1u) << "half salted, the patty stays";
  ASSERT_EQ(board->OnTap(onBoardPlace, &slot), CApparatus::kTapUsed);
  for (int frame = 0; frame < 14 && !onBoard->GetItemData().m_held.empty(); ++frame)
    board->Update(onBoardPlace, 0.05f);
  board->OnPointerUp(onBoardPlace, nullptr);
  EXPECT_TRUE(onBoard->GetItemData().m_held.empty()) << "the salted patty left the board";
  CItemNode* grilling = stove->FindPlate(1);
  ASSERT_NE(grilling, nullptr);
  ASSERT_EQ(grilling->GetItemData().m_held.size(), 2u) << "the patty and its salt";
  EXPECT_EQ(grilling->GetItemData().m_iCookStage, 1);
  EXPECT_EQ(ShownPictures(grilling->GetItemData()), 1) << "the patty grilling";

  // Not done yet, the plate stays on the stove; done, it pulses and a tap
  // lifts it.
  ASSERT_NE(grilling->GetItemData().m_pSelectionObject, nullptr);
  const Vector2 onStovePlate = Beside(grilling->GetItemData().m_pSelectionObject);
  EXPECT_NE(stove->OnTap(onStovePlate, &slot), CApparatus::kTapDragStarted);
  for (float t = 0.0f; t < 3.2f; t += 0.05f)
    stove->Update(away, 0.05f);
  ASSERT_EQ(grilling->GetItemData().m_iCookStage, 2);
  slot = nullptr;
  ASSERT_EQ(stove->OnTap(onStovePlate, &slot), CApparatus::kTapDragStarted);
  auto* patty = dynamic_cast<CItemNode*>(slot);
  ASSERT_NE(patty, nullptr);
  EXPECT_EQ(ShownPictures(patty->GetItemData()), 1) << "the grilled patty carried";

  // A bun from the plate's stock, and the patty dropped on it makes the
  // burger.
  ASSERT_FALSE(plates->m_lTableIngredients.empty());
  ASSERT_EQ(plates->OnTap(plates->m_lTableIngredients.front()->GetPosition(), &slot), CApparatus::kTapUsed);
  CItemNode* plate = plates->FindPlate(1);
  ASSERT_NE(plate, nullptr);
  ASSERT_NE(plate->GetItemData().m_pSelectionObject, nullptr);
  const Vector2 onPlate = Beside(plate->GetItemData().m_pSelectionObject);
  ASSERT_TRUE(DropOn(plates, onPlate, patty));
  const COutputItem* made = plate->GetItemData().m_pOutputItem;
  EXPECT_STREQ(made ? made->GetName() : "", "Burger");
  EXPECT_EQ(ShownPictures(plate->GetItemData()), 3) << "bun, patty and salt";
  // The stove's plate is free for the next patty.
  patty->Update(away, 0.02f);
  EXPECT_TRUE(grilling->GetItemData().m_held.empty());

  // Lifted from the plate, the burger is what a guest's order takes.
  slot = nullptr;
  ASSERT_EQ(plates->OnTap(onPlate, &slot), CApparatus::kTapDragStarted);
  plates->OnPointerMove({onPlate.x, onPlate.y + 0.3f}, nullptr);
  auto* burger = dynamic_cast<CItemNode*>(plates->m_pcDragNode);
  ASSERT_NE(burger, nullptr);
  const CItemData& carried = burger->GetItemData();
  ASSERT_EQ(carried.m_pOutputItem, location->FindDish("Burger"));
  EXPECT_EQ(carried.m_eCondition, static_cast<CDish*>(carried.m_pOutputItem)->m_ePreparation);
}

} // namespace

namespace {

// The shaker's turn as its skeleton stands now.
float ShakerTurn(const Ulmara::Layout::IObject* shaker)
{
  const auto* spine = dynamic_cast<const Ulmara::Layout::CSpineAnimObject*>(shaker);
  Ulmara::CSpineAnimation* animation = spine ? spine->GetAnimation() : nullptr;
  const auto* bone = animation ? animation->FindBone("shaker") : nullptr;
  return bone ? bone->rotation : -999.0f;
}

// The board's salt shaker is a skeleton of its first place that turns over
// and shakes only while the player holds the board, where two seasoning
// sounds rattle at random.
TEST_F(DemoRestaurant, RestaurantTwentyFivesShakerShakesOnlyWhileTheBoardIsHeldBesideItsTwoRattles)
{
  Load(1, kDiner);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  auto* board = dynamic_cast<CLoc25SeasoningBoard*>(Appliance("SeasoningBoard"));
  CApparatus* crate = Appliance("PattyHeap");
  ASSERT_TRUE(board && crate);
  ASSERT_EQ(board->m_vecShakers.size(), 1u) << "the shaker is the board's skeleton";
  EXPECT_EQ(board->m_vecSeasoningSounds.size(), 2u);
  const Ulmara::Layout::IObject* shaker = board->m_vecShakers.front();
  EXPECT_EQ(GetPropertyPlaceNR(shaker), 1);
  location->ResetForLevel();
  ASSERT_FLOAT_EQ(ShakerTurn(shaker), 0.0f) << "upright at its first frame";
  IItemNode* slot = nullptr;
  crate->OnTap(kCrate, &slot);
  ASSERT_FALSE(board->m_avecPlaceZones[0].empty());
  const Vector2 corner = board->m_avecPlaceZones[0].front()[0];
  const Vector2 onBoard{corner.x + 0.05f, corner.y + 0.05f};
  for (int frame = 0; frame < 3; ++frame)
    board->Update(onBoard, 0.03f);
  EXPECT_FLOAT_EQ(ShakerTurn(shaker), 0.0f) << "not held, the shaker stands still";
  ASSERT_EQ(board->OnTap(onBoard, &slot), CApparatus::kTapUsed);
  for (int frame = 0; frame < 3; ++frame)
    board->Update(onBoard, 0.03f);
  EXPECT_GT(ShakerTurn(shaker), 45.0f) << "held, it turns over the board";
  board->OnPointerUp(onBoard, nullptr);
  EXPECT_FLOAT_EQ(ShakerTurn(shaker), 0.0f) << "let go, it stands upright again";
}

} // namespace
