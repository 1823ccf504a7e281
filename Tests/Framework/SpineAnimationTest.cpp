/*
 * Tests the Spine animation class, its resources and its script methods on small hero files
 * written to disk. Each test builds an animation through Make or a resource loader, changes it
 * natively or from Lua, and checks bones, track entries, listener calls or the draws caught by a
 * recording renderer. A master animation owns its skeleton data, textures and instances, and much
 * of the code is about that sharing: what instances share, what they copy and what goes when a
 * listener or the last user goes. Texture counts are checked too, and the fixture expects none to
 * be left after a test.
 */
#include "Tests/Framework/LuaTestSupport.h"
#include "Tests/Framework/SpineTestSupport.h"
#include "Tests/Common/DiskVolume.h"

#include "Framework/Resources/Spine/ulResourceSpineAnim.h"
#include "Framework/Resources/Spine/ulResourceTextureAtlas.h"
#include "Platform/Spine/Atlas.h"
#include "Tests/Common/HeadlessDevice.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/Event.h"
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/SkeletonData.h"
#include "Platform/Spine/Skin.h"
#include "Tools/ZWriter.h"
#include "ZarN/ZRenderDevice.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

using Ulmara::CSpineAnimation;
using SpineTest::DrawRecorder;
constexpr int kSpineGroup = 11;

// Lua state, headless device and hero files for each test. The recorder stands in as the global
// Spine renderer, so Render leaves its draws in recorder.draws; it adds up over calls, and tests
// clear it between them.
class SpineAnimations : public LuaFixture {
protected:
  void SetUp() override
  {
    LuaFixture::SetUp();
    m_dir = MakeTestDir(std::string("UlSpine") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    SpineTest::WriteHero(m_dir);
    Ulmara::SetSpineRenderer(&recorder);
  }
  void TearDown() override
  {
    // The global pointer is taken back before the recorder goes with the fixture.
    Ulmara::SetSpineRenderer(nullptr);
    // The test body's locals are already destroyed here, so a texture still counted was not
    // released by its animation or resource.
    EXPECT_EQ(Zarn::VideoMemory::CountTextures(), 0);
    LuaFixture::TearDown();
  }

  // The constructor reads the files and CreateTextures makes the page textures, two for the hero;
  // a caller that skips the second step has nothing to draw with.
  std::unique_ptr<CSpineAnimation> Make()
  {
    auto animation = std::make_unique<CSpineAnimation>((m_dir + "/hero.json").c_str(),
                                                       (m_dir + "/hero.atlas").c_str(), kSpineGroup, false);
    animation->CreateTextures();
    return animation;
  }

  HeadlessDevice m_device;
  ScopedDiskVolume m_disk;
  std::string m_dir;
  DrawRecorder recorder;
};

TEST_F(SpineAnimations, InstancesShareTheMastersDataButPoseAlone)
{
  auto master = Make();
  ASSERT_TRUE(master->GetSkeletonData()) << master->GetError();
  EXPECT_EQ(Zarn::VideoMemory::CountTextures(), 2);
  // The master keeps track of its instances. Deleting one takes it off the list, as done with a
  // below; those left over, here b, are freed by the master.
  CSpineAnimation* a = master->CreateInstance();
  CSpineAnimation* b = master->CreateInstance();
  EXPECT_EQ(a->GetMaster(), master.get());
  EXPECT_EQ(a->GetSkeletonData(), master->GetSkeletonData());
  EXPECT_EQ(a->GetAtlas(), master->GetAtlas());
  EXPECT_NE(a->GetSkeleton(), master->GetSkeleton());
  EXPECT_NE(a->GetState(), b->GetState());
  EXPECT_EQ(master->GetInstances().size(), 2u);

  a->SetAnimation("idle", false, 0);
  a->Update(1.0f);
  // c is the sine of the bone's turn. One second of idle turns the arm by 90 degrees, so c is 1
  // for this instance and stays 0 for the master.
  EXPECT_NEAR(a->FindBone("arm")->c, 1.0f, 1e-5f);
  EXPECT_NEAR(master->FindBone("arm")->c, 0.0f, 1e-5f);
  EXPECT_EQ(master->GetCurrentAnimationName(0), nullptr);

  // Mix durations live in the shared data.
  a->SetBlendDurationBetweenAnims("idle", "walk", 0.5f);
  b->SetAnimation("idle", false, 0);
  // Lets idle run before walk replaces it, so that there is something to mix from. The duration
  // was set through a and is read through b.
  b->Update(0.1f);
  EXPECT_NEAR(b->SetAnimation("walk", false, 0)->mixDuration, 0.5f, 1e-6f);

  delete a;
  EXPECT_EQ(master->GetInstances().size(), 1u);
  // The master takes its remaining instance with it (checked by the sanitizer).
}

TEST_F(SpineAnimations, MissingSkeletonFileLeavesNoDataAndRefusesEverything)
{
  // A failed load does not throw: the object stays usable, keeps the error text and answers each
  // call below with null, zero or nothing drawn. The atlas path may be null.
  CSpineAnimation broken((m_dir + "/none.json").c_str(), nullptr, kSpineGroup, false);
  EXPECT_EQ(broken.GetError(), "Unable to read skeleton file: " + m_dir + "/none.json");
  EXPECT_EQ(broken.GetSkeletonData(), nullptr);
  EXPECT_EQ(broken.SetAnimation("idle", true, 0), nullptr);
  EXPECT_TRUE(broken.IsComplete(0));
  EXPECT_EQ(broken.GetAnimationCount(), 0);
  broken.Update(0.1f);
  broken.Render();
  EXPECT_TRUE(recorder.draws.empty());
}

// 200,000 brackets would overflow the stack of the recursive JSON parser.
TEST_F(SpineAnimations, DeeplyNestedSkeletonJsonIsFatalNamingTheFile)
{
  const std::string path = m_dir + "/deep.json";
  // The temporary stream closes at the end of this statement, so the whole file is on disk before
  // the constructor reads it.
  std::ofstream(path) << "{\"skeleton\":" << std::string(200000, '[');
  SR_EXPECT_FATAL(CSpineAnimation(path.c_str(), nullptr, kSpineGroup, false), "\"" + path + "\": arrays and objects nested");
}

TEST_F(SpineAnimations, BatchesBySharedTextureAndBlendMode)
{
  auto animation = Make();
  Platform::Spine::Skeleton& skeleton = *animation->GetSkeleton();

  // s1 s2 | fx (additive) | s3
  animation->Render();
  // Slots are drawn in order, and a new draw starts where the blend mode or texture changes. s3
  // could share the first draw by state, but not without being drawn before fx.
  ASSERT_EQ(recorder.draws.size(), 3u);
  EXPECT_EQ(recorder.draws[0].blendMode, 1);
  EXPECT_EQ(recorder.draws[1].blendMode, 2);
  EXPECT_EQ(recorder.draws[2].blendMode, 1);
  // Render puts the renderer back to blend mode 1 when it is done.
  EXPECT_EQ(recorder.blendMode, 1);
  EXPECT_EQ(recorder.draws[0].vertices.size(), 8u);
  // Two quads of four vertices each: the second one's indices 0, 1, 2, 2, 3, 0 are moved up by the
  // 4 vertices before it.
  EXPECT_EQ(recorder.draws[0].indices, (std::vector<uint16_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
  EXPECT_EQ(recorder.draws[1].vertices.size(), 4u);
  // Slot colour times attachment colour: s2 is red at half alpha.
  const Ulmara::SSpineVertex& red = recorder.draws[0].vertices[4];
  EXPECT_EQ(red.r, 255);
  EXPECT_EQ(red.g, 0);
  // Half alpha is 0.5 * 255 = 127.5, rounded up to 128.
  EXPECT_EQ(red.a, 128);

  // Without the additive slot everything shares one draw.
  recorder.draws.clear();
  ASSERT_TRUE(skeleton.SetAttachment("fx", ""));
  animation->Render();
  ASSERT_EQ(recorder.draws.size(), 1u);
  // Three quads are left: s1, s2 and s3.
  EXPECT_EQ(recorder.draws[0].vertices.size(), 12u);

  // Another page is another texture.
  recorder.draws.clear();
  ASSERT_TRUE(skeleton.SetAttachment("other", "d"));
  animation->Render();
  ASSERT_EQ(recorder.draws.size(), 2u);
  EXPECT_NE(recorder.draws[0].texture, recorder.draws[1].texture);

  // A mesh after a region continues its indices.
  recorder.draws.clear();
  // s1's quad takes vertices 0 to 3, so the mesh's triangle 0, 1, 2 becomes 4, 5, 6 in the same
  // draw.
  skeleton.SetAttachment("s2", "");
  skeleton.SetAttachment("s3", "");
  ASSERT_TRUE(skeleton.SetAttachment("other", "m"));
  animation->Render();
  ASSERT_EQ(recorder.draws.size(), 1u);
  EXPECT_EQ(recorder.draws[0].indices, (std::vector<uint16_t>{0, 1, 2, 2, 3, 0, 4, 5, 6}));
}

TEST_F(SpineAnimations, LargeMeshesAndMissingPageImagesDrawSafely)
{
  // Has to happen before Make, which loads the page images; one texture is then made instead of
  // two.
  std::filesystem::remove(m_dir + "/p2.bmp");
  auto animation = Make();
  EXPECT_EQ(Zarn::VideoMemory::CountTextures(), 1);
  Platform::Spine::Skeleton& skeleton = *animation->GetSkeleton();
  // With the other slots emptied, whatever is drawn comes from the slot named other.
  skeleton.SetAttachment("s1", "");
  skeleton.SetAttachment("s2", "");
  skeleton.SetAttachment("fx", "");
  skeleton.SetAttachment("s3", "");

  ASSERT_TRUE(skeleton.SetAttachment("other", "d")); // its page image is missing
  // A region whose page has no texture is left out of the draws and not sent with a null texture.
  animation->Render();
  EXPECT_TRUE(recorder.draws.empty());

  ASSERT_TRUE(skeleton.SetAttachment("other", "big"));
  animation->Render();
  ASSERT_EQ(recorder.draws.size(), 1u);
  // All 600 vertices arrive in one draw; the last one's x of 599 shows that none was cut off or
  // moved.
  EXPECT_EQ(recorder.draws[0].vertices.size(), 600u);
  EXPECT_FLOAT_EQ(recorder.draws[0].vertices[599].x, 599.0f);
}

TEST_F(SpineAnimations, PosesAtKnownTimesWithAndWithoutMixing)
{
  auto animation = Make();
  // Progress is a share of the animation's length, not a time. Half of idle's 90 degree turn is 45
  // degrees, whose cosine a and sine c are both the root of one half.
  animation->ApplyAnimationAtProgress("idle", 0.5f); // 45 degrees
  const Platform::Spine::Bone* arm = animation->FindBone("arm");
  EXPECT_NEAR(arm->a, std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(arm->c, std::sqrt(0.5f), 1e-5f);
  animation->ApplyAnimationAtProgress("idle", 7.0f); // clamped to the end
  EXPECT_NEAR(arm->c, 1.0f, 1e-5f);

  // Takes back the arm's turn left by idle. Walk moves the arm without turning it, so the check
  // that c is 0 needs this.
  animation->SetToSetupPose();
  animation->SetAnimation("walk", false, 0);
  animation->Update(1.0f); // x 10 + 20 * 1 / 2
  EXPECT_NEAR(arm->worldX, 20.0f, 1e-4f);
  EXPECT_NEAR(arm->c, 0.0f, 1e-5f);

  // Half way through a 0.5 s mix from walk to idle: walk moves the arm at
  // half weight and idle's turn fades in from the setup pose at half weight.
  animation->SetBlendDurationBetweenAnims("walk", "idle", 0.5f);
  // Walk has run 1.0 s and goes on during the mix, so after 0.25 s it stands at 1.25 s.
  animation->SetAnimation("idle", false, 0);
  animation->Update(0.25f);
  const float walkX = 10.0f + 20.0f * 1.25f / 2.0f;
  // walkX is 22.5, which is 12.5 from the setup pose; half of that gives 10 + 6.25 = 16.25.
  EXPECT_NEAR(arm->worldX, 10.0f + (walkX - 10.0f) * 0.5f, 1e-3f);
  // Idle at 0.25 s has turned 22.5 degrees, and half weight leaves 11.25.
  EXPECT_NEAR(arm->c, std::sin(11.25f * 3.14159265f / 180.0f), 1e-4f);
}

TEST_F(SpineAnimations, CompletionProgressAndIndexRules)
{
  auto animation = Make();
  // A track without an entry counts as complete and not playing, and so does a track index out of
  // range.
  EXPECT_TRUE(animation->IsComplete(5));
  EXPECT_FALSE(animation->IsPlaying(5));
  EXPECT_TRUE(animation->IsComplete(-1));
  EXPECT_EQ(animation->GetAnimationIndex("walk"), 1);
  // An unknown name gives 0, which is also idle's index, so 0 alone does not prove that the name
  // exists. A track without an animation gives -1 instead.
  EXPECT_EQ(animation->GetAnimationIndex("nope"), 0);
  EXPECT_EQ(animation->GetCurrentAnimationIndex(0), -1);
  EXPECT_FLOAT_EQ(animation->GetAnimationProgress(0), 0.0f);

  animation->SetAnimation("idle", false, 0);
  EXPECT_EQ(animation->GetCurrentAnimationIndex(0), 0);
  animation->Update(0.25f);
  EXPECT_FLOAT_EQ(animation->GetAnimationProgress(0), 0.25f);
  EXPECT_TRUE(animation->IsPlaying(0));
  EXPECT_FALSE(animation->IsComplete(0));

  // Exactly at the end: neither playing nor complete.
  animation->SetTrackTime(0, 1.0f);
  EXPECT_FALSE(animation->IsPlaying(0));
  EXPECT_FALSE(animation->IsComplete(0));
  // The track time is now 1.5, but progress and animation time are held at the end.
  animation->Update(0.5f);
  EXPECT_TRUE(animation->IsComplete(0));
  EXPECT_FLOAT_EQ(animation->GetAnimationProgress(0), 1.0f);
  EXPECT_FLOAT_EQ(animation->GetAnimationTime(0), 1.0f);

  // A queued entry keeps the track busy.
  animation->AddAnimation("walk", false, 5.0f, 0);
  EXPECT_FALSE(animation->IsComplete(0));
  EXPECT_TRUE(animation->IsPlaying(0));

  // Looping past the end is never complete.
  animation->SetAnimation("idle", true, 1);
  animation->Update(3.5f);
  EXPECT_FALSE(animation->IsComplete(1));
  EXPECT_TRUE(animation->IsLooped(1));
  // 3.5 s into a looped one second animation is 0.5 s into its fourth round.
  EXPECT_NEAR(animation->GetAnimationTime(1), 0.5f, 1e-5f);
}

TEST_F(SpineAnimations, ScriptMethodsForPresentAndMissingNamesAndTracks)
{
  auto animation = Make();
  SetGlobal("anim", animation.get());
  // Every call after the first names something missing. None of them may raise a script error, and
  // walk has to stay the current animation on track 0.
  ASSERT_TRUE(Run(R"(
    anim:SetAnimation("walk", false, 0)
    anim:SetAnimation("nope", true, 0)
    anim:AddAnimation("nope", true, 0, 0)
    anim:SetTrackTime(7, 1)
    anim:SetTrackTimeScale(7, 2)
    anim:SetLooped(true, 9)
    anim:ClearAnimationTrack(9)
    anim:SetSkin("nope")
    anim:CloneSkin("nope", "copy")
    anim:AddAttachment("nope", false, "default", false, "s1", "x", "a")
    anim:RemoveAttachment("nope", true, "s1", "a")
    anim:UnregisterEventFunction("never")
    anim:UnregisterStartEventFunction()
    anim:ApplyAnimationAtProgress("nope", 0.5)
    anim:GetSlotGeometryData("nope", {})
  )")) << LastError();
  EXPECT_EQ(Eval("anim:GetCurrentAnimationName(0)"), "walk");
  // Missing names and tracks answer with plain values: 0.0, false, -1 or nil. Indices start at 0,
  // so with two animations index 2 is already past the end.
  EXPECT_EQ(Eval("anim:GetAnimationDuration('nope')"), "0.0");
  EXPECT_EQ(Eval("anim:GetAnimationDuration('walk')"), "2.0");
  EXPECT_EQ(Eval("anim:DoesAnimationExist('nope')"), "false");
  EXPECT_EQ(Eval("anim:GetAnimationCount()"), "2");
  EXPECT_EQ(Eval("anim:GetAnimationName(1)"), "walk");
  EXPECT_EQ(Eval("anim:GetAnimationName(2)"), "nil");
  EXPECT_EQ(Eval("anim:GetSkinCount()"), "2");
  EXPECT_EQ(Eval("anim:GetSkinName(1)"), "alt");
  EXPECT_EQ(Eval("anim:GetSkinName(-1)"), "nil");
  EXPECT_EQ(Eval("anim:GetSkinNameCurrent()"), "nil");
  EXPECT_EQ(Eval("anim:GetCurrentAnimationIndex(3)"), "-1");
  EXPECT_EQ(Eval("anim:GetAnimationTime(3)"), "0.0");
  EXPECT_EQ(Eval("anim:IsLooped(9)"), "false");
  EXPECT_EQ(Eval("anim:IsComplete(9)"), "true");
  // Cloning from the unknown skin above made no custom skin, so there is none to remove.
  EXPECT_EQ(Eval("anim:RemoveCustomSkin('copy')"), "false");

  // Progress is clamped when starting part way.
  ASSERT_TRUE(Run("anim:SetAnimationFrom('walk', false, 3, 1.5)"));
  EXPECT_FLOAT_EQ(animation->GetState()->GetCurrent(0)->trackTime, 2.0f);
  ASSERT_TRUE(Run("anim:SetAnimationFrom('walk', false, 3, -1)"));
  EXPECT_FLOAT_EQ(animation->GetState()->GetCurrent(0)->trackTime, 0.0f);

  // An empty animation queued with no delay starts its mix early.
  ASSERT_TRUE(Run("anim:SetAnimation('idle', false, 1) anim:AddEmptyAnimation(0, 1, 0.25)"));
  const Platform::Spine::TrackEntry* empty = animation->GetState()->GetCurrent(1)->next;
  ASSERT_NE(empty, nullptr);
  EXPECT_FLOAT_EQ(empty->mixDuration, 0.25f);
  EXPECT_FLOAT_EQ(empty->trackEnd, 0.25f);
  EXPECT_FLOAT_EQ(empty->delay, 1.0f - 0.25f);

  // Slot geometry: s1's region sits 5 units right of the root.
  ASSERT_TRUE(Run("g = {} anim:GetSlotGeometryData('s1', g)"));
  EXPECT_EQ(Eval("math.abs(g.posX - 10 / 960) < 1e-6 and g.posY == 0 and g.angle == 0"), "true");
  EXPECT_EQ(Eval("g.colorA"), "255");
  EXPECT_EQ(Eval("math.abs(g.sizeX * 960 / 2 - 10) < 1e-4"), "true");
  // s2's slot is at half alpha, which shows here as 128.
  ASSERT_TRUE(Run("g2 = {} anim:GetSlotGeometryData('s2', g2)"));
  EXPECT_EQ(Eval("g2.colorA"), "128");

  // Skins: data skins by name, custom skins as copies.
  ASSERT_TRUE(Run("anim:SetSkin('alt')"));
  EXPECT_EQ(Eval("anim:GetSkinNameCurrent()"), "alt");
  // A custom skin's name can be filled by a clone once; the second CloneSkin finds mine taken and
  // leaves it as it is.
  ASSERT_TRUE(Run("anim:CloneSkin('alt', 'mine') anim:CloneSkin('default', 'mine') anim:SetCustomSkin('mine')"));
  EXPECT_EQ(Eval("anim:GetSkinNameCurrent()"), "mine");
  const Platform::Spine::Skin* mine = animation->FindCustomSkin("mine");
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->Entries().size(), 1u); // the second clone changed nothing
  // The copy brings the source's skin bone to life as the source does.
  EXPECT_EQ(mine->bones, animation->GetSkeletonData()->FindSkin("alt")->bones);
  // A step of zero moves no time but works out the pose again, which the tail needs to get its
  // world position after the skin change.
  animation->Update(0.0f);
  ASSERT_NE(animation->FindBone("tail"), nullptr);
  EXPECT_TRUE(animation->FindBone("tail")->active);
  EXPECT_NEAR(animation->FindBone("tail")->worldX, 15.0f, 1e-4f);
  // The flag after a skin's name tells where to look for it: true for custom skins such as mine,
  // false for skins of the skeleton data such as default.
  ASSERT_TRUE(Run("anim:RemoveAttachment('mine', true, 's1', 'a')"));
  EXPECT_EQ(mine->GetAttachment(0, "a"), nullptr);
  ASSERT_TRUE(Run("anim:AddAttachment('default', false, 'mine', true, 's1', 'a', 'a')"));
  // The attachment itself is shared with the data's skin, not copied.
  EXPECT_EQ(mine->GetAttachment(0, "a"), animation->GetSkeletonData()->defaultSkin->GetAttachment(0, "a"));
  // Removing the custom skin in use also takes it off the skeleton, so no skin is current
  // afterwards.
  EXPECT_EQ(Eval("anim:RemoveCustomSkin('mine')"), "true");
  EXPECT_EQ(Eval("anim:GetSkinNameCurrent()"), "nil");
  // An unknown custom skin is not an error and leaves the skeleton without a skin.
  ASSERT_TRUE(Run("anim:SetCustomSkin('gone')"));
  EXPECT_EQ(Eval("anim:GetSkinNameCurrent()"), "nil");

}

// Native listeners record what reaches them.
struct ListenerLog {
  void OnStart(const CSpineAnimation::SEventFunctionParams& p) { Note("start", p); }
  void OnEnd(const CSpineAnimation::SEventFunctionParams& p) { Note("end", p); }
  void OnComplete(const CSpineAnimation::SEventFunctionParams& p) { Note("complete", p); }
  void OnFirst(const CSpineAnimation::SEventFunctionParams& p) { Note("first", p); }
  void OnSecond(const CSpineAnimation::SEventFunctionParams& p) { Note("second", p); }
  // Builds one line per call: the kind, then the event's name and the user data where present,
  // such as "first hit" or "start s". The user data is read as text, so tests must pass a C string
  // or null.
  void Note(const char* what, const CSpineAnimation::SEventFunctionParams& p)
  {
    std::string line = what;
    if (p.event)
      line += std::string(" ") + p.event->data->name;
    if (p.userData)
      line += std::string(" ") + static_cast<const char*>(p.userData);
    lines.push_back(line);
  }
  std::vector<std::string> lines;
};

using Member = Ulmara::FunctionMember<ListenerLog, void, const CSpineAnimation::SEventFunctionParams&>;

TEST_F(SpineAnimations, NativeListenersByKindAndByNameFirstOneWins)
{
  auto animation = Make();
  ListenerLog log;
  static char startData[] = "s";
  Member start(&log, &ListenerLog::OnStart), end(&log, &ListenerLog::OnEnd),
      complete(&log, &ListenerLog::OnComplete), first(&log, &ListenerLog::OnFirst),
      second(&log, &ListenerLog::OnSecond);
  animation->SetStartListener(&start, startData);
  animation->SetEndListener(&end, nullptr);
  animation->SetCompleteListener(&complete, nullptr);
  // Both names match the event hit, but one listener is called per event: the one registered
  // first.
  animation->SetEventListener("Hit", &first, nullptr); // names ignore letter case
  animation->SetEventListener("HIT", &second, nullptr);

  animation->SetAnimation("walk", false, 0);
  // Walk lasts 2 s with hit at 0.5 s and step at 1 s. The first update passes hit; the second
  // reaches 2.25 s, passing step, which has no listener here, and the end. Clearing the track then
  // sends the end event.
  animation->Update(0.75f);
  animation->Update(1.5f);
  animation->ClearAnimationTrack(0);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"start s", "first hit", "complete", "end"}));

  // An instance copies the listeners it was made with.
  CSpineAnimation* instance = animation->CreateInstance();
  // The log starts empty for the instance, so these lines come from its own copied listeners.
  log.lines.clear();
  instance->SetAnimation("walk", false, 0);
  instance->Update(0.6f);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"start s", "first hit"}));

  log.lines.clear();
  // Takes away one listener of that name, the first, so the one registered second now gets the
  // event.
  animation->UnregisterEventFunction("hit");
  animation->UnregisterStartEventFunction();
  animation->SetAnimation("walk", false, 0);
  animation->Update(0.6f);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"second hit"}));
}

TEST_F(SpineAnimations, ScriptListenersGetTheirContextAndOneReusedTable)
{
  auto animation = Make();
  SetGlobal("anim", animation.get());
  // Each call is noted as kind, context and the table's fields. The assert fails if a listener is
  // ever handed a different table than before. The listener that is not a function sits on the
  // event bad, which walk does not send, so it does no harm here.
  ASSERT_TRUE(Run(R"(
    calls = {}
    tables = {}
    local function note(what)
      return function(ctx, t)
        calls[#calls + 1] = what .. ":" .. ctx .. ":" .. tostring(t.Animation) .. ":" .. tostring(t.TrackIndex)
          .. ":" .. tostring(t.Int) .. ":" .. tostring(t.Float) .. ":" .. tostring(t.String) .. ":" .. tostring(t.Time)
        tables[what] = tables[what] or t
        assert(tables[what] == t)
      end
    end
    anim:RegisterStartEventFunction("c", note("start"))
    anim:RegisterEndEventFunction("c", note("end"))
    anim:RegisterCompleteEventFunction("c", note("complete"))
    anim:RegisterEventFunction("hit", "one", note("hit1"))
    anim:RegisterEventFunction("HIT", "two", note("hit2"))
    anim:RegisterEventFunction("step", "three", note("step"))
    anim:RegisterEventFunction("bad", "x", 42)
    anim:SetAnimation("walk", false, 2)
    anim:Update(1.25)
    anim:Update(1)
    anim:ClearAnimationTrack(2)
  )")) << LastError();
  // Time is the event's own place in the animation, 0.5 and 1.0, not the track time of 1.25 the
  // update reached. Int, Float, String and Time are nil for start, complete and end. hit2 is
  // missing because the first listener for hit wins.
  EXPECT_EQ(Eval("table.concat(calls, ' ')"),
            "start:c:walk:2:nil:nil:nil:nil hit1:one:walk:2:nil:nil:nil:0.5 step:three:walk:2:3:1.5:x:1.0 "
            "complete:c:walk:2:nil:nil:nil:nil end:c:walk:2:nil:nil:nil:nil");

  // The three calls for hit remove its two listeners one by one, and the last finds none, which is
  // allowed. The end listener is still registered but has no call here, since the track is not
  // cleared.
  ASSERT_TRUE(Run(R"(
    calls = {}
    anim:UnregisterEventFunction("hit")
    anim:UnregisterCompleteEventFunction()
    anim:UnregisterEventFunction("hit")
    anim:UnregisterEventFunction("hit")
    anim:SetAnimation("walk", false, 0)
    anim:Update(2.5)
  )")) << LastError();
  // Still one table per listener: the start listener's keeps the last track.
  EXPECT_EQ(Eval("table.concat(calls, ' ')"), "start:c:walk:0:nil:nil:nil:nil step:three:walk:0:3:1.5:x:1.0");
}

// A listener whose function is not a function is reported, and the update
// goes on.
TEST_F(SpineAnimations, ABrokenScriptListenerIsReportedAndUpdatesGoOn)
{
  auto animation = Make();
  SetGlobal("anim", animation.get());
  // Run succeeds because the errors of listeners do not reach the script that called Update. A nil
  // context is allowed.
  ASSERT_TRUE(Run(R"(
    anim:RegisterEventFunction("hit", nil, 42)
    anim:RegisterStartEventFunction(nil, function() error("boom") end)
    anim:SetAnimation("walk", false, 0)
    anim:Update(0.75)
  )"));
  // One for the start listener that raises, one for calling the number 42.
  EXPECT_EQ(errors.size(), 2u);
  // The pose was still worked out after both errors: 10 + 20 * 0.75 / 2 = 17.5.
  EXPECT_NEAR(animation->FindBone("arm")->worldX, 17.5f, 1e-4f);
}

TEST_F(SpineAnimations, ResourceReadsItsSideFileAndZippedFiles)
{
  SpineTest::WriteText(m_dir + "/Content/SpineAnims/Chef.json", SpineTest::SkeletonJson());
  SpineTest::WriteText(m_dir + "/Content/SpineAnims/Chef.atlas", SpineTest::kAtlas);
  SpineTest::WriteText(m_dir + "/Content/SpineAnims/Chef.xml",
                       "<Spine><ReferenceWidth>800</ReferenceWidth><ReferenceHeight>480</ReferenceHeight>"
                       "<UseAtlas>true</UseAtlas></Spine>");
  Ulmara::CResourceSpineAnim::CLoader loader(kSpineGroup);
  loader.m_sRootPath = m_dir + "/Content/";
  tinyxml2::XMLDocument xml;
  xml.Parse("<SpineAnim Zipped='False'/>");
  std::unique_ptr<Ulmara::CResourceSpineAnim> plain(
      static_cast<Ulmara::CResourceSpineAnim*>(loader.CreateFromXml("SpineAnim:Chef", "Chef", xml.RootElement(), false)));
  // The path is the root, the kind's folder, a backslash, the file name and the extension. In the
  // file list's name below, the folder separators turn into dots.
  EXPECT_EQ(plain->m_sPath, m_dir + "/Content/SpineAnims\\Chef.json");
  EXPECT_EQ(plain->m_sKindName, "SpineAnim");
  EXPECT_EQ(plain->m_sFileListPath, m_dir + "/Content/AssetFiles/SpineAnim-SpineAnims.Chef.filelist");
  {
    // The group's directory comes first; an explicit directory drops the kind folder.
    loader.m_sDirectory = "Kitchen/Cooks\\";
    Ulmara::CResourceSpineAnim::CParams params;
    params.explicitDir = false;
    // Slash and backslash in the directory both become dots, giving Kitchen.Cooks in the list's
    // name.
    std::unique_ptr<Ulmara::CResourceBase> listed(loader.Create("SpineAnim:Chef", "Chef", params));
    EXPECT_EQ(static_cast<Ulmara::CResourceSpineAnim*>(listed.get())->m_sFileListPath,
              m_dir + "/Content/AssetFiles/SpineAnim-Kitchen.Cooks.SpineAnims.Chef.filelist");
    params.explicitDir = true;
    listed.reset(loader.Create("SpineAnim:Chef", "Chef", params));
    EXPECT_EQ(static_cast<Ulmara::CResourceSpineAnim*>(listed.get())->m_sFileListPath,
              m_dir + "/Content/AssetFiles/SpineAnim-Kitchen.Cooks.Chef.filelist");
    // The loader is used again for the zipped resource, whose paths expect no directory.
    loader.m_sDirectory.clear();
  }
  // Loading takes both halves in this order; the checks on the animation come after EndLoad.
  plain->BeginLoad();
  plain->EndLoad();
  ASSERT_TRUE(plain->IsLoaded());
  EXPECT_EQ(plain->GetAnimation()->m_iReferenceHeight, 480);
  // The atlas file is there, but the side file's switch is compared exactly, so the animation goes
  // without it.
  EXPECT_EQ(plain->GetAnimation()->GetAtlas(), nullptr); // "true" is not "True"
  // A fixed 4000 plus the animation's vertex and index bytes.
  EXPECT_EQ(plain->GetMemorySize(), 4000u + plain->GetAnimation()->GetVertexBytes() +
                                        plain->GetAnimation()->GetIndexBytes());

  // Zipped: every file with ".z".
  std::string error;
  const std::string json = SpineTest::SkeletonJson();
  // Neither the root element's name nor the reference size is required: without a height the
  // animation gets 960.
  const std::string side = "<S><UseAtlas>True</UseAtlas></S>";
  ASSERT_TRUE(Tools::WriteFileBytes(m_dir + "/Content/SpineAnims/Cook.json.z", Tools::MakeZ(json.data(), json.size()), error));
  ASSERT_TRUE(Tools::WriteFileBytes(m_dir + "/Content/SpineAnims/Cook.atlas.z",
                                Tools::MakeZ(SpineTest::kAtlas, std::strlen(SpineTest::kAtlas)), error));
  ASSERT_TRUE(Tools::WriteFileBytes(m_dir + "/Content/SpineAnims/Cook.xml.z", Tools::MakeZ(side.data(), side.size()), error));
  xml.Parse("<SpineAnim Zipped='True'/>");
  std::unique_ptr<Ulmara::CResourceSpineAnim> zipped(
      static_cast<Ulmara::CResourceSpineAnim*>(loader.CreateFromXml("SpineAnim:Cook", "Cook", xml.RootElement(), false)));
  // The .z comes after the usual extension, for the side file and the atlas as well as the
  // skeleton.
  EXPECT_EQ(zipped->GetSideFilePath(), m_dir + "/Content/SpineAnims\\Cook.xml.z");
  EXPECT_EQ(zipped->GetAtlasPath(), m_dir + "/Content/SpineAnims\\Cook.atlas.z");
  zipped->BeginLoad();
  zipped->EndLoad();
  ASSERT_TRUE(zipped->IsLoaded());
  ASSERT_NE(zipped->GetAnimation()->GetAtlas(), nullptr);
  EXPECT_EQ(zipped->GetAnimation()->GetAnimationCount(), 2);
  EXPECT_EQ(zipped->GetAnimation()->m_iReferenceHeight, 960);
}

} // namespace

namespace {

// Freeing a script listener takes every listener that calls it along: the
// one among native listeners of the same name, and the copies of instances.
TEST_F(SpineAnimations, UnregisteringAScriptListenerLeavesNoListenerCallingIt)
{
  auto animation = Make();
  ListenerLog log;
  Member native(&log, &ListenerLog::OnFirst);
  // Registered before the script's listener, so the native one answers hit throughout.
  // Unregistering from the script must remove the script's own listener behind it and leave this
  // one.
  animation->SetEventListener("hit", &native, nullptr);
  SetGlobal("anim", animation.get());
  ASSERT_TRUE(Run(R"(
    calls = 0
    anim:RegisterEventFunction("hit", nil, function() calls = calls + 1 end)
    anim:RegisterStartEventFunction(nil, function() calls = calls + 10 end)
  )"));
  // Made while both script listeners are registered, so it holds copies that have to go along with
  // them.
  CSpineAnimation* instance = animation->CreateInstance();
  ASSERT_TRUE(Run("anim:UnregisterEventFunction('hit') anim:UnregisterStartEventFunction()"));

  instance->SetAnimation("walk", false, 0);
  instance->Update(0.75f);
  animation->SetAnimation("walk", false, 0);
  animation->Update(0.75f);
  // One line from the instance and one from the master: both kept the native listener.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"first hit", "first hit"}));
  EXPECT_EQ(Eval("calls"), "0");

  // Re-registering the start listener also replaces the instance's copy.
  ASSERT_TRUE(Run("anim:RegisterStartEventFunction(nil, function() calls = calls + 100 end)"));
  CSpineAnimation* second = animation->CreateInstance();
  // The function adding 100 is freed here while second still has a copy of its listener. The count
  // staying 0 shows that starting idle on second calls neither the old function nor the new one.
  ASSERT_TRUE(Run("anim:RegisterStartEventFunction(nil, function() calls = calls + 1000 end)"));
  second->SetAnimation("idle", false, 0);
  second->Update(0.1f);
  EXPECT_EQ(Eval("calls"), "0");

  // Scripts keeping the proxy cannot reach a destroyed animation.
  animation.reset();
  // The global anim outlives the animation; calling through it is a script error and not an access
  // to freed memory.
  EXPECT_FALSE(Run("anim:GetAnimationCount()"));
}

} // namespace

namespace {

// Two resources naming one skeleton (the tutorials' swipe and swirl hints)
// read its files and make its page textures once while either holds it;
// released by both, the next load reads the files anew.
TEST_F(SpineAnimations, FilesNamedBySeveralResourcesAreReadOnceForThemAll)
{
  // Rewrites the side file with another reference height, which makes it visible whether a load
  // read the file or reused what was there.
  auto side = [this](int height) {
    SpineTest::WriteText(m_dir + "/hero.xml", "<S><ReferenceWidth>800</ReferenceWidth><ReferenceHeight>" +
                                                  std::to_string(height) + "</ReferenceHeight></S>");
  };
  side(480);
  Ulmara::CResourceSpineAnim::CLoader loader(kSpineGroup);
  loader.m_sRootPath = m_dir + "/";
  tinyxml2::XMLDocument xml;
  xml.Parse("<SpineAnim/>");
  // The last argument true makes the directory explicit: hero is looked for right below the root,
  // without the kind's folder.
  auto make = [&](const char* name) {
    return std::unique_ptr<Ulmara::CResourceSpineAnim>(
        static_cast<Ulmara::CResourceSpineAnim*>(loader.CreateFromXml(name, "hero", xml.RootElement(), true)));
  };
  auto load = [](Ulmara::CResourceSpineAnim& resource) {
    resource.BeginLoad();
    resource.EndLoad();
  };
  auto swipe = make("SpineAnim:Swipe"), swirl = make("SpineAnim:Swirl");
  load(*swipe);
  ASSERT_NE(swipe->GetAnimation(), nullptr);
  const int textures = Zarn::VideoMemory::CountTextures();
  // The side file has no UseAtlas element, and page textures are made all the same: the atlas is
  // used unless the switch says otherwise.
  EXPECT_GT(textures, 0);
  // Read again now, the side file would give another size.
  side(720);
  load(*swirl);
  // Both resources hold the very same animation object, so a change made through one is seen
  // through the other.
  EXPECT_EQ(swirl->GetAnimation(), swipe->GetAnimation());
  EXPECT_EQ(swirl->m_iReferenceHeight, 480);
  EXPECT_EQ(Zarn::VideoMemory::CountTextures(), textures);

  swipe->Unload();
  ASSERT_NE(swirl->GetAnimation(), nullptr);
  EXPECT_EQ(Zarn::VideoMemory::CountTextures(), textures); // the other still draws with them
  // The last holder's release frees the textures and drops the shared animation.
  swirl->Unload();
  EXPECT_EQ(Zarn::VideoMemory::CountTextures(), 0);
  load(*swipe);
  // The height written by side(720) appears now, because nothing was left to reuse.
  EXPECT_EQ(swipe->GetAnimation()->m_iReferenceHeight, 720);
}

TEST_F(SpineAnimations, TextureAtlasResourceMakesPageTexturesOnCommit)
{
  std::filesystem::remove(m_dir + "/p2.bmp");
  Ulmara::CResourceTextureAtlas::Loader loader(kSpineGroup);
  loader.m_sRootPath = m_dir + "/";
  tinyxml2::XMLDocument xml;
  xml.Parse("<TextureAtlas GenerateMipmap='True'/>");
  std::unique_ptr<Ulmara::CResourceBase> resource(
      loader.CreateFromXml("TextureAtlas:hero", "hero", xml.RootElement(), false));
  auto& atlas = static_cast<Ulmara::CResourceTextureAtlas&>(*resource);
  // This kind puts no folder of its own between the root and the file name, unlike SpineAnim.
  EXPECT_EQ(atlas.m_sPath, m_dir + "/hero.atlas");
  EXPECT_EQ(atlas.m_sKindName, "TextureAtlas");

  // Load alone does not make the resource loaded; the textures are made by Commit, and IsLoaded
  // turns true with it.
  atlas.Load();
  EXPECT_FALSE(atlas.IsLoaded());
  EXPECT_EQ(Zarn::VideoMemory::CountTextures(), 0); // pixel data only until the commit
  atlas.Commit();
  ASSERT_TRUE(atlas.IsLoaded());
  ASSERT_NE(atlas.GetAtlas(), nullptr);
  EXPECT_EQ(Zarn::VideoMemory::CountTextures(), 1);
  const auto& pages = atlas.GetAtlas()->Pages();
  // The page without an image stays in the list with no host object and a width of 0, so page
  // numbers do not shift and users must check for null.
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NE(Ulmara::GetSpinePageTexture(pages[0]->hostObject), nullptr);
  EXPECT_EQ(pages[0]->width, 32);
  EXPECT_EQ(pages[1]->hostObject, nullptr); // its image is missing
  EXPECT_EQ(pages[1]->width, 0);
  EXPECT_EQ(atlas.GetMemorySize(), 0u);

  atlas.Unload();
  EXPECT_FALSE(atlas.IsLoaded());
  EXPECT_EQ(Zarn::VideoMemory::CountTextures(), 0);
}

} // namespace

namespace {

TEST_F(SpineAnimations, PositionAndBoundsInHalfReferenceHeights)
{
  auto animation = Make();
  // One unit is half the reference height of 960, so 1.0 becomes 480 and -0.5 becomes -240
  // skeleton units.
  animation->SetPosition({1.0f, -0.5f});
  EXPECT_FLOAT_EQ(animation->GetSkeleton()->x, 480.0f);
  EXPECT_FLOAT_EQ(animation->GetSkeleton()->y, -240.0f);

  // Only s1 shows: a 10 x 10 box 5 units right of the root.
  Platform::Spine::Skeleton& skeleton = *animation->GetSkeleton();
  for (const char* slot : {"s2", "fx", "s3"})
    skeleton.SetAttachment(slot, "");
  Ulmara::Vector2 minimum, maximum;
  animation->GetBounds(minimum, maximum);
  // Turns skeleton units back into half reference heights. The box runs from 0 to 10 across and
  // from -5 to 5 in height.
  const float k = 2.0f / 960.0f;
  EXPECT_NEAR(minimum.x, 0.0f * k, 1e-6f);
  EXPECT_NEAR(minimum.y, -5.0f * k, 1e-6f);
  EXPECT_NEAR(maximum.x, 10.0f * k, 1e-6f);
  EXPECT_NEAR(maximum.y, 5.0f * k, 1e-6f);

  skeleton.SetAttachment("s1", "");
  // With nothing to show, the bounds come back turned inside out, with a minimum of one unit and a
  // maximum of minus one, so a caller can tell an empty box by minimum being above maximum.
  animation->GetBounds(minimum, maximum);
  EXPECT_FLOAT_EQ(minimum.x, k);
  EXPECT_FLOAT_EQ(maximum.y, -k);
}

} // namespace

namespace {

// A clip cuts the slots from its own up to its end slot, also when the end
// slot shows nothing.
TEST_F(SpineAnimations, AClipEndsAtItsEndSlot)
{
  auto animation = Make();
  Platform::Spine::Skeleton& skeleton = *animation->GetSkeleton();
  ASSERT_TRUE(skeleton.SetAttachment("mask", "cut"));
  // Moves the last slot in the draw order to the front. A clip works on slots drawn after it, so
  // the mask has to come before s1.
  std::rotate(skeleton.drawOrder.begin(), skeleton.drawOrder.end() - 1, skeleton.drawOrder.end());
  skeleton.SetAttachment("fx", "");
  skeleton.SetAttachment("s2", "");
  animation->Render();
  ASSERT_EQ(recorder.draws.size(), 1u);
  const auto& vertices = recorder.draws[0].vertices;
  float s3Left = 1e9f;
  bool s1Inside = true;
  // Clipping can change how many vertices s1 has, so its share is counted from the back, where
  // s3's quad takes the last four.
  const size_t s1Count = vertices.size() - 4; // s3 follows, unclipped
  for (size_t i = 0; i < vertices.size(); ++i) {
    if (i < s1Count)
      s1Inside = s1Inside && vertices[i].x <= 5.0f + 1e-4f && vertices[i].x >= -1e-4f;
    else
      s3Left = std::min(s3Left, vertices[i].x);
  }
  EXPECT_TRUE(s1Inside);
  EXPECT_GE(s1Count, 3u);
  // s3 keeps its full left edge at -5, so the clip had ended before it was drawn.
  EXPECT_FLOAT_EQ(s3Left, -5.0f);
}

} // namespace
