/*
 * Follows the two ways a locked apparatus is uncovered, a sprite that fades out and a particle
 * effect that plays to its end. Both are driven alike: Start shows the object, Update returns
 * false while it runs and true once it has finished and hidden the object. The effect also needs
 * Prepare, which creates its emitter, before Start.
 */
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Effect/ulResourceEffect.h"
#include "Platform/Particles/Particles.h"
#include "Src/Game/ovLockedTableApparatusItem.h"
#include "Tests/Ovenfly/KitchenFakes.h"
#include "Tests/Ovenfly/SparkEffect.h"
#include "Tools/ParticleWriter.h"

namespace {

using namespace Ovenfly;
namespace PP = Platform::Particles;
using Ulmara::MagicParticles::CEmitter;

class Reveals : public GameDataTest {};

TEST_F(Reveals, ASpriteFadesOverItsDurationAndEndsHiddenAfterIt)
{
  Ulmara::Layout::CSpriteObject cover(nullptr);
  // The constructor reads the property, so it has to be there before the reveal is made; without
  // it the level is -1, as the last check shows.
  AddInt(cover, "ApparatusUpgrade", 2);
  cover.SetVisible(false);
  CLockedTableApparatusLayoutObj reveal(&cover, "Grill");
  EXPECT_EQ(reveal.m_iUpgradeLevel, 2);
  EXPECT_FLOAT_EQ(reveal.m_fDuration, 1.0f);
  EXPECT_FALSE(reveal.m_bActive);
  reveal.Start(0.6f);
  EXPECT_TRUE(cover.IsVisible());
  EXPECT_TRUE(reveal.m_bActive);

  EXPECT_FALSE(reveal.Update(0.15f));
  // Alpha is 1 - elapsed ÷ duration: 0.15 of 0.6 s gives 0.75, 0.3 s gives 0.5. One step of 1/255
  // is allowed because alpha is kept in a byte.
  EXPECT_NEAR(cover.GetAlphaF(), 0.75f, 1.0f / 255.0f);
  EXPECT_FALSE(reveal.Update(0.15f));
  EXPECT_NEAR(cover.GetAlphaF(), 0.5f, 1.0f / 255.0f);
  EXPECT_FALSE(reveal.Update(0.3f)) << "exactly at the duration: alpha 0, not yet finished";
  EXPECT_EQ(cover.GetAlphaI(), 0);
  EXPECT_TRUE(cover.IsVisible());
  EXPECT_TRUE(reveal.Update(0.01f));
  EXPECT_FALSE(cover.IsVisible());
  EXPECT_FALSE(reveal.m_bActive);
  EXPECT_FLOAT_EQ(reveal.m_fElapsed, 0.0f);

  Ulmara::Layout::CSpriteObject plain(nullptr);
  EXPECT_EQ(CLockedTableApparatusLayoutObj(&plain, "Grill").m_iUpgradeLevel, -1);
}

TEST_F(Reveals, AnEffectRestartsFromItsFirstIntervalAndEndsWhenItStops)
{
  auto resource = OvenflyTest::LoadSpark(TestDir());
  ASSERT_TRUE(resource);
  {
    // The block destroys the reveal and the effect object before the resource they use is
    // released.
    Ulmara::Layout::CEffectObject effect(nullptr);
    effect.m_pEmitterName->SetValue("Spark");
    effect.m_pAsset->SetValue(resource.get());
    effect.Update();
    CLockedTableApparatusEffect reveal(&effect, "Grill");
    reveal.Prepare();
    ASSERT_NE(reveal.m_pEmitter, nullptr);
    CEmitter* emitter = reveal.m_pEmitter;
    // A second Prepare must keep the emitter instead of making another.
    reveal.Prepare();
    EXPECT_EQ(reveal.m_pEmitter, emitter) << "once";
    ASSERT_NE(reveal.m_pEmitter, effect.GetEmitter()) << "its own emitter";

    reveal.Start(0.6f);
    EXPECT_TRUE(effect.IsVisible());
    EXPECT_EQ(emitter->m_iState, CEmitter::kPlaying);
    EXPECT_FALSE(reveal.Update(0.5f));
    EXPECT_GT(PP::Magic_GetPosition(emitter->m_iHandle), 0.0);

    // Stopping: a new start rewinds it.
    PP::Magic_SetInterrupt(emitter->m_iHandle, true);
    // Puts the emitter into the stopping state by hand. Without the rewind, the new start would go
    // on from the old position.
    emitter->m_iState = CEmitter::kStopping;
    reveal.Start(0.6f);
    EXPECT_EQ(emitter->m_iState, CEmitter::kPlaying);
    EXPECT_DOUBLE_EQ(PP::Magic_GetPosition(emitter->m_iHandle), 0.0);

    bool finished = false;
    // At most 30 seconds of effect time, so an emitter that never stops fails the test instead of
    // hanging it.
    for (int i = 0; i < 300 && !finished; ++i)
      finished = reveal.Update(0.1f);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(effect.IsVisible());
    EXPECT_FALSE(reveal.m_bActive);
  }
  resource.reset();
}

} // namespace
