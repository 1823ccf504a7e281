/*
 * Exercises a wrap station from the first dropped filling to the finished wrap being dragged away.
 * The fixture links a dish, two ingredient heaps and a Spine object to the wrapper, then taps the
 * table stock so that each test starts with a tortilla on the plate. Drops start Add animations,
 * which can hold the ingredient's heap busy, and a press followed by a long enough move starts the
 * roll. Time passes through Run alone, so the tests can look at the state before and after an
 * animation completes.
 */
#include <memory>

#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Spine/ulResourceSpineAnim.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/Location19/ovLoc19Heap.h"
#include "Src/Apparatus/Location19/ovLoc19Wrapper.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Tests/Ovenfly/Loc19Support.h"
#include "Tests/Ovenfly/SpineFixture.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// A wrap station of one plate at the origin, tortillas served from the
// table stock below it; the wrap of tortilla, chicken and lettuce rolls once
// chicken and lettuce are on. Chicken's Add animation lasts 0.5 s, the
// lettuce's (of its level 0) 0.05 s, "Roll" 1 s. Chicken and lettuce come
// from restaurant 19 heaps with "Idle" and "Active" pictures.
class Loc19Wrappers : public Loc19Kitchen {
protected:
  void SetUp() override
  {
    Loc19Kitchen::SetUp();
    // The loader is registered before LoadSpineResource is called further down for the wrap's
    // animations.
    Ulmara::CResourceManager::GetInstance()->AddLoader(new Ulmara::CResourceSpineAnim::CLoader(11));
    tortilla = LevelledIngredient("Tortilla", 1, 0);
    chicken = LevelledIngredient("Chicken", 1, 1);
    lettuce = LevelledIngredient("Lettuce", 1, 2);
    Dish("Wrap", {tortilla, chicken, lettuce});
    location->m_dishIndices.Insert(0, "Wrap");
    chickenHeap = MakeHeap("ChickenHeap", "Chicken");
    lettuceHeap = MakeHeap("LettuceHeap", "Lettuce");

    Tools::ApparatusXml xml{{{"Name", "Wrapper"}, {"BaseIngredient", "Tortilla"}}, {{"Dish", "Wrap"}}};
    Levels(xml, 1, {{"PlaceCount", "1"}});
    wrapper = Create<CLoc19Wrapper>("Loc19Wrapper", xml);
    // This zone has no PlaceNR and lies at kTable, which makes it the stock that a tap takes
    // tortillas from. The next one, with PlaceNR 1, is the plate at the origin.
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, kTable, {1.0f, 0.3f}));
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", 1}}, {0.0f, 0.0f}, {0.4f, 0.4f}));
    for (const char* name : {"Tortilla", "Chicken", "Lettuce"}) {
      std::vector<std::pair<const char*, const char*>> texts = {
          {"ApparatusPart", "Output"}, {"Ingredient_Loc19", name}, {"IngredientCondition", "Raw"}};
      // The base ingredient's picture also carries a part name, which the two fillings do without.
      if (std::string(name) == "Tortilla")
        texts.push_back({"IngredientPart", "Bottom"});
      Bind(Sprite(texts, {{"PlaceNR", 1}}));
    }
    // The lengths matter to the tests: 0.5 s is long enough to busy a heap, 0.05 s lies under the
    // 0.1 s limit, and the roll needs a full second before the wrap is cooked.
    spine = MakeSpineObject(LoadSpineResource(TestDir(), "Wrap",
                                              {{"Add_Chicken", 0.5f}, {"Add_Lettuce_lvl0", 0.05f}, {"Roll", 1.0f}}));
    objects.emplace_back(spine);
    Bind(spine);
    wrapper->RefreshVisuals();
    location->RebuildActiveApparatusList();
    wrapper->ResetAll();
    shelf = Add(new CGenericApparatus("Shelf", "", 7, game.get(), &dispatcher));
    // Puts the base on the plate through the normal tap path. The events this causes are cleared
    // afterwards, so a test sees those of its own actions.
    ASSERT_EQ(wrapper->OnTap(kTable, &slot), CApparatus::kTapUsed) << "a tortilla on the plate";
    events.sent.clear();
  }
  void TearDown() override
  {
    carried.reset();
    Loc19Kitchen::TearDown();
  }

  // Creates a heap with two pictures for ingredient level 0 and starts it in "Idle", so that a
  // switch to "Active" can be seen.
  CLoc19Heap* MakeHeap(const char* name, const char* ingredient)
  {
    Tools::ApparatusXml xml{{{"Name", name}, {"BaseIngredient", ingredient}}, {{"Ingredient", ingredient}}};
    Levels(xml, 1, {});
    auto* heap = Create<CLoc19Heap>("Loc19Heap", xml);
    for (const char* state : {"Idle", "Active"})
      heap->BindLayoutObject(
          Sprite({{"ApparatusPart", "TableIngredient"}, {"ApparatusState", state}}, {{"IngredientUpgrade", 0}}),
          nullptr);
    heap->ShowIngredientState("Idle");
    return heap;
  }
  void Bind(L::IObject* object) { EXPECT_FALSE(wrapper->BindLayoutObject(object, nullptr)); }
  // Drops a fresh dragged item on the plate and returns whether the wrapper took it. The new node
  // replaces the one from the previous call, so a test can drop several fillings in turn.
  bool Drop(COutputItem* item)
  {
    carried = std::make_unique<CItemNode>("Carried", shelf, true);
    carried->GetItemData().SetOutputItem(item, true);
    carried->GetItemData().m_eNodeState = ITEM_NODE_DRAGGED;
    carried->m_bActive = carried->m_bShown = true;
    return wrapper->OnPointerUp({0.0f, 0.0f}, carried.get());
  }
  // The heap's idle and active pictures.
  static std::string Pictures(const CLoc19Heap& heap)
  {
    // A plus marks a visible picture and a minus a hidden one, in the order of the heap's own
    // list. "Active-Idle+" is therefore a heap at rest.
    std::string shown;
    for (const L::IObject* part : heap.m_lTableIngredientParts)
      shown += std::string(GetPropertyApparatusState(part)) + (part->IsVisible() ? "+" : "-");
    return shown;
  }
  Ulmara::CSpineAnimation& Animation() { return *AnimationOf(spine); }
  void Run(float seconds)
  {
    // Advances in steps of 0.1 s with the pointer far from the zones. The small margin absorbs
    // float rounding, so 0.6 s makes six steps and not seven.
    for (float t = 0.0f; t < seconds - 0.001f; t += 0.1f)
      wrapper->Update({9.0f, 9.0f}, 0.1f);
  }
  int Stage() { return wrapper->FindPlate(1)->GetItemData().m_iCookStage; }

  static constexpr Vector2 kTable{0.0f, -0.6f};
  CIngredient* tortilla = nullptr;
  CIngredient* chicken = nullptr;
  CIngredient* lettuce = nullptr;
  CLoc19Heap* chickenHeap = nullptr;
  CLoc19Heap* lettuceHeap = nullptr;
  CLoc19Wrapper* wrapper = nullptr;
  L::CSpineAnimObject* spine = nullptr;
  CApparatus* shelf = nullptr;
  std::unique_ptr<CItemNode> carried;
  IItemNode* slot = nullptr;
};

TEST_F(Loc19Wrappers, AnAddAnimationKeepsItsHeapBusyUntilItCompletes)
{
  ASSERT_TRUE(wrapper->m_bHasBase);
  // The tortilla is already on from SetUp, so asking for its Add must leave both the counter and
  // track 0 untouched.
  wrapper->PlayAddAnimation(tortilla);
  EXPECT_EQ(wrapper->m_iAdded, 0) << "the base again plays no Add";
  EXPECT_EQ(Animation().GetCurrentAnimationName(0), nullptr);

  ASSERT_TRUE(Drop(chicken));
  EXPECT_STREQ(Animation().GetCurrentAnimationName(0), "Add_Chicken");
  EXPECT_TRUE(chickenHeap->m_bBusy);
  EXPECT_FALSE(chickenHeap->m_bEnabled);
  // Remembers the pictures while the heap is busy; the two calls that follow would otherwise
  // switch or refresh them.
  const std::string active = Pictures(*chickenHeap);
  chickenHeap->ShowIngredientState("Idle");
  chickenHeap->RefreshIngredientParts(false);
  EXPECT_EQ(Pictures(*chickenHeap), active) << "a busy heap keeps its pictures";

  ASSERT_TRUE(Drop(lettuce));
  // Chicken's Add still occupies track 0, so the lettuce plays beside it on track 1.
  EXPECT_STREQ(Animation().GetCurrentAnimationName(1), "Add_Lettuce_lvl0");
  EXPECT_FALSE(lettuceHeap->m_bBusy) << "an Add under 0.1 s busies no heap";
  EXPECT_TRUE(chickenHeap->m_bBusy);

  // Six steps pass the 0.5 s of chicken's Add, whose end frees the heap and returns it to its idle
  // picture.
  Run(0.6f);
  EXPECT_FALSE(chickenHeap->m_bBusy);
  EXPECT_TRUE(chickenHeap->m_bEnabled);
  EXPECT_EQ(Pictures(*chickenHeap), "Active-Idle+");
  EXPECT_NE(Stage(), 2) << "an Add's end does not finish the wrap";
}

TEST_F(Loc19Wrappers, OnlyAPressAndAMoveOverTwoTenthsRollsAndOnlyTheRollsEndCooksTheWrap)
{
  ASSERT_TRUE(Drop(chicken));
  EXPECT_EQ(wrapper->OnTap({0.0f, 0.0f}, &slot), CApparatus::kTapNotHandled) << "lettuce missing: no roll yet";
  EXPECT_FALSE(wrapper->m_bRolling);
  ASSERT_TRUE(Drop(lettuce));
  // Lets both Add animations run out before the roll is tried.
  Run(0.6f);

  ASSERT_EQ(wrapper->OnTap({0.0f, 0.0f}, &slot), CApparatus::kTapUsed);
  EXPECT_TRUE(wrapper->m_bRolling);
  wrapper->OnPointerUp({0.0f, 0.0f}, nullptr);
  // A move of 0.5 would be far enough to roll, but the release just before has ended the press, so
  // the base stays.
  wrapper->OnPointerMove({0.0f, 0.5f}, nullptr);
  EXPECT_TRUE(wrapper->m_bHasBase) << "a release clears the press";

  ASSERT_EQ(wrapper->OnTap({0.0f, 0.0f}, &slot), CApparatus::kTapUsed);
  // The press was at y 0, so the two moves measure 0.15 and 0.25 from it, one on each side of the
  // 0.2 limit.
  wrapper->OnPointerMove({0.0f, 0.15f}, nullptr);
  EXPECT_TRUE(wrapper->m_bHasBase) << "0.15 is not far enough";
  wrapper->OnPointerMove({0.0f, 0.25f}, nullptr);
  EXPECT_FALSE(wrapper->m_bHasBase);
  EXPECT_STREQ(Animation().GetCurrentAnimationName(0), "Roll");
  // Starting the roll takes the base off but does not cook the wrap; that waits for the end of the
  // animation.
  EXPECT_NE(Stage(), 2);
  events.sent.clear();
  // Twelve steps of 0.1 s cover the one-second roll, and exactly one Cooked event for place 1 must
  // come of it.
  Run(1.2f);
  EXPECT_EQ(Stage(), 2);
  EXPECT_EQ(events.sent, (std::vector<SentEvent>{{int(EUserEventType::Cooked), "Wrapper", "Wrap", 1}}));
  ASSERT_EQ(wrapper->OnTap({0.0f, 0.0f}, &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(slot, wrapper->m_pcKindDragNode);
}

} // namespace
