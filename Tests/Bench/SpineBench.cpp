// One frame of a character-sized skeleton: 60 bones in four limbs of 15,
// 40 attachments (regions and 16-vertex meshes, some weighted), a two-bone
// IK, a transform and a path constraint, every limb keyed: the animation
// state's update and apply, world transforms, and every attachment's world
// vertices.
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/Attachment.h"
#include "Platform/Spine/RegionAttachment.h"
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/SkeletonData.h"
#include "Platform/Spine/SkeletonJson.h"
#include "Tools/Spine/SpineWriter.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

namespace sp = Platform::Spine;
using Writer = Tools::SpineSkeletonWriter;

// Writes a skeleton as JSON text with Character(), parses it once, and then times whole frames on
// it. A frame runs from the animation state through the bones' local pose and the world transforms
// to the vertices, each step reading what the one before it wrote. Skeleton and animation state
// live across iterations, so successive frames move through the looping animation instead of
// repeating one pose.
std::string Character()
{
  Writer writer;
  writer.Bone("root");
  for (int limb = 0; limb < 4; ++limb)
    for (int i = 0; i < 15; ++i) {
      std::string name = "b" + std::to_string(limb) + "_" + std::to_string(i);
      std::string parent = i == 0 ? "root" : "b" + std::to_string(limb) + "_" + std::to_string(i - 1);
      // Rotation is relative to the parent, so the angle adds up along a limb: limb 0 bends 5
      // degrees further at each bone. Bones are written root first, then limb by limb, which gives
      // bone i of a limb the index 1 + limb * 15 + i.
      writer.Bone(name, {.parent = parent, .length = 10, .x = i == 0 ? 0.0f : 10.0f, .rotation = limb * 90.0f + 5});
    }
  // The order values run across all three constraint kinds: the IK is 0, the transform 1 and the
  // path 2.
  writer.Ik("arm", {.bones = {"b0_13", "b0_14"}, .target = "b1_14", .order = 0})
      .Transform("copy", {.bones = {"b2_14"}, .target = "b3_14", .order = 1, .rotateMix = 0.5f, .translateMix = 0});
  writer.Slot("rail", {.bone = "root", .attachment = "line"})
      .Attachment("default", "rail", "line",
                  Writer::PathAttachment({0, 0, 10, 0, 40, 30, 80, 30, 110, 60, 120, 60}, {100, 100}, false, true))
      .Path("tail", {.bones = {"b3_10", "b3_11", "b3_12"}, .target = "rail", .order = 2, .spacing = 2});

  // A 4 x 4 grid mesh; every other one weighted between a bone and its parent.
  std::vector<float> uvs, unweighted;
  // For each vertex, a list of influences, each holding bone index, x, y and weight.
  std::vector<std::vector<std::vector<float>>> weighted;
  std::vector<int> triangles;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      uvs.insert(uvs.end(), {x / 3.0f, y / 3.0f});
      unweighted.insert(unweighted.end(), {x * 5.0f, y * 5.0f});
      if (x < 3 && y < 3) {
        int i = y * 4 + x;
        // Two triangles for a cell whose first corner is i; i + 4 is the vertex one row on. Cell x
        // = 1, y = 2 has i = 9 and gives 9, 10, 14 and 14, 13, 9. The 9 cells make 18 triangles.
        triangles.insert(triangles.end(), {i, i + 1, i + 5, i + 5, i + 4, i});
      }
    }
  for (int i = 0; i < 40; ++i) {
    // The index runs from 1 to 10, so a bone's parent is always in the same limb. Limbs 0 and 2
    // get regions, limb 1 plain meshes and limb 3 weighted ones.
    int limb = i % 4, index = 1 + i / 4;
    std::string bone = "b" + std::to_string(limb) + "_" + std::to_string(index);
    std::string slot = "s" + std::to_string(i);
    writer.Slot(slot, {.bone = bone, .attachment = "a"});
    if (i % 2 == 0) {
      writer.Attachment("default", slot, "a", Writer::Region(20, 10, 5, 0, 0, "pic"));
    } else if (i % 4 == 1) {
      writer.Attachment("default", slot, "a", Writer::Mesh(uvs, triangles, unweighted, 12, "pic"));
    } else {
      // Weights refer to bones by number, so this must match the order in which they were written
      // above: i = 7 is limb 3, index 2, giving bone 48 and parent 47.
      int boneIndex = 1 + limb * 15 + index, parentIndex = boneIndex - 1;
      weighted.clear();
      for (size_t v = 0; v < unweighted.size(); v += 2)
        weighted.push_back({{float(boneIndex), unweighted[v], unweighted[v + 1], 0.7f},
                            {float(parentIndex), unweighted[v] + 10, unweighted[v + 1], 0.3f}});
      Writer::Json mesh = Writer::Mesh(uvs, triangles, Writer::Weighted(weighted), 12, "pic");
      writer.Attachment("default", slot, "a", mesh);
    }
  }
  // A reference into the writer's own document, so the keys must be set before Text() is called.
  Writer::Json& bones = writer.Animation("move")["bones"];
  for (int limb = 0; limb < 4; ++limb)
    for (int i = 0; i < 15; ++i)
      bones["b" + std::to_string(limb) + "_" + std::to_string(i)]["rotate"] = {
          Writer::Key(0), Writer::Key(0.5f, {{"angle", 20}, {"curve", {0.25, 0, 0.75, 1}}}), Writer::Key(1)};
  return writer.Text();
}

void BM_SpineCharacterFrame(benchmark::State& state)
{
  sp::SkeletonJson json(nullptr);
  auto data = json.ReadSkeletonData(Character());
  if (!data) {
    state.SkipWithError(json.Error().c_str());
    return;
  }
  sp::AnimationStateData mixes(*data);
  sp::Skeleton skeleton(*data);
  sp::AnimationState animation(mixes);
  animation.SetAnimation(0, "move", true);
  // Room for 32 points; the largest attachment here, a 16-vertex mesh, needs 32 floats. Each
  // attachment overwrites the last.
  std::vector<float> world(64);
  for (auto _ : state) {
    animation.Update(1.0f / 60);
    animation.Apply(skeleton);
    skeleton.UpdateWorldTransform();
    for (const sp::Slot* slot : skeleton.drawOrder) {
      // Never null here: every slot names an attachment, and the animation keys only bone
      // rotations. The path on the rail slot matches neither type below and is passed over.
      const sp::Attachment* attachment = slot->GetAttachment();
      if (attachment->Type() == sp::AttachmentType::Region)
        static_cast<const sp::RegionAttachment*>(attachment)->ComputeWorldVertices(slot->bone, world.data());
      else if (attachment->Type() == sp::AttachmentType::Mesh)
        static_cast<const sp::VertexAttachment*>(attachment)->ComputeWorldVertices(*slot, world.data());
    }
    benchmark::DoNotOptimize(world.data());
  }
}
BENCHMARK(BM_SpineCharacterFrame);

} // namespace
