/*
 * Turns a quad's size, placement and region into bone-space corners and matching texture
 * coordinates. ComputeWorldVertices reads the stored corners, so Update has to run again after
 * those fields change. OwnRegion and ReturnRegion just switch the region pointer between the
 * atlas's entry and a private copy; they recompute nothing.
 */
#include "Platform/Spine/RegionAttachment.h"

#include "Platform/Spine/Atlas.h"
#include "Platform/Spine/Bone.h"

#include <cmath>
#include <numbers>

namespace Platform::Spine {

void RegionAttachment::Update()
{
  UpdateOffsets();
  // Texture corners of the image, (s, t) with t down.
  const float imageCorners[8] = {0, 1, 0, 0, 1, 0, 1, 1};
  // The corner order matches UpdateOffsets, so each pair in uvs belongs to the same pair in
  // offsets.
  for (int i = 0; i < 8; i += 2) {
    float s = imageCorners[i], t = imageCorners[i + 1];
    if (!region) {
      uvs[i] = s;
      uvs[i + 1] = t;
    } else if (region->rotate) {
      // Stored turned counter-clockwise (see AtlasRegion).
      uvs[i] = region->u + t * (region->u2 - region->u);
      // The image's top-left corner (0, 0) reads the page at (u, v2).
      uvs[i + 1] = region->v + (1.0f - s) * (region->v2 - region->v);
    } else {
      uvs[i] = region->u + s * (region->u2 - region->u);
      uvs[i + 1] = region->v + t * (region->v2 - region->v);
    }
  }
}

AtlasRegion* RegionAttachment::OwnRegion()
{
  if (m_ownRegion)
    return m_ownRegion.get();
  if (!region)
    return nullptr;
  // The atlas's pointer is kept before region is redirected, or ReturnRegion could not restore it.
  m_atlasRegion = region;
  m_ownRegion = std::make_unique<AtlasRegion>(*region);
  if (region->page) {
    m_ownPage = std::make_unique<AtlasPage>(*region->page);
    // The copied region still points at the atlas's page until this line.
    m_ownRegion->page = m_ownPage.get();
  }
  region = m_ownRegion.get();
  return m_ownRegion.get();
}

void RegionAttachment::ReturnRegion()
{
  // Without a copy m_atlasRegion is null, and going on would wipe region.
  if (!m_ownRegion)
    return;
  // region must leave the copy before the copy is destroyed.
  region = m_atlasRegion;
  m_ownRegion.reset();
  m_ownPage.reset();
  m_atlasRegion = nullptr;
}

void RegionAttachment::UpdateOffsets()
{
  // Whitespace stripped from the packed image shifts and shrinks the quad.
  float packedW = width, packedH = height, originalW = width, originalH = height, left = 0, bottom = 0;
  if (region && region->originalWidth > 0 && region->originalHeight > 0) {
    packedW = static_cast<float>(region->width);
    packedH = static_cast<float>(region->height);
    originalW = static_cast<float>(region->originalWidth);
    originalH = static_cast<float>(region->originalHeight);
    left = static_cast<float>(region->offsetX);
    bottom = static_cast<float>(region->offsetY);
  }
  // Skeleton units per image pixel; a zero-sized quad collapses to a point.
  float unitX = originalW > 0 ? width / originalW * scaleX : 0;
  float unitY = originalH > 0 ? height / originalH * scaleY : 0;
  // Width 100 for a 200 pixel image, packed to 120 pixels with 40 stripped on the left, gives 0.5
  // units per pixel and a quad from -30 to 30.
  float x0 = -width / 2 * scaleX + left * unitX;
  float y0 = -height / 2 * scaleY + bottom * unitY;
  float x1 = x0 + packedW * unitX;
  float y1 = y0 + packedH * unitY;

  float radians = rotation * std::numbers::pi_v<float> / 180.0f;
  float cosR = std::cos(radians), sinR = std::sin(radians);
  const float corners[8] = {x0, y0, x0, y1, x1, y1, x1, y0};
  for (int i = 0; i < 8; i += 2) {
    // Rotation turns the quad about the attachment's own origin before x and y move it.
    offsets[i] = corners[i] * cosR - corners[i + 1] * sinR + x;
    offsets[i + 1] = corners[i] * sinR + corners[i + 1] * cosR + y;
  }
}

void RegionAttachment::ComputeWorldVertices(const Bone& bone, float* out, int offset, int stride) const
{
  for (int corner = 0; corner < 4; ++corner) {
    float lx = offsets[corner * 2], ly = offsets[corner * 2 + 1];
    out[offset] = lx * bone.a + ly * bone.b + bone.worldX;
    out[offset + 1] = lx * bone.c + ly * bone.d + bone.worldY;
    // A stride above 2 leaves room for other vertex data between the corners.
    offset += stride;
  }
}

} // namespace Platform::Spine
