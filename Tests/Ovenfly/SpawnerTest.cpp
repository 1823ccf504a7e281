/*
 * Builds a spawner from generated XML, binds hand-made sprites to it as selection areas and state
 * parts, and then drives it with fixed time steps and taps. Build has to come first in each test,
 * and RefreshBreakdownEligibility then sets the shown places working. From there the tests watch
 * the node states, the events sent, the started UI sounds and the visibility of the parts. Time
 * passes in steps of an eighth of a second, so the expected moments are exact multiples of that
 * step.
 */
#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Apparatus/ovSpawner.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/KitchenFakes.h"
#include "Tests/Ovenfly/KitchenNodeSupport.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;


// A tea urn with up to three taps in a row at y 0 (x 0, 0.5, 1.0), its
// whole front a selection area; tea brews four seconds.
class Spawners : public KitchenNodeTest {
protected:
  void SetUp() override
  {
    KitchenNodeTest::SetUp();
    tea = Ingredient("Tea");
    location->m_ingredientIndices.Insert(0, "Tea");
    // A global that TearDown sets back, so that other tests do not inherit it.
    g_bMousePointer = true;
  }
  void TearDown() override
  {
    g_bMousePointer = false;
    objects.clear();
    KitchenNodeTest::TearDown();
  }

  CSpawner* Build(const char* activateTime, bool finishing, int places = 2)
  {
    Tools::ApparatusXml xml{{{"Name", "Urn"}, {"BaseIngredient", "Tea"}}};
    xml.outputs.push_back({"Ingredient", "Tea"});
    // Level 0 takes its place count and warning time from the test. Level 1 below has three
    // places, for the upgrade made while running.
    xml.upgrades.push_back({{"Level", "0"}, {"CookingTime", "4"}, {"PlaceCount", std::to_string(places)},
                            {"ActivateTime", activateTime}});
    xml.upgrades.push_back({{"Level", "1"}, {"CookingTime", "4"}, {"PlaceCount", "3"}});
    urn = Add(Parse<CSpawner>(xml, int(EApparatusKind::Spawner)).release());
    urn->CreateItemNodes();
    urn->SetUpgradeLevel(0, true);
    urn->Unlock();
    location->RebuildActiveApparatusList();
    // The wide zone has no PlaceNR and covers the whole front; the small ones that follow belong
    // to one place each. A tap can thus hit the front and miss every place.
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, {0.5f, 0.0f}, {1.6f, 0.6f}));
    for (int place = 1; place <= 3; ++place)
      Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}, {0.5f * float(place - 1), 0.0f},
                  {0.2f, 0.2f}));
    active = Sprite({{"ApparatusState", "Active"}}, {});
    Bind(active);
    // Left out on request, because without a Finishing part there is no spill warning either.
    if (finishing) {
      finishingPart = Sprite({{"ApparatusState", "Finishing"}}, {});
      Bind(finishingPart);
    }
    urn->RefreshVisuals();
    urn->ResetAll();
    // Setting up may send events of its own; dropping them lets tests address events by index.
    events.sent.clear();
    return urn;
  }
  L::CSpriteObject* Sprite(std::vector<std::pair<const char*, const char*>> texts,
                           std::vector<std::pair<const char*, int>> ints, Vector2 position = {0.0f, 0.0f},
                           Vector2 size = {0.1f, 0.1f})
  {
    return Object<L::CSpriteObject>(std::move(texts), std::move(ints), position, size);
  }
  void Bind(L::IObject* object) { urn->BindLayoutObject(object, nullptr); }
  void Run(float seconds)
  {
    // The small margin keeps a rounding error in the sum from adding one more step.
    for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame)
      urn->Update({0.0f, 0.0f}, kFrame);
  }
  CItemNode& Place(int number) { return *urn->FindPlaceNode(number); }
  int Warnings() const { return int(gameSounds->uiStarted.size()); }

  // A power of two, so adding it up is exact in a float: 4 s are 32 steps.
  static constexpr float kFrame = 0.125f;
  CIngredient* tea = nullptr;
  CSpawner* urn = nullptr;
  L::CSpriteObject* active = nullptr;
  L::CSpriteObject* finishingPart = nullptr;
  IItemNode* slot = nullptr;
};

TEST_F(Spawners, EveryShownPlaceStartsAtTheLevelStartAndFinishesAfterTheCookingTime)
{
  Build("1", false);
  EXPECT_TRUE(Place(1).m_bShown);
  EXPECT_TRUE(Place(2).m_bShown);
  EXPECT_FALSE(Place(3).m_bShown) << "beyond the level's PlaceCount";
  urn->RefreshBreakdownEligibility();
  EXPECT_EQ(Place(1).GetItemData().m_eNodeState, ITEM_NODE_WORKING);
  EXPECT_EQ(events.Ids(), (std::vector<int>{kTurnedOn, kTurnedOn}));
  EXPECT_TRUE(active->IsVisible());
  EXPECT_EQ(urn->m_bIdle, 0);
  Run(4.0f);
  EXPECT_EQ(Place(1).GetItemData().m_eNodeState, ITEM_NODE_IDLE);
  EXPECT_EQ(Place(1).GetItemData().m_iCookStage, 2);
  EXPECT_EQ(urn->m_bIdle, 1);
  EXPECT_FALSE(active->IsVisible());
  // Indexes 0 and 1 are the two turned-on events, so index 2 is the first one sent after cooking.
  EXPECT_EQ(events.sent[2], (SentEvent{kCooked, "Urn", "Tea", 1}));
  EXPECT_EQ(tasks->dishes, (std::vector<std::string>{"Tea", "Tea"}));
  EXPECT_EQ(Warnings(), 0) << "without Finishing parts no spill sound";

  urn->SetUpgradeLevel(1, false);
  EXPECT_TRUE(Place(3).m_bShown) << "a higher level shows more places at once";
}

TEST_F(Spawners, ATapAnywhereOnTheAreaTakesTheFirstReadyItem)
{
  Build("1", false);
  urn->RefreshBreakdownEligibility();
  Run(4.0f);
  events.sent.clear();
  // At y 0.25 the point lies on the wide zone but outside the small ones, so the lowest ready
  // place is taken.
  ASSERT_EQ(urn->OnTap({0.5f, 0.25f}, &slot), CApparatus::kTapDragStarted) << "misses both taps";
  EXPECT_EQ(slot, urn->m_pDragNode);
  EXPECT_EQ(urn->m_pDragNode->m_iPlace, 1);
  EXPECT_TRUE(Place(1).m_bTakeable);
  EXPECT_FALSE(Place(1).m_bActive);
  EXPECT_EQ(urn->m_pDragNode->GetItemData().m_eNodeState, ITEM_NODE_DRAGGED);
  EXPECT_EQ(events.sent, (std::vector<SentEvent>{{kDragStarted, "Urn", "Tea", 1}}));
  EXPECT_EQ(tasks->resets, 1);

  ASSERT_EQ(urn->OnTap({0.5f, 0.0f}, &slot), CApparatus::kTapDragStarted) << "a tap on the second tap";
  EXPECT_EQ(urn->m_pDragNode->m_iPlace, 2);
  EXPECT_TRUE(Place(1).m_bActive) << "the unsettled item went home first";
  EXPECT_FALSE(Place(1).m_bTakeable);

  // Set by hand in place of a real delivery; the next Update sees the used item and sets place 2
  // working again.
  urn->m_pDragNode->GetItemData().m_eNodeState = ITEM_NODE_USED;
  urn->Update({0.0f, 0.0f}, kFrame);
  EXPECT_EQ(Place(2).GetItemData().m_eNodeState, ITEM_NODE_WORKING) << "a used item starts the next at once";
  EXPECT_EQ(urn->OnTap({3.0f, 3.0f}, &slot), CApparatus::kTapNotHandled);
}

TEST_F(Spawners, TheEarlyWarningFiresOncePerCycleWhenTheRemainingTimeDropsBelowActivateTime)
{
  // Cooking takes 4 s. With "1", the remaining time at 3.0 s is exactly 1 and not yet below it; at
  // 3.125 s it is 0.875 and the warning fires. With "0" the remaining time does not get below the
  // limit, and with "9" the first step already qualifies.
  const struct {
    const char* activateTime;
    float warnAfter; // -1: never
  } cases[] = {{"1", 3.125f}, {"0", -1.0f}, {"9", 0.125f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.activateTime);
    // Each case builds a new urn with new sprites, so those of the last case and its recorded
    // sounds are dropped first.
    objects.clear();
    gameSounds->uiStarted.clear();
    Build(c.activateTime, true, 1);
    urn->RefreshBreakdownEligibility();
    float warnedAt = -1.0f;
    for (float t = kFrame; t <= 4.0f; t += kFrame) {
      urn->Update({0.0f, 0.0f}, kFrame);
      if (warnedAt < 0.0f && Warnings() > 0)
        warnedAt = t;
    }
    EXPECT_FLOAT_EQ(warnedAt, c.warnAfter);
    EXPECT_EQ(Warnings(), c.warnAfter < 0.0f ? 0 : 1) << "once per cycle";
    if (c.warnAfter >= 0.0f) {
      EXPECT_EQ(gameSounds->uiStarted.front(), int(Sound_Spill_Tea));
    }
    EXPECT_FALSE(finishingPart->IsVisible()) << "the finished item hides the Finishing parts";
  }
}

TEST_F(Spawners, TheWarningNeverFiresForAZeroDuration)
{
  Build("1", true, 1);
  // The override replaces the 4 s with 0. The remaining time is then below the ActivateTime of 1
  // from the start, yet no warning may sound, while the item still reaches stage 2.
  urn->m_bDurationOverride = true;
  urn->m_fDurationOverride = 0.0f;
  urn->RefreshBreakdownEligibility();
  Run(1.0f);
  EXPECT_EQ(Warnings(), 0);
  EXPECT_EQ(Place(1).GetItemData().m_iCookStage, 2);
}

TEST_F(Spawners, GetPartPositionOfPlaceZeroIsTheOrigin)
{
  Build("1", false);
  // The wide SelectionZone without a PlaceNR sits at x 0.5, and asking for place 0 must not return
  // it. A name that no part has gives the same origin.
  for (const char* part : {"SelectionZone", "Output", "Anything"}) {
    const Vector2 at = urn->GetPartPosition(part, 0);
    EXPECT_EQ(at.x, 0.0f);
    EXPECT_EQ(at.y, 0.0f);
  }
}

} // namespace
