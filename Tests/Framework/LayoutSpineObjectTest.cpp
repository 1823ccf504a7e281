/*
 * Loads Spine objects through the layout loader and checks how they drive an animation instance:
 * its scale, placement, colour, flips, playback, skin and drawing. A test first writes and loads a
 * "SpineAnim:" resource, then a layout whose object names it, and inspects the instance that
 * GetAnimation returns. Update and UpdateTransform carry the object's properties into the
 * skeleton, Tick advances time, and an unload of the resource takes the instance away until the
 * next load. Drawing goes to a recorder in the fixture instead of a screen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Spine/ulResourceSpineAnim.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/Spine/Skeleton.h"
#include "Framework/Layout/ulLayoutHelper.h"
#include "Tests/Framework/LayoutFileSupport.h"
#include "Tests/Framework/LuaTestSupport.h"
#include "Tests/Framework/SpineTestSupport.h"

namespace {

using namespace Ulmara;
using namespace Ulmara::Layout;

// Spine objects of layouts from the layout loader over the skeleton of the
// Spine tests (animations "idle" of 1 s and "walk" of 2 s, skin "alt"),
// without atlas.
class LayoutSpines : public LayoutFileTest {
protected:
  void SetUp() override
  {
    LayoutFileTest::SetUp();
    manager->AddLoader(new CResourceSpineAnim::CLoader(11));
    SetSpineRenderer(&recorder);
  }
  void TearDown() override
  {
    // The renderer pointer refers to recorder, a member of this fixture, so it is cleared before
    // that member is destroyed.
    SetSpineRenderer(nullptr);
    LayoutFileTest::TearDown();
  }

  // Registers and loads "SpineAnim:<name>" with that reference size.
  CResourceSpineAnim* AddSpine(const std::string& name, int width = 1600, int height = 960)
  {
    // Three files make one resource: the skeleton, its parameters and the list that registers it
    // as "SpineAnim:<name>". The reference size in the parameters feeds the scale factor that the
    // first test checks.
    Write(name + ".json", SpineTest::SkeletonJson());
    Write(name + ".xml", "<S><ReferenceWidth>" + std::to_string(width) + "</ReferenceWidth><ReferenceHeight>" +
                             std::to_string(height) + "</ReferenceHeight><UseAtlas>False</UseAtlas></S>");
    Write(name + "-spine.res", "<R><SpineAnim Name='SpineAnim:" + name + "' FileName='" + name + "'/></R>");
    manager->AddResourceList((name + "-spine.res").c_str(), nullptr);
    auto* spine = static_cast<CResourceSpineAnim*>(manager->FindResource(("SpineAnim:" + name).c_str()));
    spine->BeginLoad();
    spine->EndLoad();
    EXPECT_TRUE(spine->IsLoaded());
    return spine;
  }
  // A layout holding one Spine object "Spine".
  CSpineAnimObject* LoadSpine(const std::string& layoutName, const std::string& asset,
                              std::vector<Tools::SLayoutProperty> properties = {}, const std::string& skin = "",
                              const std::string& animation = "", bool binary = true)
  {
    return dynamic_cast<CSpineAnimObject*>(
        LoadSingle(layoutName,
                   KindObject("SpineAnim", OBJECT_SPINEANIM, "Spine", Tools::SpineAnimRecord(asset, skin, animation),
                              std::move(properties)),
                   binary));
  }

  SpineTest::DrawRecorder recorder;
};

TEST_F(LayoutSpines, TheReferenceFactorFollowsScreenReferenceAndScalePolicy)
{
  // t is the factor on top of the object's Scale. It is 1 while screen and reference are both
  // landscape; a portrait screen of 1080 x 1920 gives 1080 / 1920 = 0.5625, and a portrait
  // reference of 960 x 1600 gives 1600 / 960. Scaling by height uses 960 / 1080 instead, the
  // reference height over the screen height.
  const struct {
    int width, height;    // screen
    int refWidth, refHeight;
    bool scalePolicy;
    float t;
  } cases[] = {
      {1920, 1080, 1600, 960, false, 1.0f},
      {1080, 1920, 1600, 960, false, 0.5625f},
      {1920, 1080, 960, 1600, false, 1600.0f / 960.0f},
      {1920, 1080, 1600, 960, true, 960.0f / 1080.0f},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string name = "Ref" + std::to_string(n++);
    context = MakeContext(c.width, c.height);
    AddSpine(name, c.refWidth, c.refHeight);
    std::vector<Tools::SLayoutProperty> properties = {{"Scale", "Vector2", "1;2"}};
    if (c.scalePolicy) {
      properties.push_back({"UseScalePolicy", "bool", "True"});
      properties.push_back({"ScalePolicy", "ScalePolicy", "ByHeight"});
    }
    // n was already incremented, so the first and third cases come from the descriptor and the
    // second and fourth from the binary body.
    CSpineAnimObject* spine = LoadSpine("L" + name, "SpineAnim:" + name, properties, "", "", n % 2 == 0);
    ASSERT_NE(spine, nullptr);
    ASSERT_NE(spine->GetAnimation(), nullptr);
    EXPECT_FLOAT_EQ(spine->GetAnimation()->m_fScaleX, c.t) << name;
    // The Scale "1;2" doubles the y factor alone, which keeps the two axes apart: t = 0.5625 gives
    // 0.5625 and 1.125.
    EXPECT_FLOAT_EQ(spine->GetAnimation()->m_fScaleY, 2.0f * c.t) << name;
  }

  // Without a context the factor is 1.
  context = MakeContext(1080, 1920);
  // "SpineAnim:Ref1" has the landscape reference that gave 0.5625 on this portrait screen, so a 1
  // here comes from the null context and not from the sizes.
  CSpineAnimObject lone(nullptr);
  lone.m_pAsset->SetValue(manager->FindResource("SpineAnim:Ref1"));
  lone.Update();
  ASSERT_NE(lone.GetAnimation(), nullptr);
  EXPECT_FLOAT_EQ(lone.GetAnimation()->m_fScaleX, 1.0f);
}

TEST_F(LayoutSpines, TheWorldTransformPlacesTurnsColoursAndMirrorsTheSkeleton)
{
  AddSpine("Hero");
  CSpineAnimObject* spine =
      LoadSpine("Place", "SpineAnim:Hero",
                {{"Offset", "Vector2", "1;-0.5"}, {"Angle", "float", "0.5"}, {"Color", "RGBA", "255;0;51;255"},
                 {"FlipX", "bool", "True"}});
  ASSERT_NE(spine, nullptr);
  CSpineAnimation* animation = spine->GetAnimation();
  ASSERT_NE(animation, nullptr);
  const Platform::Spine::Skeleton& skeleton = *animation->GetSkeleton();
  // Offsets count in halves of the reference height: 1 * 960 / 2 = 480 and -0.5 * 480 = -240.
  // Angles go from radians to degrees with the sign reversed, so 0.5 becomes 0.5 * -57.2958 =
  // -28.648.
  EXPECT_FLOAT_EQ(skeleton.x, 480.0f);
  EXPECT_FLOAT_EQ(skeleton.y, -240.0f);
  EXPECT_FLOAT_EQ(skeleton.RootBone()->rotation, -28.647888f);
  EXPECT_FLOAT_EQ(skeleton.color.g, 0.0f);
  EXPECT_FLOAT_EQ(skeleton.color.b, 0.2f);
  EXPECT_TRUE(skeleton.flipX);
  EXPECT_FALSE(skeleton.flipY);
  // The flip mirrors the bones at the next world-transform update.
  animation->Update(0.0f);
  EXPECT_LT(skeleton.RootBone()->a, 0.0f);
  // A move between updates, as a walking character makes, places it at once.
  spine->SetOffset({-0.5f, 0.25f});
  spine->UpdateTransform();
  EXPECT_FLOAT_EQ(skeleton.x, -240.0f);
  EXPECT_FLOAT_EQ(skeleton.y, 120.0f);

  // The matrix narrows x by the back buffer's aspect; SetMatrix replaces it.
  EXPECT_FLOAT_EQ(spine->GetMatrix().m[0][0], 1080.0f / 1920.0f);
  Zarn::M4 shifted = spine->GetMatrix();
  shifted.m[3][1] = 0.25f;
  spine->SetMatrix(shifted);
  EXPECT_FLOAT_EQ(animation->GetCombinedMatrix().m[3][1], 0.25f);
  // 2 / 960 maps the reference height to the clip range of 2, and the aspect 1080 / 1920 narrows
  // x, together about 0.00117. The new matrix changed the shift and left this term alone.
  EXPECT_FLOAT_EQ(animation->GetCombinedMatrix().m[0][0], 2.0f / 960.0f * 1080.0f / 1920.0f);
}

TEST_F(LayoutSpines, PausedStopsTickButNotUpdate)
{
  AddSpine("Hero");
  CSpineAnimObject* spine = LoadSpine("Pause", "SpineAnim:Hero", {}, "", "idle");
  ASSERT_NE(spine, nullptr);
  spine->AnimationPlay(true);
  spine->Tick(0.25f);
  EXPECT_FLOAT_EQ(spine->GetAnimation()->GetAnimationTime(0), 0.25f);
  spine->m_bPaused = true;
  spine->Tick(0.25f);
  EXPECT_FLOAT_EQ(spine->GetAnimation()->GetAnimationTime(0), 0.25f);
  // Update carries the new offset to the skeleton even while paused: 0.5 * 480 = 240.
  spine->m_pOffset->SetValue({0.5f, 0.0f});
  spine->Update();
  EXPECT_FLOAT_EQ(spine->GetAnimation()->GetSkeleton()->x, 240.0f);
  spine->m_bPaused = false;
  spine->Tick(0.25f);
  // Time spent paused is not made up: 0.25 before the pause and 0.25 after it make 0.5.
  EXPECT_FLOAT_EQ(spine->GetAnimation()->GetAnimationTime(0), 0.5f);

  // A copy has its own instance and is not paused.
  spine->m_bPaused = true;
  std::unique_ptr<IObject> copy(spine->Clone());
  auto* clone = static_cast<CSpineAnimObject*>(copy.get());
  ASSERT_NE(clone->GetAnimation(), nullptr);
  EXPECT_NE(clone->GetAnimation(), spine->GetAnimation());
  EXPECT_FALSE(clone->m_bPaused);
}

TEST_F(LayoutSpines, AutoplayRestartsAtUpdateNotAtTick)
{
  AddSpine("Hero");
  CSpineAnimObject* spine = LoadSpine("Auto", "SpineAnim:Hero", {{"Autoplay", "bool", "True"}}, "", "walk", false);
  ASSERT_NE(spine, nullptr);
  EXPECT_TRUE(spine->AnimationIsPlaying()) << "started by the layout's first Update";
  EXPECT_STREQ(spine->GetAnimation()->GetCurrentAnimationName(0), "walk");
  // "walk" lasts 2 seconds, so 2.5 runs past its end. A further Tick leaves it ended; Autoplay
  // starts it again from 0 in the Update below.
  spine->Tick(2.5f);
  EXPECT_FALSE(spine->AnimationIsPlaying());
  spine->Tick(0.5f);
  EXPECT_FALSE(spine->AnimationIsPlaying());
  spine->Update();
  EXPECT_TRUE(spine->AnimationIsPlaying());
  EXPECT_FLOAT_EQ(spine->GetAnimation()->GetAnimationTime(0), 0.0f);

  // A name the skeleton lacks leaves the tracks as they are.
  spine->m_pAnimationName->SetValue("nope");
  spine->AnimationPlayDefault();
  EXPECT_STREQ(spine->GetAnimation()->GetCurrentAnimationName(0), "walk");
  spine->AnimationStop();
  EXPECT_FALSE(spine->AnimationIsPlaying());
  // Stopping empties the track as well: the name is null, no longer "walk".
  EXPECT_EQ(spine->GetAnimation()->GetCurrentAnimationName(0), nullptr);
}

TEST_F(LayoutSpines, SkinsAndInstancesFollowTheResource)
{
  CResourceSpineAnim* hero = AddSpine("Hero");
  CSpineAnimObject* alt = LoadSpine("Alt", "SpineAnim:Hero", {}, "alt");
  CSpineAnimObject* unknown = LoadSpine("Unknown", "SpineAnim:Hero", {}, "nobody");
  ASSERT_NE(alt, nullptr);
  ASSERT_NE(unknown, nullptr);
  EXPECT_STREQ(alt->GetAnimation()->GetSkinNameCurrent(), "alt");
  // A skin name the skeleton lacks leaves the instance without a current skin; the object still
  // loads and has its animation.
  EXPECT_EQ(unknown->GetAnimation()->GetSkinNameCurrent(), nullptr);
  EXPECT_TRUE(alt->ResourcesAvailable());

  hero->Unload();
  EXPECT_EQ(alt->GetAnimation(), nullptr);
  // With the resource unloaded there is no instance, and these calls must do nothing instead of
  // reaching through the null pointer.
  alt->Tick(0.1f);
  alt->AnimationPlayDefault();
  alt->AnimationStop();
  EXPECT_FALSE(alt->AnimationIsPlaying());
  hero->BeginLoad();
  hero->EndLoad();
  ASSERT_NE(alt->GetAnimation(), nullptr);
  // The object got an instance again with the reload, and its skin was applied once more.
  EXPECT_STREQ(alt->GetAnimation()->GetSkinNameCurrent(), "alt");

  CSpineAnimObject none(&context);
  none.Update();
  EXPECT_EQ(none.GetAnimation(), nullptr);
  EXPECT_FALSE(none.ResourcesAvailable());
}

TEST_F(LayoutSpines, ScriptsPlayTheNamedAnimationWithTheirOwnLoopFlag)
{
  AddSpine("Hero");
  // Loop is set on the object while the script passes false, so the two flags can be told apart:
  // with a loop, the Tick of 2.5 seconds would not end the 2-second "walk".
  CSpineAnimObject* spine = LoadSpine("Script", "SpineAnim:Hero", {{"Loop", "bool", "True"}}, "", "walk");
  ASSERT_NE(spine, nullptr);
  CSpineAnimObject none(&context);
  CLayoutHelper helper;
  LuaRunner lua;
  lua.Start();
  lua.SetGlobal("helper", &helper);
  lua.SetGlobal("base", static_cast<IObject*>(spine));
  lua.SetGlobal("none", &none);
  ASSERT_TRUE(lua.Run("spine = helper:CastToSpineAnimation(base) anim = spine:GetAnimation()")) << lua.LastError();
  EXPECT_EQ(lua.Eval("spine:GetBaseObject() == base"), "true");
  EXPECT_EQ(lua.Eval("spine:AnimationIsPlaying()"), "false");
  ASSERT_TRUE(lua.Run("spine:AnimationPlay(false)"));
  EXPECT_EQ(lua.Eval("spine:AnimationIsPlaying()"), "true");
  EXPECT_EQ(lua.Eval("anim:GetCurrentAnimationName(0)"), "walk");
  EXPECT_EQ(lua.Eval("anim:IsLooped(0)"), "false") << "the object's \"Loop\" is not used";
  EXPECT_EQ(lua.Eval("anim == spine:GetAnimation()"), "true");
  spine->Tick(2.5f);
  EXPECT_EQ(lua.Eval("spine:AnimationIsPlaying()"), "false");
  ASSERT_TRUE(lua.Run("spine:AnimationPlay(true) spine:AnimationStop()"));
  EXPECT_EQ(lua.Eval("spine:AnimationIsPlaying()"), "false");
  EXPECT_EQ(lua.Eval("anim:GetCurrentAnimationName(0)"), "nil");

  // Without an instance there is nothing to play.
  EXPECT_EQ(lua.Eval("none:GetAnimation()"), "nil");
  ASSERT_TRUE(lua.Run("none:AnimationPlay(true) none:AnimationStop()"));
  EXPECT_EQ(lua.Eval("none:AnimationIsPlaying()"), "false");
  lua.Stop();
}

TEST_F(LayoutSpines, ApplyToAnimationTakesTheOwnColourAndFlips)
{
  CResourceSpineAnim* hero = AddSpine("Hero");
  CSpineAnimObject* spine = LoadSpine("Apply", "SpineAnim:Hero",
                                      {{"Offset", "Vector2", "0.5;0"}, {"Color", "RGBA", "255;0;51;255"},
                                       {"Scale", "Vector2", "1;2"}, {"Angle", "float", "0.25"}});
  ASSERT_NE(spine, nullptr);
  // The parent darkens and mirrors the world transform only.
  CContainerObject* root = static_cast<CContainerObject*>(spine->GetParent());
  root->m_pColor->SetValue({0, 0, 0, 255});
  root->m_pFlipX->SetValue(true);
  // Updating the root carries its flip down to the child, which shows that the world transform
  // took it in before ApplyToAnimation is tried.
  root->Update();
  EXPECT_TRUE(spine->GetAnimation()->GetSkeleton()->flipX);

  // This separate instance belongs to the test; ApplyToAnimation writes into whatever instance it
  // is given.
  std::unique_ptr<CSpineAnimation> shared(hero->GetAnimation()->CreateInstance());
  spine->ApplyToAnimation(shared.get(), {0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f);
  const Platform::Spine::Skeleton& skeleton = *shared->GetSkeleton();
  EXPECT_FLOAT_EQ(skeleton.x, 0.5f * 480.0f);
  EXPECT_FLOAT_EQ(skeleton.y, 0.0f);
  EXPECT_FLOAT_EQ(skeleton.color.r, 1.0f);
  EXPECT_FLOAT_EQ(skeleton.color.b, 0.2f);
  EXPECT_FALSE(skeleton.flipX);
  EXPECT_FLOAT_EQ(skeleton.RootBone()->rotation, 0.25f * -57.295776f);

  // Relative to a point, scaled and turned by pi: the offset goes left.
  spine->ApplyToAnimation(shared.get(), {0.1f, 0.2f}, {2.0f, 3.0f}, float(M_PI));
  // The own offset 0.5 is scaled by 2 to 1.0 and turned by pi to -1.0, then the point's 0.1 is
  // added: -0.9 * 480 = -432. In y the offset is 0, so 0.2 * 480 = 96 remains, up to the rounding
  // of pi.
  EXPECT_NEAR(skeleton.x, (0.1f - 1.0f) * 480.0f, 1e-3f);
  EXPECT_NEAR(skeleton.y, 0.2f * 480.0f, 1e-3f);
  // The scales multiply by axis, 1 * 2 and 2 * 3, while the angles add up.
  EXPECT_FLOAT_EQ(shared->m_fScaleX, 2.0f);
  EXPECT_FLOAT_EQ(shared->m_fScaleY, 6.0f);
  EXPECT_FLOAT_EQ(skeleton.RootBone()->rotation, (0.25f + float(M_PI)) * -57.295776f);
  spine->ApplyToAnimation(nullptr, {}, {1, 1}, 0); // ignored
}

TEST_F(LayoutSpines, TheLayoutRendererDrawsTheInstance)
{
  RenderModuleScope render;
  AddSpine("Hero");
  CSpineAnimObject* spine = LoadSpine("Drawn", "SpineAnim:Hero");
  ASSERT_NE(spine, nullptr);
  ASSERT_NE(spine->GetRenderer(), nullptr);
  auto* resource = static_cast<CResourceLayout2D*>(manager->FindResource("Layout2D:Drawn"));
  CLayout2DRenderer renderer(resource->GetLayout());
  renderer.Render();
  EXPECT_EQ(recorder.begins, 1);
  spine->SetVisible(false);
  renderer.Render();
  // The count stays at 1 because a hidden object is passed over. The check before it matters too:
  // a renderer that draws nothing at all would otherwise pass.
  EXPECT_EQ(recorder.begins, 1);
}

} // namespace
