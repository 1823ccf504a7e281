/*
 * Drives a machine that cooks one ingredient in batches onto a shared tray, from which the
 * finished cups are dragged. Build makes the machine from XML and binds its sprites, keeping the
 * output sprites so that Filled can read from their visibility which cups are full. Batch starts
 * cooking with a body tap and runs it to the end, and Use finishes a drag as if the item had been
 * accepted. Build has to come first, since the other helpers work on the machine it leaves behind.
 */
#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Apparatus/ovAutoCooker.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovRepairman.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/KitchenFakes.h"
#include "Tests/Ovenfly/KitchenNodeSupport.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;


// A coffee machine with three cups on one tray: the cups' zones all cover
// the tray at (0, -0.5), the machine's body is at (0, 0.5). A batch works
// two seconds, four when broken.
class AutoCookers : public KitchenNodeTest {
protected:
  void SetUp() override
  {
    KitchenNodeTest::SetUp();
    coffee = Ingredient("Coffee");
    location->m_ingredientIndices.Insert(0, "Coffee");
    g_bMousePointer = true;
  }
  void TearDown() override
  {
    // The pointer flag is global and would otherwise carry over into later tests.
    g_bMousePointer = false;
    objects.clear();
    KitchenNodeTest::TearDown();
  }

  CAutoCooker* Build(const char* outputCount = "0", Tools::XmlAttributes extra = {}, int delayedParts = 0)
  {
    Tools::ApparatusXml xml{{{"Name", "CoffeeMachine"}}};
    for (const auto& attribute : extra)
      xml.attributes.push_back(attribute);
    xml.outputs.push_back({"Ingredient", "Coffee"});
    // The times are chosen to tell cases apart: 2 seconds for a normal batch, 4 for a broken one.
    // Batch relies on the 2.
    xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", "3"}, {"OutputCount", outputCount}, {"CookingTime", "2"},
                            {"BrokenTime", "4"}, {"ActivateTime", "1"}});
    machine = Add(Parse<CAutoCooker>(xml, int(EApparatusKind::AutoCooker)).release());
    machine->CreateItemNodes();
    machine->SetUpgradeLevel(0, true);
    machine->Unlock();
    location->RebuildActiveApparatusList();
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, kOnBody, {0.4f, 0.4f}));
    // Build may run several times in one test. Sprites noted by the last call must go, or Filled
    // would report more than three cups.
    outputs.clear();
    for (int place = 1; place <= 3; ++place) {
      // The three zones lie on top of each other, so a tap on the tray does not say which cup is
      // meant and the machine's own order decides.
      Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}, kOnTray, {0.6f, 0.2f}));
      outputs.push_back(Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", place}}, {0.2f * float(place - 2), -0.5f}));
      Bind(outputs.back());
    }
    Bind(Sprite({{"ApparatusPart", "DragableItem"}}, {}));
    delayed.clear();
    for (int i = 0; i < delayedParts; ++i) {
      delayed.push_back(Sprite({{"ApparatusState", "DelayedActive"}}, {}));
      Bind(delayed.back());
    }
    machine->RefreshVisuals();
    machine->ResetAll();
    events.sent.clear();
    return machine;
  }
  L::CSpriteObject* Sprite(std::vector<std::pair<const char*, const char*>> texts,
                           std::vector<std::pair<const char*, int>> ints, Vector2 position = {0.0f, 0.0f},
                           Vector2 size = {0.1f, 0.1f})
  {
    return Object<L::CSpriteObject>(std::move(texts), std::move(ints), position, size);
  }
  void Bind(L::IObject* object) { EXPECT_FALSE(machine->BindLayoutObject(object, nullptr)); }
  void Run(float seconds)
  {
    // The small margin keeps rounding from adding a frame: Run(2.0f) makes 16 steps of 0.125, the
    // last one starting at 1.875.
    for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame)
      machine->Update({0.0f, 0.0f}, kFrame);
  }
  // Which cups hold coffee, in place order.
  std::string Filled() const
  {
    // One digit per cup, so "110" means that the first two are full and the third is empty.
    std::string filled;
    for (const L::IObject* output : outputs)
      filled += output->IsVisible() ? "1" : "0";
    return filled;
  }
  void Batch()
  {
    ASSERT_EQ(machine->OnTap(kOnBody, &slot), CApparatus::kTapUsed);
    Run(2.0f);
  }
  CItemNode& Drag() { return *machine->m_pDragNode; }
  void Use()
  {
    // The node is only marked here; the Update that follows makes the machine act on it and free
    // the place.
    Drag().GetItemData().m_eNodeState = ITEM_NODE_USED;
    machine->Update({0.0f, 0.0f}, kFrame);
  }

  static constexpr float kFrame = 0.125f;
  static constexpr Vector2 kOnBody{0.0f, 0.5f};
  static constexpr Vector2 kOnTray{0.0f, -0.5f};
  CIngredient* coffee = nullptr;
  CAutoCooker* machine = nullptr;
  std::vector<L::CSpriteObject*> outputs;
  std::vector<L::CSpriteObject*> delayed;
  IItemNode* slot = nullptr;
};

TEST_F(AutoCookers, ABatchFillsOutputCountPlacesOrElseEveryPlace)
{
  const struct {
    const char* outputCount;
    const char* filled;
  } cases[] = {{"0", "111"}, {"2", "110"}, {"1", "100"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outputCount);
    objects.clear();
    Build(c.outputCount);
    EXPECT_EQ(Filled(), "000");
    Batch();
    EXPECT_EQ(Filled(), c.filled);
    EXPECT_EQ(machine->m_eCookState, CAutoCooker::COOK_IDLE);
    // Switching on concerns no single cup, so its place is -1. The cooked events come after it and
    // count places from 1.
    EXPECT_EQ(events.sent.front(), (SentEvent{kTurnedOn, "CoffeeMachine", "Coffee", -1}));
    EXPECT_EQ(events.sent[1], (SentEvent{kCooked, "CoffeeMachine", "Coffee", 1}));
  }
}

TEST_F(AutoCookers, ABatchLargerThanTheFreePlacesLosesTheRest)
{
  Build("0");
  Batch();
  ASSERT_EQ(machine->OnTap(kOnTray, &slot), CApparatus::kTapDragStarted);
  // Frees place 1 for good, so the next batch of three finds a single free place.
  Use();
  EXPECT_EQ(Filled(), "011");
  events.sent.clear();
  Batch();
  EXPECT_EQ(Filled(), "111");
  const std::vector<int> ids = events.Ids();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), kCooked), 1) << "two items of three are lost";
}

TEST_F(AutoCookers, TapsTakeTheLowestPlaceFirstOrWithReverseOutputTakeTheHighest)
{
  const struct {
    const char* reverse;
    int first;
  } cases[] = {{"false", 1}, {"true", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reverse);
    objects.clear();
    // Two of three cups are filled, so the highest place to take from is 2; the empty third one is
    // passed over.
    Build("2", {{"ReverseOutputTake", c.reverse}});
    Batch();
    ASSERT_EQ(machine->OnTap(kOnTray, &slot), CApparatus::kTapDragStarted);
    EXPECT_EQ(slot, &Drag());
    EXPECT_EQ(Drag().m_iPlace, c.first);
    EXPECT_EQ(Drag().GetItemData().m_eNodeState, ITEM_NODE_DRAGGED);
    EXPECT_FALSE(outputs[size_t(c.first - 1)]->IsVisible());
    EXPECT_TRUE(machine->FindPlaceNode(c.first)->m_bTakeable);
  }
}

TEST_F(AutoCookers, BrokenOrUnderRepairABatchTakesTheBrokenTime)
{
  const struct {
    int repairState;
    bool slow;
  } cases[] = {{0, false}, {1, false}, {2, true}, {3, true}, {4, true}, {5, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.repairState);
    objects.clear();
    Build("1");
    machine->m_iRepairState = c.repairState;
    // A repaired appliance is safe again once its repairman stops working.
    machine->m_pcRepairman->m_iState = CRepairman::REPAIRING;
    // Cooking is started directly, so that the same steps work for each repair state.
    machine->StartCooking(true); // repaired, the body takes no tap
    Run(2.0f);
    // Two seconds finish a normal batch but are only half of BrokenTime, so a slow one shows no
    // cup until the second Run brings the total to 4.
    EXPECT_EQ(Filled(), c.slow ? "000" : "100");
    Run(2.0f);
    EXPECT_EQ(Filled(), "100");
  }
}

TEST_F(AutoCookers, ABatchEndingWhilePlaceOneIsDraggedSkipsItOrRefillsIt)
{
  const struct {
    const char* ignore;
    // The first item is being dragged from place 1 when the second batch ends. By default that
    // place stays reserved and the new item lands in place 2. With the option set, the new item
    // takes place 1 and the dragged one gets place 2 as its new home.
    const char* filled;
    int dragPlace;
  } cases[] = {{"false", "010", 1}, {"true", "100", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ignore);
    objects.clear();
    Build("1", {{"OnCookIgnoreDragingPlace", c.ignore}});
    Batch();
    ASSERT_EQ(machine->OnTap(kOnTray, &slot), CApparatus::kTapDragStarted);
    Batch();
    EXPECT_EQ(Filled(), c.filled);
    EXPECT_EQ(Drag().m_iPlace, c.dragPlace);
    EXPECT_EQ(machine->FindPlaceNode(c.dragPlace)->m_bTakeable, true) << "the dragged item's place";
    Drag().GetItemData().m_eNodeState = ITEM_NODE_RETURNING;
    // The flight home takes several updates. The limit of 20 frames, 2.5 seconds, keeps the test
    // from hanging if the node never becomes inactive.
    for (int frame = 0; frame < 20 && Drag().m_bActive; ++frame)
      machine->Update({0.0f, 0.0f}, kFrame);
    EXPECT_TRUE(outputs[size_t(c.dragPlace - 1)]->IsVisible()) << "it flies home to that place";
  }
}

TEST_F(AutoCookers, InAutomaticModeABodyTapIsNotHandledButAFinishedPlaceStillDrags)
{
  Build("1");
  // The batch is finished before automatic mode goes on, so the refused body tap below comes from
  // the mode and not from cooking still under way, and there is a cup to drag.
  Batch();
  machine->AttachAutomaticPart("AutoCoffee", "");
  machine->GetAutomaticPart()->flags |= SAutomaticPart::kAutomaticMode;
  EXPECT_EQ(machine->OnTapAutomatic(kOnBody, &slot), CApparatus::kTapNotHandled);
  EXPECT_EQ(machine->OnTapAutomatic(kOnTray, &slot), CApparatus::kTapDragStarted);
}

TEST_F(AutoCookers, TwoDelayedActivePartsFadeInTwiceAsFastAsOne)
{
  const struct {
    int parts;
    // Each part moves the shared timer on by the full step of 0.25. One part gets 0.25 * 255, cut
    // to 63; a second one finds the timer at 0.5 and gets 127.
    uint8_t lastAlpha;
  } cases[] = {{1, 63}, {2, 127}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parts);
    objects.clear();
    Build("1", {}, c.parts);
    ASSERT_EQ(machine->OnTap(kOnBody, &slot), CApparatus::kTapUsed);
    machine->Update({0.0f, 0.0f}, 0.25f);
    EXPECT_FLOAT_EQ(machine->m_fFadeTimer, 0.25f * float(c.parts));
    // The parts are kept in the reverse of the offer order.
    EXPECT_EQ(delayed.back()->GetAlphaI(), 63);
    EXPECT_EQ(delayed.front()->GetAlphaI(), c.lastAlpha) << "each part takes the timer at its turn";
  }
}

TEST_F(AutoCookers, TheMachineTakesNoItemHandedOver)
{
  Build();
  CItemNode other("Other", machine, true);
  EXPECT_FALSE(machine->TryAcceptItem(&other));
  // A point outside the body and tray zones, so neither the machine nor a cup reacts.
  EXPECT_EQ(machine->OnTap({3.0f, 3.0f}, &slot), CApparatus::kTapNotHandled);
}

} // namespace
