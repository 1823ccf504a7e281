/*
 * Runs a CHeap through taps, node updates and stock changes, and checks what the player sees and
 * what gets recorded. A test first sets the saved stock where it matters, then calls Build, which
 * parses the heap, unlocks it, binds its layout parts and drops the events sent so far. A tap puts
 * the heap's one drag node into a drag; Finish then writes an end state to that node and updates
 * the heap, which settles the portion. Results are read from the portion pictures, the counters,
 * the save block, the recorded events and the log.
 */
#include "Framework/Layout/ulSpriteObject.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovCooker.h"
#include "Src/Apparatus/ovHeap.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovMouseInput.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/KitchenFakes.h"
#include "Tests/Ovenfly/KitchenNodeSupport.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

constexpr int kNoCupcakesLeft = int(EUserEventType::NoCupcakesLeft);

// The restaurant data noting what becomes of its refill button.
class RefillLocation : public CLocationData {
public:
  using CLocationData::CLocationData;
  // Each call is kept in order, so back() is the latest wish and an empty list means that the heap
  // never asked.
  void SetRefillButtonVisible(bool visible) override { refill.push_back(visible); }
  std::vector<bool> refill;
};

// Notes every event sent, argument or not.
class EventIds : public Ulmara::IEventHandler {
public:
  void OnEvent(const Ulmara::SEvent* event) override { ids.push_back(event->id); }
  std::vector<int> ids;
};

// A cooker that takes a click heap's hand-over when told to.
class TakingCooker : public CCooker {
public:
  using CCooker::CCooker;
  bool ReceiveItemNode(CItemNode* node) override
  {
    // The node is noted before the answer, so refused offers are counted as well as accepted ones.
    offered.push_back(node);
    return takes;
  }
  bool takes = false;
  std::vector<CItemNode*> offered;
};

// A heap of cupcakes (limited, or not) on the counter at (0, 0), with
// portion pictures in a row above it and a drag picture.
class Heaps : public KitchenNodeTest {
protected:
  void AdjustParts(SGameParts& parts) override
  {
    // The base class fills in its parts first; the factory set after it is therefore the one that
    // stays.
    KitchenNodeTest::AdjustParts(parts);
    parts.locationData = [](CGameData& game) -> ILocationData* { return new RefillLocation(&game); };
  }
  void SetUp() override
  {
    KitchenNodeTest::SetUp();
    // The cast doubles as a check that the factory from AdjustParts was really used; the tests
    // read refill through this pointer.
    refillLocation = dynamic_cast<RefillLocation*>(location);
    ASSERT_NE(refillLocation, nullptr);
    dispatcher.AddGlobalHandler(&allEvents);
    // Emptied before the sink is set, so that no line left by an earlier test is counted in this
    // one.
    LogLines().clear();
    Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
  }
  void TearDown() override
  {
    // The sink and the handler are undone while the fixture still stands, since the dispatcher
    // holds a pointer to its member allEvents. The heap is then destroyed before the layout
    // objects bound to it.
    Platform::System::SetLogSink(nullptr);
    dispatcher.RemoveHandler(&allEvents);
    ownHeap.reset();
    objects.clear();
    KitchenNodeTest::TearDown();
  }

  // A heap with that many "HeapItem" parts; limited ones read their stock
  // from the block.
  CHeap* Build(bool limited, int portionParts, Tools::XmlAttributes extra = {}, bool inRestaurant = true)
  {
    cupcake = Ingredient("Cupcake", limited);
    location->m_ingredientIndices.Insert(0, "Cupcake");
    Tools::ApparatusXml xml{{{"Name", "Cupcakes"}, {"BaseIngredient", "Cupcake"}}};
    for (const auto& attribute : extra)
      xml.attributes.push_back(attribute);
    // Level 0 is the only level. The Count of 5 does not cap the stock: a saved stock of 7 is
    // expected to read as 7 portions.
    xml.upgrades.push_back({{"Level", "0"}, {"Count", limited ? "5" : "0"}});
    ownHeap = Parse<CHeap>(xml, 1);
    // For the restaurant, release() gives the heap away and ownHeap is left empty. Otherwise
    // ownHeap keeps it, and the next Build destroys it when it assigns the new heap, so a test can
    // build several in a loop without adding each to the restaurant.
    heap = inRestaurant ? Add(ownHeap.release()) : ownHeap.get();
    heap->CreateItemNodes();
    heap->SetUpgradeLevel(0, true);
    heap->Unlock();
    location->RebuildActiveApparatusList();
    GiveSound(*heap, APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS);
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {0.0f, 0.0f}, {0.4f, 0.4f}));
    drag = Sprite({{"ApparatusPart", "DragableItem"}});
    Bind(drag);
    for (int i = 0; i < portionParts; ++i) {
      // PlaceNR counts from 1 while i counts from 0. The pictures stand 0.2 apart from x = -0.4,
      // so places 1, 2 and 3 are at -0.4, -0.2 and 0.0.
      portions.push_back(Object<L::CSpriteObject>({{"ApparatusPart", "HeapItem"}}, {{"PlaceNR", i + 1}}, {-0.4f + 0.2f * float(i), 0.5f}));
      Bind(portions.back());
    }
    heap->RefreshVisuals();
    heap->ResetAll();
    // Both recorders are emptied last, so that a test sees just the events it causes itself.
    events.sent.clear();
    allEvents.ids.clear();
    return heap;
  }
  L::CSpriteObject* Sprite(std::vector<std::pair<const char*, const char*>> texts, Vector2 position = {0.0f, 0.0f},
                           Vector2 size = {0.1f, 0.1f})
  {
    return Object<L::CSpriteObject>(std::move(texts), {}, position, size);
  }
  void Bind(L::IObject* object) { EXPECT_FALSE(heap->BindLayoutObject(object, nullptr)); }
  // Which portion pictures show, in offer order.
  std::string Shown() const
  {
    // Character i stands for portions[i], which has PlaceNR i + 1: "11000" means that places 1 and
    // 2 show and the other three are hidden.
    std::string shown;
    for (const L::IObject* portion : portions)
      shown += portion->IsVisible() ? "1" : "0";
    return shown;
  }
  CItemNode& DragNode() { return *heap->m_pDragNode; }
  // The taken portion ends so, and the node's next update settles it.
  void Finish(int state)
  {
    // Written straight into the item data, in place of whatever would have used, trashed or
    // returned the item. Nothing is settled until the update on the next line.
    DragNode().GetItemData().m_eNodeState = state;
    heap->Update({0.0f, 0.0f}, 0.1f);
  }
  std::vector<std::string> Reports() const
  {
    std::vector<std::string> reports;
    // rfind with position 0 can match only at the start of the line, so this is a test for a
    // prefix.
    for (const std::string& line : log.lines)
      if (line.rfind("Server.Purchase", 0) == 0)
        reports.push_back(line);
    return reports;
  }

  // Inside the selection zone but off its centre, so an item that starts at the pointer (x = 0.05)
  // can be told from one that starts at x = 0.
  static constexpr Vector2 kOnHeap{0.05f, 0.05f};
  RefillLocation* refillLocation = nullptr;
  CIngredient* cupcake = nullptr;
  CHeap* heap = nullptr; // the restaurant's, or ownHeap
  std::unique_ptr<CHeap> ownHeap;
  L::CSpriteObject* drag = nullptr;
  std::vector<L::CSpriteObject*> portions;
  EventIds allEvents;
  IItemNode* slot = nullptr;
};

TEST_F(Heaps, AnUnlimitedHeapShowsNoPortionsNeverCountsAndStartsItsItemAtThePointer)
{
  // A stock that an unlimited heap has to leave alone: it must still be 7 after the item has been
  // used.
  Block().cupcakes = 7;
  Build(false, 3);
  EXPECT_FALSE(heap->IsCountLimited());
  EXPECT_EQ(heap->m_iPortions, -1);
  EXPECT_EQ(Shown(), "000");
  ASSERT_EQ(heap->OnTap(kOnHeap, &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(slot, &DragNode());
  EXPECT_EQ(DragNode().GetItemData().m_eNodeState, ITEM_NODE_DRAGGED);
  EXPECT_TRUE(drag->IsVisible());
  EXPECT_FLOAT_EQ(DragNode().m_home.x, kOnHeap.x) << "no portion picture: the item starts at the pointer";
  EXPECT_EQ(events.sent, (std::vector<SentEvent>{{kDragStarted, "Cupcakes", "Cupcake", -1}}));
  EXPECT_EQ(tasks->resets, 1);

  Finish(ITEM_NODE_USED);
  EXPECT_FALSE(DragNode().m_bActive);
  EXPECT_FALSE(drag->IsVisible());
  EXPECT_EQ(heap->m_iPortions, -1);
  EXPECT_EQ(heap->m_iLevelPortions, -1);
  EXPECT_EQ(Block().cupcakes, 7);
  EXPECT_TRUE(Reports().empty());
  EXPECT_TRUE(refillLocation->refill.empty());
  EXPECT_EQ(Shown(), "000");
}

TEST_F(Heaps, ALimitedHeapShowsItsPortionsInOfferOrder)
{
  // With 3 saved and 5 pictures the first three show. With 7 saved all five show, and the count
  // stays 7 although there are fewer pictures.
  const struct {
    int saved;
    int parts;
    const char* shown;
  } cases[] = {{0, 5, "00000"}, {1, 5, "10000"}, {3, 5, "11100"}, {5, 5, "11111"}, {7, 5, "11111"}, {-2, 3, "000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    Block().cupcakes = c.saved;
    // Build appends to this list, so pictures from the round before would lengthen the string that
    // Shown returns.
    portions.clear();
    Build(true, c.parts, {}, false);
    EXPECT_EQ(heap->m_iPortions, std::max(0, c.saved)) << "a negative stock reads 0";
    EXPECT_EQ(Shown(), c.shown);
  }
}

TEST_F(Heaps, ATakeHidesTheLastShownPortionAndAReturnShowsItAgain)
{
  Block().cupcakes = 3;
  Build(true, 5);
  ASSERT_EQ(heap->OnTap(kOnHeap, &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(Shown(), "11000");
  // Three portions were showing, so the last is portions[2], at x = -0.4 + 0.2 * 2 = 0.0, and not
  // at the pointer's 0.05.
  EXPECT_FLOAT_EQ(DragNode().m_home.x, portions[2]->GetOffset().x) << "the item starts at the taken portion";
  EXPECT_EQ(heap->m_iPortions, 3) << "a take alone counts nothing";

  // The item is moved away first so that it has a distance to travel back.
  DragNode().Update({0.5f, 0.5f}, 0.1f); // carried off, then released
  Finish(ITEM_NODE_RETURNING);
  // At most 20 further frames of 0.1 s, so an item that never gets home fails the test instead of
  // hanging it.
  for (int frame = 0; frame < 20 && DragNode().m_bActive; ++frame)
    heap->Update({0.0f, 0.0f}, 0.1f);
  EXPECT_FALSE(DragNode().m_bActive);
  EXPECT_EQ(Shown(), "11100");
  EXPECT_EQ(allEvents.ids, (std::vector<int>{kDragStarted, kItemReturned}));
  EXPECT_EQ(Plays(*heap, APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS), 1);

  ASSERT_EQ(heap->OnTap(kOnHeap, &slot), CApparatus::kTapDragStarted);
  // Tapped again with the first item still in the drag. The pictures go from two back to three and
  // then to two; without the return they would read "10000".
  ASSERT_EQ(heap->OnTap(kOnHeap, &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(Shown(), "11000") << "the unsettled portion went back before the next take";
}

TEST_F(Heaps, EachUseCountsWritesTheStockAndReportsItAndTheLastPostsNoCupcakesLeft)
{
  Block().cupcakes = 2;
  Build(true, 5);
  const struct {
    int state;
    int portions;
    int levelPortions;
    // From a stock of 2, the trashed portion leaves 1 and the used one leaves 0. Both cost stock,
    // but the level count is 1 after either step, so the used portion does not change it.
    bool refill;
  } steps[] = {{ITEM_NODE_TRASHED, 1, 1, false}, {ITEM_NODE_USED, 0, 1, true}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.portions);
    // Cleared for each step, so the search below cannot find an event from the step before.
    allEvents.ids.clear();
    ASSERT_EQ(heap->OnTap(kOnHeap, &slot), CApparatus::kTapDragStarted);
    Finish(step.state);
    EXPECT_EQ(heap->m_iPortions, step.portions);
    EXPECT_EQ(heap->m_iLevelPortions, step.levelPortions);
    EXPECT_EQ(Block().cupcakes, step.portions);
    EXPECT_EQ(refillLocation->refill.back(), step.refill);
    // The whole line is compared, including the two spaces before the remaining stock.
    EXPECT_EQ(Reports().back(), "Server.Purchase 1 cupcakeUsed  " + std::to_string(step.portions));
    // Exactly one event is wanted: a second one would make this false as well and fail the last
    // step.
    const bool posted = std::count(allEvents.ids.begin(), allEvents.ids.end(), kNoCupcakesLeft) == 1;
    EXPECT_EQ(posted, step.refill);
  }
  EXPECT_EQ(Shown(), "00000");
  allEvents.ids.clear();
  slot = nullptr;
  EXPECT_EQ(heap->OnTap(kOnHeap, &slot), CApparatus::kTapNotHandled) << "nothing left to take";
  EXPECT_EQ(slot, nullptr);
  EXPECT_TRUE(allEvents.ids.empty());

  // A refill raises the count and then refreshes the pictures, after which the emptied heap can be
  // tapped again.
  heap->AddPortions(2);
  heap->RefreshPortions();
  EXPECT_EQ(Shown(), "11000");
  EXPECT_EQ(heap->OnTap(kOnHeap, &slot), CApparatus::kTapDragStarted);
}

TEST_F(Heaps, ATapOffTheHeapOrOnADisabledHeapIsNotForIt)
{
  Build(false, 0);
  EXPECT_EQ(heap->OnTap({0.5f, 0.5f}, &slot), CApparatus::kTapNotHandled);
  heap->SetEnabled(false, 0);
  // The same point starts a drag on an enabled heap, so only the disabling can be the cause of the
  // refusal.
  EXPECT_EQ(heap->OnTap(kOnHeap, &slot), CApparatus::kTapNotHandled);
  EXPECT_EQ(slot, nullptr);
  EXPECT_FALSE(heap->OnPointerUp(kOnHeap, &DragNode())) << "a heap takes no drops";
}

TEST_F(Heaps, TouchLiftsTheItemAboveTheFinger)
{
  Build(false, 0);
  for (const bool mouse : {true, false}) {
    g_bMousePointer = mouse;
    ASSERT_EQ(heap->OnTap(kOnHeap, &slot), CApparatus::kTapDragStarted);
    // A mouse holds the item with no vertical offset; touch adds 0.065 + 0.035 = 0.1. The second
    // round taps while the first item is still being dragged.
    EXPECT_FLOAT_EQ(DragNode().m_grabOffset.y, mouse ? 0.0f : 0.065f + 0.035f) << mouse;
  }
  // The flag is global and outlives the test, so it is set back to the mouse for those that
  // follow.
  g_bMousePointer = true;
}

TEST_F(Heaps, AClickHeapNeverDragsAndCountsATapOnlyWhenItsCookerTookTheItem)
{
  Tools::ApparatusXml cookerXml{{{"Name", "Oven"}}};
  cookerXml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", "1"}});
  // The cooker is in the restaurant before the heap is built, under the name that the heap's
  // TargetApparatus gives.
  auto* cooker = Add(Parse<TakingCooker>(cookerXml, 3).release());
  Build(false, 0, {{"Action", "Click"}, {"TargetApparatus", "Oven"}});
  // The cooker refuses first and accepts second. The tap result follows its answer, and in neither
  // case is a drag started or the slot filled.
  for (const bool takes : {false, true}) {
    cooker->takes = takes;
    EXPECT_EQ(heap->OnTap(kOnHeap, &slot), takes ? CApparatus::kTapUsed : CApparatus::kTapNotHandled);
    EXPECT_EQ(slot, nullptr);
    EXPECT_NE(DragNode().GetItemData().m_eNodeState, ITEM_NODE_DRAGGED);
  }
  // The heap offers its own drag node both times, also after a refusal.
  EXPECT_EQ(cooker->offered, (std::vector<CItemNode*>{&DragNode(), &DragNode()}));
  EXPECT_EQ(heap->OnTap({0.5f, 0.5f}, &slot), CApparatus::kTapNotHandled) << "off the heap";
  EXPECT_EQ(cooker->offered.size(), 2u);
}

TEST_F(Heaps, AClickHeapWithoutAKnownTargetIgnoresTapsWithALogLine)
{
  for (const char* target : {"", "Nowhere"}) {
    SCOPED_TRACE(target);
    // Cleared ahead of Build, so the single line expected below covers building and tapping
    // together.
    LogLines().clear();
    Tools::XmlAttributes click = {{"Action", "Click"}};
    // An empty name leaves the attribute out instead of writing it with no value.
    if (*target)
      click.push_back({"TargetApparatus", target});
    Build(false, 0, click, false);
    EXPECT_EQ(heap->OnTap(kOnHeap, &slot), CApparatus::kTapNotHandled);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(LogLines().size(), 1u);
  }
}

TEST_F(Heaps, PartPositionsOfTheSelectionZoneAndThePortions)
{
  Block().cupcakes = 2;
  Build(true, 3);
  EXPECT_FLOAT_EQ(heap->GetPartPosition("SelectionZone", -1).x, 0.0f);
  // Portions are looked up by PlaceNR, so 2 finds portions[1] at x = -0.2. No portion has number
  // 0, and that lookup gives (0, 0).
  EXPECT_FLOAT_EQ(heap->GetPartPosition("HeapItem", 2).x, portions[1]->GetPosition().x);
  EXPECT_FLOAT_EQ(heap->GetPartPosition("HeapItem", 0).x, 0.0f);
  EXPECT_FLOAT_EQ(heap->GetPartPosition("HeapItem", 0).y, 0.0f);
}

TEST_F(Heaps, UnbindingForgetsEveryPartOfTheLayout)
{
  Build(false, 2);
  auto* table = Sprite({{"ApparatusPart", "Table"}});
  Bind(table);
  heap->UnbindLayout();
  // From here on the pointers in portions and table lead nowhere. A part the heap still remembered
  // would be touched by RefreshVisuals after its object had been destroyed.
  objects.clear(); // the layout is gone
  portions.clear();
  heap->RefreshVisuals();
  EXPECT_TRUE(heap->m_lTableParts.empty());
  EXPECT_EQ(heap->OnTap(kOnHeap, &slot), CApparatus::kTapNotHandled) << "no zone is left to hit";
}

} // namespace
