// Features of real exports beyond bones and regions: every attachment kind,
// deform keys on each vertex attachment, constraint and two-colour timelines,
// and how the animation state mixes keys that begin late.
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/Animation.h"
#include "Platform/Spine/MeshAttachment.h"
#include "Platform/Spine/RegionAttachment.h"
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/SkeletonData.h"
#include "Platform/Spine/SkeletonJson.h"
#include "Tests/Platform/SpineFixtures.h"
#include "Tools/Spine/SpineWriter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Platform::Spine;
using Tools::SpineSkeletonWriter;
using Key = SpineSkeletonWriter::Json;

namespace {

// One slot per attachment kind on bone "root"; the weighted box also uses
// "side". The second vertex of the mesh, box and path is deformed by "bend".
SpineSkeletonWriter EveryKind()
{
  SpineSkeletonWriter writer;
  writer.Bone("root").Bone("side", {.parent = "root", .x = 100});
  // The order matters: a test below matches skeleton.slots to attachment types by index. Each slot
  // also shows the attachment of its own name, which lets the deform keys use one name for both
  // levels.
  const char* slots[] = {"region", "mesh", "linked", "box", "path", "point", "clip"};
  for (const char* slot : slots)
    writer.Slot(slot, {.bone = "root", .attachment = slot});
  // The linked slot holds two attachments: "base", which is not shown, and "linked", which borrows
  // from it. "base" is 20 wide while "mesh" is 10, so the tests can tell whose geometry was taken.
  // Each weighted box vertex lists bone index, x, y and weight, so the last two hang on bone 1,
  // "side".
  writer.Attachment("default", "region", "region", SpineSkeletonWriter::Region(10, 10))
      .Attachment("default", "mesh", "mesh",
                  SpineSkeletonWriter::Mesh({0, 1, 1, 1, 1, 0}, {0, 1, 2}, {0, 0, 10, 0, 10, 10}, 3))
      .Attachment("default", "linked", "base",
                  SpineSkeletonWriter::Mesh({0, 1, 1, 1, 1, 0}, {0, 1, 2}, {0, 0, 20, 0, 20, 20}, 3))
      .Attachment("default", "linked", "linked", SpineSkeletonWriter::LinkedMesh("base", "default", true, "mesh"))
      .Attachment("default", "box", "box",
                  {{"type", "boundingbox"},
                   {"vertexCount", 3},
                   {"vertices", SpineSkeletonWriter::Weighted({{{0, 0, 0, 1}}, {{1, 0, 0, 1}}, {{1, 0, 5, 1}}})}})
      .Attachment("default", "path", "path",
                  SpineSkeletonWriter::PathAttachment({0, 0, 10, 0, 20, 0, 30, 0, 40, 0, 50, 0}, {30, 30}, false,
                                                      true))
      .Attachment("default", "point", "point", SpineSkeletonWriter::Point(3, 4, 30))
      .Attachment("default", "clip", "clip", SpineSkeletonWriter::Clipping({0, 0, 5, 0, 5, 5}, "region"));
  // This is a reference into the writer's own document, so the keys added through it are part of
  // what is returned.
  Key& deform = writer.Animation("bend")["deform"]["default"];
  // Offset 2 skips the x and y of the first vertex, so (4, 6) lands on the second. That holds for
  // the weighted box too, as each of its vertices has a single bone. The key at 0 carries no
  // vertices and stands for the undeformed shape.
  for (const char* slot : {"mesh", "box", "path"})
    deform[slot][slot] = Key::array({SpineSkeletonWriter::Key(0),
                                     SpineSkeletonWriter::Key(1, {{"offset", 2}, {"vertices", {4, 6}}})});
  return writer;
}

} // namespace

// Writes the skeleton, reads it back and checks that each slot shows an attachment of the expected
// type, then samples the values specific to the weighted box, path and point.
TEST(SpineExport, EveryAttachmentKindLoadsAndIsKept)
{
  auto data = ReadSkeleton(EveryKind());
  ASSERT_TRUE(data);
  Skeleton skeleton(*data);
  skeleton.UpdateWorldTransform();
  // Listed in slot order. Mesh appears twice because a linked mesh reports the same type as an
  // ordinary one.
  const AttachmentType kinds[] = {AttachmentType::Region, AttachmentType::Mesh,  AttachmentType::Mesh,
                                  AttachmentType::BoundingBox, AttachmentType::Path, AttachmentType::Point,
                                  AttachmentType::Clipping};
  for (size_t i = 0; i < std::size(kinds); ++i) {
    const Attachment* shown = skeleton.slots[i]->GetAttachment();
    // ASSERT rather than EXPECT, because the next line dereferences the pointer.
    ASSERT_TRUE(shown) << i;
    EXPECT_EQ(shown->Type(), kinds[i]) << i;
  }

  // The weighted box: its last vertex 5 up from the side bone.
  const auto& box = static_cast<const VertexAttachment&>(*skeleton.FindSlot("box")->GetAttachment());
  // Three vertices of x and y each.
  float world[6];
  box.ComputeWorldVertices(*skeleton.FindSlot("box"), world);
  // Index 2 is the x of the second vertex, placed by "side" at 100. Index 5 is the y of the third.
  EXPECT_FLOAT_EQ(world[2], 100);
  EXPECT_FLOAT_EQ(world[5], 5);

  const auto& path = static_cast<const PathAttachment&>(*skeleton.FindSlot("path")->GetAttachment());
  EXPECT_FALSE(path.closed);
  EXPECT_TRUE(path.constantSpeed);
  // Six points, handles included, of two floats each.
  EXPECT_EQ(path.worldVerticesLength, 12);

  const auto& point = static_cast<const PointAttachment&>(*skeleton.FindSlot("point")->GetAttachment());
  float x, y;
  // Moving the bone changes only its local pose; the world transform must be updated again before
  // the point is computed. The point's (3, 4) then becomes (4, 4), and its rotation stays 30
  // because the root is not turned.
  skeleton.FindBone("root")->x = 1;
  skeleton.UpdateWorldTransform();
  point.ComputeWorldPosition(*skeleton.FindBone("root"), x, y);
  EXPECT_FLOAT_EQ(x, 4);
  EXPECT_FLOAT_EQ(y, 4);
  EXPECT_NEAR(point.ComputeWorldRotation(*skeleton.FindBone("root")), 30, 1e-4f);
}

// Applies the deform animation halfway between its keys and compares world vertices, which covers
// the unweighted mesh and path as well as the weighted box.
TEST(SpineExport, DeformKeysMoveEveryVertexAttachmentKind)
{
  auto data = ReadSkeleton(EveryKind());
  ASSERT_TRUE(data);
  Skeleton skeleton(*data);
  skeleton.UpdateWorldTransform();
  const Animation* bend = data->FindAnimation("bend");
  ASSERT_TRUE(bend);
  // The time 0.5 lies midway between the keys at 0 and 1. Alpha 1 with the Setup blend gives the
  // keyed value in full, independent of any earlier pose.
  bend->Apply(skeleton, 0, 0.5f, false, nullptr, 1, MixBlend::Setup, MixDirection::In);
  for (const char* name : {"mesh", "box", "path"}) {
    Slot& slot = *skeleton.FindSlot(name);
    const auto& attachment = static_cast<const VertexAttachment&>(*slot.GetAttachment());
    // Sized from the attachment, because the mesh and box produce 6 floats and the path 12.
    std::vector<float> world(attachment.worldVerticesLength);
    attachment.ComputeWorldVertices(slot, world.data());
    // Half of (4, 6) added to the second vertex.
    float baseX = std::string(name) == "box" ? 100 : 10;
    EXPECT_FLOAT_EQ(world[2], baseX + 2) << name;
    EXPECT_FLOAT_EQ(world[3], 3) << name;
  }
  // The linked mesh shares its parent's geometry and deform keys.
  const auto* linked = static_cast<const VertexAttachment*>(skeleton.FindSlot("linked")->GetAttachment());
  // "base" is not the shown attachment of any slot, so it is looked up in the skin by slot index.
  // Comparing pointers proves that both use the same object for deform keys.
  EXPECT_EQ(linked->deformAttachment, data->defaultSkin->GetAttachment(skeleton.FindSlot("linked")->data.index, "base"));
  EXPECT_FLOAT_EQ(linked->vertices[2], 20);
}

// Checks keyed constraint values between keys, exactly on the last key and after a reset. World
// transforms are not updated here, so the values are read from the constraints themselves and not
// from the bone they all share.
TEST(SpineExport, ConstraintTimelinesKeyEveryConstraintValue)
{
  SpineSkeletonWriter writer;
  writer.Bone("root")
      .Bone("bone", {.parent = "root", .length = 10})
      .Bone("target", {.parent = "root", .y = 10})
      .Ik("ik", {.bones = {"bone"}, .target = "target"})
      .Transform("copy", {.bones = {"bone"}, .target = "target", .rotateMix = 0})
      .Slot("rail", {.bone = "root", .attachment = "line"})
      .Attachment("default", "rail", "line",
                  SpineSkeletonWriter::PathAttachment({0, 0, 0, 0, 10, 0, 20, 0, 30, 0, 30, 0}, {30, 30}, false,
                                                      true))
      .Path("along", {.bones = {"bone"}, .target = "rail", .rotateMix = 0, .translateMix = 0});
  Key& keys = writer.Animation("keys");
  // Mix changes gradually between the two keys, while bend direction and stretch are switches that
  // hold until the next key. The first key leaves both out and so gets their defaults.
  keys["ik"]["ik"] = {SpineSkeletonWriter::Key(0, {{"mix", 0}}),
                      SpineSkeletonWriter::Key(1, {{"mix", 1}, {"bendPositive", false}, {"stretch", true}})};
  // Key::array makes the single key a list of one; bare braces around one element could be taken
  // for the element itself. The key sits at 1 so that the time before it can be tested.
  keys["transform"]["copy"] = Key::array({SpineSkeletonWriter::Key(1, {{"rotateMix", 0.5f}, {"translateMix", 0}})});
  keys["path"]["along"]["position"] = {SpineSkeletonWriter::Key(0), SpineSkeletonWriter::Key(1, {{"position", 0.5f}})};
  keys["path"]["along"]["spacing"] = Key::array({SpineSkeletonWriter::Key(1, {{"spacing", 4}})});
  keys["path"]["along"]["mix"] = Key::array({SpineSkeletonWriter::Key(1, {{"rotateMix", 0.25f}, {"translateMix", 0.75f}})});
  auto data = ReadSkeleton(writer);
  ASSERT_TRUE(data);
  Skeleton skeleton(*data);
  const Animation& animation = *data->FindAnimation("keys");
  // One timeline each for ik and transform, and three for the path constraint: position, spacing
  // and mix.
  EXPECT_EQ(animation.Timelines().size(), 5u);

  animation.Apply(skeleton, 0, 0.5f, false, nullptr, 1, MixBlend::Setup, MixDirection::In);
  // A reference into the skeleton, so the later checks through it see each new Apply and the
  // reset.
  const IkConstraint& ik = *skeleton.ikConstraints[0];
  EXPECT_FLOAT_EQ(ik.mix, 0.5f);
  EXPECT_EQ(ik.bendDirection, 1);  // held from the first key
  EXPECT_FALSE(ik.stretch);
  // Before its only key the transform constraint keeps its setup mixes.
  EXPECT_FLOAT_EQ(skeleton.transformConstraints[0]->translateMix, 1);
  // Position goes from 0 to 0.5 over one second, so half a second gives 0.25.
  EXPECT_FLOAT_EQ(skeleton.pathConstraints[0]->position, 0.25f);

  // Time 1 falls exactly on the last keys, which must already count as reached for the switches to
  // flip.
  animation.Apply(skeleton, 0.5f, 1, false, nullptr, 1, MixBlend::Setup, MixDirection::In);
  EXPECT_EQ(ik.bendDirection, -1);
  EXPECT_TRUE(ik.stretch);
  EXPECT_FLOAT_EQ(skeleton.transformConstraints[0]->rotateMix, 0.5f);
  EXPECT_FLOAT_EQ(skeleton.transformConstraints[0]->translateMix, 0);
  EXPECT_FLOAT_EQ(skeleton.pathConstraints[0]->spacing, 4);
  EXPECT_FLOAT_EQ(skeleton.pathConstraints[0]->rotateMix, 0.25f);
  EXPECT_FLOAT_EQ(skeleton.pathConstraints[0]->translateMix, 0.75f);

  // Back to the setup values.
  skeleton.SetBonesToSetupPose();
  // SetBonesToSetupPose restores the constraints along with the bones; no separate call is needed
  // for them.
  EXPECT_EQ(ik.bendDirection, 1);
  EXPECT_FLOAT_EQ(skeleton.pathConstraints[0]->position, 0);
}

// Follows the light and dark colours from setup through a half-finished fade and back to setup.
TEST(SpineExport, TwoColourTintIsReadAndKeyed)
{
  SpineSkeletonWriter writer;
  // The dark colour is given as six hex digits without alpha, the light one as eight with it.
  writer.Bone("root").Slot("tinted", {.bone = "root", .color = "ffffffff", .dark = "102030"});
  writer.Animation("flash")["slots"]["tinted"]["twoColor"] = {
      SpineSkeletonWriter::Key(0, {{"light", "ffffffff"}, {"dark", "000000"}}),
      SpineSkeletonWriter::Key(1, {{"light", "ff000080"}, {"dark", "ffffff"}})};
  auto data = ReadSkeleton(writer);
  ASSERT_TRUE(data);
  EXPECT_TRUE(data->slots[0]->hasDarkColor);
  Skeleton skeleton(*data);
  Slot& slot = *skeleton.FindSlot("tinted");
  // The second pair of "102030" is green, so a swapped channel order would show here.
  EXPECT_NEAR(slot.darkColor.g, 0x20 / 255.0f, 1e-6f);

  // Halfway through, light green has gone from 1 to 0.5 and dark red from 0 to 0.5.
  data->FindAnimation("flash")->Apply(skeleton, 0, 0.5f, false, nullptr, 1, MixBlend::Setup, MixDirection::In);
  EXPECT_NEAR(slot.color.g, 0.5f, 1e-5f);
  // The alpha byte 80 is 128 of 255, slightly more than half, so the target is averaged exactly:
  // about 0.751.
  EXPECT_NEAR(slot.color.a, (1 + 128 / 255.0f) / 2, 1e-5f);
  EXPECT_NEAR(slot.darkColor.r, 0.5f, 1e-5f);
  skeleton.SetSlotsToSetupPose();
  EXPECT_NEAR(slot.darkColor.b, 0x30 / 255.0f, 1e-6f);
}

// "reach" holds the arm at 90; "late" keys it only from 0.6 s. Mixing over
// 0.4 s, the arm turns from 90 towards the setup pose (0) across the mix,
// with no jump when the mix ends, then follows "late" from its first key.
TEST(SpineExport, AMixToAnAnimationWhoseFirstKeyIsLateMovesSmoothly)
{
  SpineSkeletonWriter writer;
  writer.Bone("root").Bone("arm", {.parent = "root", .length = 10});
  // Two equal keys give "reach" a length of one second. The mix runs from 0.5 to 0.9 s of it, so
  // the loop does not wrap meanwhile.
  writer.Animation("reach")["bones"]["arm"]["rotate"] = {SpineSkeletonWriter::Key(0, {{"angle", 90}}),
                                                         SpineSkeletonWriter::Key(1, {{"angle", 90}})};
  writer.Animation("late")["bones"]["arm"]["rotate"] = {SpineSkeletonWriter::Key(0.6f, {{"angle", 0}}),
                                                        SpineSkeletonWriter::Key(1.6f, {{"angle", 30}})};
  auto data = ReadSkeleton(writer);
  ASSERT_TRUE(data);
  AnimationStateData mixes(*data);
  // The mix time applies to this direction only, from "reach" to "late".
  mixes.SetMix("reach", "late", 0.4f);
  Skeleton skeleton(*data);
  AnimationState state(mixes);
  state.SetAnimation(0, "reach", true);
  // Update advances the time and Apply writes the pose, so both are needed before the rotation can
  // be read.
  state.Update(0.5f);
  state.Apply(skeleton);
  Bone& arm = *skeleton.FindBone("arm");
  EXPECT_FLOAT_EQ(arm.rotation, 90);

  state.SetAnimation(0, "late", false);
  float previous = arm.rotation;
  const float step = 0.05f;
  for (int frame = 1; frame <= 20; ++frame) {
    // The first frame advances by 0 to show the pose at the very start of the mix. This also keeps
    // the state's clock equal to (frame - 1) * step, on which the expected values depend.
    state.Update(frame == 1 ? 0 : step);
    state.Apply(skeleton);
    const float time = (frame - 1) * step;
    // Three phases: at 0.2 s the mix is half done and the arm at 45; from 0.4 to 0.6 s it rests at
    // 0; by 0.95 s "late" has turned it to 10.5.
    if (time <= 0.4f)
      EXPECT_NEAR(arm.rotation, 90 * (1 - time / 0.4f), 1e-3f) << time;
    else if (time <= 0.6f)
      EXPECT_NEAR(arm.rotation, 0, 1e-3f) << time;
    else
      EXPECT_NEAR(arm.rotation, 30 * (time - 0.6f), 1e-3f) << time;
    // The mix is the fastest motion expected, 90 × 0.05 / 0.4 = 11.25 degrees a frame. A larger
    // step means the pose snapped between phases.
    EXPECT_LE(std::abs(arm.rotation - previous), 90 * step / 0.4f + 1e-3f) << "a jump at " << time;
    previous = arm.rotation;
  }
}

// Mixing from an animation that swaps an attachment: the old key holds until
// the attachment threshold, then the setup attachment returns.
TEST(SpineExport, AttachmentsSwitchAtTheMixThreshold)
{
  SpineSkeletonWriter writer;
  writer.Bone("root")
      .Slot("hand", {.bone = "root", .attachment = "open"})
      .Attachment("default", "hand", "open", SpineSkeletonWriter::Region(4, 4))
      .Attachment("default", "hand", "fist", SpineSkeletonWriter::Region(2, 2));
  writer.Animation("punch")["slots"]["hand"]["attachment"] = Key::array({SpineSkeletonWriter::Key(0, {{"name", "fist"}})});
  // "idle" keys the bone and not the hand, so the return to "open" can only come from "punch"
  // mixing out.
  writer.Animation("idle")["bones"]["root"]["rotate"] = Key::array({SpineSkeletonWriter::Key(0)});
  auto data = ReadSkeleton(writer);
  ASSERT_TRUE(data);
  AnimationStateData mixes(*data);
  // Used for pairs without a mix of their own, so the change from "punch" to "idle" lasts one
  // second.
  mixes.defaultMix = 1;
  Skeleton skeleton(*data);
  AnimationState state(mixes);
  Slot& hand = *skeleton.FindSlot("hand");
  state.SetAnimation(0, "punch", true);
  // Applying at time 0 is enough, since the only key of "punch" is at 0.
  state.Apply(skeleton);
  EXPECT_EQ(hand.GetAttachment()->Name(), "fist");

  TrackEntry* idle = state.SetAnimation(0, "idle", true);
  // The threshold belongs to the entry being mixed out, not to the new one, and is set before the
  // first Apply of the mix.
  idle->mixingFrom->attachmentThreshold = 0.5f;
  state.Update(0);
  state.Apply(skeleton);
  EXPECT_EQ(hand.GetAttachment()->Name(), "fist") << "the first frame of the mix keeps the key";
  // The mix is now at 0.4, still under 0.5; the next step takes it to 0.6.
  state.Update(0.4f);
  state.Apply(skeleton);
  EXPECT_EQ(hand.GetAttachment()->Name(), "fist");
  state.Update(0.2f);
  state.Apply(skeleton);
  EXPECT_EQ(hand.GetAttachment()->Name(), "open") << "past the threshold: back to setup";
}

// Track 0 holds the arm at 90; track 1 mixes from 30 to 60 over 1 s. A
// quarter of the way, the old entry mixing out lets track 0 show through
// (90 + (30 - 90) 0.75 = 45, then a quarter towards 60: 48.75) unless the new
// entry holds the previous one at full weight (30 + 30 / 4 = 37.5).
TEST(SpineExport, HoldingThePreviousEntryAvoidsTheDipTowardsLowerTracks)
{
  SpineSkeletonWriter writer;
  writer.Bone("root").Bone("arm", {.parent = "root", .length = 10});
  // The element type is deduced from the first entry, and the other braces convert to that pair.
  // One key at 0 makes each animation a constant angle.
  for (auto [name, angle] : {std::pair{"base", 90}, {"low", 30}, {"high", 60}})
    writer.Animation(name)["bones"]["arm"]["rotate"] = Key::array({SpineSkeletonWriter::Key(0, {{"angle", angle}})});
  auto data = ReadSkeleton(writer);
  ASSERT_TRUE(data);
  for (bool hold : {false, true}) {
    // Each run gets its own skeleton and state, so the pose and mix of the first cannot affect the
    // second.
    AnimationStateData mixes(*data);
    mixes.SetMix("low", "high", 1);
    Skeleton skeleton(*data);
    AnimationState state(mixes);
    state.SetAnimation(0, "base", true);
    // Track 1 is applied over the result of track 0, so its "low" first covers the 90 from "base"
    // completely.
    state.SetAnimation(1, "low", true);
    state.Update(0.1f);
    state.Apply(skeleton);
    // The flag is set on the new entry and read while its predecessor mixes out, so it has to be
    // in place before the next Apply.
    state.SetAnimation(1, "high", true)->holdPrevious = hold;
    // Starts the mix at 0, so that the following 0.25 s is exactly a quarter of it.
    state.Update(0);
    state.Apply(skeleton);
    state.Update(0.25f);
    state.Apply(skeleton);
    EXPECT_NEAR(skeleton.FindBone("arm")->rotation, hold ? 37.5f : 48.75f, 1e-3f) << hold;
  }
}
