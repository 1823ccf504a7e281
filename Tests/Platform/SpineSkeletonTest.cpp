/*
 * These tests load small JSON skeletons, pose them by hand and compare the resulting numbers with
 * values worked out on paper. Data flows one way: JSON text becomes SkeletonData, a Skeleton is
 * built on it, and UpdateWorldTransform turns the local bone values into world positions and
 * matrices. Edits to a bone, a flip, a scale or the skeleton's position show up in world values
 * after that call, so the tests make it before reading them. Attachments then take the bones'
 * world values to place their vertices, while skins decide which attachment a slot shows.
 */
#include "Platform/Spine/MeshAttachment.h"
#include "Platform/Spine/RegionAttachment.h"
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/SkeletonData.h"
#include "Platform/Spine/SkeletonJson.h"

#include "Tests/Platform/SpineFixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>

using namespace Platform::Spine;

namespace {

// Returns the parsed skeleton, or null with the parser's message in the test log. The check is an
// EXPECT because GoogleTest's ASSERT macros return without a value and so cannot be used in a
// function that returns one.
std::unique_ptr<SkeletonData> ReadFixture(const char* text = kSpineSkeletonJson)
{
  SkeletonJson json(nullptr);
  auto data = json.ReadSkeletonData(text);
  EXPECT_TRUE(data) << json.Error();
  return data;
}

} // namespace

TEST(SpineSkeleton, WorldTransformsFollowTheBoneChainAndSkeletonPosition)
{
  auto data = ReadFixture();
  Skeleton skeleton(*data);
  Bone& arm = *skeleton.FindBone("arm");
  Bone& hand = *skeleton.FindBone("hand");
  // The arm sits 10 from the root along x, so its world position is (100 + 10, -50). Turned by 90
  // degrees, its columns become (a, c) = (0, 1) and (b, d) = (-1, 0).
  arm.rotation = 90;
  hand.scaleX = 2;
  skeleton.x = 100;
  skeleton.y = -50;
  skeleton.UpdateWorldTransform();

  EXPECT_NEAR(arm.worldX, 110, 1e-4);
  EXPECT_NEAR(arm.worldY, -50, 1e-4);
  EXPECT_NEAR(arm.a, 0, 1e-6);
  EXPECT_NEAR(arm.b, -1, 1e-6);
  EXPECT_NEAR(arm.c, 1, 1e-6);
  EXPECT_NEAR(arm.d, 0, 1e-6);
  // The hand sits 5 along the turned arm and inherits the turn.
  EXPECT_NEAR(hand.worldX, 110, 1e-4);
  EXPECT_NEAR(hand.worldY, -45, 1e-4);
  // The hand's own scaleX of 2 stretches its x column from (0, 1) to (0, 2). The rotation read
  // from that column is still 90, since scale changes its length and not its direction.
  EXPECT_NEAR(hand.c, 2, 1e-5);
  EXPECT_NEAR(hand.WorldRotationX(), 90, 1e-4);

  // A flipped skeleton mirrors positions.
  skeleton.scaleX = -1;
  skeleton.UpdateWorldTransform();
  // The mirror is about the skeleton's own x, not the world origin: 100 - 10 = 90.
  EXPECT_NEAR(arm.worldX, 90, 1e-4);
}

TEST(SpineSkeleton, FlipsMirrorLikeNegativeScalesAndUndoThem)
{
  auto data = ReadFixture();
  Skeleton skeleton(*data);
  // A turn of 30 degrees moves the hand off both axes, to about (14.33, 2.5) from the skeleton. At
  // 0 or 90 degrees some offsets would be zero and a missing mirror would go unnoticed.
  skeleton.FindBone("arm")->rotation = 30;
  skeleton.x = 100;
  skeleton.y = -50;
  const Bone& hand = *skeleton.FindBone("hand");
  // Recomputes the world values before copying them out; hand is a reference, so the copy is what
  // keeps one pose comparable with the next.
  auto pose = [&] {
    skeleton.UpdateWorldTransform();
    return std::array<float, 6>{hand.worldX, hand.worldY, hand.a, hand.b, hand.c, hand.d};
  };
  const auto plain = pose();
  // Only the first pair names its type; the type of the list is deduced from it, and the other two
  // follow.
  for (auto [flipX, flipY] : {std::pair{true, false}, {false, true}, {true, true}}) {
    skeleton.flipX = flipX;
    skeleton.flipY = flipY;
    const auto flipped = pose();
    // The flips are cleared before the scales are set, so that this pose shows the negative scale
    // alone.
    skeleton.flipX = skeleton.flipY = false;
    skeleton.scaleX = flipX ? -1.0f : 1.0f;
    skeleton.scaleY = flipY ? -1.0f : 1.0f;
    const auto scaled = pose();
    for (size_t i = 0; i < 6; ++i)
      EXPECT_NEAR(flipped[i], scaled[i], 1e-4) << flipX << flipY << " " << i;
    // Distances are taken from the skeleton's position (100, -50). With flipX the hand goes from
    // about 114.33 to 85.67, and with flipY from -47.5 to -52.5.
    EXPECT_NEAR(flipped[0] - 100, flipX ? -(plain[0] - 100) : plain[0] - 100, 1e-4);
    EXPECT_NEAR(flipped[1] + 50, flipY ? -(plain[1] + 50) : plain[1] + 50, 1e-4);
    // Flip and negative scale cancel out.
    skeleton.flipX = flipX;
    skeleton.flipY = flipY;
    const auto both = pose();
    for (size_t i = 0; i < 6; ++i)
      EXPECT_NEAR(both[i], plain[i], 1e-4) << i;
    // Back to the plain state, or the next pair would start from a mirrored skeleton.
    skeleton.flipX = skeleton.flipY = false;
    skeleton.scaleX = skeleton.scaleY = 1.0f;
  }
}

TEST(SpineSkeleton, ShearAndOnlyTranslationBones)
{
  const char* text = R"({ "bones": [
    { "name": "root", "rotation": 90, "scaleX": 2 },
    { "name": "sheared", "parent": "root", "shearY": -90 },
    { "name": "pinned", "parent": "root", "x": 1, "transform": "onlyTranslation" } ] })";
  auto data = ReadFixture(text);
  Skeleton skeleton(*data);
  skeleton.UpdateWorldTransform();
  const Bone& sheared = *skeleton.FindBone("sheared");
  // Local y axis sheared onto the x axis: both columns point the same way.
  EXPECT_NEAR(sheared.b, 0, 1e-5);
  EXPECT_NEAR(sheared.d, 2, 1e-5);
  const Bone& pinned = *skeleton.FindBone("pinned");
  // The local offset (1, 0) still goes through the root's matrix, which makes it (0, 2).
  EXPECT_NEAR(pinned.worldY, 2, 1e-5);  // placed by the parent...
  EXPECT_NEAR(pinned.a, 1, 1e-6);       // ...but not turned or scaled by it
  EXPECT_NEAR(pinned.c, 0, 1e-6);
}

TEST(SpineSkeleton, SetupPoseAttachmentsAndSkins)
{
  auto data = ReadFixture();
  Skeleton skeleton(*data);
  Slot& body = *skeleton.FindSlot("body");
  Slot& fx = *skeleton.FindSlot("fx");
  ASSERT_TRUE(body.GetAttachment());
  EXPECT_EQ(body.GetAttachment()->Name(), "box");
  EXPECT_EQ(fx.GetAttachment(), nullptr);
  EXPECT_FLOAT_EQ(skeleton.FindSlot("arm")->color.r, 1.0f);

  // SetAttachment answers false for a name the slot cannot find as well as for an unknown slot,
  // and a failed call leaves the earlier choice in place: fx still shows glow afterwards.
  EXPECT_TRUE(skeleton.SetAttachment("fx", "glow"));
  EXPECT_FALSE(skeleton.SetAttachment("fx", "nothing"));
  EXPECT_FALSE(skeleton.SetAttachment("ghost", "glow"));
  EXPECT_EQ(fx.GetAttachment()->Name(), "glow");

  // Switching skins swaps the shown attachments of the same name.
  EXPECT_FALSE(skeleton.SetSkin("ghost"));
  EXPECT_TRUE(skeleton.SetSkin("red"));
  EXPECT_EQ(body.GetAttachment()->Name(), "boxRed");
  // Skin entries are keyed by slot index and name; 3 is the index of the mesh slot. The pointers
  // are compared, so the slot must show the skin's very own attachment.
  EXPECT_EQ(skeleton.FindSlot("mesh")->GetAttachment(), data->FindSkin("red")->GetAttachment(3, "quad"));
  EXPECT_EQ(skeleton.FindSlot("arm")->GetAttachment()->Name(), "stick");  // from the default skin

  // A copy of a skin with one attachment hidden and one added.
  Skin copy("copy");
  // A newly added name goes to the front of the entries, as the check on spark below shows.
  // Copying from last to first therefore keeps the source's order.
  for (auto it = data->FindSkin("red")->Entries().rbegin(); it != data->FindSkin("red")->Entries().rend(); ++it)
    copy.AddAttachment(it->slotIndex, it->name, it->attachment);
  // A null attachment under a name makes the lookup answer null, which is how the copy hides the
  // box.
  copy.AddAttachment(0, "box", nullptr);
  copy.AddAttachment(2, "spark", data->defaultSkin->GetAttachment(2, "glow"));
  EXPECT_EQ(copy.GetAttachment(0, "box"), nullptr);
  EXPECT_TRUE(copy.GetAttachment(2, "spark"));
  EXPECT_EQ(copy.Entries().front().name, "spark");

  skeleton.SetSkin(nullptr);
  EXPECT_EQ(skeleton.GetSkin(), nullptr);
  // The setup pose is looked up again with no skin set, so body returns to box from the default
  // skin and fx, which has no setup attachment, is emptied.
  skeleton.SetToSetupPose();
  EXPECT_EQ(body.GetAttachment()->Name(), "box");
  EXPECT_EQ(fx.GetAttachment(), nullptr);
}

// Skins name their entries apart from their pictures: a switch swaps the
// shown picture for the one the new skin keeps under the same entry, also in
// slots an animation has posed, and leaves alone what no entry holds.
TEST(SpineSkeleton, ASkinSwitchFollowsEntryNamesNotPictureNames)
{
  // The slots ask for the entries head and body, while the pictures carry names such as
  // goblin/hat. Both skins use the same entry names, so only these can link one skin's picture to
  // the other's.
  auto data = ReadFixture(R"json({
    "skeleton": { "spine": "3.8.99" },
    "bones": [ { "name": "root" } ],
    "slots": [ { "name": "hat", "bone": "root", "attachment": "head" },
               { "name": "coat", "bone": "root", "attachment": "body" },
               { "name": "badge", "bone": "root" } ],
    "skins": [
      { "name": "default", "attachments": { "badge": { "pin": { "width": 1, "height": 1 } } } },
      { "name": "goblin", "attachments": {
        "hat": { "head": { "name": "goblin/hat", "width": 4, "height": 4 } },
        "coat": { "body": { "name": "goblin/coat", "width": 4, "height": 4 } } } },
      { "name": "girl", "attachments": {
        "hat": { "head": { "name": "girl/hat", "width": 4, "height": 4 } },
        "coat": { "body": { "name": "girl/coat", "width": 4, "height": 4 } } } }
    ],
    "animations": { "wave": { "slots": { "coat": { "attachment": [ { "time": 0, "name": "body" } ] } } } }
  })json");
  ASSERT_TRUE(data);
  Skeleton skeleton(*data);
  ASSERT_TRUE(skeleton.SetSkin("goblin"));
  Slot& hat = *skeleton.FindSlot("hat");
  Slot& coat = *skeleton.FindSlot("coat");
  Slot& badge = *skeleton.FindSlot("badge");
  ASSERT_TRUE(hat.GetAttachment() && coat.GetAttachment());
  EXPECT_EQ(hat.GetAttachment()->Name(), "goblin/hat");
  // Poses the coat through its attachment key at time 0, so the later switch meets a slot last set
  // by an animation, beside the hat that was set by the skin.
  data->FindAnimation("wave")->Apply(skeleton, 0.0f, 0.0f, false, nullptr, 1.0f, MixBlend::Setup, MixDirection::In);
  ASSERT_TRUE(skeleton.SetAttachment("badge", "pin"));

  ASSERT_TRUE(skeleton.SetSkin("girl"));
  EXPECT_EQ(hat.GetAttachment()->Name(), "girl/hat");
  EXPECT_EQ(coat.GetAttachment()->Name(), "girl/coat");
  EXPECT_EQ(badge.GetAttachment()->Name(), "pin") << "the default skin's picture is no skin entry's";
}

TEST(SpineSkeleton, RegionAndMeshWorldVertices)
{
  auto data = ReadFixture();
  Skeleton skeleton(*data);
  skeleton.FindBone("arm")->rotation = 90;
  skeleton.x = 1;
  skeleton.UpdateWorldTransform();

  // The 4 × 2 stick centred 2 along the arm, which points up from (11, 0).
  const auto& stick = *static_cast<const RegionAttachment*>(skeleton.FindSlot("arm")->GetAttachment());
  float corners[8];
  stick.ComputeWorldVertices(*skeleton.FindBone("arm"), corners);
  // The arm maps a local point (x, y) to (11 - y, x). The stick spans x 0 to 4 and y -1 to 1, so
  // its corner (0, -1) lands on (12, 0). The order is bottom left, top left, top right, bottom
  // right in local terms.
  const float expected[8] = {12, 0, 10, 0, 10, 4, 12, 4};
  for (int i = 0; i < 8; ++i)
    EXPECT_NEAR(corners[i], expected[i], 1e-4) << i;

  Slot& meshSlot = *skeleton.FindSlot("mesh");
  const auto& quad = *static_cast<const MeshAttachment*>(meshSlot.GetAttachment());
  float world[8];
  quad.ComputeWorldVertices(meshSlot, world);
  // The arm's turn does not reach this 10 × 10 quad; it is only moved by the skeleton's x of 1.
  const float meshExpected[8] = {1, 0, 11, 0, 11, 10, 1, 10};
  for (int i = 0; i < 8; ++i)
    EXPECT_NEAR(world[i], meshExpected[i], 1e-4) << i;

  // With every other float left for colour and texture data.
  float strided[16] = {};
  // Start and count are in floats, not vertices: skip 2, which is vertex 0, then write 4, which
  // are vertices 1 and 2. The stride of 4 puts them at indices 0 and 4.
  quad.ComputeWorldVertices(meshSlot, 2, 4, strided, 0, 4);
  EXPECT_NEAR(strided[0], 11, 1e-4);
  EXPECT_NEAR(strided[1], 0, 1e-4);
  EXPECT_NEAR(strided[4], 11, 1e-4);
  EXPECT_NEAR(strided[5], 10, 1e-4);
}

TEST(SpineSkeleton, WeightedMeshBlendsItsBones)
{
  auto data = ReadFixture(kWeightedMeshJson);
  Skeleton skeleton(*data);
  // With b at (10, 0) and turned by 90 degrees, a point (x, y) in b lands on (10 - y, x).
  skeleton.FindBone("b")->rotation = 90;
  skeleton.UpdateWorldTransform();
  Slot& slot = *skeleton.slots[0];
  const auto& mesh = *static_cast<const MeshAttachment*>(slot.GetAttachment());
  float world[6];
  mesh.ComputeWorldVertices(slot, world);
  // Vertex 1: half of (5, 0) on the root, half of (5, 0) on b, i.e. (10, 5).
  EXPECT_NEAR(world[2], 7.5, 1e-4);
  EXPECT_NEAR(world[3], 2.5, 1e-4);
  // Vertex 2: (0, 3) in b, turned: (10 - 3, 0).
  EXPECT_NEAR(world[4], 7, 1e-4);
  EXPECT_NEAR(world[5], 0, 1e-4);

  // Deform offsets apply per influence.
  slot.deform.assign(8, 0.0f);
  slot.deform[6] = 1;  // b's influence on vertex 2, x
  mesh.ComputeWorldVertices(slot, world);
  EXPECT_NEAR(world[4], 7, 1e-4);
  // The offset is added before the bone's turn: (0, 3) becomes (1, 3) in b, which lands on (7, 1).
  // Added in world space it would have moved x instead.
  EXPECT_NEAR(world[5], 1, 1e-4);
}
