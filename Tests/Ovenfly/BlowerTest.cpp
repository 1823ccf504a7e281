/*
 * Feeds a blower by tapping a heap and follows the balloon until it is let go or pops, with a
 * trash bin present to take what is thrown away. SetUp makes the ingredient, the dish and the bin;
 * the blower and heap come from Build, which each test calls itself to choose cooking time and
 * place count. A heap tap acts at once, while blowing and throwing away advance through Run.
 * Results are read from the places' active flags, the event ids and the count in BalloonTasks.
 */
#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Apparatus/ovBlower.h"
#include "Src/Apparatus/ovHeap.h"
#include "Src/Apparatus/ovTrashBin.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovMouseInput.h"
#include "Tests/Ovenfly/KitchenFakes.h"
#include "Tests/Ovenfly/KitchenNodeSupport.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

constexpr int kRecycled = int(EUserEventType::ItemRecycled);
constexpr int kReturned = int(EUserEventType::ItemReturned);

// Tasks that count the balloons lost.
class BalloonTasks : public NotingTasks {
public:
  using NotingTasks::NotingTasks;
  void OnBalloonLost() override { ++lost; }
  int lost = 0;
};

// A balloon blower with three nozzles in a row at y = 0 (the body spans
// them), a rubber heap at (0, 1) that clicks rubber over to it and the
// restaurant's trash bin. A balloon takes two seconds and pops three
// seconds after.
class Blowers : public KitchenNodeTest {
protected:
  // The base adjustments run first, so this factory is the one that remains. tasks and
  // balloonTasks end up pointing at the same object, the second with the type that has the
  // counter.
  void AdjustParts(SGameParts& parts) override
  {
    KitchenNodeTest::AdjustParts(parts);
    parts.tasks = [this](CGameData&, IGamePart*) -> ITasksManager* {
      return tasks = balloonTasks = new BalloonTasks(log, "Tasks");
    };
  }
  void SetUp() override
  {
    KitchenNodeTest::SetUp();
    rubber = Ingredient("Rubber");
    location->m_ingredientIndices.Insert(0, "Rubber");
    Dish("Balloon", {rubber});
    g_bMousePointer = true;
    Tools::ApparatusXml binXml{{{"Name", "TrashBin"}}};
    binXml.upgrades.push_back({{"Level", "0"}});
    auto* bin = Add(Parse<CTrashBin>(binXml, int(EApparatusKind::Trash)).release());
    bin->SetUpgradeLevel(0, true);
  }
  void TearDown() override
  {
    g_bMousePointer = false;
    KitchenNodeTest::TearDown();
  }

  // A further call in the same test adds a new blower and heap and points the members at them; the
  // earlier ones are not removed here. BurnTime stays at 3 whatever is passed in.
  void Build(const char* cookingTime = "2", const char* placeCount = "3")
  {
    Tools::ApparatusXml xml{{{"Name", "Blower"}}};
    xml.outputs.push_back({"Dish", "Balloon"});
    xml.upgrades.push_back(
        {{"Level", "0"}, {"PlaceCount", placeCount}, {"CookingTime", cookingTime}, {"BurnTime", "3"}});
    blower = Add(Parse<CBlower>(xml, int(EApparatusKind::Blower)).release());
    blower->CreateItemNodes();
    blower->SetUpgradeLevel(0, true);
    blower->Unlock();
    Bind(blower, Sprite({{"ApparatusPart", "SelectionZone"}}, {}, {0.0f, 0.0f}, {1.2f, 0.4f}));
    // Places 1, 2 and 3 land at x = -0.4, 0 and 0.4, so the first matches kOnFirst. All three are
    // bound even when placeCount is lower.
    for (int place = 1; place <= 3; ++place) {
      const Vector2 at{0.4f * float(place - 2), 0.0f};
      Bind(blower, Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}, at, {0.3f, 0.3f}));
      Bind(blower, Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", place}}, at));
    }
    Bind(blower, Sprite({{"ApparatusPart", "DragableItem"}}, {}));
    // TargetApparatus has to repeat the blower's Name, and BaseIngredient the ingredient made in
    // SetUp.
    Tools::ApparatusXml heapXml{
        {{"Name", "RubberHeap"}, {"BaseIngredient", "Rubber"}, {"Action", "Click"}, {"TargetApparatus", "Blower"}}};
    heapXml.upgrades.push_back({{"Level", "0"}});
    heap = Add(Parse<CHeap>(heapXml, int(EApparatusKind::Heap)).release());
    heap->CreateItemNodes();
    heap->SetUpgradeLevel(0, true);
    heap->Unlock();
    Bind(heap, Sprite({{"ApparatusPart", "SelectionZone"}}, {}, kOnHeap, {0.3f, 0.3f}));
    location->RebuildActiveApparatusList();
    for (CApparatus* apparatus : {static_cast<CApparatus*>(blower), static_cast<CApparatus*>(heap)}) {
      apparatus->RefreshVisuals();
      apparatus->ResetAll();
    }
    events.sent.clear();
  }
  L::CSpriteObject* Sprite(std::vector<std::pair<const char*, const char*>> texts,
                           std::vector<std::pair<const char*, int>> ints, Vector2 position = {0.0f, 0.0f},
                           Vector2 size = {0.1f, 0.1f})
  {
    return Object<L::CSpriteObject>(std::move(texts), std::move(ints), position, size);
  }
  static void Bind(CApparatus* apparatus, L::IObject* object)
  {
    EXPECT_FALSE(apparatus->BindLayoutObject(object, nullptr));
  }
  void Run(float seconds)
  {
    for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame)
      blower->Update({0.0f, 0.0f}, kFrame);
  }
  // Which places work or hold a balloon, in place order.
  std::string Busy() const
  {
    std::string busy;
    for (const CApparatusNode* place : blower->m_lPlaces)
      busy += place->m_bActive ? "1" : "0";
    return busy;
  }
  int Count(int id) const
  {
    // Held in a local so that begin and end come from the same vector.
    const std::vector<int> ids = events.Ids();
    return int(std::count(ids.begin(), ids.end(), id));
  }

  static constexpr float kFrame = 0.125f;
  static constexpr Vector2 kOnHeap{0.0f, 1.0f};
  static constexpr Vector2 kOnFirst{-0.4f, 0.0f};
  CIngredient* rubber = nullptr;
  CBlower* blower = nullptr;
  CHeap* heap = nullptr;
  BalloonTasks* balloonTasks = nullptr;
  IItemNode* slot = nullptr;
};

// No Run stands between the first tap and its checks: the place is busy as soon as the heap is
// tapped. The last refusal comes after the 2 seconds of blowing, when cook stage 2 means the
// balloon is done.
TEST_F(Blowers, OnlyTheFirstPlaceReceivesFromTheHeapAndNothingWhileItWorks)
{
  Build();
  EXPECT_EQ(Busy(), "000");
  heap->OnTap(kOnHeap, &slot);
  EXPECT_EQ(Busy(), "100");
  EXPECT_EQ(blower->m_bIdle, 0);
  EXPECT_EQ(blower->m_lPlaces.front()->GetItemData().m_eNodeState, ITEM_NODE_WORKING);
  heap->OnTap(kOnHeap, &slot);
  EXPECT_EQ(Busy(), "100") << "ignored while the first place works";
  EXPECT_EQ(blower->OnTap(kOnFirst, &slot), CApparatus::kTapNotHandled) << "not done yet";
  Run(2.0f);
  EXPECT_EQ(blower->m_lPlaces.front()->GetItemData().m_iCookStage, 2);
  heap->OnTap(kOnHeap, &slot);
  EXPECT_EQ(Busy(), "100") << "nor while it holds a balloon";
}

// Both rounds use one blower, so the second also shows that the first left its place usable. A
// balloon let go costs one lost balloon and sends ItemReturned as well; one left for the 3 seconds
// of BurnTime is recycled without counting as lost.
TEST_F(Blowers, ABalloonLetGoOrLeftTooLongGoesIntoTheTrashBinWithoutAFlight)
{
  const struct {
    bool letGo;
    float wait;
    int lost;
  } cases[] = {{true, 0.0f, 1}, {false, 3.0f, 0}};
  Build();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letGo);
    balloonTasks->lost = 0;
    heap->OnTap(kOnHeap, &slot);
    Run(2.0f);
    if (c.letGo) {
      ASSERT_EQ(blower->OnTap(kOnFirst, &slot), CApparatus::kTapDragStarted);
      EXPECT_EQ(slot, blower->m_pcKindDragNode);
      blower->m_pcKindDragNode->m_pItemData->m_eNodeState = ITEM_NODE_RETURNING;
    }
    // Cleared after the drag has begun, so the counts cover only the throwing away.
    events.sent.clear();
    Run(c.wait + kFrame);
    EXPECT_EQ(Count(kRecycled), 1) << "thrown away in the first frame";
    EXPECT_EQ(Count(kReturned), c.letGo ? 1 : 0);
    EXPECT_EQ(balloonTasks->lost, c.lost);
    Run(kFrame * 2.0f);
    EXPECT_EQ(Busy(), "000") << "the place is free again";
    EXPECT_EQ(blower->m_bIdle, 1);
  }
}

// The expected rate is 60 / CookingTime * PlaceCount: 60 / 4 * 2 = 30, 60 / 3 * 1 = 20 and 60 / 6
// * 3 = 30.
TEST_F(Blowers, ItemsPerMinuteFollowCookingTimeAndPlaceCount)
{
  const struct {
    const char* cookingTime;
    const char* placeCount;
    float perMinute;
  } cases[] = {{"4", "2", 30.0f}, {"3", "1", 20.0f}, {"6", "3", 30.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cookingTime);
    Build(c.cookingTime, c.placeCount);
    EXPECT_FLOAT_EQ(blower->m_fItemsPerMinute, c.perMinute);
  }
}

} // namespace
