/*
 * Steps a blender by hand through filling, blending, dragging out and spoiling. The fixture parses
 * it from XML built in memory, binds layout sprites to it by their ApparatusPart and PlaceNR
 * values, resets it and empties the event log. The tests put an orange in with ReceiveItem, let
 * time pass with Run and read the outcome from the blender's own members and the sent events. The
 * last test builds blenders of its own, where only the positions of the bound pictures matter.
 */
#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Apparatus/ovBlender.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovMouseInput.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/KitchenFakes.h"
#include "Tests/Ovenfly/KitchenNodeSupport.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;


// A juice blender: its body at (0, 0.5), the jug (place 1) at (0, 0). A
// drink takes five seconds, seven while broken.
class Blenders : public KitchenNodeTest {
protected:
  void SetUp() override
  {
    KitchenNodeTest::SetUp();
    orange = Ingredient("Orange");
    location->m_ingredientIndices.Insert(0, "Orange");
    // A blank upgrade record for level 0, which the spoiling test later fetches with
    // FindUpgrade(0) and fills with times.
    orange->AddUpgrade(SIngredientUpgrade{});
    orange->SetUpgradeLevel(0, true);
    g_bMousePointer = true;
    Tools::ApparatusXml xml{{{"Name", "Juicer"}}};
    xml.outputs.push_back({"Ingredient", "Orange"});
    xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", "1"}, {"CookingTime", "5"}, {"BrokenTime", "7"}});
    blender = Add(Parse<CBlender>(xml, int(EApparatusKind::Blender)).release());
    blender->CreateItemNodes();
    blender->SetUpgradeLevel(0, true);
    blender->Unlock();
    location->RebuildActiveApparatusList();
    // The zone without a PlaceNR is the body, the one with PlaceNR 1 the jug. Their centres are
    // 0.5 apart and the jug's zone is only 0.3 in size, so a tap at kOnBody cannot land on the
    // jug.
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, kOnBody, {0.4f, 0.4f}));
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", 1}}, kOnJug, {0.3f, 0.3f}));
    Bind(Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", 1}}, kOnJug));
    // Kept in a member because DisperseRecord finds the jug's record by comparing this pointer.
    disperse = Sprite({{"ApparatusPart", "Output"}, {"IngredientActivity", "StartsDisperse"}}, {{"PlaceNR", 1}}, kOnJug);
    Bind(disperse);
    Bind(Sprite({{"ApparatusPart", "DragableItem"}}, {}));
    GiveSound(*blender, APPARATUS_SOUND_FINISHED);
    blender->RefreshVisuals();
    blender->ResetAll();
    events.sent.clear();
  }
  void TearDown() override
  {
    // The flag is a global and would otherwise stay set for the tests that run next.
    g_bMousePointer = false;
    KitchenNodeTest::TearDown();
  }

  L::CSpriteObject* Sprite(std::vector<std::pair<const char*, const char*>> texts,
                           std::vector<std::pair<const char*, int>> ints, Vector2 position = {0.0f, 0.0f},
                           Vector2 size = {0.1f, 0.1f})
  {
    return Object<L::CSpriteObject>(std::move(texts), std::move(ints), position, size);
  }
  void Bind(L::IObject* object) { EXPECT_FALSE(blender->BindLayoutObject(object, nullptr)); }
  void Run(float seconds)
  {
    // The tolerance keeps a rounding remainder from adding a frame: Run(5.0f) makes 40 updates and
    // Run(4.875f) makes 39.
    for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame)
      blender->Update({0.0f, 0.0f}, kFrame);
  }
  CItemData& Jug() { return blender->m_pcPlaceNode->GetItemData(); }
  const SItemObject* DisperseRecord()
  {
    for (const SItemObject* record : Jug().m_objects)
      if (record->object == disperse)
        return record;
    return nullptr;
  }

  // An eighth of a second is exact in binary, so the summed frames meet limits such as 5.0 without
  // drift.
  static constexpr float kFrame = 0.125f;
  static constexpr Vector2 kOnBody{0.0f, 0.5f};
  static constexpr Vector2 kOnJug{0.0f, 0.0f};
  CIngredient* orange = nullptr;
  CBlender* blender = nullptr;
  L::CSpriteObject* disperse = nullptr;
  IItemNode* slot = nullptr;
};

// Each row is checked on both sides of its limit. For 5 seconds, 39 frames must leave the blender
// active and the 40th must finish it. The last row shows that the override also wins over the
// broken time: 2 seconds, not 7.
TEST_F(Blenders, ADrinkTakesTheOverrideOrWhileBrokenTheBrokenTime)
{
  const struct {
    bool override;
    int repairState;
    float seconds;
  } cases[] = {{false, IApparatus::REPAIR_ARMED, 5.0f},
               {true, IApparatus::REPAIR_ARMED, 2.0f},
               {false, IApparatus::REPAIR_BROKEN, 7.0f},
               {true, IApparatus::REPAIR_BROKEN, 2.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    blender->ResetAll();
    blender->m_bDurationOverride = c.override;
    blender->m_fDurationOverride = 2.0f;
    blender->m_iRepairState = c.repairState;
    events.sent.clear();
    blender->ReceiveItem(orange, blender);
    ASSERT_EQ(blender->m_eApparatusState, APPARATUS_STATE_ACTIVE);
    EXPECT_EQ(blender->m_bIdle, 0);
    Run(c.seconds - kFrame);
    EXPECT_EQ(blender->m_eApparatusState, APPARATUS_STATE_ACTIVE);
    Run(kFrame);
    EXPECT_EQ(blender->m_eApparatusState, APPARATUS_STATE_FINISHED);
    EXPECT_EQ(events.sent.back(), (SentEvent{kCooked, "Juicer", "Orange", 1}));
    blender->OnItemUsed(1);
  }
}

TEST_F(Blenders, AnIngredientIsTakenOnlyWhileTheJugIsIdleAndEmpty)
{
  blender->ReceiveItem(orange, blender);
  blender->ReceiveItem(orange, blender);
  EXPECT_EQ(Jug().m_held.size(), 1u) << "a working jug takes nothing more";
  Run(5.0f);
  blender->ReceiveItem(orange, blender);
  EXPECT_EQ(Jug().m_held.size(), 1u) << "nor one holding a drink";
  // The drink is ready by now, so only the position can be the reason for the refusal.
  EXPECT_EQ(blender->OnTap(kOnBody, &slot), CApparatus::kTapNotHandled) << "the body is not the jug";
}

TEST_F(Blenders, ADrinkReleasedOverNothingFliesBackAndTheBlenderIsFinishedAgain)
{
  blender->ReceiveItem(orange, blender);
  Run(5.0f);
  ASSERT_EQ(Plays(*blender, APPARATUS_SOUND_FINISHED), 1);
  ASSERT_EQ(blender->OnTap(kOnJug, &slot), CApparatus::kTapDragStarted);
  CBlenderNode& drag = *blender->m_pcKindDragNode;
  EXPECT_EQ(slot, &drag);
  EXPECT_TRUE(blender->m_bEmpty);
  EXPECT_EQ(drag.GetItemData().m_eNodeState, ITEM_NODE_DRAGGED);
  EXPECT_EQ(drag.GetItemData().m_held.size(), 1u) << "the drag carries a copy of the drink";
  EXPECT_FALSE(blender->m_pcPlaceNode->m_bActive);
  // Stands in for letting go over nothing: the test sets the state directly and Update does the
  // rest of the flight.
  drag.GetItemData().m_eNodeState = ITEM_NODE_RETURNING;
  // At most 20 frames, or 2.5 seconds, so a flight that never ends fails the next check instead of
  // hanging the test.
  for (int frame = 0; frame < 20 && drag.m_bActive; ++frame)
    blender->Update({0.0f, 0.0f}, kFrame);
  EXPECT_FALSE(drag.m_bActive);
  EXPECT_EQ(blender->m_eApparatusState, APPARATUS_STATE_FINISHED);
  EXPECT_FALSE(blender->m_bEmpty);
  EXPECT_TRUE(blender->m_pcPlaceNode->m_bActive);
  EXPECT_FALSE(blender->m_pcPlaceNode->m_bTakeable);
  EXPECT_EQ(Plays(*blender, APPARATUS_SOUND_FINISHED), 1) << "it had not been working again";
  EXPECT_EQ(blender->OnTap(kOnJug, &slot), CApparatus::kTapDragStarted) << "and it can be taken again";
}

// Time past the finish is what counts. Four seconds fall short of the 5 of blending; three more
// reach 2 seconds past it, the PreExpirationTime; five more reach 7, beyond the ExpirationTime of
// 6. With an ExpirationTime of 0 the drink stays good for the same 7 seconds.
TEST_F(Blenders, AFinishedDrinkSpoilsOnlyWithAnExpirationTimeAndItsDisperseObjectsComeOnOnce)
{
  const struct {
    float expiration;
    int condition;
  } cases[] = {{0.0f, ITEM_CONDITION_NONE}, {6.0f, ITEM_CONDITION_BURNED}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expiration);
    blender->ResetAll();
    SIngredientUpgrade* upgrade = orange->FindUpgrade(0);
    upgrade->PreExpirationTime = 2.0f;
    upgrade->ExpirationTime = c.expiration;
    blender->ReceiveItem(orange, blender);
    Run(4.0f);
    EXPECT_EQ(Jug().m_held.front().condition, ITEM_CONDITION_NONE) << "nothing spoils while it blends";
    EXPECT_FALSE(DisperseRecord()->visible);
    Run(1.0f + 2.0f);
    EXPECT_TRUE(Jug().m_bPreExpired);
    EXPECT_TRUE(DisperseRecord()->visible) << "on at PreExpirationTime";
    // Hidden by hand, so that switching it on a second time would show up after the next Run.
    const_cast<SItemObject*>(DisperseRecord())->visible = false;
    Run(5.0f);
    EXPECT_FALSE(DisperseRecord()->visible) << "only once";
    EXPECT_EQ(Jug().m_held.front().condition, c.condition);
    blender->OnItemUsed(1);
  }
}

// A jug laid out as a Dummy marks where the drink is drawn: the pictures of
// the drag node stand there. A pictured jug leaves them where they are.
TEST_F(Blenders, ADummyJugPlacesTheDragPicturesAtItsPosition)
{
  constexpr Vector2 kMark{0.3f, -0.2f};
  // Differs from kMark in both coordinates, so a picture that moved can't be mistaken for one that
  // stayed.
  constexpr Vector2 kLaidOut{-0.5f, 0.4f};
  for (const bool dummyJug : {true, false}) {
    SCOPED_TRACE(dummyJug ? "Dummy jug" : "pictured jug");
    Tools::ApparatusXml xml{{{"Name", "Smoothie"}}};
    xml.outputs.push_back({"Ingredient", "Orange"});
    xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", "1"}, {"CookingTime", "5"}});
    auto* other = Add(Parse<CBlender>(xml, int(EApparatusKind::Blender)).release());
    other->CreateItemNodes();
    other->SetUpgradeLevel(0, true);
    L::IObject* jug = dummyJug ? static_cast<L::IObject*>(Object<L::CDummyObject>({{"ApparatusPart", "Output"}},
                                                                                  {{"PlaceNR", 1}}, kMark))
                               : Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", 1}}, kMark);
    EXPECT_FALSE(other->BindLayoutObject(jug, nullptr));
    std::vector<L::CSpriteObject*> pictures;
    // Two pictures, to show that the position applies to each bound one and not just the first.
    for (int i = 0; i < 2; ++i) {
      pictures.push_back(Sprite({{"ApparatusPart", "DragableItem"}}, {}, kLaidOut));
      EXPECT_FALSE(other->BindLayoutObject(pictures.back(), nullptr));
    }
    other->RefreshVisuals();
    for (const L::CSpriteObject* picture : pictures) {
      const Vector2 expected = dummyJug ? kMark : kLaidOut;
      EXPECT_FLOAT_EQ(picture->GetPosition().x, expected.x);
      EXPECT_FLOAT_EQ(picture->GetPosition().y, expected.y);
    }
  }
}

} // namespace
