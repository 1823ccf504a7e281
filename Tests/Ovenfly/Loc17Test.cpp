/*
 * Runs location 17 apparatuses through googletest cases in a small kitchen whose dishes are plain
 * rice and rice with egg. The fixture sets up the ingredients, a stove the carried item belongs
 * to, and mouse input; WithPlaces then builds a machine with two places and empties the event log,
 * so a case sees only the events it causes. Cases call entry points such as OnItemUsed or
 * OnPointerUp and read the outcome from the item data of the plates or bowls.
 */
#include <algorithm>
#include <iterator>

#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Apparatus/Location17/ovLoc17Combiner.h"
#include "Src/Apparatus/Location17/ovLoc17Container.h"
#include "Src/Apparatus/Location17/ovLoc17CookerCombiner.h"
#include "Src/Apparatus/Location17/ovLoc17Heap.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Nodes/ovQuadItemNodes.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/RestaurantKitchen.h"
#include "Tests/Ovenfly/SparkEffect.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;
using MP = Ulmara::MagicParticles::CEmitter;


class Loc17Kitchen : public RestaurantKitchen<17> {
protected:
  void SetUp() override
  {
    RestaurantKitchen::SetUp();
    rice = LevelledIngredient("Rice", 1, 0);
    egg = LevelledIngredient("Egg", 1, 1);
    plainRice = Dish("PlainRice", {rice});
    eggRice = Dish("EggRice", {rice, egg});
    stove = Add(new CGenericApparatus("Stove", "", 3, game.get(), &dispatcher));
    carried = std::make_unique<CItemNode>("Carried", stove, true);
    g_bMousePointer = true;
  }
  void TearDown() override
  {
    g_bMousePointer = false;
    // The carried node points to the stove, so it goes before the base class takes the kitchen
    // down. The layout objects go before the spark, because an effect object still refers to the
    // spark as its asset.
    carried.reset();
    objects.clear();
    spark.reset();
    RestaurantKitchen::TearDown();
  }
  static void Bind(CApparatus* apparatus, L::IObject* object)
  {
    EXPECT_FALSE(apparatus->BindLayoutObject(object, nullptr));
  }
  // Two places (x 0 and 0.5) with a zone and an output picture each.
  template <class T>
  T* WithPlaces(const char* type, int kind)
  {
    Tools::ApparatusXml xml{{{"Name", type}, {"BaseIngredient", "Rice"}}};
    xml.outputs = {{"Dish", "PlainRice"}, {"Dish", "EggRice"}};
    Levels(xml, 1, {{"PlaceCount", "2"}, {"OutputCount", "2"}, {"CookingTime", "2"}});
    T* apparatus = Create<T>(type, xml);
    EXPECT_EQ(apparatus->m_iKind, kind);
    apparatus->Unlock();
    location->RebuildActiveApparatusList();
    // The machine's own zone lies at y 0.6 and is 0.3 high, clear of the place zones around y 0,
    // so a point on a place cannot hit the body as well.
    Bind(apparatus, Sprite({{"ApparatusPart", "SelectionZone"}}, {}, kBody, {1.0f, 0.3f}));
    for (int place = 1; place <= 2; ++place) {
      Bind(apparatus, Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}, Spot(place), {0.2f, 0.2f}));
      Bind(apparatus, Sprite({{"ApparatusPart", "Output"}, {"Ingredient_Loc17", "Rice"}, {"IngredientCondition", "Raw"}},
                             {{"PlaceNR", place}}, Spot(place)));
    }
    apparatus->RefreshVisuals();
    apparatus->ResetAll();
    events.sent.clear();
    return apparatus;
  }
  CItemNode& Carry(COutputItem* item) { return Carrying(*carried, item); }
  static Vector2 Spot(int place) { return {0.5f * float(place - 1), 0.0f}; }
  static constexpr Vector2 kBody{0.25f, 0.6f};

  CIngredient* rice = nullptr;
  CIngredient* egg = nullptr;
  CDish* plainRice = nullptr;
  CDish* eggRice = nullptr;
  CGenericApparatus* stove = nullptr;
  std::unique_ptr<CItemNode> carried;
  std::unique_ptr<Ulmara::CResourceEffect> spark;
  IItemNode* slot = nullptr;
};

TEST_F(Loc17Kitchen, AContainerKeepsItsUpgradeRecordsFromItsChildren)
{
  // The oven exists before the counter, whose child list refers to it by name and must come out as
  // this same pointer.
  auto* oven = Add(new CGenericApparatus("Oven", "", 3, game.get(), nullptr));
  Tools::ApparatusXml xml{{{"Name", "Counter"}}, {}, {}, "Cooker", {"Oven"}};
  Levels(xml, 2, {{"CookingTime", "4"}});
  auto* counter = Create<CLoc17Container>("Loc17Container", xml);
  EXPECT_EQ(counter->m_iKind, 19);
  EXPECT_EQ(counter->m_children, (std::vector<IApparatus*>{oven}));
  EXPECT_EQ(counter->m_lUpgrades.size(), 2u);
  EXPECT_TRUE(oven->m_lUpgrades.empty()) << "the child reads none of the container's records";
}

TEST_F(Loc17Kitchen, AHeapsPresentationOnlyRestartsItsLoopingEffect)
{
  spark = OvenflyTest::LoadSpark(TestDir());
  ASSERT_NE(spark, nullptr);
  Tools::ApparatusXml xml{{{"Name", "EggBasket"}, {"BaseIngredient", "Egg"}}, {{"Ingredient", "Egg"}}};
  Levels(xml, 1, {});
  auto* plain = Create<CLoc17Heap>("Loc17Heap", xml);
  plain->RefreshPresentation();
  EXPECT_EQ(plain->m_pcEffectPart, nullptr) << "without an effect part nothing happens";

  auto* heap = Create<CLoc17Heap>("Loc17Heap", xml);
  auto* effect = Object<L::CEffectObject>({}, {});
  effect->m_pEmitterName->SetValue("Spark");
  effect->m_pAsset->SetValue(spark.get());
  effect->Update();
  Bind(heap, effect);
  ASSERT_EQ(heap->m_pcEffectPart, effect);
  EXPECT_TRUE(effect->IsVisible());
  MP* emitter = effect->GetEmitter();
  // Whether the emitter is found stopped, stopping or already playing, a refresh leaves it
  // playing. The state is written directly, so no time has to pass between rounds.
  for (int state : {MP::kStopped, MP::kStopping, MP::kPlaying}) {
    emitter->m_iState = state;
    heap->RefreshPresentation();
    EXPECT_EQ(emitter->m_iState, MP::kPlaying) << state;
  }
}

TEST_F(Loc17Kitchen, AServedPlateGetsTheBaseIngredientAgain)
{
  auto* combiner = WithPlaces<CLoc17Combiner>("Loc17Combiner", 2);
  ASSERT_NE(dynamic_cast<CLoc17ItemNode*>(combiner->FindPlate(1)), nullptr);
  EXPECT_EQ(combiner->m_pcKindDragNode->GetName(), "CombinerLoc17_Dragable");
  // A plate that is not shown counts as unavailable: OnItemUsed(2) below must neither send a
  // combined event nor put rice on it.
  combiner->FindPlate(2)->m_bShown = false;
  combiner->OnItemUsed(1);
  combiner->OnItemUsed(2);
  std::vector<SentEvent> combined;
  std::copy_if(events.sent.begin(), events.sent.end(), std::back_inserter(combined),
               [](const SentEvent& e) { return e.id == kCombinedIngredient; });
  EXPECT_EQ(combined, (std::vector<SentEvent>{{kCombinedIngredient, "Loc17Combiner", "Rice", 1}}))
      << "the unavailable plate is left as it is";
  CItemData& plate = combiner->FindPlate(1)->GetItemData();
  // The refilled plate holds rice alone, which is the whole recipe of PlainRice, so that dish is
  // its output rather than EggRice.
  ASSERT_EQ(plate.m_held.size(), 1u);
  EXPECT_EQ(plate.m_held[0].item, rice);
  EXPECT_EQ(plate.m_pOutputItem, plainRice);
  EXPECT_TRUE(combiner->FindPlate(1)->m_bActive);
  EXPECT_TRUE(combiner->FindPlate(2)->GetItemData().m_held.empty());
}

TEST_F(Loc17Kitchen, ACookerCombinerTakesDishesWhereTheCarriedPicturesPivotIs)
{
  // This dish contains only egg. Dropped on a bowl of plain rice it completes rice plus egg, the
  // recipe of EggRice, so the machine that accepts it must turn the bowl into that dish.
  CDish* topping = Dish("Topping", {egg});
  auto* generic = WithPlaces<CAutoCookerCombiner>("AutoCookerCombiner", 15);
  auto* machine = WithPlaces<CLoc17CookerCombiner>("Loc17CookerCombiner", 18);
  for (CAutoCookerCombiner* each : std::vector<CAutoCookerCombiner*>{generic, machine})
    for (int place = 1; place <= 2; ++place) {
      CItemData& bowl = each->Place(size_t(place - 1))->GetItemData();
      bowl.SetOutputItem(plainRice, false);
      bowl.m_held = {SItemRecord{rice, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f}};
      bowl.m_possibleOutputs = {eggRice};
      bowl.UpdateAcceptedItems();
    }
  EXPECT_FALSE(generic->OnPointerUp(Spot(1), &Carry(topping))) << "the generic machine refuses dishes";
  ASSERT_TRUE(machine->OnPointerUp(Spot(1), &Carry(topping)));
  EXPECT_EQ(carried->GetItemData().m_eNodeState, ITEM_NODE_USED);
  EXPECT_EQ(machine->Place(0)->GetItemData().m_pOutputItem, eggRice);

  L::IObject* picture = Sprite({}, {});
  // The pointer is released at x 0, over the first bowl, but the picture's pivot is shifted by
  // 0.5. The drop point becomes 0 + 0.5 = 0.5, which is Spot(2), so the egg lands in the second
  // bowl, Place(1) counted from 0.
  picture->SetPivotOffset({0.5f, 0.0f});
  CItemNode& egged = Carry(egg);
  egged.GetItemData().ShowObject(picture);
  ASSERT_TRUE(machine->OnPointerUp(Spot(1), &egged));
  EXPECT_EQ(machine->Place(1)->GetItemData().m_pOutputItem, eggRice) << "the pivot lies over the second bowl";
}

} // namespace
