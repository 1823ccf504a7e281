/*
 * Follows a waffle through an iron: batter is dropped on a place, a trigger animation closes it, a
 * tap starts the baking, and time makes the waffle baked and later burned. The base fixture builds
 * the bowl and an iron with two places, Batter supplies a dragged portion and Run moves the clock
 * in small frames. The derived fixture puts the same iron under an automatic machine, where the
 * Spine picture paces the work and the waffle is tapped out of the machine instead. Further tests
 * cover the effects, the requested pictures and the drag node's place in the kitchen layout.
 */
#include <map>

#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulUserObject.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Spine/ulResourceSpineAnim.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/Location15/ovLoc15Heap.h"
#include "Src/Apparatus/Location15/ovLoc15WaffleCooker.h"
#include "Src/Apparatus/ovAutomaticMachine.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Nodes/ovLoc15WaffleNode.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/RestaurantKitchen.h"
#include "Tests/Ovenfly/SparkEffect.h"
#include "Tests/Ovenfly/SpineFixture.h"
#include "Tests/Ovenfly/SpriteScreen.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;


// A waffle iron of two irons at x 0 and 0.5, each closed by a one-second
// trigger animation; batter comes from the bowl. Waffles bake two seconds
// and burn three seconds later.
class Loc15WaffleCookers : public RestaurantKitchen<15> {
protected:
  void SetUp() override
  {
    RestaurantKitchen::SetUp();
    // The trigger animations below are loaded as Spine resources, so their loader has to be
    // registered first.
    Ulmara::CResourceManager::GetInstance()->AddLoader(new Ulmara::CResourceSpineAnim::CLoader(11));
    batter = LevelledIngredient("Batter", 1, 0);
    waffle = LevelledIngredient("SquareWaffle", 1, 1);
    // This link lets the iron accept batter and turn it into a waffle, although its own base
    // ingredient is the waffle.
    waffle->m_pRequiredIngredient = batter;
    Tools::ApparatusXml bowlXml{{{"Name", "Bowl"}, {"BaseIngredient", "Batter"}}, {{"Ingredient", "Batter"}}};
    Levels(bowlXml, 1, {});
    // The bowl comes before the iron, which refers to it by name in TriggerApparatus.
    bowl = Create<CLoc15Heap>("Loc15Heap", bowlXml);
    Tools::ApparatusXml xml{{{"Name", "Iron"},
                             {"BaseIngredient", "SquareWaffle"},
                             {"TriggerApparatus", "Bowl"},
                             {"TriggerAnimationName", "Skin"}},
                            {{"Ingredient", "SquareWaffle"}}};
    xml.outputAttributes = {{"Preparation", "Bake"}};
    // Both times count one after the other: a waffle is baked 2 seconds after the baking starts
    // and burned at 5.
    Levels(xml, 1, {{"PlaceCount", "2"}, {"CookingTime", "2"}, {"BurnTime", "3"}});
    iron = Create<CLoc15WaffleCooker>("Loc15WaffleCooker", xml);
    iron->Unlock();
    location->RebuildActiveApparatusList();
    for (int n = 1; n <= 2; ++n) {
      Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", n}}, Spot(n), {0.3f, 0.3f}));
      L::IObject* zone = Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", n}}, Spot(n), {0.3f, 0.3f});
      AddBool(*zone, "SelectionZone", true);
      Bind(zone);
      // Each condition has its own picture per place. Their width of 0.2 is the full size that the
      // growing waffle must reach.
      for (const char* condition : {"Raw", "Cooked", "Burned"})
        Bind(Sprite({{"ApparatusPart", "Output"}, {"Ingredient_Loc15", "SquareWaffle"}, {"IngredientCondition", condition}},
                    {{"PlaceNR", n}}, Spot(n), {0.2f, 0.2f}));
      // Each place loads an animation under its own name, because the two irons close at different
      // times.
      auto* trigger = MakeSpineObject(LoadSpineResource(TestDir(), "Trigger" + std::to_string(n), {{"animation", 1.0f}}));
      objects.emplace_back(trigger);
      AddText(*trigger, "ApparatusPart", "Trigger");
      AddInt(*trigger, "PlaceNR", n);
      Bind(trigger);
      triggers.push_back(trigger);
    }
    iron->RefreshVisuals();
    iron->ResetAll();
    // The carried portion belongs to the bowl, as the iron expects of its trigger apparatus.
    carried = std::make_unique<CItemNode>("Carried", bowl, true);
    g_bMousePointer = true;
    // Building may send events too; a test should see only what it causes itself.
    events.sent.clear();
  }
  void TearDown() override
  {
    g_bMousePointer = false;
    carried.reset();
    // Only a test that loaded the spark has effects to clear. The drag node's list is emptied
    // without destroying, then the irons destroy what they own, then the layout objects go, and
    // the file is last.
    if (spark) {
      // The effects go before their file; the drag node only borrows them.
      iron->m_pcDragNode->GetItemData().m_effects.clear();
      for (int n = 1; n <= 2; ++n)
        Node(n).GetItemData().DestroyEffects();
      objects.clear();
      spark.reset();
    }
    RestaurantKitchen::TearDown();
  }
  void Bind(L::IObject* object) { EXPECT_FALSE(iron->BindLayoutObject(object, nullptr)); }
  // One node is used again for every portion. Reset and the cleared list remove what the last drop
  // left behind, and the state is set to dragged because no tap on the bowl started this drag. Two
  // portions can't be carried at once.
  CItemNode& Batter()
  {
    CItemData& data = carried->GetItemData();
    data.Reset();
    data.m_held.clear();
    data.SetOutputItem(batter, true);
    data.m_eNodeState = ITEM_NODE_DRAGGED;
    return *carried;
  }
  void Run(float seconds)
  {
    // Eight frames make a second, and the added 0.5 rounds to the nearest whole frame: 1.25
    // seconds give 10 frames, 5.5 give 44.
    for (int frame = 0; frame < int(seconds * 8.0f + 0.5f); ++frame)
      iron->Update({0.0f, 0.0f}, 0.125f);
  }
  // Places are numbered from 1, the array from 0.
  int State(int n) const { return iron->m_aPlaces[n - 1].state; }
  // The cast is unchecked and relies on the iron making its place nodes of this kind; n must be a
  // place that exists.
  CLoc15WaffleNode& Node(int n) { return *static_cast<CLoc15WaffleNode*>(iron->FindItemNode(n)); }
  static Vector2 Spot(int n) { return {0.5f * float(n - 1), 0.0f}; }

  CIngredient* batter = nullptr;
  CIngredient* waffle = nullptr;
  CLoc15Heap* bowl = nullptr;
  CLoc15WaffleCooker* iron = nullptr;
  std::vector<L::IObject*> triggers;
  std::unique_ptr<CItemNode> carried;
  // Empty except in the effect test. The effects refer to this file, so it must outlive them.
  std::unique_ptr<Ulmara::CResourceEffect> spark;
  IItemNode* slot = nullptr;
};

TEST_F(Loc15WaffleCookers, TheBowlIsActiveOutsideAutomaticMode)
{
  // Without a machine the batter has to come by hand, so the iron switches its bowl on. The
  // automatic fixture checks the opposite.
  EXPECT_TRUE(bowl->m_bActivated);
  EXPECT_EQ(iron->m_iStage, ITEM_CONDITION_BAKED) << "Bake gives the mark 3";
}

TEST_F(Loc15WaffleCookers, ASecondIronWaitsForTheFirstTriggerAndLeavesTheQueueWhenEmptied)
{
  for (bool emptied : {false, true}) {
    iron->ResetAll();
    // Both drops are accepted at once, but only one iron closes at a time; the second place is
    // filled and its number waits in the queue.
    ASSERT_TRUE(iron->OnPointerUp(Spot(1), &Batter()));
    ASSERT_TRUE(iron->OnPointerUp(Spot(2), &Batter()));
    EXPECT_EQ(State(1), CLoc15WaffleCooker::PLACE_FILLED);
    EXPECT_TRUE(iron->IsTriggerAnimationRunning(1));
    EXPECT_FALSE(iron->IsTriggerAnimationRunning(2)) << "it waits";
    EXPECT_EQ(iron->m_lTriggerQueue, (std::vector<int>{2}));
    // The place is emptied behind the queue's back, so number 2 is still in it when its turn comes
    // and must be dropped without starting an animation.
    if (emptied)
      iron->m_aPlaces[1].state = CLoc15WaffleCooker::PLACE_EMPTY;
    events.sent.clear();
    // The trigger lasts 1 second; the extra two frames leave time to finish place 1 and start the
    // next one. The list was cleared after the drops, so the placed event must come from the end
    // of the animation and not from the release.
    Run(1.25f);
    EXPECT_EQ(events.sent.front(), (SentEvent{kPlaced, "Iron", "SquareWaffle", 1})) << emptied;
    EXPECT_TRUE(iron->m_lTriggerQueue.empty()) << emptied;
    EXPECT_EQ(iron->IsTriggerAnimationRunning(2), !emptied) << emptied;
  }
}

TEST_F(Loc15WaffleCookers, TheWaffleGrowsAndFadesInWithTheTrigger)
{
  ASSERT_TRUE(iron->OnPointerUp(Spot(1), &Batter()));
  // Three condition pictures are bound to the place; the first visible one is the picture that
  // grows.
  const SItemObject* shown = nullptr;
  for (const SItemObject* record : Node(1).GetItemData().m_objects)
    if (record->visible && !shown)
      shown = record;
  ASSERT_NE(shown, nullptr);
  EXPECT_FLOAT_EQ(shown->width, 0.0f);
  // Halfway through the one-second trigger the width is half of 0.2 and the alpha about half of
  // 255. The tolerances allow for frame steps and the rounding of alpha to a whole number.
  Run(0.5f);
  EXPECT_NEAR(shown->width, 0.1f, 0.01f);
  EXPECT_NEAR(double(shown->alpha), 127.0, 3.0);
  // At 1.5 seconds the trigger is over, and size and alpha must stop at their full values instead
  // of growing on.
  Run(1.0f);
  EXPECT_FLOAT_EQ(shown->width, 0.2f);
  EXPECT_EQ(shown->alpha, 255);
}

TEST_F(Loc15WaffleCookers, TapsDuringTheTriggerMissAndAStartingTapStaysOpen)
{
  ASSERT_TRUE(iron->OnPointerUp(Spot(1), &Batter()));
  EXPECT_EQ(iron->OnTap(Spot(1), &slot), CApparatus::kTapNotHandled);
  EXPECT_EQ(State(1), CLoc15WaffleCooker::PLACE_FILLED) << "the iron is still closing";
  Run(1.25f);
  // This tap starts the baking but is reported as not handled, since it gives the player nothing
  // to drag. The change shows only in the place's state.
  EXPECT_EQ(iron->OnTap(Spot(1), &slot), CApparatus::kTapNotHandled);
  EXPECT_EQ(State(1), CLoc15WaffleCooker::PLACE_BAKING);
  EXPECT_EQ(iron->OnTap(Spot(1), &slot), CApparatus::kTapNotHandled) << "nothing to take while baking";

  // After the 2 seconds of baking the place itself is empty again, while the finished waffle lies
  // in the node at stage 2. What can be taken is therefore read from the node, not from the place.
  Run(2.0f);
  EXPECT_EQ(State(1), CLoc15WaffleCooker::PLACE_EMPTY);
  CItemData& item = Node(1).GetItemData();
  EXPECT_EQ(item.m_iCookStage, 2);
  EXPECT_EQ(item.m_eCondition, ITEM_CONDITION_BAKED);
  // The same spot now answers with a drag, and slot points to a node that carries the waffle and
  // not the batter.
  ASSERT_EQ(iron->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(slot->GetItemData().m_pOutputItem, waffle);
}

// A scene of the waffle's looks as the carried picture: the kitchen draws
// the drag node in place of the first one only, and a kitchen bound again
// draws it too.
TEST_F(Loc15WaffleCookers, TheKitchenDrawsTheCarriedWaffleWhereItsFirstSceneOfLooksStands)
{
  // The second round uses a new layout with the same iron, which shows that UnbindLayout forgets
  // the earlier substitute.
  for (int binding = 0; binding < 2; ++binding) {
    SCOPED_TRACE(binding);
    L::CLayout2D kitchen(nullptr);
    L::IObject* looks[2] = {new L::CSceneObject(nullptr), new L::CSceneObject(nullptr)};
    for (L::IObject* scene : looks) {
      AddText(*scene, "ApparatusPart", "DragableItem");
      kitchen.RegisterObject(scene);
    }
    for (L::IObject* scene : looks)
      EXPECT_FALSE(iron->BindLayoutObject(scene, &kitchen));
    // Two scenes were registered and one object was added: the order is first scene, substitute,
    // second scene. A substitute for each scene would give four children and draw the waffle
    // twice.
    ASSERT_EQ(kitchen.GetRoot()->GetChildCount(), 3);
    auto* substitute = dynamic_cast<L::CUserObject*>(kitchen.GetRoot()->GetChild(1));
    ASSERT_NE(substitute, nullptr);
    // The casts go through the node's base to the delegate type, so that both sides are the same
    // base pointer.
    EXPECT_EQ(substitute->m_pDelegate,
              static_cast<L::CUserObject::Delegate*>(static_cast<CApparatusNode*>(iron->m_pcDragNode)));
    EXPECT_EQ(kitchen.GetRoot()->GetChild(2), looks[1]);
    // Done while the layout still exists, since it is destroyed at the end of the round.
    iron->UnbindLayout();
  }
}

TEST_F(Loc15WaffleCookers, ABurnedWaffleLeftOnTheIronCompletesTheAchievementOnce)
{
  // Cleared so that the achievement is still open and can be completed here.
  achievements->burnedDone = false;
  achievements->burnedMinutes = 0;
  ASSERT_TRUE(iron->OnPointerUp(Spot(1), &Batter()));
  Run(1.25f);
  iron->OnTap(Spot(1), &slot);
  // Baking takes 2 seconds and burning 3 more, so 5.5 seconds leave the waffle burned with half a
  // second to spare.
  Run(2.0f + 3.5f);
  EXPECT_EQ(Node(1).GetItemData().m_iCookStage, 3);
  // Another second on the iron must not complete it again: the list holds a single entry.
  Run(1.0f);
  EXPECT_EQ(achievements->completed, (std::vector<int>{64}));
}

TEST_F(Loc15WaffleCookers, ABakedWaffleLoopsItsActiveEffectUntilItBurnsAndCarriesItsEffectsAlong)
{
  spark = OvenflyTest::LoadSpark(TestDir());
  ASSERT_TRUE(spark);
  // The waffle picture's effects, as a scene of the iron's output brings
  // them.
  std::map<std::string, L::CEffectObject*> effects;
  for (const char* state : {"Active", "Burning"}) {
    auto* effect = Object<L::CEffectObject>({{"ApparatusState", state}}, {}, Spot(1));
    effect->m_pEmitterName->SetValue("Spark");
    effect->m_pAsset->SetValue(spark.get());
    effect->Update();
    Node(1).GetItemData().ShowObject(effect);
    effects[state] = effect;
  }
  // The effects were added after the fixture's own reset, so the items are reset again before the
  // first batter goes in.
  iron->ResetItems();
  // Finds the effect by its layout object, so the same check works for the place's node and for
  // the drag node. An effect that is not in the list or has no emitter counts as not playing.
  auto playing = [&effects](CItemData& item, const char* state) {
    for (const SItemEffect& effect : item.m_effects)
      if (effect.object == effects[state])
        return effect.emitter && effect.emitter->m_iState == Ulmara::MagicParticles::CEmitter::kPlaying;
    return false;
  };
  CItemData& item = Node(1).GetItemData();
  ASSERT_TRUE(iron->OnPointerUp(Spot(1), &Batter()));
  Run(1.25f);
  iron->OnTap(Spot(1), &slot);
  Run(2.0f);
  ASSERT_EQ(item.m_iCookStage, 2);
  EXPECT_TRUE(playing(item, "Active"));
  EXPECT_FALSE(playing(item, "Burning"));
  // Passes the burn time of 3 seconds, at which the effect changes from the active to the burning
  // one.
  Run(3.5f);
  ASSERT_EQ(item.m_iCookStage, 3);
  EXPECT_FALSE(playing(item, "Active")) << "it dies out";
  EXPECT_TRUE(playing(item, "Burning"));
  // The drag node takes over the effect records but does not own them, which is why TearDown
  // empties its list before the irons destroy theirs.
  ASSERT_EQ(iron->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
  EXPECT_TRUE(playing(slot->GetItemData(), "Burning")) << "the carried waffle smokes on";
}

TEST_F(Loc15WaffleCookers, AReleaseLetsGoOfWhatTheIronsRequestedAndAMachineWantsNoBurnedPictures)
{
  std::vector<std::unique_ptr<PlainResource>> resources;
  std::map<std::string, PlainResource*> byCondition;
  // Each condition gets a resource of its own, so the counts show separately whether its picture
  // was requested.
  for (const char* condition : {"Cooked", "Burned"}) {
    L::CSpriteObject* picture = Sprite(
        {{"ApparatusPart", "Output"}, {"Ingredient_Loc15", "SquareWaffle"}, {"IngredientCondition", condition}},
        {{"PlaceNR", 1}});
    resources.push_back(std::make_unique<PlainResource>());
    auto* source = new WhitePicture(nullptr);
    picture->SetImageSource(source);
    source->SetAsset(resources.back().get());
    Bind(picture);
    byCondition[condition] = resources.back().get();
  }
  iron->AttachAutomaticPart("AutoIron", "AUTO");
  location->m_bBuilt = true;
  for (bool automatic : {false, true}) {
    // A machine takes the waffle before it can burn, so in automatic mode the burned picture is
    // not requested.
    iron->GetAutomaticPart()->Set(SAutomaticPart::kAutomaticMode, automatic);
    iron->AcquireResources();
    EXPECT_EQ(byCondition["Cooked"]->m_iRequestCount, 1) << automatic;
    EXPECT_EQ(byCondition["Burned"]->m_iRequestCount, automatic ? 0 : 1) << automatic;
    // The mode changes before the release; what was requested goes.
    iron->GetAutomaticPart()->Set(SAutomaticPart::kAutomaticMode, !automatic);
    // The release must go by what was requested, not by the mode of the moment. Worked out anew in
    // the first round, it would skip the burned picture and leave its count at 1; in the second it
    // would release one that was not requested.
    iron->ReleaseResources();
    for (const auto& resource : resources)
      EXPECT_EQ(resource->m_iRequestCount, 0) << automatic;
  }
  location->m_bBuilt = false;
  // The pictures refer to resources local to this test and are destroyed before them.
  objects.clear();
}

// The same iron run by an automatic machine at (1, 0) whose Spine picture
// works two seconds; the waffle waits in the machine until tapped out.
class Loc15AutomaticWaffleCookers : public Loc15WaffleCookers {
protected:
  void SetUp() override
  {
    // The base fixture has already built the iron for use by hand; the automatic part, the machine
    // and the mode are added to it in that order.
    Loc15WaffleCookers::SetUp();
    iron->AttachAutomaticPart("AutoIron", "AUTO");
    machine = std::make_unique<SAutomaticMachine>("AutomaticWaffle", "AUTO_IRON", 15, 0, 0, 10, 5, 0, 1, 24, 4.0f, 1,
                                                  game.get(), false, false);
    machine->apparatusNames = {"Iron"};
    machine->AttachToApparatus();
    iron->SetAutomaticMode(true);
    // Working lasts as long as the iron's CookingTime. Taken lasts 1 second, and the test has to
    // wait for it before the next waffle can start.
    spine = MakeSpineObject(
        LoadSpineResource(TestDir(), "AutoIron", {{"Working", 2.0f}, {"Taken", 1.0f}, {"Placed", 0.5f}}));
    objects.emplace_back(spine);
    BindToMachine(spine);
    // At x 1 and 0.4 wide, the zone starts at 0.8 and stays clear of the second iron, whose zone
    // ends at 0.65. A tap therefore belongs clearly to one of them.
    BindToMachine(Object<L::CDummyObject>({{"ApparatusPart", "SelectionZone"}}, {}, kMachine, {0.4f, 0.4f}));
    iron->RefreshVisuals();
    iron->RefreshPresentation();
  }
  void TearDown() override
  {
    // The machine is attached to the iron, so it goes before the base fixture takes the kitchen
    // down.
    machine.reset();
    Loc15WaffleCookers::TearDown();
  }
  void BindToMachine(L::IObject* object)
  {
    // The flag marks an object as part of the machine, and BindLayoutObject answers true for it,
    // unlike for the iron's own pictures.
    AddBool(*object, "ApparatusAutomatic", true);
    EXPECT_TRUE(iron->BindLayoutObject(object, nullptr));
  }
  bool Has(int bits) const { return iron->GetAutomaticPart()->Has(bits); }
  std::string Playing() const
  {
    // The name is null when track 0 plays nothing; it becomes an empty string so that comparisons
    // stay valid.
    const char* name = spine->GetAnimation()->GetCurrentAnimationName(0);
    return name ? name : "";
  }

  static constexpr Vector2 kMachine{1.0f, 0.0f};
  std::unique_ptr<SAutomaticMachine> machine;
  L::CSpineAnimObject* spine = nullptr;
};

TEST_F(Loc15AutomaticWaffleCookers, TheReadyWaffleIsTappedOutOfTheMachineIntoTheIronsDragNode)
{
  EXPECT_FALSE(bowl->m_bActivated) << "no batter by hand";
  EXPECT_EQ(Playing(), "Working");
  EXPECT_EQ(iron->OnTap(kMachine, &slot), CApparatus::kTapNotHandled) << "still baking";
  // The Working animation takes 2 seconds; two more frames let the machine reach its finished
  // state.
  Run(2.25f);
  EXPECT_TRUE(Has(SAutomaticPart::kFinished));
  EXPECT_EQ(iron->OnTap(Spot(1), &slot), CApparatus::kTapNotHandled) << "the irons are not used";
  ASSERT_EQ(iron->OnTap(kMachine, &slot), CApparatus::kTapDragStarted);
  ASSERT_EQ(slot, iron->m_pcDragNode);
  EXPECT_EQ(slot->GetItemData().m_pOutputItem, waffle);
  EXPECT_EQ(slot->GetItemData().m_eNodeState, ITEM_NODE_DRAGGED);
  // The place is -1 because the waffle comes from the machine and not from one of the irons.
  EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::DragStarted), "Iron", "SquareWaffle", -1}));
  EXPECT_EQ(Playing(), "Taken");
  EXPECT_TRUE(Has(SAutomaticPart::kTaken));
  EXPECT_EQ(iron->OnTap(kMachine, &slot), CApparatus::kTapNotHandled) << "the waffle is out";

  // Served once the machine has shown it handed the waffle out: the next
  // one bakes.
  Run(1.25f);
  // The 1.25 seconds before this outlast the Taken animation of 1 second. The waffle is marked as
  // used only now, and a single frame must then be enough to start the next one.
  slot->GetItemData().m_eNodeState = ITEM_NODE_USED;
  Run(0.125f);
  EXPECT_EQ(Playing(), "Working");
  EXPECT_TRUE(Has(SAutomaticPart::kWorking));
  EXPECT_FALSE(iron->GetAutomaticPart()->itemNode->m_bTakeable) << "the machine can hand out again";
}

} // namespace
