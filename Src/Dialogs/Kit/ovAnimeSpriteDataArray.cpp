/*
 * Draws flip-book sprites as textured, unrotated quads. MakeElement copies an object's frames and
 * colour and computes the first four corners; the transform methods then rewrite those corners,
 * and Render turns them into two triangles with the texture of the current frame. The corners are
 * the only geometry that drawing reads, so a change to an element's position or scale shows only
 * after the quad is computed again.
 */
#include "Src/Dialogs/Kit/ovAnimeSpriteDataArray.h"

#include <algorithm>

#include "Framework/Core/Render/ulDrawHelpers.h"
#include "Framework/Layout/ulAnimSpriteObject.h"
#include "Framework/Resources/Texture/ulResourceTexture.h"
#include "ZarN/SimpleGeometry.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZRenderState.h"

namespace Ovenfly {

namespace SG = Zarn::SimpleGeometry;

namespace {

// Falls back to 1 while there is no back buffer, which also avoids a division by zero.
float AnimeSpriteDataArrayScreenAspect()
{
  const int width = Zarn::g_Device.backBufferWidth, height = Zarn::g_Device.backBufferHeight;
  return width > 0 && height > 0 ? float(width) / float(height) : 1.0f;
}

Vector2 HalfSize(const SAnimeSpriteElement& element)
{
  const Vector2 size = element.object->GetSize();
  return {element.scale.x * size.x / 2, element.scale.y * size.y / 2};
}

// The element's scale also stretches the object's own position, but not the offset or the
// element's position. With offset 0.1, position 0.2, scale 2 and an object at 0.3, the centre lies
// at 0.1 + 0.2 + 0.6 = 0.9.
Vector2 CentreAt(const SAnimeSpriteElement& element, const Vector2& offset)
{
  const Vector2 at = element.object->GetPosition();
  return {offset.x + element.position.x + element.scale.x * at.x,
          offset.y + element.position.y + element.scale.y * at.y};
}

void DrawElement(const SAnimeSpriteElement& element, float aspect)
{
  const int index = element.FrameIndex();
  if (index < 0)
    return;
  const Ulmara::CResourceTexture* resource = element.frames.frames[index].texture;
  // A frame whose texture isn't loaded yet is skipped for this draw, and no other frame stands in
  // for it.
  Zarn::VideoMemory::CTexture* texture = resource && resource->IsLoaded() ? resource->GetTexture() : nullptr;
  if (!texture)
    return;
  float u = 1.0f, v = 1.0f;
  texture->GetMaxUV(u, v);
  const Zarn::V2 uv[4] = {{0.0f, 0.0f}, {u, 0.0f}, {u, v}, {0.0f, v}};
  const uint32_t packed = Ulmara::PackRGBA(element.color.r, element.color.g, element.color.b, element.color.a);
  // Two triangles that share the diagonal from corner 0 to corner 2. The same index picks the
  // texture coordinate, so uv must list its corners in the order SetQuad uses.
  const int order[6] = {0, 1, 2, 2, 3, 0};
  SG::SVertex vertices[6];
  for (int i = 0; i < 6; ++i) {
    const Vector2& corner = element.corners[order[i]];
    vertices[i] = Ulmara::MakeVertex({Ulmara::ToScreenX(corner.x, aspect), Ulmara::ToScreenY(corner.y)}, packed,
                                     uv[order[i]]);
  }
  Zarn::Render::g_RenderState.blendEnabled = true;
  SG::g_State.texture = texture;
  SG::g_State.textureDirty = true;
  SG::SetTransformMode(1);
  SG::Draw(2, vertices, 6); // triangle list
}

} // namespace

int SAnimeSpriteElement::FrameIndex() const
{
  // The smaller of the two counts keeps the index inside the vector even when frameCount claims
  // more frames than it holds.
  const int count = std::min(frames.frameCount, int(frames.frames.size()));
  if (count <= 0)
    return -1;
  // With 8 frames, position 0.5 gives frame 4. Position 1.0 would give 8 and is held at 7; a
  // negative position gives 0.
  return std::clamp(int(float(count) * frames.position), 0, count - 1);
}

// Corners run round the quad from the smallest x and y, so 0 and 2 are opposite. PlaceAt and the
// triangle order in DrawElement rely on this.
void SAnimeSpriteElement::SetQuad(const Vector2& centre, const Vector2& half)
{
  corners[0] = {centre.x - half.x, centre.y - half.y};
  corners[1] = {centre.x + half.x, centre.y - half.y};
  corners[2] = {centre.x + half.x, centre.y + half.y};
  corners[3] = {centre.x - half.x, centre.y + half.y};
}

void CAnimeSpriteDataArray::Render()
{
  if (!m_bVisible)
    return;
  const float aspect = AnimeSpriteDataArrayScreenAspect();
  for (const SAnimeSpriteElement* element : m_elements)
    if (element->visible && element->object)
      DrawElement(*element, aspect);
}

void CAnimeSpriteDataArray::MoveBy(const Vector2& delta) { MoveCornersBy(m_elements, delta); }

// Uses only the offset; scale, pivot and angle are ignored. The quad is computed afresh from the
// object, so repeated calls don't add up and earlier MoveBy shifts are lost.
void CAnimeSpriteDataArray::ApplyParentTransform(const Vector2& offset, const Vector2&, const Vector2&, float)
{
  for (SAnimeSpriteElement* element : m_elements)
    if (element->object)
      element->SetQuad(CentreAt(*element, offset), HalfSize(*element));
}

void CAnimeSpriteDataArray::PlaceAt(const Vector2& position, const Vector2&, const Vector2&, float)
{
  // Keeps the current size.
  for (SAnimeSpriteElement* element : m_elements) {
    // Half the distance between opposite corners: x from 1 to 3 gives 1. Unlike CentreAt, the new
    // centre leaves out the object's own position.
    const Vector2 half{(element->corners[2].x - element->corners[0].x) / 2,
                       (element->corners[2].y - element->corners[0].y) / 2};
    element->SetQuad({position.x + element->position.x, position.y + element->position.y}, half);
  }
}

SAnimeSpriteElement* CAnimeSpriteDataArray::MakeElement(IObject* object, const Vector2& position,
                                                        const Vector2& scale)
{
  auto* element = new SAnimeSpriteElement();
  element->object = object;
  element->position = position;
  element->scale = scale;
  if (object) {
    // An object of another type, or one without an animation, leaves the element with its default
    // frames.
    if (auto* sprite = dynamic_cast<Ulmara::Layout::CAnimSpriteObject*>(object); sprite && sprite->GetAnimation())
      element->frames = *sprite->GetAnimation();
    element->color = object->GetColor();
    element->SetQuad(CentreAt(*element, {}), HalfSize(*element));
  }
  return element;
}

} // namespace Ovenfly
