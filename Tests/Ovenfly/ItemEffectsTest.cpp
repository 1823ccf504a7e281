/*
 * Drives the effect entries of CItemData against real emitters taken from a loaded spark effect.
 * An effect object shown on a place becomes an entry in m_effects, arming gives that entry an
 * emitter, and starting, updating, stopping or copying the entry then moves the emitter between
 * its stopped, playing, stopping and paused states. The checks read the entry's own fields as well
 * as the particle library, whose positions count in milliseconds. Entries, objects and emitters
 * refer to each other by raw pointer, so whatever borrows must be cleared before what it borrows
 * from. The last test does the same for effects attached to an ingredient upgrade.
 */
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Resources/Effect/ulMagicEffectFile.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Effect/ulResourceEffect.h"
#include "Platform/Particles/Particles.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Tests/Ovenfly/KitchenFakes.h"
#include "Tests/Ovenfly/SparkEffect.h"
#include "Tools/ParticleWriter.h"

namespace {

using namespace Ovenfly;
namespace PP = Platform::Particles;
using Ulmara::Layout::CEffectObject;
using Ulmara::MagicParticles::CEmitter;


// Effect objects on a loaded effect resource, shown on a place.
class ItemEffects : public KitchenTest {
protected:
  void SetUp() override
  {
    KitchenTest::SetUp();
    game->m_iCurrentLocation = 4;
    resource = OvenflyTest::LoadSpark(TestDir());
    ASSERT_TRUE(resource);
    bun = Ingredient("Bun");
    place.Init(location, nullptr);
  }
  // Borrowers go first: the place holds pointers to the effect objects, and the objects hold a
  // pointer to the resource. Freeing the resource earlier would leave entries with emitters of a
  // file that is gone.
  void TearDown() override
  {
    place.Clear();
    place.ClearObjects();
    objects.clear();
    resource.reset();
    KitchenTest::TearDown();
  }

  // An effect object with the given text properties, shown and armed.
  SItemEffect& Show(std::vector<std::pair<const char*, const char*>> texts = {}, float delay = -1.0f)
  {
    // The fixture owns the object on the heap, so its address stays valid when this vector grows;
    // the place stores only that address.
    objects.push_back(std::make_unique<CEffectObject>(nullptr));
    CEffectObject& object = *objects.back();
    object.m_pEmitterName->SetValue("Spark");
    object.m_pAsset->SetValue(resource.get());
    for (const auto& [name, value] : texts)
      AddText(object, name, value);
    // A negative delay means the object gets no Delay property at all, which is different from a
    // Delay of 0.
    if (delay >= 0.0f)
      AddFloat(object, "Delay", delay);
    place.ShowObject(&object);
    place.ArmEffects();
    // The reference points into m_effects. Fetch entries again after another Show instead of
    // relying on an older reference.
    return place.m_effects.back();
  }
  static double Position(const SItemEffect& effect) { return PP::Magic_GetPosition(effect.emitter->m_iHandle); }
  Ulmara::MagicParticles::SEmitterPrototype* Prototype()
  {
    return resource->GetEffectFile()->m_prototypes.Find("Spark")->value;
  }

  std::unique_ptr<Ulmara::CResourceEffect> resource;
  std::vector<std::unique_ptr<CEffectObject>> objects;
  CIngredient* bun = nullptr;
  CItemData place;
};

TEST_F(ItemEffects, ArmingTakesAnEmitterAndTheDelay)
{
  SItemEffect& effect = Show({}, 0.5f);
  ASSERT_NE(effect.emitter, nullptr);
  EXPECT_FLOAT_EQ(effect.delay, 0.5f);
  EXPECT_EQ(effect.object, objects.back().get());
  EXPECT_EQ(place.m_objects.size(), 1u) << "also recorded as a picture";
  EXPECT_FALSE(objects.back()->IsVisible());
  CEmitter* first = effect.emitter;
  place.ArmEffects();
  EXPECT_EQ(place.m_effects.back().emitter, first) << "an armed entry keeps its emitter";

  // Destroying gives every duplicate back.
  Show();
  // An emitter handed out is listed among the prototype's duplicates, so an empty list after
  // DestroyEffects proves that both entries returned theirs.
  EXPECT_FALSE(Prototype()->duplicates.head == nullptr);
  place.DestroyEffects();
  EXPECT_TRUE(place.m_effects.empty());
  EXPECT_TRUE(Prototype()->duplicates.head == nullptr);
}

TEST_F(ItemEffects, AnEntryWhoseFileIsNotLoadedLosesItsEmitter)
{
  SItemEffect& effect = Show();
  ASSERT_NE(effect.emitter, nullptr);
  // Arming will null the entry's pointer, so the test keeps its own copy; it is the only way left
  // to hand the emitter back to the file at the end.
  CEmitter* emitter = effect.emitter;
  objects.back()->m_pAsset->SetValue(nullptr);
  place.ArmEffects();
  EXPECT_EQ(place.m_effects.back().emitter, nullptr);
  resource->GetEffectFile()->ReleaseEmitter(emitter, true);
}

TEST_F(ItemEffects, ADelayedStartRewindsAStoppedEmitterOnceTheDelayPassed)
{
  SItemEffect& effect = Show({}, 0.5f);
  CEmitter* emitter = effect.emitter;
  CItemData::StartEffect(effect, true);
  EXPECT_TRUE(effect.pending);
  EXPECT_TRUE(effect.restart);
  // With a delay of 0.5 s the first 0.3 s is not enough. The second update brings the total to 0.6
  // s and starts the emitter, which then advances by the full 0.3 s of that update rather than the
  // 0.1 s beyond the delay, hence position 300.
  place.UpdateEffects(0.3f);
  EXPECT_EQ(emitter->m_iState, CEmitter::kStopped);
  place.UpdateEffects(0.3f);
  EXPECT_EQ(emitter->m_iState, CEmitter::kPlaying);
  EXPECT_FALSE(effect.pending);
  EXPECT_EQ(effect.timer, 0.0f);
  EXPECT_NEAR(Position(effect), 300.0, 1.0) << "rewound, then advanced by the update";
  EXPECT_FALSE(PP::Magic_GetLoopMode(emitter->m_iHandle)) << "the object's Loop wins over the default";
}

TEST_F(ItemEffects, AStoppingEmitterResumesWithoutRewinding)
{
  SItemEffect& effect = Show();
  CEmitter* emitter = effect.emitter;
  emitter->Play();
  place.UpdateEffects(0.25f);
  emitter->Stop();
  ASSERT_EQ(emitter->m_iState, CEmitter::kStopping);
  // The emitter is at 250 ms and still running out. Passing false for the restart lets it carry on
  // from there; a rewind would put it back near 0.
  CItemData::StartEffect(effect, false);
  EXPECT_EQ(emitter->m_iState, CEmitter::kPlaying);
  EXPECT_NEAR(Position(effect), 250.0, 1.0);

  // A playing (or paused) emitter is left as it is, loop mode included.
  objects.back()->m_pLoop->SetValue(true);
  CItemData::StartEffect(effect, true);
  EXPECT_FALSE(PP::Magic_GetLoopMode(emitter->m_iHandle));
  emitter->m_iState = CEmitter::kPaused;
  CItemData::StartEffect(effect, true);
  EXPECT_EQ(emitter->m_iState, CEmitter::kPaused);

  // Stopping with a delay defers a resume.
  emitter->m_iState = CEmitter::kPlaying;
  emitter->Stop();
  // The entry now has to remember the request until the delay is over: restart stays false, and
  // loop holds the value true set on the object above, although the emitter itself has not been
  // given it yet.
  effect.delay = 0.1f;
  CItemData::StartEffect(effect, false);
  EXPECT_TRUE(effect.pending);
  EXPECT_FALSE(effect.restart);
  EXPECT_TRUE(effect.loop);
}

// Each case lists the stages at which its object must start. Conditions combine: Active alone
// allows 0 and 2, Raw narrows that to 0. Without conditions the effect starts at 2 and 3, while an
// ingredient named without a condition starts nowhere. Patty is not held by the place, so its case
// starts nowhere either.
TEST_F(ItemEffects, ConditionEffectsStartAtTheirStagesOnly)
{
  place.m_held = {{bun, 0, -1, 0, 0.3f, 0}};
  const struct {
    std::vector<std::pair<const char*, const char*>> texts;
    std::vector<int> startsAt;
  } cases[] = {
      {{{"IngredientCondition", "Burned"}}, {3}},
      {{{"ApparatusState", "Active"}}, {0, 2}},
      {{}, {2, 3}},
      {{{"ApparatusState", "Burning"}}, {3}},
      {{{"Ingredient_Loc04", "Bun"}}, {}},
      {{{"Ingredient_Loc04", "Bun"}, {"IngredientCondition", "Cooked"}}, {2}},
      {{{"Ingredient_Loc04", "Patty"}, {"IngredientCondition", "Cooked"}}, {}},
      {{{"ApparatusState", "Active"}, {"IngredientCondition", "Raw"}}, {0}},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Dropping the previous entries leaves one entry per case, so an earlier case's conditions
    // cannot take part.
    place.DestroyEffects();
    SItemEffect& effect = Show(c.texts);
    ASSERT_NE(effect.emitter, nullptr);
    for (int stage : {0, 2, 3}) {
      // Emitter state and object alpha are reset for each stage; otherwise a start at stage 0
      // would still read as playing at stage 2.
      effect.emitter->m_iState = CEmitter::kStopped;
      objects.back()->SetColorAlphaI(0);
      place.UpdateConditionEffects(stage, false);
      const bool started = std::find(c.startsAt.begin(), c.startsAt.end(), stage) != c.startsAt.end();
      EXPECT_EQ(effect.emitter->m_iState == CEmitter::kPlaying, started) << "case " << n << " stage " << stage;
    }
    ++n;
  }
}

TEST_F(ItemEffects, StoppingGracefullyOrHard)
{
  SItemEffect& first = Show();
  Show();
  // Both entries are looked up after the second Show, so neither depends on the list staying in
  // place while it grows.
  SItemEffect& second = place.m_effects.back();
  SItemEffect& firstAgain = place.m_effects.front();
  (void)first;
  firstAgain.emitter->Play();
  second.emitter->Play();
  place.StopEffectsOf(objects[0].get());
  EXPECT_EQ(firstAgain.emitter->m_iState, CEmitter::kStopping);
  EXPECT_EQ(second.emitter->m_iState, CEmitter::kPlaying);
  place.InterruptEffects();
  EXPECT_EQ(second.emitter->m_iState, CEmitter::kStopping);
  // Looping is switched on first so that the check below means something: the hard stop must clear
  // the loop mode as well as skip the stopping phase.
  second.emitter->SetLoopMode(1);
  place.StopEffects();
  EXPECT_EQ(second.emitter->m_iState, CEmitter::kStopped);
  EXPECT_FALSE(PP::Magic_GetLoopMode(second.emitter->m_iHandle));
}

TEST_F(ItemEffects, CopiesShareTheEmittersWhenTheCountsMatch)
{
  Show();
  CItemData drag;
  drag.Init(location, nullptr);
  // An empty entry makes the counts equal, one and one, so the copy fills in the emitter by
  // position. The second AddEffect makes it two against one, and the list is then rebuilt from the
  // source.
  drag.AddEffect(nullptr, nullptr);
  drag.CopyEffectsFrom(place);
  EXPECT_EQ(drag.m_effects[0].emitter, place.m_effects[0].emitter);
  drag.AddEffect(nullptr, nullptr);
  drag.CopyEffectsFrom(place);
  ASSERT_EQ(drag.m_effects.size(), 1u) << "refilled with the source's entries";
  EXPECT_EQ(drag.m_effects[0].object, objects[0].get());
}

TEST_F(ItemEffects, ATargetContinuesWhereTheSourceIs)
{
  SItemEffect& source = Show();
  CItemData target;
  target.Init(location, nullptr);
  objects.push_back(std::make_unique<CEffectObject>(nullptr));
  target.AddEffect(objects.back().get(), resource->GetEffectFile()->GetEmitter("Spark", true));
  CEmitter* to = target.m_effects[0].emitter;

  source.emitter->SetLoopMode(1);
  source.emitter->Play();
  source.emitter->Update(0.25f);
  source.emitter->SetPosition({0.5f, -0.25f}, false);
  // The call is made on the source and changes the entries of its argument. The source stands at
  // 250 ms; the target is brought forward in 11 steps of 25 ms and so ends at 275, slightly ahead.
  // Loop mode and emitter position carry over too.
  place.ContinueEffectsFrom(target);
  EXPECT_EQ(to->m_iState, CEmitter::kPlaying);
  EXPECT_TRUE(PP::Magic_GetLoopMode(to->m_iHandle));
  EXPECT_NEAR(PP::Magic_GetPosition(to->m_iHandle), 275.0, 1.0) << "11 steps of a tenth of the progress";
  const PP::Point from = PP::Magic_GetEmitterPosition(source.emitter->m_iHandle);
  const PP::Point at = PP::Magic_GetEmitterPosition(to->m_iHandle);
  EXPECT_FLOAT_EQ(at.x, from.x);
  EXPECT_FLOAT_EQ(at.y, from.y);

  source.emitter->m_iState = CEmitter::kStopped;
  place.ContinueEffectsFrom(target);
  EXPECT_EQ(to->m_iState, CEmitter::kStopped);
  // The target is a local item, so it gives its emitter back here, while the effect file is still
  // loaded.
  target.DestroyEffects();
}

TEST_F(ItemEffects, ARunningEmitterIsCopiedAtTheSamePointOfItsIntervalAndAStoppedOneNot)
{
  SItemEffect& source = Show();
  CItemData target;
  target.Init(location, nullptr);
  target.CopyRunningEffect(place, source.object, nullptr);
  EXPECT_TRUE(target.m_effects.empty()) << "not running";

  // The source is set not to loop, yet the copy is expected to loop: the loop mode is not taken
  // over from the source.
  source.emitter->SetLoopMode(0);
  source.emitter->Play();
  source.emitter->Update(0.25f);
  CEffectObject anchor(nullptr);
  anchor.SetPosition({0.5f, -0.25f});
  target.CopyRunningEffect(place, source.object, &anchor);
  ASSERT_EQ(target.m_effects.size(), 1u);
  const SItemEffect& copy = target.m_effects.front();
  ASSERT_NE(copy.emitter, nullptr);
  EXPECT_NE(copy.emitter, source.emitter) << "a fresh emitter of the same name";
  EXPECT_EQ(copy.object, source.object);
  EXPECT_FLOAT_EQ(copy.delay, -1.0f);
  EXPECT_EQ(copy.emitter->m_iState, CEmitter::kPlaying);
  EXPECT_TRUE(PP::Magic_GetLoopMode(copy.emitter->m_iHandle));
  // The copy only has to land within 20 ms of the source's 250, a wider margin than the 1 ms used
  // in the other tests.
  EXPECT_NEAR(PP::Magic_GetPosition(copy.emitter->m_iHandle), PP::Magic_GetPosition(source.emitter->m_iHandle), 20.0);
  target.DestroyEffects();
}

} // namespace

namespace {

TEST_F(ItemEffects, UpgradeEffectsPlayOnlyWhenDue)
{
  CIngredient* cheese = Ingredient("Cheese");
  cheese->AddUpgrade(SIngredientUpgrade{});
  ASSERT_TRUE(cheese->SetUpgradeLevel(0, false));
  CEffectObject object(nullptr);
  object.m_pEmitterName->SetValue("Spark");
  object.m_pAsset->SetValue(resource.get());
  object.Update();
  AddText(object, "IngredientState", "GetsUpgraded");
  cheese->AddUpgradeEffect(&object);
  CEmitter* emitter = object.GetEmitter();
  ASSERT_NE(emitter, nullptr);

  cheese->PlayUpgradeEffects();
  EXPECT_EQ(emitter->m_iState, CEmitter::kStopped) << "not due";
  // The pending flag is what makes the effects due. It is read again only after the update, so the
  // test fixes that it is cleared by then, not which of the two calls clears it.
  cheese->m_bEffectPending = true;
  cheese->PlayUpgradeEffects();
  EXPECT_EQ(emitter->m_iState, CEmitter::kPlaying);
  cheese->UpdateUpgradeEffects(0.25f);
  EXPECT_NEAR(PP::Magic_GetPosition(emitter->m_iHandle), 250.0, 1.0);
  EXPECT_FALSE(cheese->m_bEffectPending);
}

} // namespace
