/*
 * Cuts a triangle against a concave clip polygon loaded from skeleton JSON and checks the output
 * by area, bounds and texture coordinates. ClipStart takes the polygon from a posed slot,
 * ClipTriangles fills the clipped buffers, and ClipEnd closes the range and empties them. The
 * buffers therefore have to be read before the clip ends.
 */
#include "Platform/Spine/SkeletonClipping.h"
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/SkeletonData.h"
#include "Platform/Spine/SkeletonJson.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Platform::Spine;

namespace {

// Sums triangle areas from half the cross product of two edges. The absolute value makes winding
// irrelevant, but overlapping pieces would count twice, so a matching total also speaks against
// overlap. Indices count vertices, hence the factor 2 into the x, y floats.
float Area(const std::vector<float>& v, const std::vector<uint16_t>& triangles)
{
  float total = 0;
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const float* a = &v[triangles[t] * 2];
    const float* b = &v[triangles[t + 1] * 2];
    const float* c = &v[triangles[t + 2] * 2];
    total += std::fabs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) / 2;
  }
  return total;
}

} // namespace

TEST(SpineClipping, TrianglesAreCutToTheClipPolygon)
{
  // A concave L-shaped clip (clockwise, to be turned round) from slot "clip"
  // to slot "b".
  const char* text = R"({
    "bones": [ { "name": "root" } ],
    "slots": [ { "name": "clip", "bone": "root", "attachment": "c" }, { "name": "a", "bone": "root" },
               { "name": "b", "bone": "root" }, { "name": "c", "bone": "root" } ],
    "skins": [ { "name": "default", "attachments": { "clip": { "c": { "type": "clipping", "end": "b",
      "vertexCount": 6, "vertices": [5,5, 5,15, 10,15, 10,10, 15,10, 15,5] } } } } ]
  })";
  // No atlas is needed, since the only attachment is a polygon without an image.
  SkeletonJson json(nullptr);
  auto data = json.ReadSkeletonData(text);
  ASSERT_TRUE(data) << json.Error();
  Skeleton skeleton(*data);
  skeleton.UpdateWorldTransform();
  Slot& clipSlot = *skeleton.slots[0];
  ASSERT_TRUE(clipSlot.GetAttachment());
  // The static_cast below relies on this type check.
  ASSERT_EQ(clipSlot.GetAttachment()->Type(), AttachmentType::Clipping);

  SkeletonClipping clipper;
  clipper.ClipStart(clipSlot, *static_cast<const ClippingAttachment*>(clipSlot.GetAttachment()));
  ASSERT_TRUE(clipper.IsClipping());

  // Triangle (0,0) (20,0) (0,20) with texture coordinates = position / 20.
  const float vertices[6] = {0, 0, 20, 0, 0, 20};
  const float uvs[6] = {0, 0, 1, 0, 0, 1};
  const uint16_t triangles[3] = {0, 1, 2};
  // The 3 counts indices, and the 2 is the number of floats from one vertex to the next.
  clipper.ClipTriangles(vertices, triangles, 3, uvs, 2);
  // The L covers 75; above the diagonal x + y = 20 each of its two arms
  // loses a 5 × 5 half square: 75 - 25.
  EXPECT_NEAR(Area(clipper.ClippedVertices(), clipper.ClippedTriangles()), 50.0f, 1e-3);
  const auto& out = clipper.ClippedVertices();
  const auto& outUV = clipper.ClippedUVs();
  ASSERT_EQ(out.size(), outUV.size());
  for (size_t i = 0; i < out.size(); ++i) {
    // Vertices made by the cut must get interpolated coordinates: the corner (15, 5) has to carry
    // (0.75, 0.25).
    EXPECT_NEAR(outUV[i], out[i] / 20, 1e-4);
    EXPECT_GE(out[i], 5 - 1e-4);
    EXPECT_LE(out[i], 15 + 1e-4);
  }

  // Slot "a" is not the end; "b" is.
  clipper.ClipEnd(*skeleton.slots[1]);
  EXPECT_TRUE(clipper.IsClipping());
  clipper.ClipEnd(*skeleton.slots[2]);
  EXPECT_FALSE(clipper.IsClipping());
  EXPECT_TRUE(clipper.ClippedVertices().empty());

  // A triangle wholly outside leaves nothing.
  clipper.ClipStart(clipSlot, *static_cast<const ClippingAttachment*>(clipSlot.GetAttachment()));
  const float far[6] = {100, 100, 120, 100, 100, 120};
  clipper.ClipTriangles(far, triangles, 3, uvs, 2);
  EXPECT_TRUE(clipper.ClippedTriangles().empty());
  // Without a slot, ClipEnd stops clipping wherever the draw order stands.
  clipper.ClipEnd();
  EXPECT_FALSE(clipper.IsClipping());
}
