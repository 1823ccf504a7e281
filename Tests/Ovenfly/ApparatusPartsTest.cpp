/*
 * Checks how an appliance takes in layout objects: sorting them by their properties, drawing
 * substitutes in their place, and requesting and releasing their resources as levels change. The
 * fixture owns the objects and gives out raw pointers, so a test can read request counts straight
 * from a resource. Resource tests depend on the location's m_bBuilt flag, which has to be true
 * before anything is requested. Later tests feed fake place nodes to the output search and check
 * the order of a level reset and the repair button's substitute.
 */
#include <memory>
#include <string>
#include <vector>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Framework/Layout/ulUserObject.h"
#include "Src/Apparatus/ovApparatusContainer.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Apparatus/ovGenericApparatus.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovItemData.h"
#include "Tests/Ovenfly/ApparatusTestSupport.h"
#include "Tests/Ovenfly/KitchenFakes.h"

namespace {

using namespace Ovenfly;
namespace L = Ulmara::Layout;

// Layout objects made in memory, each with a resource of its own.
class ApparatusParts : public ApparatusTest {
protected:
  // Builds a T with the given properties, keeps it in the fixture and returns a raw pointer that
  // stays valid until the fixture is destroyed.
  template <class T>
  T* Object(std::vector<std::pair<const char*, const char*>> texts = {},
            std::vector<std::pair<const char*, int>> ints = {})
  {
    auto object = std::make_unique<T>(nullptr);
    for (const auto& [name, value] : texts)
      AddText(*object, name, value);
    for (const auto& [name, value] : ints)
      AddInt(*object, name, value);
    // Compiled out for types that do not derive from CAssetObject; a plain if would fail to build
    // for a T without m_pAsset.
    if constexpr (std::is_base_of_v<L::CAssetObject, T>) {
      // Sharing one resource between objects would merge the request counts that Count reads.
      resources.push_back(std::make_unique<PlainResource>());
      object->m_pAsset->SetValue(resources.back().get());
    }
    T* raw = object.get();
    objects.push_back(std::move(object));
    return raw;
  }
  static int Count(const L::IObject* object)
  {
    // The cast is unchecked, so pass only objects derived from CAssetObject, which also have a
    // resource set by Object.
    return static_cast<const L::CAssetObject*>(object)->m_pAsset->GetValue()->m_iRequestCount;
  }

  // Declared before the objects and so destroyed after them: no object outlives the resource its
  // m_pAsset points to.
  std::vector<std::unique_ptr<PlainResource>> resources;
  std::vector<std::unique_ptr<L::IObject>> objects;
};

TEST_F(ApparatusParts, BindingSortsObjectsByTheirProperties)
{
  auto apparatus = ThreeLevels<CGenericApparatus>();
  struct Case {
    const char* state; // "ApparatusState"; null: none
    bool automatic;
    bool handled;
    std::vector<L::IObject*>* list;
  };
  // All rows bind to the same appliance, so its lists grow from row to row. A null list means that
  // only the return value is checked, as for the row taken because of ApparatusAutomatic.
  const Case cases[] = {
      {"Broken", false, true, &apparatus->m_lBreakdownEffects},
      {"GetsBroken", false, true, &apparatus->m_lBreakdownEffects},
      {"GetsFixed", false, true, &apparatus->m_lBreakdownEffects},
      {"Active", false, true, &apparatus->m_lActiveEffects},
      {"Finished", false, true, &apparatus->m_lFinishedEffects},
      {"GetsUpgraded", false, true, &apparatus->m_lUpgradeEffects},
      {"Idle", false, false, nullptr},
      {"idle", true, true, nullptr},
      {nullptr, false, false, nullptr},
  };
  for (const Case& c : cases) {
    // A null state stands for an object without the property and must not reach AddText as a
    // value.
    L::CEffectObject* effect = c.state ? Object<L::CEffectObject>({{"ApparatusState", c.state}}) : Object<L::CEffectObject>();
    if (c.automatic)
      AddBool(*effect, "ApparatusAutomatic", true);
    EXPECT_EQ(apparatus->BindLayoutObject(effect, nullptr), c.handled) << (c.state ? c.state : "no state");
    if (c.list) {
      // back() is the object just bound; the first three rows share one list, so a fixed index or
      // size would not do.
      EXPECT_EQ(c.list->back(), effect) << c.state;
    }
  }
  // A Sound object is always taken, whatever else it says.
  L::CSoundObject* sound = Object<L::CSoundObject>({{"ApparatusState", "Active"}, {"ApparatusPart", "RepairText"}});
  EXPECT_TRUE(apparatus->BindLayoutObject(sound, nullptr));
  EXPECT_EQ(apparatus->m_lSoundParts, std::vector<L::IObject*>{sound});
  // Still just the effect of the "Active" row: the sound's own ApparatusState did not put it
  // there.
  EXPECT_EQ(apparatus->m_lActiveEffects.size(), 1u);

  L::CTextObject* text = Object<L::CTextObject>({{"ApparatusPart", "RepairText"}});
  EXPECT_TRUE(apparatus->BindLayoutObject(text, nullptr));
  EXPECT_EQ(apparatus->m_pcRepairText, text);
  EXPECT_FALSE(text->GetGeometryCaching());
  // The text is filled from the current record, so a level has to be set before the refresh.
  apparatus->SetUpgradeLevel(1, true);
  apparatus->RefreshVisuals();
  EXPECT_STREQ(text->GetTextSource()->GetText(), "-1") << "RepairCostCoins of level 1";

  apparatus->UnbindLayout();
  EXPECT_EQ(apparatus->m_pcRepairText, nullptr);
  // One null entry remains for the unbound effect, so code that walks this list after unbinding
  // has to expect null.
  EXPECT_EQ(apparatus->m_lActiveEffects, std::vector<L::IObject*>{nullptr}) << "entries forgotten, list kept";
}

// The kitchen layout: a root list of objects in order.
TEST_F(ApparatusParts, ASubstituteIsTheFollowingUserObjectOrANewOneAfterTheObject)
{
  L::CLayout2D kitchen(nullptr);
  auto* first = new L::CDummyObject(nullptr);
  first->SetName("Button");
  auto* follower = new L::CUserObject(nullptr);
  auto* second = new L::CDummyObject(nullptr);
  second->SetName("Lamp");
  auto* last = new L::CDummyObject(nullptr);
  // Registration order is child order: first 0, follower 1, second 2, last 3. The casts give the
  // braced list a single element type.
  for (L::IObject* object : {static_cast<L::IObject*>(first), static_cast<L::IObject*>(follower),
                             static_cast<L::IObject*>(second), static_cast<L::IObject*>(last)})
    kitchen.RegisterObject(object);
  struct Delegate : L::CUserObject::Delegate {
  } drawer;

  // The next child is already a user object, so it is reused and the count stays at 4.
  AttachSubstituteDelegate(&kitchen, first, &drawer);
  EXPECT_EQ(follower->m_pDelegate, &drawer);
  EXPECT_TRUE(follower->IsVisible());
  EXPECT_FALSE(first->IsVisible());
  EXPECT_EQ(kitchen.GetRoot()->GetChildCount(), 4);

  const int nextId = last->GetObjectID() + 1;
  // The child after second is a dummy, so a user object is inserted: second stays at 2, the new
  // one takes 3 and last moves to 4.
  AttachSubstituteDelegate(&kitchen, second, &drawer);
  ASSERT_EQ(kitchen.GetRoot()->GetChildCount(), 5);
  L::IObject* inserted = kitchen.GetRoot()->GetChild(3);
  EXPECT_EQ(inserted->GetTypeID(), L::OBJECT_USEROBJECT);
  EXPECT_STREQ(inserted->GetName(), "Lamp.Substitute");
  EXPECT_EQ(inserted->GetObjectID(), nextId);
  EXPECT_EQ(static_cast<L::CUserObject*>(inserted)->m_pDelegate, &drawer);
  EXPECT_FALSE(second->IsVisible());
  EXPECT_EQ(kitchen.GetRoot()->GetChild(4), last);
}

TEST_F(ApparatusParts, ResourcesAreGuardedByTheLoadedRestaurantAndHeldOnce)
{
  auto apparatus = ThreeLevels<CGenericApparatus>();
  L::CSoundObject* sound = Object<L::CSoundObject>();
  L::CEffectObject* any = Object<L::CEffectObject>();
  L::CEffectObject* one = Object<L::CEffectObject>({}, {{"ApparatusUpgrade", 1}});
  L::CEffectObject* two = Object<L::CEffectObject>({}, {{"ApparatusUpgrade", 2}});
  apparatus->BindLayoutObject(sound, nullptr);
  // The list is filled directly. The object called any has no ApparatusUpgrade and counts at both
  // levels used here, while one and two count at levels 1 and 2.
  apparatus->m_lLevelParts = {any, one, two};

  location->m_bBuilt = false;
  // The level is accepted although no resource can be requested yet, so the later acquire still
  // works with level 1.
  EXPECT_TRUE(apparatus->SetUpgradeLevel(1, true));
  EXPECT_FALSE(apparatus->m_bResourcesHeld);
  EXPECT_EQ(Count(sound) + Count(any) + Count(one), 0) << "nothing requested while not loaded";

  location->m_bBuilt = true;
  apparatus->AcquireResources();
  EXPECT_TRUE(apparatus->m_bResourcesHeld);
  EXPECT_EQ(Count(sound), 1);
  EXPECT_EQ(Count(any), 1);
  EXPECT_EQ(Count(one), 1);
  EXPECT_EQ(Count(two), 0);
  EXPECT_TRUE(any->IsVisible());
  EXPECT_FALSE(two->IsVisible()) << "the visuals were refreshed";

  // Going from 1 to 2 has to balance requests and releases: requesting the level-free effect again
  // without letting go first would leave its count at 2.
  EXPECT_TRUE(apparatus->SetUpgradeLevel(2, false));
  EXPECT_EQ(Count(one), 0) << "the old level's parts let go";
  EXPECT_EQ(Count(two), 1);
  EXPECT_EQ(Count(any), 1);
  EXPECT_EQ(Count(sound), 1);

  apparatus->ReleaseResources();
  EXPECT_FALSE(apparatus->m_bResourcesHeld);
  EXPECT_EQ(Count(two) + Count(any) + Count(sound), 0);
  // A marker value: a second release that did any work would bring the count below 5.
  any->m_pAsset->GetValue()->m_iRequestCount = 5;
  apparatus->ReleaseResources();
  EXPECT_EQ(Count(any), 5) << "a second release does nothing";
}

TEST_F(ApparatusParts, AContainerShowsDecorationByLevelAndHoldsItsResources)
{
  location->m_bBuilt = true;
  // The child has to exist before the container is parsed, because children are looked up by name
  // then.
  auto* oven = Add(new CGenericApparatus("Oven", "", 3, game.get(), nullptr));
  auto* counter = Add(new CApparatusContainer("Counter", "", 10, game.get(), nullptr));
  ParseInto(*counter, {{{"Name", "Counter"}},
                       {},
                       {{{"Level", "0"}, {"CookingTime", "10"}}, {{"Level", "1"}, {"CookingTime", "10"}}},
                       "Cooker",
                       {"Oven"}});
  // No ApparatusUpgrade and an explicit -1 differ: plain is shown at level 0, anyLevel is not, yet
  // both have their resource requested.
  L::CEffectObject* plain = Object<L::CEffectObject>();
  L::CEffectObject* anyLevel = Object<L::CEffectObject>({}, {{"ApparatusUpgrade", -1}});
  L::CEffectObject* levelOne = Object<L::CEffectObject>({}, {{"ApparatusUpgrade", 1}});
  // False does not mean ignored here: the container still remembers each part in m_lDecorParts,
  // and plain is hidden until a level is set.
  for (L::IObject* part : {plain, anyLevel, levelOne})
    EXPECT_FALSE(counter->BindLayoutObject(part, nullptr));
  EXPECT_EQ(counter->m_lDecorParts, (std::vector<L::IObject*>{plain, anyLevel, levelOne}));
  EXPECT_FALSE(plain->IsVisible());

  EXPECT_TRUE(counter->SetUpgradeLevel(0, true));
  EXPECT_TRUE(plain->IsVisible());
  EXPECT_FALSE(anyLevel->IsVisible()) << "-1 is not the current level";
  EXPECT_EQ(Count(anyLevel), 1) << "yet its resource is acquired";
  EXPECT_EQ(Count(levelOne), 0);
  EXPECT_EQ(oven->m_iLevel, 0) << "a locked child only takes the level";

  EXPECT_TRUE(counter->SetUpgradeLevel(1, false));
  EXPECT_TRUE(levelOne->IsVisible());
  EXPECT_EQ(Count(levelOne), 1);
  EXPECT_EQ(Count(anyLevel), 1);
  EXPECT_EQ(Count(plain), 1);
  EXPECT_EQ(counter->GetPartPosition("", -1).x, levelOne->GetPosition().x);

  // Called twice on purpose. Each part holds one request, so a repeated decrement would leave the
  // sum at -3 instead of 0.
  counter->ReleaseResources();
  counter->ReleaseResources();
  EXPECT_EQ(Count(levelOne) + Count(anyLevel) + Count(plain), 0);
  counter->UnbindLayout();
  EXPECT_TRUE(counter->m_lDecorParts.empty());
}

} // namespace

namespace {

// A place node holding its item state.
class FakeNode : public IItemNode {
public:
  FakeNode(int place, bool shown, bool enabled) : place(place), shown(shown), enabled(enabled) {}
  int GetPlaceNumber() const override { return place; }
  bool IsShown() const override { return shown; }
  bool IsEnabled() const override { return enabled; }
  void SetEnabled(bool value) override { enabled = value; }
  void Reset() override { ++resets; }
  CItemData& GetItemData() override { return data; }

  int place;
  bool shown;
  bool enabled;
  // Shows which node was cleared, and that nodes passed over were left alone.
  int resets = 0;
  CItemData data;
};

TEST_F(ApparatusParts, AnOutputDishFillsTheFirstShownEnabledNodeOfThePlace)
{
  CIngredient* meat = Ingredient("Meat");
  CIngredient* bun = Ingredient("Bun");
  CDish* burger = Dish("Burger", {meat, bun});
  Dish("Steak", {meat});
  // Parsed after the dishes and ingredients are made, since an output name that is unknown at that
  // moment is skipped.
  auto apparatus = Parse<CGenericApparatus>(
      {{{"Name", "Board"}}, {{"Dish", "Burger"}, {"Ingredient", "Bun"}, {"Dish", "Steak"}}}, 2);
  auto* hidden = new FakeNode(1, false, true);
  auto* disabled = new FakeNode(1, true, false);
  auto* place = new FakeNode(1, true, true);
  // The unusable nodes come first in the list and share place number 1, so getting place back
  // shows that both were passed over.
  apparatus->m_lItemNodes = {hidden, disabled, place};

  CItemData* item = apparatus->FindOutputItem("Burger", 1);
  ASSERT_EQ(item, &place->data);
  EXPECT_EQ(place->resets, 1);
  EXPECT_EQ(hidden->resets + disabled->resets, 0);
  ASSERT_EQ(item->m_held.size(), 2u);
  EXPECT_EQ(item->m_held[0].item, meat);
  EXPECT_EQ(item->m_held[1].item, bun);
  EXPECT_EQ(item->m_pOutputItem, burger);
  EXPECT_TRUE(item->m_possibleOutputs.empty()) << "the place holds the whole dish";

  EXPECT_EQ(apparatus->FindOutputItem("Bun", 1), nullptr) << "an ingredient output";
  EXPECT_EQ(apparatus->FindOutputItem("Pizza", 1), nullptr);
  EXPECT_EQ(apparatus->FindOutputItem("Steak", 2), nullptr) << "no node of that place";
  // The three failed searches returned null without another reset, so a failed search leaves the
  // contents of a node in place.
  EXPECT_EQ(place->resets, 1);
}

// A kind's level reset runs after the base's, which the kind cannot skip.
TEST_F(ApparatusParts, ResetAllRunsTheBaseLevelResetBeforeTheKinds)
{
  struct Kind : CGenericApparatus {
    using CGenericApparatus::CGenericApparatus;
    // Records m_bIdle at the moment the kind's own reset runs; the starting -1 would show that it
    // never ran.
    void ResetForLevel() override { idleWhenReset = m_bIdle; }
    int idleWhenReset = -1;
  } kind("Grill", "", 3, game.get(), nullptr);
  // Made busy first, so that reading 1 in the override proves the base reset had already happened.
  kind.m_bIdle = 0;
  kind.m_eApparatusState = APPARATUS_STATE_ACTIVE;
  kind.ResetAll();
  EXPECT_EQ(kind.idleWhenReset, 1);
  EXPECT_EQ(kind.m_eApparatusState, APPARATUS_STATE_IDLE);
  // m_bCanBreak is not set in this test; with it set, the same reset ends in REPAIR_ARMED, as the
  // sound table tests expect.
  EXPECT_EQ(kind.m_iRepairState, IApparatus::REPAIR_SAFE);
}

TEST_F(ApparatusParts, TheRepairButtonDrawsInItsObjectsPlace)
{
  L::CLayout2D kitchen(nullptr);
  auto* object = new L::CDummyObject(nullptr);
  object->SetName("Repair");
  AddText(*object, "ApparatusPart", "RepairButton");
  kitchen.RegisterObject(object);
  CGenericApparatus apparatus("Grill", "", 3, game.get(), nullptr);
  EXPECT_TRUE(apparatus.BindLayoutObject(object, &kitchen));
  ASSERT_NE(apparatus.m_pcRepairButton, nullptr);
  ASSERT_EQ(kitchen.GetRoot()->GetChildCount(), 2);
  auto* substitute = static_cast<L::CUserObject*>(kitchen.GetRoot()->GetChild(1));
  EXPECT_STREQ(substitute->GetName(), "Repair.Substitute");
  // The cast picks the button's Delegate base, whose address can differ from that of the button
  // itself.
  EXPECT_EQ(substitute->m_pDelegate, static_cast<L::CUserObject::Delegate*>(apparatus.m_pcRepairButton));
  EXPECT_FALSE(object->IsVisible());
  // The kitchen is declared first and destroyed last, so its substitute must not keep pointing to
  // the button once the appliance is gone.
  substitute->m_pDelegate = nullptr;
}

} // namespace
