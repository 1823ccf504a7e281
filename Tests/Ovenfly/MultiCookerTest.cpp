/*
 * Drives a two-pan grill through loading, cooking, burning, dragging and dropping, and checks what
 * a pan holds and in what condition. Build parses a grill that yields either a burger or a plain
 * patty, then binds the machine's zone, the pans and the dragged picture. Load taps the machine
 * and runs the one frame that starts the work, and Run moves time on from there. Results are read
 * from the pans' item data, the answer and slot of a tap, the sent events and the captured log.
 */
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Resources/Spine/ulResourceSpineAnim.h"
#include "Platform/System/Log.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Apparatus/ovMultiCooker.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovMouseInput.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/KitchenFakes.h"
#include "Tests/Ovenfly/KitchenNodeSupport.h"
#include "Tests/Ovenfly/SpineFixture.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;


// A two-pan grill: the machine at (0, 0.5), pans at (-0.3, 0) and
// (0.3, 0). A patty cooks in two seconds and burns four seconds later; a
// grilled patty and a bun make a burger.
class MultiCookers : public KitchenNodeTest {
protected:
  void SetUp() override
  {
    KitchenNodeTest::SetUp();
    patty = Ingredient("Patty");
    bun = Ingredient("Bun");
    location->m_ingredientIndices.Insert(0, "Patty");
    location->m_ingredientIndices.Insert(1, "Bun");
    CDish* burger = Dish("Burger", {patty, bun});
    // Component 0 is the patty, so the burger asks for it grilled; the bun gets no such demand
    // here.
    burger->m_components[0].condition = ITEM_CONDITION_GRILLED;
    // A global switch, so TearDown has to set it back or it would carry over into later tests.
    g_bMousePointer = true;
    LogLines().clear();
    Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
  }
  void TearDown() override
  {
    Platform::System::SetLogSink(nullptr);
    g_bMousePointer = false;
    objects.clear(); // before their resources go
    KitchenNodeTest::TearDown();
  }

  // With the burger as output a pan can take a bun on top of its patty. The tests that drag the
  // patty itself off the pan pass false for the dish.
  void Build(const char* preparation = "Grill", bool dish = true)
  {
    Tools::ApparatusXml xml{{{"Name", "Grill"}, {"BaseIngredient", "Patty"}}};
    xml.outputs.push_back(dish ? std::pair<std::string, std::string>{"Dish", "Burger"}
                               : std::pair<std::string, std::string>{"Ingredient", "Patty"});
    // The preparation decides the condition of a cooked item: Grill gives ITEM_CONDITION_GRILLED
    // and Bake gives ITEM_CONDITION_BAKED.
    xml.outputAttributes = {{"Preparation", preparation}};
    xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", "2"}, {"CookingTime", "2"}, {"BurnTime", "4"}});
    grill = Add(Parse<CMultiCooker>(xml, int(EApparatusKind::MultiCooker)).release());
    grill->CreateItemNodes();
    grill->SetUpgradeLevel(0, true);
    grill->Unlock();
    location->RebuildActiveApparatusList();
    // The zone without a PlaceNR belongs to the whole machine, and a tap on it fills a pan. The
    // numbered zones below belong to one pan each.
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, kOnMachine, {0.4f, 0.4f}));
    for (int place = 1; place <= 2; ++place) {
      const Vector2 at{place == 1 ? -0.3f : 0.3f, 0.0f};
      Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}, at, {0.2f, 0.2f}));
      Bind(Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", place}}, at));
    }
    Bind(Sprite({{"ApparatusPart", "DragableItem"}}, {}));
    grill->RefreshVisuals();
    grill->ResetAll();
    events.sent.clear();
  }
  L::CSpriteObject* Sprite(std::vector<std::pair<const char*, const char*>> texts,
                           std::vector<std::pair<const char*, int>> ints, Vector2 position = {0.0f, 0.0f},
                           Vector2 size = {0.1f, 0.1f})
  {
    return Object<L::CSpriteObject>(std::move(texts), std::move(ints), position, size);
  }
  void Bind(L::IObject* object) { EXPECT_FALSE(grill->BindLayoutObject(object, nullptr)); }
  void Run(float seconds)
  {
    for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame)
      grill->Update({0.0f, 0.0f}, kFrame);
  }
  // A loaded pan starts its work in the frame after the tap.
  void Load()
  {
    grill->OnTap(kOnMachine, &slot);
    Run(kFrame);
  }
  CItemData& Pan(int place) { return grill->FindPlace(place)->GetItemData(); }
  // A bun carried from elsewhere is released over the first pan.
  bool DropBun()
  {
    carried = std::make_unique<CItemNode>("BunDrag", grill, true);
    carried->GetItemData().SetOutputItem(bun, true);
    // Set by hand because no tap began this drag. The node stays in the fixture, so a test can see
    // afterwards whether the drop used it up.
    carried->GetItemData().m_eNodeState = ITEM_NODE_DRAGGED;
    return grill->OnPointerUp(kOnFirstPan, carried.get());
  }

  static constexpr float kFrame = 0.125f;
  static constexpr Vector2 kOnMachine{0.0f, 0.5f};
  static constexpr Vector2 kOnFirstPan{-0.3f, 0.0f};
  CIngredient* patty = nullptr;
  CIngredient* bun = nullptr;
  CMultiCooker* grill = nullptr;
  std::unique_ptr<CItemNode> carried;
  IItemNode* slot = nullptr;
};

TEST_F(MultiCookers, ALoadAnswersNotHandledAndTheCookedItemCarriesThePreparation)
{
  const struct {
    const char* preparation;
    int condition;
  } cases[] = {{"Grill", ITEM_CONDITION_GRILLED}, {"Bake", ITEM_CONDITION_BAKED}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.preparation);
    objects.clear();
    Build(c.preparation);
    EXPECT_EQ(grill->m_iStage, c.condition);
    // The answer is "not handled" even though a patty was placed, so the event and the active pan
    // are what prove the load.
    EXPECT_EQ(grill->OnTap(kOnMachine, &slot), CApparatus::kTapNotHandled);
    EXPECT_EQ(events.sent.back(), (SentEvent{kPlaced, "Grill", "Patty", 1}));
    EXPECT_TRUE(grill->FindPlace(1)->m_bActive);
    EXPECT_FALSE(grill->FindPlace(2)->m_bActive) << "one pan per tap";
    EXPECT_EQ(slot, nullptr);
    // One frame starts the work and 16 more cook it: 17 frames bring the patty to exactly two
    // seconds.
    Run(kFrame + 2.0f);
    EXPECT_EQ(Pan(1).m_eCondition, c.condition);
    // The condition is kept twice, on the pan's item and on the record of the ingredient it holds,
    // and both must agree.
    EXPECT_EQ(Pan(1).m_held.front().condition, c.condition);
    EXPECT_EQ(events.sent.back(), (SentEvent{kCooked, "Grill", "Patty", 1}));
  }
}

TEST_F(MultiCookers, ADraggedIngredientIsTakenOnlyByAPanCarryingThePreparation)
{
  // Zero seconds run no frame beyond Load, so that pan holds a patty that is still raw and turns
  // the bun away. Two seconds give a grilled one that accepts it.
  const struct {
    float cooked;
    bool taken;
  } cases[] = {{0.0f, false}, {2.0f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cooked);
    objects.clear();
    Build();
    Load();
    Run(c.cooked);
    EXPECT_EQ(DropBun(), c.taken);
    EXPECT_EQ(Pan(1).m_held.size(), c.taken ? 2u : 1u);
    if (!c.taken)
      continue;
    EXPECT_EQ(Pan(1).m_iCookStage, 2);
    // The loop covers the bun too: once in the pan it has the same condition as the patty.
    for (const SItemRecord& held : Pan(1).m_held)
      EXPECT_EQ(held.condition, ITEM_CONDITION_GRILLED);
    EXPECT_EQ(carried->GetItemData().m_eNodeState, ITEM_NODE_USED);
  }
}

TEST_F(MultiCookers, ATakenIngredientTravelsRawAndOnItsReturnBurnsDownUnlessBurnedAlready)
{
  // Two seconds end at a cooked patty, six (2 to cook and 4 to burn) at a burned one. The cooked
  // one loses its condition while carried and regains it at home, where its pan works on; the
  // burned one keeps its condition and its pan is idle.
  const struct {
    float wait;
    int carriedCondition;
    int homeCondition;
    int homeState;
  } cases[] = {{2.0f, ITEM_CONDITION_NONE, ITEM_CONDITION_GRILLED, ITEM_NODE_WORKING},
               {6.0f, ITEM_CONDITION_BURNED, ITEM_CONDITION_BURNED, ITEM_NODE_IDLE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wait);
    objects.clear();
    Build("Grill", false);
    Load();
    Run(c.wait);
    ASSERT_EQ(grill->OnTap(kOnFirstPan, &slot), CApparatus::kTapDragStarted);
    CApparatusNode& drag = *grill->m_pcKindDragNode;
    EXPECT_EQ(slot, &drag);
    EXPECT_EQ(drag.m_pItemData, &Pan(1)) << "the drag shows the pan's own item";
    EXPECT_EQ(Pan(1).m_eCondition, c.carriedCondition);
    // The drag node points at this same item, so changing the state here is enough to send the
    // drag home.
    Pan(1).m_eNodeState = ITEM_NODE_RETURNING;
    // The way back is over when the drag node turns inactive. The cap of 20 frames, 2.5 seconds,
    // keeps a return that never ends from hanging the test.
    for (int frame = 0; frame < 20 && drag.m_bActive; ++frame)
      grill->Update({0.0f, 0.0f}, kFrame);
    EXPECT_EQ(Pan(1).m_eCondition, c.homeCondition);
    EXPECT_EQ(Pan(1).m_eNodeState, c.homeState);
    EXPECT_TRUE(grill->FindPlace(1)->m_bActive);
    // Four seconds are the whole burn time, so the patty is burned by then however much of that
    // time was left.
    Run(4.0f);
    EXPECT_EQ(Pan(1).m_eCondition, ITEM_CONDITION_BURNED) << "it went on burning down";
  }
}

// The first pan shows a Spine picture whose "Burned_lvl0" lasts a second: the
// burned patty stays on the pan until that animation has played out.
TEST_F(MultiCookers, APanWhoseSpineStillPlaysCannotBeTaken)
{
  Ulmara::CResourceManager::GetInstance()->AddLoader(new Ulmara::CResourceSpineAnim::CLoader(11));
  Ulmara::CResourceBase* resource = LoadSpineResource(TestDir(), "Pan", {SpineClip("Burned_lvl0", 1.0f)});
  Build("Grill", false);
  // This is a second output picture for pan 1, next to the sprite that Build has bound.
  auto* picture = Object<L::CSpineAnimObject>({{"ApparatusPart", "Output"}}, {{"PlaceNR", 1}}, kOnFirstPan);
  picture->m_pAsset->SetValue(resource);
  picture->Update();
  Bind(picture);
  Load();
  // Cooking and burning take 6 seconds, about 48 frames, so 100 is ample. Going frame by frame
  // stops as stage 3 begins, which lets the waits below be counted from the start of the clip.
  for (int frame = 0; frame < 100 && Pan(1).m_iCookStage != 3; ++frame)
    Run(kFrame);
  ASSERT_EQ(Pan(1).m_iCookStage, 3);
  Ulmara::CSpineAnimation* burning = Pan(1).SpineInstance(picture);
  ASSERT_NE(burning, picture->GetAnimation()) << "the pan plays its own instance";
  EXPECT_STREQ(burning->GetCurrentAnimationName(0), "Burned_lvl0");

  EXPECT_EQ(grill->OnTap(kOnFirstPan, &slot), CApparatus::kTapNotHandled);
  Run(0.5f);
  EXPECT_EQ(grill->OnTap(kOnFirstPan, &slot), CApparatus::kTapNotHandled) << "half way through";
  EXPECT_EQ(slot, nullptr);
  // With the half second before, this makes 1.125 seconds, one frame more than the clip lasts.
  Run(0.625f);
  EXPECT_EQ(grill->OnTap(kOnFirstPan, &slot), CApparatus::kTapDragStarted) << "played out";
  EXPECT_EQ(slot, grill->m_pcKindDragNode);
}

TEST_F(MultiCookers, PartsOfAPanTheMachineDoesNotHaveAreIgnoredWithALogLine)
{
  Build();
  LogLines().clear();
  // Pan 3 lies at x = 0.9, well away from the zones of the real pans, so the tap below cannot meet
  // one of them instead.
  Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", 3}}, {0.9f, 0.0f}, {0.2f, 0.2f}));
  Bind(Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", 3}}, {0.9f, 0.0f}));
  EXPECT_EQ(LogLines().size(), 2u);
  EXPECT_EQ(grill->m_lPlaces.size(), 2u);
  EXPECT_EQ(grill->OnTap({0.9f, 0.0f}, &slot), CApparatus::kTapNotHandled);
}

} // namespace
