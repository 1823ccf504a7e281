// The guests' skeleton as the demo builds it: every look a skin whose
// pictures the demo's atlas holds, every animation the game and the guests'
// mood file name, and no pose an animation leaves behind for the next.
#include "Tools/Spine/GuestSkeleton.h"

#include "Platform/Spine/Animation.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/AnimationStateData.h"
#include "Platform/Spine/Atlas.h"
#include "Platform/Spine/Bone.h"
#include "Platform/Spine/Event.h"
#include "Platform/Spine/RegionAttachment.h"
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/SkeletonData.h"
#include "Platform/Spine/SkeletonJson.h"
#include "Platform/Spine/Skin.h"
#include "Platform/Spine/Slot.h"
#include "Platform/Spine/TrackEntry.h"
#include "Tests/Tools/SrtoolRunner.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace sp = Platform::Spine;

const std::string kCustomers = std::string(SR_SOURCE_DIR) + "/Content/Data/Customers/";

// A file that cannot be opened gives an empty string, which the callers then see as a parse or
// load failure. Binary mode keeps line ends as they are, so generated text can be compared
// exactly.
std::string ReadText(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Uses EXPECT because an ASSERT cannot return from a function with a result. The description is
// read again on each call, and the order of looks matters: the first one is also the default skin.
std::vector<std::string> DemoLooks()
{
  std::vector<std::string> looks;
  std::string error;
  EXPECT_TRUE(Tools::ParseGuestDescription(ReadText(kCustomers + "Guest.json.guest"), looks, error)) << error;
  return looks;
}

// Comments, blank lines and leading spaces are skipped, yet they still count towards the line
// numbers in errors.
TEST(GuestSkeleton, TheDescriptionNamesDistinctLooks)
{
  std::vector<std::string> looks;
  std::string error;
  ASSERT_TRUE(Tools::ParseGuestDescription("# guests\nlook A  # first\n\n  look B\n", looks, error)) << error;
  EXPECT_EQ(looks, (std::vector<std::string>{"A", "B"}));

  // Errors are compared whole. "default" is refused as a look's name because that skin already
  // holds the first look, and a repeated look would give two skins one name.
  const struct {
    const char* text;
    const char* error;
  } bad[] = {
      {"", "no look"},
      {"# only a comment\n", "no look"},
      {"look A\ndress B\n", "line 2: expected \"look <name>\""},
      {"look\n", "line 1: expected \"look <name>\""},
      {"look A B\n", "line 1: expected \"look <name>\""},
      {"look A\nlook A\n", "line 2: look \"A\" given twice"},
      {"look default\n", "line 1: \"default\" is the first look's own skin"},
  };
  for (const auto& c : bad) {
    EXPECT_FALSE(Tools::ParseGuestDescription(c.text, looks, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// Builds the skeleton in memory from the demo's description and ties it to the demo's atlas, anew
// for each test. The atlas is declared before the data, so it outlives the attachments that point
// to its regions.
class DemoGuest : public testing::Test {
protected:
  // A fatal failure here makes the test body be skipped, so the tests can use both pointers
  // without checking them.
  void SetUp() override
  {
    atlas = sp::Atlas::CreateFromText(ReadText(kCustomers + "Guest.atlas"), "", nullptr);
    ASSERT_TRUE(atlas);
    // The reader is given the atlas so that it can resolve region names while parsing. It is gone
    // after SetUp; only the data stays.
    sp::SkeletonJson json(atlas.get());
    data = json.ReadSkeletonData(Tools::GuestSkeletonText(DemoLooks()));
    ASSERT_TRUE(data) << json.Error();
  }

  std::unique_ptr<sp::Atlas> atlas;
  std::unique_ptr<sp::SkeletonData> data;
};

TEST_F(DemoGuest, EveryLookIsASkinDrawnFromTheAtlas)
{
  const std::vector<std::string> looks = DemoLooks();
  ASSERT_GE(looks.size(), 3u);
  sp::Skeleton skeleton(*data);
  for (const std::string& look : looks) {
    ASSERT_TRUE(skeleton.SetSkin(look)) << look;
    // The reset comes after SetSkin, so each slot takes its setup attachment from the look just
    // chosen.
    skeleton.SetSlotsToSetupPose();
    for (const char* slot : {"body", "head", "armL", "armR"}) {
      const auto* region = dynamic_cast<const sp::RegionAttachment*>(skeleton.FindSlot(slot)->GetAttachment());
      ASSERT_NE(region, nullptr) << look << " " << slot;
      ASSERT_NE(region->region, nullptr) << look << " " << slot << ": no atlas region " << region->path;
      // The slash is part of the comparison: for a look "A", "A/body" passes and "AB/body" does
      // not.
      EXPECT_EQ(region->path.substr(0, look.size() + 1), look + "/") << slot;
    }
  }
  // A guest whose layout names no skin wears the first look.
  sp::Skeleton plain(*data);
  // No SetSkin here, so the attachments come from the default skin.
  plain.SetSlotsToSetupPose();
  const auto* body = dynamic_cast<const sp::RegionAttachment*>(plain.FindSlot("body")->GetAttachment());
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->path, looks[0] + "/body");
}

TEST_F(DemoGuest, HasTheAnimationsTheGameAndTheMoodFilePlay)
{
  // These names are checked whatever the mood file holds; the file's own are added below.
  std::vector<std::string> names = {"idle", "wait", "happy", "angry", "walking", "turning", "turning_back"};
  tinyxml2::XMLDocument moods;
  ASSERT_EQ(moods.LoadFile((std::string(SR_SOURCE_DIR) + "/Content/Data/Configs/Guest_Config.xml").c_str()),
            tinyxml2::XML_SUCCESS);
  // Walks the XML with a stack instead of recursion, so Animation elements are found at any depth.
  // The order of visits does not matter, and a name found twice is merely checked twice.
  std::vector<const tinyxml2::XMLElement*> pending = {moods.RootElement()};
  while (!pending.empty()) {
    const tinyxml2::XMLElement* e = pending.back();
    pending.pop_back();
    if (!std::strcmp(e->Name(), "Animation"))
      names.push_back(e->Attribute("Name"));
    for (const auto* child = e->FirstChildElement(); child; child = child->NextSiblingElement())
      pending.push_back(child);
  }
  for (const std::string& name : names) {
    const sp::Animation* animation = data->FindAnimation(name);
    ASSERT_NE(animation, nullptr) << name;
    EXPECT_GT(animation->Duration(), 0.0f) << name;
  }
  // Leaving starts walking on "side", at the middle of the turn.
  for (const char* turn : {"turning", "turning_back"}) {
    // Each turn gets its own state and listener, so events of one turn cannot be counted for the
    // other.
    sp::AnimationStateData mixes(*data);
    sp::AnimationState state(mixes);
    std::vector<float> sides;
    // The listener also hears of starts, ends and other changes, so it filters by type before
    // looking at the event's name.
    state.listener = [&](sp::AnimationState&, sp::EventType type, sp::TrackEntry& entry, const sp::Event* event) {
      if (type == sp::EventType::Event && event && event->data->name == "side")
        sides.push_back(entry.trackTime);
    };
    sp::Skeleton skeleton(*data);
    state.SetAnimation(0, turn, false);
    // Ten steps of 0.1 run one second, in frames as a game would. An event must fire once, neither
    // skipped between two frames nor repeated.
    for (int step = 0; step < 10; ++step) {
      state.Update(0.1f);
      state.Apply(skeleton);
    }
    EXPECT_EQ(sides.size(), 1u) << turn;
  }
}

// Animations are set without mixing: each one keys every bone and the face's
// colour and picture, so an angry red face or raised arms do not outlast
// their mood.
TEST_F(DemoGuest, EachAnimationReturnsWhatTheOneBeforeMoved)
{
  // State and skeleton are shared by all pairs and not reset between them: a reset would hide just
  // the leftovers this test looks for.
  sp::AnimationStateData mixes(*data);
  sp::AnimationState state(mixes);
  sp::Skeleton skeleton(*data);
  skeleton.SetToSetupPose();
  for (const char* before : {"angry", "happy", "walking", "wait"})
    for (const char* after : {"idle", "turning_back"}) {
      state.SetAnimation(0, before, false);
      // Stops 0.3 seconds in, with the first animation part way through its movement.
      state.Update(0.3f);
      state.Apply(skeleton);
      state.SetAnimation(0, after, false);
      // A zero step applies the next animation's first frame, so everything must be back at once
      // and not only by its end.
      state.Update(0.0f);
      state.Apply(skeleton);
      SCOPED_TRACE(std::string(before) + " then " + after);
      const sp::Color& face = skeleton.FindSlot("head")->color;
      // The red tint works by lowering green and blue, so both must be back at full.
      EXPECT_FLOAT_EQ(face.g, 1.0f);
      EXPECT_FLOAT_EQ(face.b, 1.0f);
      const auto* head = dynamic_cast<const sp::RegionAttachment*>(skeleton.FindSlot("head")->GetAttachment());
      ASSERT_NE(head, nullptr);
      // No skin is set yet, so this must be the first look's plain head and not its head_angry.
      EXPECT_EQ(head->path, DemoLooks()[0] + "/head");
      for (const char* bone : {"body", "armL", "armR"})
        EXPECT_NEAR(skeleton.FindBone(bone)->rotation, 0.0f, 1e-3f) << bone;
      // The body rests at -32, so here "back in place" does not mean zero.
      EXPECT_NEAR(skeleton.FindBone("body")->y, -32.0f, 1e-3f);
    }
  // The angry face frowns in every look and is red all through the
  // animation, which plays again and again while the guest stays angry.
  for (const std::string& look : DemoLooks()) {
    ASSERT_TRUE(skeleton.SetSkin(look)) << look;
    state.SetAnimation(0, "angry", false);
    for (float time : {0.0f, 0.3f, 0.79f}) {
      // Turns the wanted time into a step from the current one: 0, then 0.3, then 0.49 to reach
      // 0.79. Setting the animation again for each look starts the track at 0.
      state.Update(time - state.GetCurrent(0)->trackTime);
      state.Apply(skeleton);
      EXPECT_LT(skeleton.FindSlot("head")->color.g, 0.5f) << look << " at " << time;
      const auto* head = dynamic_cast<const sp::RegionAttachment*>(skeleton.FindSlot("head")->GetAttachment());
      ASSERT_NE(head, nullptr) << look;
      ASSERT_NE(head->region, nullptr) << look << ": no atlas region " << head->path;
      EXPECT_EQ(head->path, look + "/head_angry");
    }
  }
}

// The written file must equal the generated text exactly. A faulty description gives status 1 and
// leaves no output behind, while a missing output argument gives 2.
TEST(GuestSkeleton, SrtoolWritesTheSkeletonOfADescription)
{
  const std::string dir = testing::TempDir() + "GuestSkeletonCli";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/two.guest") << "look One\nlook Two\n";
  ASSERT_EQ(RunSrtool("guest " + dir + "/two.guest " + dir + "/Two.json"), 0);
  EXPECT_EQ(ReadText(dir + "/Two.json"), Tools::GuestSkeletonText({"One", "Two"}));
  std::ofstream(dir + "/bad.guest") << "look\n";
  EXPECT_EQ(RunSrtool("guest " + dir + "/bad.guest " + dir + "/Bad.json"), 1);
  EXPECT_FALSE(std::filesystem::exists(dir + "/Bad.json"));
  EXPECT_EQ(RunSrtool("guest " + dir + "/two.guest"), 2);
}

} // namespace
