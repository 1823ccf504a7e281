// World transforms of bones under every transform mode and constraint kind,
// on skeletons built with the Spine writer and checked against values worked
// out by hand.
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/SkeletonData.h"
#include "Platform/Spine/SkeletonJson.h"
#include "Tests/Platform/SpineFixtures.h"
#include "Tools/Spine/SpineWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Platform::Spine;
using Tools::SpineSkeletonWriter;

namespace {

constexpr float kRoot2 = std::numbers::sqrt2_v<float> / 2;

void ExpectMatrix(const Bone& bone, float a, float b, float c, float d, float tolerance = 1e-4f)
{
  EXPECT_NEAR(bone.a, a, tolerance) << bone.data.name;
  EXPECT_NEAR(bone.b, b, tolerance) << bone.data.name;
  EXPECT_NEAR(bone.c, c, tolerance) << bone.data.name;
  EXPECT_NEAR(bone.d, d, tolerance) << bone.data.name;
}

void ExpectPlace(const Bone& bone, float x, float y, float rotation, float tolerance = 1e-3f)
{
  EXPECT_NEAR(bone.worldX, x, tolerance) << bone.data.name;
  EXPECT_NEAR(bone.worldY, y, tolerance) << bone.data.name;
  EXPECT_NEAR(std::remainder(bone.WorldRotationX() - rotation, 360.0f), 0, 0.01f) << bone.data.name;
}

} // namespace

// Parent turned 30 degrees and scaled (2, 0.5): its world matrix is
// {2 cos 30, -0.5 sin 30; 2 sin 30, 0.5 cos 30} = {1.7321, -0.25; 1, 0.4330}.
// Each child sits 10 along it, turned 45 degrees locally.
TEST(SpinePose, EveryTransformModeUnderARotatedNonUniformlyScaledParent)
{
  SpineSkeletonWriter writer;
  writer.Bone("root").Bone("parent", {.parent = "root", .rotation = 30, .scaleX = 2, .scaleY = 0.5f});
  const char* modes[] = {"normal", "onlyTranslation", "noRotationOrReflection", "noScale", "noScaleOrReflection"};
  for (const char* mode : modes)
    writer.Bone(mode, {.parent = "parent", .x = 10, .rotation = 45, .transform = mode});
  auto data = ReadSkeleton(writer);
  Skeleton skeleton(*data);
  skeleton.UpdateWorldTransform();

  struct Case {
    const char* mode;
    float a, b, c, d;
  } cases[] = {
      // Parent matrix times the local turn by 45.
      {"normal", 1.04797f, -1.40152f, 1.01329f, -0.40092f},
      // Only placed by the parent: just its own turn.
      {"onlyTranslation", kRoot2, -kRoot2, kRoot2, kRoot2},
      // The parent without its turn: x keeps its scale 2 along the parent's
      // x axis, y the rest of its area (0.25 of it); turned 45 in that frame.
      {"noRotationOrReflection", 1.60833f, -0.68977f, 1.07800f, 0.15944f},
      // Unit axes along where the parent takes the bone's own x axis:
      // (1.7321 cos 45 - 0.25 sin 45, sin 45 + 0.4330 sin 45) is at 44.036
      // degrees, not 30 + 45.
      {"noScale", 0.71890f, -0.69511f, 0.69511f, 0.71890f},
      {"noScaleOrReflection", 0.71890f, -0.69511f, 0.69511f, 0.71890f},
  };
  for (const Case& test : cases) {
    const Bone& bone = *skeleton.FindBone(test.mode);
    ExpectMatrix(bone, test.a, test.b, test.c, test.d);
    // Every mode is placed by the full parent: 10 along its x axis.
    EXPECT_NEAR(bone.worldX, 17.3205f, 1e-3f) << test.mode;
    EXPECT_NEAR(bone.worldY, 10.0f, 1e-3f) << test.mode;
  }

  // A mirrored parent: noScale mirrors with it, noScaleOrReflection does not.
  skeleton.FindBone("parent")->scaleY = -0.5f;
  skeleton.UpdateWorldTransform();
  const Bone& noScale = *skeleton.FindBone("noScale");
  const Bone& noReflection = *skeleton.FindBone("noScaleOrReflection");
  EXPECT_LT(noScale.a * noScale.d - noScale.b * noScale.c, 0);
  EXPECT_GT(noReflection.a * noReflection.d - noReflection.b * noReflection.c, 0);
}

// Upper arm from the origin along x, 10 long; forearm at its end, 10 long.
class SpineTwoBoneIk : public testing::Test {
protected:
  std::unique_ptr<SkeletonData> Make(bool bendPositive, bool stretch)
  {
    SpineSkeletonWriter writer;
    writer.Bone("root")
        .Bone("upper", {.parent = "root", .length = 10})
        .Bone("lower", {.parent = "upper", .length = 10, .x = 10})
        .Bone("target", {.parent = "root"})
        .Ik("reach", {.bones = {"upper", "lower"}, .target = "target", .bendPositive = bendPositive,
                      .stretch = stretch});
    return ReadSkeleton(writer);
  }

  // Poses with the target at (x, y); returns the forearm's tip.
  static std::pair<float, float> Reach(Skeleton& skeleton, float x, float y)
  {
    Bone& target = *skeleton.FindBone("target");
    target.x = x;
    target.y = y;
    skeleton.UpdateWorldTransform();
    float tipX, tipY;
    skeleton.FindBone("lower")->LocalToWorld(10, 0, tipX, tipY);
    return {tipX, tipY};
  }
};

TEST_F(SpineTwoBoneIk, AReachableTargetBendsTheElbowEitherWay)
{
  // (10, 10) is 14.14 away: cos(elbow) = (200 - 100 - 100) / 200 = 0, so the
  // elbow is square. Bending positively the upper arm stays along x.
  auto positive = Make(true, false);
  Skeleton up(*positive);
  auto [x, y] = Reach(up, 10, 10);
  EXPECT_NEAR(x, 10, 1e-3f);
  EXPECT_NEAR(y, 10, 1e-3f);
  ExpectPlace(*up.FindBone("upper"), 0, 0, 0);
  ExpectPlace(*up.FindBone("lower"), 10, 0, 90);

  // Bending the other way the upper arm points up and the forearm right.
  auto negative = Make(false, false);
  Skeleton down(*negative);
  std::tie(x, y) = Reach(down, 10, 10);
  EXPECT_NEAR(x, 10, 1e-3f);
  EXPECT_NEAR(y, 10, 1e-3f);
  ExpectPlace(*down.FindBone("upper"), 0, 0, 90);
  ExpectPlace(*down.FindBone("lower"), 0, 10, 0);
}

TEST_F(SpineTwoBoneIk, AnUnreachableTargetStraightensTheArmOrStretchesIt)
{
  // (18, 24) is 30 away, at atan(24 / 18) = 53.13 degrees; the arm reaches 20.
  auto plain = Make(true, false);
  Skeleton straight(*plain);
  auto [x, y] = Reach(straight, 18, 24);
  ExpectPlace(*straight.FindBone("upper"), 0, 0, 53.130f);
  ExpectPlace(*straight.FindBone("lower"), 6, 8, 53.130f);
  EXPECT_NEAR(x, 12, 1e-3f);
  EXPECT_NEAR(y, 16, 1e-3f);

  // Stretching scales the upper arm by 30 / 20; the forearm inherits it.
  auto stretching = Make(true, true);
  Skeleton stretched(*stretching);
  std::tie(x, y) = Reach(stretched, 18, 24);
  EXPECT_NEAR(stretched.FindBone("upper")->WorldScaleX(), 1.5f, 1e-4f);
  ExpectPlace(*stretched.FindBone("lower"), 9, 12, 53.130f);
  EXPECT_NEAR(x, 18, 1e-3f);
  EXPECT_NEAR(y, 24, 1e-3f);
}

TEST(SpinePose, OneBoneIkTurnsAndCompressesAndMixes)
{
  SpineSkeletonWriter writer;
  writer.Bone("root")
      .Bone("bone", {.parent = "root", .length = 10})
      .Bone("target", {.parent = "root", .y = 5})
      .Ik("look", {.bones = {"bone"}, .target = "target", .compress = true});
  auto data = ReadSkeleton(writer);
  Skeleton skeleton(*data);
  skeleton.UpdateWorldTransform();
  const Bone& bone = *skeleton.FindBone("bone");
  ExpectPlace(bone, 0, 0, 90);
  EXPECT_NEAR(bone.WorldScaleX(), 0.5f, 1e-4f);  // 5 away, 10 long

  // Half mixed: half the turn and half the shrinking.
  skeleton.ikConstraints[0]->mix = 0.5f;
  skeleton.UpdateWorldTransform();
  EXPECT_NEAR(bone.WorldRotationX(), 45, 1e-3f);
  EXPECT_NEAR(bone.WorldScaleX(), 0.75f, 1e-4f);
}

// Bone at (4, 0) turned 30; target at (10, 20) turned 90 and scaled 2 along
// its x axis; every mix 0.5, except shear.
TEST(SpinePose, TransformConstraintAtHalfMixInEveryVariant)
{
  struct Case {
    bool local, relative;
    float x, y, rotation;
  } cases[] = {
      // Absolute: halfway to the target: (4 + 3, 10), 30 + (90 - 30) / 2.
      {false, false, 7, 10, 60},
      {true, false, 7, 10, 60},
      // Relative: half the target's transform added: (4 + 5, 10), 30 + 45.
      {false, true, 9, 10, 75},
      {true, true, 9, 10, 75},
  };
  for (const Case& test : cases) {
    SpineSkeletonWriter writer;
    writer.Bone("root")
        .Bone("bone", {.parent = "root", .x = 4, .rotation = 30})
        .Bone("target", {.parent = "root", .x = 10, .y = 20, .rotation = 90, .scaleX = 2})
        .Transform("follow", {.bones = {"bone"}, .target = "target", .rotateMix = 0.5f, .translateMix = 0.5f,
                              .scaleMix = 0.5f, .shearMix = 0, .local = test.local, .relative = test.relative});
    auto data = ReadSkeleton(writer);
    Skeleton skeleton(*data);
    skeleton.UpdateWorldTransform();
    const Bone& bone = *skeleton.FindBone("bone");
    SCOPED_TRACE(testing::Message() << "local " << test.local << " relative " << test.relative);
    ExpectPlace(bone, test.x, test.y, test.rotation);
    // Scale halfway from 1 to 2 (absolute), or 1 + (2 - 1) / 2 times (relative).
    EXPECT_NEAR(bone.WorldScaleX(), 1.5f, 1e-4f);
    EXPECT_NEAR(bone.WorldScaleY(), 1.0f, 1e-4f);
  }
}

// Three bones, 20 long, on a straight path from (0, 0) to (60, 80): 100
// long, at atan(80 / 60) = 53.13 degrees.
TEST(SpinePose, PathConstraintSpacesBonesAlongAStraightPath)
{
  struct Case {
    const char* positionMode;
    const char* spacingMode;
    float position, spacing;
    bool constantSpeed;
  } cases[] = {
      {"fixed", "length", 10, 10, true},     // 20 long + 10 between
      {"fixed", "fixed", 10, 30, true},
      {"percent", "percent", 0.1f, 0.3f, true},
      {"fixed", "length", 10, 10, false},    // lengths from the file
  };
  for (const Case& test : cases) {
    SpineSkeletonWriter writer;
    writer.Bone("root");
    for (const char* name : {"b1", "b2", "b3"})
      writer.Bone(name, {.parent = "root", .length = 20});
    writer.Slot("rail", {.bone = "root", .attachment = "line"});
    // Handles a third of the way along keep the speed even.
    writer.Attachment("default", "rail", "line",
                      SpineSkeletonWriter::PathAttachment({-6, -8, 0, 0, 20, 26.6667f, 40, 53.3333f, 60, 80, 66, 88},
                                                          {100, 110}, false, test.constantSpeed));
    writer.Path("spread", {.bones = {"b1", "b2", "b3"}, .target = "rail", .positionMode = test.positionMode,
                           .spacingMode = test.spacingMode, .position = test.position, .spacing = test.spacing});
    auto data = ReadSkeleton(writer);
    Skeleton skeleton(*data);
    skeleton.UpdateWorldTransform();
    SCOPED_TRACE(testing::Message() << test.positionMode << " " << test.spacingMode);
    // At 10, 40 and 70 along the path.
    ExpectPlace(*skeleton.FindBone("b1"), 6, 8, 53.130f);
    ExpectPlace(*skeleton.FindBone("b2"), 24, 32, 53.130f);
    ExpectPlace(*skeleton.FindBone("b3"), 42, 56, 53.130f);
  }
}

// Chain scale stretches each bone to reach the next, however small its
// length has become: only a length of exactly zero is left alone.
TEST(SpinePose, ChainScaleStretchesABoneScaledAlmostToNothing)
{
  SpineSkeletonWriter writer;
  writer.Bone("root");
  writer.Bone("b1", {.parent = "root", .length = 20, .scaleX = 1e-7f});
  writer.Bone("b2", {.parent = "root", .length = 20});
  writer.Bone("b3", {.parent = "root", .length = 20, .scaleX = 0});
  writer.Bone("b4", {.parent = "root", .length = 20});
  writer.Slot("rail", {.bone = "root", .attachment = "line"});
  writer.Attachment("default", "rail", "line",
                    SpineSkeletonWriter::PathAttachment({-6, -8, 0, 0, 20, 26.6667f, 40, 53.3333f, 60, 80, 66, 88},
                                                        {100, 110}, false, true));
  writer.Path("grow", {.bones = {"b1", "b2", "b3", "b4"}, .target = "rail", .positionMode = "percent",
                       .spacingMode = "percent", .rotateMode = "chainScale", .position = 0.1f, .spacing = 0.2f});
  auto data = ReadSkeleton(writer);
  Skeleton skeleton(*data);
  skeleton.UpdateWorldTransform();
  // 20 apart along the path: the first bone now spans the way to the next.
  const Bone& b1 = *skeleton.FindBone("b1");
  EXPECT_NEAR(std::hypot(b1.a, b1.c) * 20, 20, 1e-3f);
  const Bone& b3 = *skeleton.FindBone("b3");
  EXPECT_EQ(std::hypot(b3.a, b3.c), 0.0f);
}

// Four bones a quarter of the way apart on a closed circle of radius 50 made
// of four curves: by symmetry each lands on a curve's end point, turned along
// the circle (counter-clockwise).
TEST(SpinePose, PathConstraintSpacesBonesAroundACircularPath)
{
  const float r = 50, k = 0.5523f * 50;
  SpineSkeletonWriter writer;
  writer.Bone("root", {.x = 100});
  for (const char* name : {"b1", "b2", "b3", "b4"})
    writer.Bone(name, {.parent = "root", .length = 5});
  writer.Slot("rail", {.bone = "root", .attachment = "circle"});
  writer.Attachment("default", "rail", "circle",
                    SpineSkeletonWriter::PathAttachment({r, -k, r, 0, r, k, k, r, 0, r, -k, r, -r, k, -r, 0, -r, -k,
                                                         -k, -r, 0, -r, k, -r},
                                                        {78.5f, 157, 235.6f, 314.2f}, true, true));
  writer.Path("ring", {.bones = {"b1", "b2", "b3", "b4"}, .target = "rail", .spacingMode = "percent",
                       .spacing = 0.25f});
  auto data = ReadSkeleton(writer);
  Skeleton skeleton(*data);
  skeleton.UpdateWorldTransform();
  ExpectPlace(*skeleton.FindBone("b1"), 150, 0, 90, 0.01f);
  ExpectPlace(*skeleton.FindBone("b2"), 100, 50, 180, 0.01f);
  ExpectPlace(*skeleton.FindBone("b3"), 50, 0, -90, 0.01f);
  ExpectPlace(*skeleton.FindBone("b4"), 100, -50, 0, 0.01f);

  // Half the translate mix: halfway from where each bone was placed.
  skeleton.pathConstraints[0]->translateMix = 0.5f;
  skeleton.UpdateWorldTransform();
  EXPECT_NEAR(skeleton.FindBone("b2")->worldX, 100, 0.01f);
  EXPECT_NEAR(skeleton.FindBone("b2")->worldY, 25, 0.01f);
}

// A hat bone and a constraint pulling the arm to it belong to the "fancy"
// skin: they change the pose only while that skin is set.
TEST(SpinePose, SkinBonesAndSkinConstraintsActOnlyWithTheirSkin)
{
  SpineSkeletonWriter writer;
  writer.Bone("root")
      .Bone("arm", {.parent = "root", .x = 10})
      .Bone("hat", {.parent = "root", .y = 50, .skin = true})
      .Transform("pull", {.bones = {"arm"}, .target = "hat", .skin = true, .rotateMix = 0, .scaleMix = 0,
                          .shearMix = 0})
      .Slot("body", {.bone = "root"})
      .Attachment("default", "body", "box", SpineSkeletonWriter::Region(4, 4))
      .Attachment("fancy", "body", "box", SpineSkeletonWriter::Region(8, 8))
      .SkinBones("fancy", {"hat"})
      .SkinConstraints("fancy", "transform", {"pull"})
      .Attachment("plain", "body", "box", SpineSkeletonWriter::Region(6, 6));
  auto data = ReadSkeleton(writer);
  ASSERT_EQ(data->FindSkin("fancy")->bones.size(), 1u);
  Skeleton skeleton(*data);
  const Bone& arm = *skeleton.FindBone("arm");
  const Bone& hat = *skeleton.FindBone("hat");

  skeleton.UpdateWorldTransform();
  EXPECT_FALSE(hat.active);
  EXPECT_FALSE(skeleton.transformConstraints[0]->active);
  ExpectPlace(arm, 10, 0, 0);

  ASSERT_TRUE(skeleton.SetSkin("fancy"));
  skeleton.UpdateWorldTransform();
  EXPECT_TRUE(hat.active);
  ExpectPlace(hat, 0, 50, 0);
  ExpectPlace(arm, 0, 50, 0);

  ASSERT_TRUE(skeleton.SetSkin("plain"));
  skeleton.UpdateWorldTransform();
  EXPECT_FALSE(hat.active);
  ExpectPlace(arm, 10, 0, 0);
}

// Constraints run in their order: a transform constraint ordered after an IK
// constraint sees the bone the IK turned.
TEST(SpinePose, ConstraintsFollowTheirOrder)
{
  for (int ikOrder : {0, 1}) {
    SpineSkeletonWriter writer;
    writer.Bone("root")
        .Bone("aim", {.parent = "root", .length = 10})
        .Bone("follower", {.parent = "root", .x = 20})
        .Bone("target", {.parent = "root", .y = 10})
        .Ik("look", {.bones = {"aim"}, .target = "target", .order = ikOrder})
        .Transform("copy", {.bones = {"follower"}, .target = "aim", .order = 1 - ikOrder, .translateMix = 0,
                            .scaleMix = 0, .shearMix = 0});
    auto data = ReadSkeleton(writer);
    Skeleton skeleton(*data);
    skeleton.UpdateWorldTransform();
    // The copy sees the aim turned to 90 only when the IK ran first.
    EXPECT_NEAR(skeleton.FindBone("follower")->WorldRotationX(), ikOrder == 0 ? 90 : 0, 1e-3f) << ikOrder;
  }
}
