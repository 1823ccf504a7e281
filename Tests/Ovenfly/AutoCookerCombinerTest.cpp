/*
 * Drives a machine that cooks a base ingredient into several places and lets further ingredients
 * be dropped on them. Build makes the machine from XML, binds sprites for its body and bowls and
 * clears the event log; it has to run before the other helpers touch machine. Batch then taps the
 * body and runs the clock until cooking ends, and the tests look at the places, the carried node
 * and the events sent.
 */
#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Apparatus/ovAutoCookerCombiner.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovMouseInput.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/KitchenFakes.h"
#include "Tests/Ovenfly/KitchenNodeSupport.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;


// A rice cooker with three bowls in a row at y 0 (x 0, 0.5, 1.0) and its
// body above them: a batch adds cooked rice to every bowl that takes it;
// an egg goes on a bowl of rice.
class AutoCookerCombiners : public KitchenNodeTest {
protected:
  void SetUp() override
  {
    KitchenNodeTest::SetUp();
    rice = Ingredient("Rice");
    egg = Ingredient("Egg");
    location->m_ingredientIndices.Insert(0, "Rice");
    location->m_ingredientIndices.Insert(1, "Egg");
    plainRice = Dish("PlainRice", {rice});
    eggRice = Dish("EggRice", {rice, egg});
    // The stove is where carried items come from; it never cooks in these tests.
    stove = Add(new CGenericApparatus("Stove", "", 3, game.get(), &dispatcher));
    GiveSound(*stove, APPARATUS_SOUND_OBJ_DROPED);
    carried = std::make_unique<CItemNode>("Carried", stove, true);
    // A global that outlives the fixture, so TearDown has to put it back for the tests that
    // follow.
    g_bMousePointer = true;
  }
  void TearDown() override
  {
    g_bMousePointer = false;
    // The node was built with a pointer to the stove, which the restaurant owns, so it goes before
    // the base class tears down. Left alone, the member would last until the fixture itself is
    // destroyed.
    carried.reset();
    objects.clear();
    KitchenNodeTest::TearDown();
  }

  CAutoCookerCombiner* Build(const char* outputCount = "0", Tools::XmlAttributes extra = {})
  {
    Tools::ApparatusXml xml{{{"Name", "RiceCooker"}, {"BaseIngredient", "Rice"}}};
    for (const auto& attribute : extra)
      xml.attributes.push_back(attribute);
    xml.outputs = {{"Dish", "PlainRice"}, {"Dish", "EggRice"}};
    xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", "3"}, {"OutputCount", outputCount}, {"CookingTime", "2"}});
    // release() gives up the unique_ptr's ownership because the restaurant takes over in Add.
    // Calling Build again adds another machine and points machine at the new one.
    machine = Add(Parse<CAutoCookerCombiner>(xml, int(EApparatusKind::AutoCookerCombiner)).release());
    machine->CreateItemNodes();
    machine->SetUpgradeLevel(0, true);
    machine->Unlock();
    GiveSound(*machine, APPARATUS_SOUND_OBJ_DRAGED);
    location->RebuildActiveApparatusList();
    // A zone without PlaceNR belongs to the body, one with PlaceNR to that bowl. PlaceNR counts
    // from 1 while machine->Place() counts from 0, so PlaceNR 1 is Place(0).
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, kOnBody, {0.6f, 0.3f}));
    for (int place = 1; place <= 3; ++place) {
      Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}, Bowl(place), {0.2f, 0.2f}));
      Bind(Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", place}}, Bowl(place)));
    }
    machine->RefreshVisuals();
    machine->ResetAll();
    events.sent.clear();
    return machine;
  }
  static Vector2 Bowl(int place) { return {0.5f * float(place - 1), 0.0f}; }
  L::CSpriteObject* Sprite(std::vector<std::pair<const char*, const char*>> texts,
                           std::vector<std::pair<const char*, int>> ints, Vector2 position = {0.0f, 0.0f},
                           Vector2 size = {0.1f, 0.1f})
  {
    return Object<L::CSpriteObject>(std::move(texts), std::move(ints), position, size);
  }
  // False is the normal answer even for sprites the machine goes on to use, so it does not mean
  // that binding failed.
  void Bind(L::IObject* object) { EXPECT_FALSE(machine->BindLayoutObject(object, nullptr)); }
  void Batch()
  {
    ASSERT_EQ(machine->OnTap(kOnBody, &slot), CApparatus::kTapUsed);
    // 16 frames of 0.125 seconds make exactly the 2 seconds of CookingTime; a longer CookingTime
    // needs more frames here.
    for (int frame = 0; frame < 16; ++frame)
      machine->Update({0.0f, 0.0f}, 0.125f);
  }
  CItemNode& Carry(COutputItem* item) { return Carrying(*carried, item); }
  // Place numbers as the events carry them, counted from 1 and in the order sent.
  std::vector<int> CookedPlaces() const
  {
    std::vector<int> places;
    for (const SentEvent& e : events.sent)
      if (e.id == kCooked)
        places.push_back(e.place);
    return places;
  }

  static constexpr Vector2 kOnBody{0.5f, 0.6f};
  CIngredient* rice = nullptr;
  CIngredient* egg = nullptr;
  CDish* plainRice = nullptr;
  CDish* eggRice = nullptr;
  CGenericApparatus* stove = nullptr;
  std::unique_ptr<CItemNode> carried;
  CAutoCookerCombiner* machine = nullptr;
  IItemNode* slot = nullptr;
};

TEST_F(AutoCookerCombiners, APlaceHoldingTheBaseGetsNothingFromABatch)
{
  Build("2");
  Batch();
  EXPECT_EQ(CookedPlaces(), (std::vector<int>{1, 2}));
  EXPECT_EQ(machine->Place(0)->GetItemData().m_pOutputItem, plainRice);
  events.sent.clear();
  // Two portions are due but bowls 1 and 2 already hold rice, so one event comes, for bowl 3.
  Batch();
  EXPECT_EQ(CookedPlaces(), (std::vector<int>{3})) << "only the third bowl still takes rice";
  EXPECT_EQ(machine->Place(0)->GetItemData().m_held.size(), 1u);
}

TEST_F(AutoCookerCombiners, ATapInsideWhileCookingFallsThroughToThePlaces)
{
  Build("1");
  ASSERT_EQ(machine->OnTap(kOnBody, &slot), CApparatus::kTapUsed);
  // No Update runs in between, so the first batch is still cooking. The tap at y 0.6 also misses
  // the bowl zones around y 0, so no place picks it up either.
  EXPECT_EQ(machine->OnTap(kOnBody, &slot), CApparatus::kTapNotHandled);
}

TEST_F(AutoCookerCombiners, ADishIsNeverAcceptedAndAnIngredientOnlyWhereTheRecipeAllows)
{
  const struct {
    const char* optional;
    bool onEmptyBowl;
  } cases[] = {{"false", false}, {"true", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.optional);
    objects.clear();
    Build("1", {{"BaseIngredientOptional", c.optional}});
    // With an output count of 1 just the first bowl gets rice, which leaves bowl 2 empty for the
    // last check.
    Batch();
    EXPECT_FALSE(machine->OnPointerUp(Bowl(1), &Carry(eggRice))) << "a dish";
    EXPECT_FALSE(machine->OnPointerUp(Bowl(1), &Carry(rice))) << "the bowl holds rice already";
    EXPECT_TRUE(machine->OnPointerUp(Bowl(1), &Carry(egg)));
    EXPECT_EQ(machine->Place(0)->GetItemData().m_pOutputItem, eggRice);
    // Accepting an item marks the node that carried it as used.
    EXPECT_EQ(carried->GetItemData().m_eNodeState, ITEM_NODE_USED);
    EXPECT_EQ(machine->OnPointerUp(Bowl(2), &Carry(egg)), c.onEmptyBowl) << "an empty bowl has no output yet";
  }
}

TEST_F(AutoCookerCombiners, TheHighlightGoesToOnePlaceAndSoundsOnlyWhenItEntersIt)
{
  Build("0");
  Batch();
  // Counts plays since the start of the test, so the expected numbers below add up: 1 on entering
  // the first bowl, 2 on entering the second.
  auto plays = [this] { return Plays(*machine, APPARATUS_SOUND_OBJ_DRAGED); };
  CItemNode& item = Carry(egg);
  machine->OnPointerMove(Bowl(1), &item);
  EXPECT_FLOAT_EQ(machine->Place(0)->m_fDrawScale, 1.1f);
  EXPECT_FLOAT_EQ(machine->Place(1)->m_fDrawScale, 1.0f);
  EXPECT_EQ(plays(), 1);
  machine->OnPointerMove(Bowl(1), &item);
  EXPECT_EQ(plays(), 1) << "staying on the bowl plays nothing more";
  machine->OnPointerMove(Bowl(2), &item);
  EXPECT_FLOAT_EQ(machine->Place(0)->m_fDrawScale, 1.0f);
  EXPECT_FLOAT_EQ(machine->Place(1)->m_fDrawScale, 1.1f);
  EXPECT_EQ(plays(), 2);
  machine->OnPointerMove(Bowl(2), nullptr);
  EXPECT_FLOAT_EQ(machine->Place(1)->m_fDrawScale, 1.0f) << "nothing dragged, nothing highlighted";
}

TEST_F(AutoCookerCombiners, AFinishedBowlIsTakenAndAUsedOneIsReadyAgain)
{
  Build("1");
  Batch();
  ASSERT_EQ(machine->OnTap(Bowl(1), &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(slot, machine->m_pcDragNode);
  EXPECT_EQ(machine->DragNode()->GetItemData().m_pOutputItem, plainRice);
  EXPECT_TRUE(machine->Place(0)->m_bTakeable);
  // Stands in for whoever receives the dish. The next Update sees the used node, empties the bowl
  // and ends its wait for the item to come back.
  machine->DragNode()->GetItemData().m_eNodeState = ITEM_NODE_USED;
  machine->Update({0.0f, 0.0f}, 0.1f);
  EXPECT_TRUE(machine->Place(0)->GetItemData().m_held.empty());
  EXPECT_FALSE(machine->Place(0)->m_bTakeable);
  events.sent.clear();
  Batch();
  EXPECT_EQ(CookedPlaces(), (std::vector<int>{1}));
}

} // namespace
