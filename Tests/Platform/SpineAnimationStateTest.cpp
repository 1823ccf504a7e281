/*
 * Plays the animations of a JSON fixture on a skeleton and compares bones, slots and notifications
 * with values worked out by hand. SpineRig owns the chain from skeleton data through mix times to
 * the animation state, and its listener turns each notification into a line of text. Step runs one
 * frame: the state advances its tracks, writes the local pose, and then the world transforms are
 * computed from it. Because a notification can depend on an earlier frame having been applied, the
 * number and length of the steps in a test are part of what it checks.
 */
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/MeshAttachment.h"
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/SkeletonData.h"
#include "Platform/Spine/SkeletonJson.h"

#include "Tests/Platform/SpineFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <set>

using namespace Platform::Spine;

namespace {

// Indexed by the numeric value of EventType, so the order has to follow that enum.
const char* kTypeNames[] = {"start", "interrupt", "end", "complete", "dispose", "event"};

// Skeleton, state and a log of every notification.
struct SpineRig {
  // Each object is built from ones declared above it, and members are destroyed in reverse order,
  // so a user goes before what it was built from.
  std::unique_ptr<SkeletonData> data;
  std::unique_ptr<AnimationStateData> mixes;
  std::unique_ptr<Skeleton> skeleton;
  std::unique_ptr<AnimationState> state;
  std::vector<std::string> log;

  SpineRig()
  {
    SkeletonJson json(nullptr);
    data = json.ReadSkeletonData(kSpineSkeletonJson);
    EXPECT_TRUE(data) << json.Error();
    mixes = std::make_unique<AnimationStateData>(*data);
    skeleton = std::make_unique<Skeleton>(*data);
    state = std::make_unique<AnimationState>(*mixes);
    // Captures this, so a rig has to stay where it was constructed; a moved one would still log
    // into the old object.
    state->listener = [this](AnimationState&, EventType type, TrackEntry& entry, const Event* event) {
      std::string line = std::string(kTypeNames[static_cast<int>(type)]) + " " + entry.animation->Name();
      if (event) {
        char values[128];
        // Appends name, integer, float, string and time, with a dash where the event has no
        // string, as in "event events step 3 0 - 0.25".
        std::snprintf(values, sizeof values, " %s %d %g %s %g", event->data->name.c_str(), event->intValue,
                      event->floatValue, event->hasString ? event->stringValue.c_str() : "-", event->time);
        line += values;
      }
      log.push_back(line);
    };
  }

  // A step of 0 still applies the pose and can send notifications, without any time passing. The
  // local values of a bone are set by Apply; its world values are stale until the last call.
  void Step(float seconds)
  {
    state->Update(seconds);
    state->Apply(*skeleton);
    skeleton->UpdateWorldTransform();
  }

  Bone& B(const char* name) { return *skeleton->FindBone(name); }
  Slot& S(const char* name) { return *skeleton->FindSlot(name); }
};

constexpr float kCos45 = std::numbers::sqrt2_v<float> / 2;

} // namespace

TEST(SpineAnimation, KeysPoseBonesToKnownWorldTransforms)
{
  struct Case {
    const char* animation;
    float time;
    bool loop;
    const char* bone;
    float worldX, worldY, rotation;
  };
  const float ten = 10 * std::numbers::pi_v<float> / 180;
  // The arm sits at x 10 and swing turns it from 0 to 90 degrees in one second, while the hand's
  // distance from it grows from 5 to 15; half way that gives 10 units at 45 degrees. Looped, 1.5 s
  // wraps to 0.5 and must give the same numbers. At the end of eased the arm has turned 60 degrees
  // and the hand another 80, hence 140.
  const Case cases[] = {
      {"swing", 0.0f, false, "hand", 15, 0, 0},
      {"swing", 0.5f, false, "hand", 10 + 10 * kCos45, 10 * kCos45, 45},
      {"swing", 1.0f, false, "hand", 10, 15, 90},
      {"swing", 2.0f, false, "hand", 10, 15, 90},               // held at the end
      {"swing", 1.5f, true, "hand", 10 + 10 * kCos45, 10 * kCos45, 45},  // wrapped
      {"lift", 1.0f, false, "hand", 15, 10, 0},
      {"stretch", 0.5f, false, "hand", 10 + 10 * std::cos(ten), 10 * std::sin(ten), 10},
      {"eased", 0.5f, false, "arm", 10, 0, 0},                  // stepped: still the first key
      {"eased", 0.5f, false, "hand", 15, 0, 40},                // symmetric ease: half way
      {"eased", 1.0f, false, "hand", 10 + 5 * 0.5f, 5 * 0.8660254f, 140},
  };
  for (const Case& c : cases) {
    SpineRig rig;
    // Applies the animation directly at full weight, so neither tracks nor mixing have a part in
    // the result. Each case has a new rig and so starts from the setup pose.
    rig.data->FindAnimation(c.animation)->Apply(*rig.skeleton, -1, c.time, c.loop, nullptr, 1, MixBlend::Setup,
                                                MixDirection::In);
    rig.skeleton->UpdateWorldTransform();
    const Bone& bone = rig.B(c.bone);
    EXPECT_NEAR(bone.worldX, c.worldX, 1e-3) << c.animation << " at " << c.time;
    EXPECT_NEAR(bone.worldY, c.worldY, 1e-3) << c.animation << " at " << c.time;
    EXPECT_NEAR(bone.WorldRotationX(), c.rotation, 1e-2) << c.animation << " at " << c.time;
  }
}

TEST(SpineAnimation, StatePosesOverTimeWithTimeScales)
{
  SpineRig rig;
  TrackEntry* entry = rig.state->SetAnimation(0, "swing", false);
  ASSERT_TRUE(entry);
  // The two scales multiply: 2 * 0.5 lets track time run at the speed of real time.
  rig.state->timeScale = 2;
  entry->timeScale = 0.5f;
  rig.Step(0.5f);  // 0.5 s of track time
  EXPECT_NEAR(rig.B("arm").rotation, 45, 1e-3);
  EXPECT_NEAR(entry->trackTime, 0.5f, 1e-6);
  rig.state->timeScale = 1;
  // With the state's scale back at 1 only the entry's 0.5 is left: 0.25 s adds 0.125 to the 0.5
  // reached, and 0.625 of 90 degrees is 56.25.
  rig.Step(0.25f);
  EXPECT_NEAR(entry->trackTime, 0.625f, 1e-6);
  EXPECT_NEAR(entry->AnimationTime(), 0.625f, 1e-6);
  EXPECT_NEAR(rig.B("arm").rotation, 56.25f, 1e-3);
}

TEST(SpineAnimation, MixingCrossFadesFromThePreviousAnimation)
{
  SpineRig rig;
  // Holds for going from swing to lift, and has to be set before the lift is, as the new entry has
  // its mix duration at once.
  rig.mixes->SetMix("swing", "lift", 0.5f);
  rig.state->SetAnimation(0, "swing", false);
  rig.Step(1.0f);
  EXPECT_NEAR(rig.B("arm").rotation, 90, 1e-3);

  TrackEntry* lift = rig.state->SetAnimation(0, "lift", false);
  EXPECT_FLOAT_EQ(lift->mixDuration, 0.5f);
  ASSERT_TRUE(lift->mixingFrom);
  rig.Step(0.25f);
  // Half way: the swing's values weigh 0.5 towards setup, the lift's 0.5
  // from setup.
  EXPECT_NEAR(rig.B("arm").rotation, 45, 1e-3);
  // After 0.25 s the lift alone would raise the arm by 2.5; at half weight that is 1.25. The
  // hand's distance lies between the swing's 15 and the setup's 5, which gives the 10 used below.
  EXPECT_NEAR(rig.B("arm").worldY, 1.25, 1e-3);
  EXPECT_NEAR(rig.B("hand").worldX, 10 + 10 * kCos45, 1e-3);
  EXPECT_NEAR(rig.B("hand").worldY, 1.25 + 10 * kCos45, 1e-3);

  // The mix has now run its full 0.5 s, so nothing of the swing may remain and the lift stands at
  // 5 of its 10 units.
  rig.Step(0.25f);
  EXPECT_NEAR(rig.B("arm").rotation, 0, 1e-3);
  EXPECT_NEAR(rig.B("hand").worldX, 15, 1e-3);
  EXPECT_NEAR(rig.B("hand").worldY, 5, 1e-3);
  rig.Step(0.25f);
  // Once the fade is over the new entry must let go of the old one, and the pose goes on from the
  // lift alone.
  EXPECT_EQ(lift->mixingFrom, nullptr);
  EXPECT_NEAR(rig.B("hand").worldY, 7.5, 1e-3);
  EXPECT_NEAR(rig.B("arm").rotation, 0, 1e-3);
}

TEST(SpineAnimation, WithoutAMixTheNewAnimationTakesOverAtOnce)
{
  SpineRig rig;
  rig.state->SetAnimation(0, "swing", false);
  rig.Step(1.0f);
  rig.state->SetAnimation(0, "lift", false);
  rig.Step(0.25f);
  // The lift does not turn the arm, so the swing's 90 degrees have to be taken back to the setup
  // pose and not just left standing.
  EXPECT_NEAR(rig.B("arm").rotation, 0, 1e-3);
  EXPECT_NEAR(rig.B("hand").worldX, 15, 1e-3);
  EXPECT_NEAR(rig.B("hand").worldY, 2.5, 1e-3);
}

TEST(SpineAnimation, HigherTracksLayerOverLowerOnes)
{
  SpineRig rig;
  rig.state->SetAnimation(0, "swing", true);
  TrackEntry* lift = rig.state->SetAnimation(1, "lift", true);
  TrackEntry* turn = rig.state->SetAnimation(2, "eased", true);
  lift->alpha = 0.5f;
  turn->alpha = 0.5f;
  // Several frames: the half-weight lift must not creep towards full weight.
  for (int frame = 1; frame <= 4; ++frame) {
    rig.Step(0.125f);
    // At most 0.5 s, where the arm rotation of eased still holds its first key. At that time the
    // lift gives 0.5 * 5 = 2.5 units and the swing's 45 degrees are halved to 22.5.
    float time = frame * 0.125f;
    EXPECT_NEAR(rig.B("arm").y, 0.5f * 10 * time, 1e-4) << frame;
    // Track 2's arm rotation (stepped: 0) is half way over the swing's.
    EXPECT_NEAR(rig.B("arm").rotation, 0.5f * 90 * time, 1e-3) << frame;
  }
  // Mixing the layer out brings its property back to the setup pose.
  rig.state->SetEmptyAnimation(1, 0.25f);
  // The first step covers the whole 0.25 s mix and the second goes past it. The swing on track 0
  // does not move the arm along y, so only the setup value 0 is left.
  rig.Step(0.25f);
  rig.Step(0.25f);
  EXPECT_NEAR(rig.B("arm").y, 0, 1e-5);
}

TEST(SpineAnimation, EventsFireInOrderWithTheirValues)
{
  SpineRig rig;
  rig.state->SetAnimation(0, "events", true);
  // Applies time 0, which fires the key at 0. The next step starts from there and must not fire it
  // again.
  rig.Step(0);
  rig.Step(0.3f);
  // Goes from 0.3 to 0.8 and passes two keys in one frame; both have to fire, in the order of
  // their times.
  rig.Step(0.5f);
  rig.Step(0.3f);  // wraps: the end key, the completion, then the start key
  const std::vector<std::string> expected = {
      "start events",
      "event events begin 0 0 - 0",
      "event events step 3 0 - 0.25",
      "event events shout 0 0 hey 0.5",
      "event events step 1 1.5 - 0.75",
      "event events finish 0 2.5 - 1",
      "complete events",
      "event events begin 0 0 - 0",
  };
  EXPECT_EQ(rig.log, expected);
}

TEST(SpineAnimation, EntryNotificationsComeInLifecycleOrder)
{
  SpineRig rig;
  rig.mixes->SetMix("swing", "lift", 0.2f);
  rig.state->SetAnimation(0, "swing", false);
  rig.Step(0);
  rig.Step(0.6f);
  // Reaches 1.2 s and so passes the end at 1 s. The step after it must not report a second
  // completion, as the swing does not loop.
  rig.Step(0.6f);  // passes the end once
  rig.Step(0.6f);
  rig.state->SetAnimation(0, "lift", false);
  // Three steps reach 0.3 s, past the 0.2 s mix, after which the swing is ended and disposed. The
  // lift, still short of its own end, is then cleared without having completed.
  rig.Step(0.1f);
  rig.Step(0.1f);
  rig.Step(0.1f);
  rig.state->ClearTracks();
  const std::vector<std::string> expected = {
      "start swing",  "complete swing", "interrupt swing", "start lift",
      "end swing",    "dispose swing",  "end lift",        "dispose lift",
  };
  EXPECT_EQ(rig.log, expected);
  EXPECT_EQ(rig.state->GetCurrent(0), nullptr);
}

TEST(SpineAnimation, ReplacingAnEntryNeverAppliedDropsIt)
{
  SpineRig rig;
  rig.state->SetAnimation(0, "swing", false);
  TrackEntry* lift = rig.state->SetAnimation(0, "lift", true);
  EXPECT_EQ(lift->mixingFrom, nullptr);
  // Without a frame applied there is nothing to fade from, so the old entry is ended and disposed
  // before the new one starts, not in a later frame.
  const std::vector<std::string> expected = {"start swing", "interrupt swing", "end swing", "dispose swing",
                                             "start lift"};
  EXPECT_EQ(rig.log, expected);
}

// Holders keep an entry's id past the entry, whose memory a later entry may
// take: however an entry goes, its id is never given again, in any state.
TEST(SpineAnimation, AFreedEntrysIdIsNeverGivenAgain)
{
  struct Case {
    const char* how;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*free)(AnimationState& state);
  };
  const Case cases[] = {
      {"all tracks cleared", [](AnimationState& state) { state.ClearTracks(); }},
      {"its track cleared", [](AnimationState& state) { state.ClearTrack(0); }},
      {"replaced before it was applied", [](AnimationState& state) { state.SetAnimation(0, "lift", false); }},
      {"queued, then dropped", [](AnimationState& state) {
         // The next call drops both the queued lift and the swing, which was never applied.
         state.AddAnimation(0, "lift", false, 0);
         state.SetAnimation(0, "blink", false);
       }},
  };
  // Shared by the rigs of all cases, so an id given again by a different state would show as well.
  std::set<uint64_t> gone;
  size_t freed = 0;
  for (const Case& c : cases) {
    SpineRig rig;
    // Takes the place of the rig's logging listener. The id is read during the notification, while
    // the entry still exists.
    rig.state->listener = [&](AnimationState&, EventType type, TrackEntry& entry, const Event*) {
      if (type == EventType::Dispose) {
        gone.insert(entry.id);
        ++freed;
      }
    };
    // Repeating on the same state gives it the chance to reuse the memory of entries freed in
    // earlier rounds.
    for (int round = 0; round < 3; ++round) {
      // The id is copied at once, since the entry may be gone after the call to free.
      const uint64_t id = rig.state->SetAnimation(0, "swing", false)->id;
      EXPECT_NE(id, 0u) << c.how;
      EXPECT_FALSE(gone.count(id)) << c.how << ", round " << round;
      c.free(*rig.state);
    }
  }
  // A set keeps equal ids once, so any repeat would leave it smaller than the count of disposals.
  EXPECT_EQ(gone.size(), freed) << "every freed entry had an id of its own";
}

TEST(SpineAnimation, QueuedAnimationsFollowAndEmptyAnimationsMixOut)
{
  SpineRig rig;
  TrackEntry* swing = rig.state->SetAnimation(0, "swing", false);
  TrackEntry* lift = rig.state->AddAnimation(0, "lift", true, 0);
  EXPECT_EQ(swing->next, lift);
  // A delay of 0 means after the entry before it: the swing lasts 1 s and has no mix with the
  // lift.
  EXPECT_FLOAT_EQ(lift->delay, 1.0f);
  rig.Step(0.5f);
  rig.Step(0.5f);
  // Exactly at the delay the swing is still current; the change comes with the next step, and the
  // lift gets the 0.5 s that lie beyond it.
  EXPECT_EQ(rig.state->GetCurrent(0), swing);
  rig.Step(0.5f);
  EXPECT_EQ(rig.state->GetCurrent(0), lift);
  EXPECT_NEAR(lift->trackTime, 0.5f, 1e-6);
  // One more frame without time passing, by which the replaced swing must have been ended and
  // disposed.
  rig.Step(0);
  EXPECT_EQ((std::vector<std::string>(rig.log.begin(), rig.log.end())),
            (std::vector<std::string>{"start swing", "complete swing", "interrupt swing", "start lift", "end swing",
                                      "dispose swing"}));

  // Mix the track out to the setup pose, after which it is empty.
  rig.log.clear();
  TrackEntry* empty = rig.state->SetEmptyAnimation(0, 0.5f);
  EXPECT_EQ(empty->animation, AnimationState::EmptyAnimation());
  EXPECT_FLOAT_EQ(empty->trackEnd, 0.5f);
  rig.Step(0.25f);
  // Half way through the mix part of the lift still shows; only the full 0.5 s brings the arm back
  // to setup.
  EXPECT_GT(rig.B("arm").y, 0);
  rig.Step(0.25f);
  EXPECT_NEAR(rig.B("arm").y, 0, 1e-5);
  // Two further steps take the empty entry beyond its trackEnd, after which the track holds
  // nothing.
  rig.Step(0.25f);
  rig.Step(0.25f);
  EXPECT_EQ(rig.state->GetCurrent(0), nullptr);

  // Queued on an empty track: starts after its own delay.
  TrackEntry* later = rig.state->AddAnimation(1, "swing", false, 0.5f);
  // With nothing to wait for, the entry is current at once, but its time stands still until the
  // delay has passed.
  EXPECT_EQ(rig.state->GetCurrent(1), later);
  // Counts up to the highest track used, so track 0 is included although it was just emptied.
  EXPECT_EQ(rig.state->TrackCount(), 2);
  rig.Step(0.25f);
  EXPECT_NEAR(rig.B("arm").rotation, 0, 1e-5);
  rig.Step(0.5f);
  // 0.75 s have passed since it was added, less the delay of 0.5 s.
  EXPECT_NEAR(later->trackTime, 0.25f, 1e-6);

  // A queued empty animation's delay counts back by its mix.
  TrackEntry* fade = rig.state->AddEmptyAnimation(1, 0.25f, 0);
  // The swing's 1 s less the mix of 0.25 s, so that the fade is finished just as the swing ends.
  EXPECT_FLOAT_EQ(fade->delay, 0.75f);
  EXPECT_FLOAT_EQ(fade->mixDuration, 0.25f);
}

TEST(SpineAnimation, SettingAnAnimationDisposesWhatWasQueued)
{
  SpineRig rig;
  rig.state->SetAnimation(0, "swing", false);
  rig.state->AddAnimation(0, "lift", false, 0);
  rig.state->AddAnimation(0, "blink", false, 0);
  rig.Step(0.1f);
  rig.state->SetAnimation(0, "reorder", false);
  // Queued entries go first and are only disposed, as they never started. The swing was applied,
  // so it is merely interrupted here; its end would come with a later step.
  const std::vector<std::string> expected = {"start swing", "dispose lift", "dispose blink", "interrupt swing",
                                             "start reorder"};
  EXPECT_EQ(rig.log, expected);
  EXPECT_EQ(rig.state->GetCurrent(0)->next, nullptr);
}

TEST(SpineAnimation, ListenersMayChangeTheStateWhileNotified)
{
  SpineRig rig;
  rig.state->SetAnimation(0, "swing", false);
  // Copied before the listener is replaced, so that the log goes on being written.
  auto outer = rig.state->listener;
  rig.state->listener = [&](AnimationState& state, EventType type, TrackEntry& entry, const Event* event) {
    outer(state, type, entry, event);
    if (type == EventType::Complete && entry.animation->Name() == "swing")
      state.SetAnimation(0, "lift", false);
  };
  rig.Step(0.6f);
  // Passes the swing's end at 1 s, so the listener sets the lift from within the notification.
  // Checking the name keeps it from setting the lift again for other completions.
  rig.Step(0.6f);
  ASSERT_TRUE(rig.state->GetCurrent(0));
  EXPECT_EQ(rig.state->GetCurrent(0)->animation->Name(), "lift");
  // Further frames let the replaced swing go through its end, which must leave its disposal as the
  // last line.
  rig.Step(0.1f);
  rig.Step(0.1f);
  EXPECT_EQ(rig.log.back(), "dispose swing");
}

TEST(SpineAnimation, MissingAnimationsAndTracksAreRefused)
{
  SpineRig rig;
  // The cast picks the overload that takes an animation and not a name.
  EXPECT_EQ(rig.state->SetAnimation(0, static_cast<const Animation*>(nullptr), true), nullptr);
  EXPECT_EQ(rig.state->SetAnimation(0, "ghost", true), nullptr);
  EXPECT_EQ(rig.state->SetAnimation(-1, "swing", true), nullptr);
  EXPECT_EQ(rig.state->AddAnimation(0, "ghost", true, 0), nullptr);
  EXPECT_EQ(rig.state->GetCurrent(3), nullptr);
  EXPECT_EQ(rig.state->GetCurrent(-1), nullptr);
  rig.state->ClearTrack(7);
  // With no track set, Apply reports that it posed nothing.
  EXPECT_FALSE(rig.state->Apply(*rig.skeleton));
  EXPECT_TRUE(rig.log.empty());
}

TEST(SpineAnimation, AttachmentAndColourTimelines)
{
  SpineRig rig;
  rig.state->SetAnimation(0, "blink", false);
  rig.Step(0.25f);
  Slot& body = rig.S("body");
  ASSERT_TRUE(body.GetAttachment());
  EXPECT_EQ(body.GetAttachment()->Name(), "box");
  // The colour falls from 1 in step with time: 0.75 at 0.25 s and 0.4 at 0.6 s below.
  EXPECT_NEAR(body.color.r, 0.75f, 1e-5);
  EXPECT_NEAR(body.color.a, 0.75f, 1e-5);
  EXPECT_EQ(rig.S("arm").GetAttachment(), rig.data->defaultSkin->GetAttachment(1, "stickAlt"));

  rig.Step(0.35f);
  EXPECT_EQ(body.GetAttachment(), nullptr);
  EXPECT_NEAR(body.color.g, 0.4f, 1e-5);

  // Brings back the attachment as well as the colour, both changed by the animation.
  rig.skeleton->SetToSetupPose();
  EXPECT_EQ(body.GetAttachment()->Name(), "box");
  EXPECT_FLOAT_EQ(body.color.b, 1.0f);
}

TEST(SpineAnimation, DrawOrderTimeline)
{
  SpineRig rig;
  auto order = [&]() {
    std::string names;
    for (const Slot* slot : rig.skeleton->drawOrder)
      names += slot->data.name + " ";
    return names;
  };
  rig.state->SetAnimation(0, "reorder", false);
  rig.Step(0.25f);
  EXPECT_EQ(order(), "body arm fx mesh ");
  rig.Step(0.35f);
  EXPECT_EQ(order(), "arm fx body mesh ");
  // At 1.1 s the animation is past its end and its last key, which restores the setup order, stays
  // in force.
  rig.Step(0.5f);
  EXPECT_EQ(order(), "body arm fx mesh ");
  // Played again up to the changed order; otherwise the reset below would have nothing to undo.
  rig.state->SetAnimation(0, "reorder", false);
  rig.Step(0.6f);
  rig.skeleton->SetSlotsToSetupPose();
  EXPECT_EQ(order(), "body arm fx mesh ");
}

TEST(SpineAnimation, DeformMovesMeshVertices)
{
  SpineRig rig;
  Slot& slot = rig.S("mesh");
  rig.state->SetAnimation(0, "wobble", false);
  rig.Step(0.5f);
  // An x and a y for each of the mesh's four vertices.
  ASSERT_EQ(slot.deform.size(), 8u);
  float world[8];
  const auto& quad = *static_cast<const MeshAttachment*>(slot.GetAttachment());
  quad.ComputeWorldVertices(slot, world);
  // Entries 2 and 3 are the second vertex, which moves by 2.5 along both axes each half second:
  // (12.5, 2.5) here and (15, 5) at 1 s.
  EXPECT_NEAR(world[2], 12.5f, 1e-4);
  EXPECT_NEAR(world[3], 2.5f, 1e-4);
  EXPECT_NEAR(world[4], 10, 1e-4);

  // The linked mesh of the other skin shares the deformation.
  rig.skeleton->SetSkin("red");
  const auto& linked = *static_cast<const MeshAttachment*>(slot.GetAttachment());
  EXPECT_NE(&linked, &quad);
  // Changing the skin swaps the attachment, yet the slot keeps its deformation, and the animation
  // goes on deforming the linked mesh in the next step.
  EXPECT_EQ(slot.deform.size(), 8u);
  rig.Step(0.5f);
  linked.ComputeWorldVertices(slot, world);
  EXPECT_NEAR(world[2], 15, 1e-4);
  EXPECT_NEAR(world[3], 5, 1e-4);

  // Another attachment drops it.
  slot.SetAttachment(nullptr);
  EXPECT_TRUE(slot.deform.empty());
}
