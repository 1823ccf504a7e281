/*
 * Turns layout objects into textured quads and draws them through the simple shader. MakeElement
 * takes texture, coordinates and colour from an object, and the geometry methods compute the
 * element's four corners from the object's size, position and pivot. Drawing expands the corners
 * into six vertices in a shared buffer, moves a copy by the offset and applies the element's
 * shader with the projection matrix. That matrix belongs to a static event handler, which checks
 * on use whether the running application has changed and registers with the new one.
 */
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"

#include <utility>

#include "Framework/Core/Application/ulApplication.h"
#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Render/ulDrawHelpers.h"
#include "Framework/Core/Render/ulShaderInterface.h"
#include "Framework/Core/Render/ulSimpleShader.h"
#include "Framework/Layout/ulShaderHelper.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Game/ovUserEvents.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"
#include "ZarN/ZRenderDevice.h"

namespace Ovenfly {

namespace {

using Ulmara::Layout::CSpriteObject;
using Ulmara::Layout::ShaderHelper;

// Follows the back buffer's aspect on "ResolutionChanged" only.
struct SScalingMatrix : Ulmara::IEventHandler {
  SScalingMatrix() { Recompute(); }
  ~SScalingMatrix() override { Unregister(); }

  void OnEvent(const Ulmara::SEvent* event) override
  {
    if (event->id == int(EUserEventType::ResolutionChanged))
      Recompute();
  }

  void Recompute()
  {
    matrix.SetIdentity();
    const int width = Zarn::g_Device.backBufferWidth, height = Zarn::g_Device.backBufferHeight;
    // A 1920 by 1080 back buffer gives 0.5625 for x. While the buffer has no size the matrix stays
    // identity, which also avoids dividing by zero.
    if (width > 0 && height > 0)
      matrix.m[0][0] = float(height) / float(width);
  }

  // Registers with the running application's dispatcher, once per
  // application. Applications are told apart by serial: the next one may be
  // given the memory of the last.
  void Follow()
  {
    Ulmara::CApplication* application = Ulmara::CApplication::GetInstance();
    const uint64_t current = application && application->GetDispatcher() ? application->GetSerial() : 0;
    // Serial 0 stands for no application, so that case never returns here and the matrix is
    // recomputed on each use.
    if (current && current == followed)
      return;
    // Has to run before followed is overwritten, since Unregister compares it with the running
    // application's serial.
    Unregister();
    followed = current;
    if (current) {
      Platform::System::CriticalSectionLock guard(Ulmara::GetDispatcherLock());
      application->GetDispatcher()->AddHandler(this, int(EUserEventType::ResolutionChanged));
    }
    // Sizes set before this application was followed went unseen; without
    // an application no event tells of a new size, so each use takes it.
    Recompute();
  }

  // Only while the application registered with still runs: a shut-down
  // application has deleted its dispatcher with the handlers in it.
  void Unregister()
  {
    Ulmara::CApplication* application = Ulmara::CApplication::GetInstance();
    if (followed && application && application->GetSerial() == followed && application->GetDispatcher()) {
      Platform::System::CriticalSectionLock guard(Ulmara::GetDispatcherLock());
      application->GetDispatcher()->RemoveHandler(this);
    }
    followed = 0;
  }

  Zarn::M4 matrix;
  uint64_t followed = 0; // the serial of the application registered with
};

SScalingMatrix& ScalingMatrix()
{
  static SScalingMatrix scaling;
  scaling.Follow();
  return scaling;
}

// Bound by elements without a layout object; never freed.
CSpriteObject* DefaultSpriteObject()
{
  static CSpriteObject* const object = [] {
    auto* sprite = new CSpriteObject(nullptr);
    for (const char* name : {"UVWrapModeU", "UVWrapModeV"})
      sprite->GetProperties()->AddProperty(
          new Ulmara::Layout::CGenericProperty<bool>(name, Ulmara::Layout::PROP_BOOL, false));
    return sprite;
  }();
  return object;
}

ShaderHelper* MakeSimpleBinding(IObject* target)
{
  Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
  Ulmara::CResourceBase* shader = manager ? manager->FindResource(Ulmara::kSimpleShaderName) : nullptr;
  Ulmara::SShaderProgram* program = Ulmara::Layout::GetShaderBinding(shader);
  // When no program is found the element is left with a null shader, and DrawQuad skips it.
  if (!program)
    return nullptr;
  static const Ulmara::Layout::ShaderHelperFactory factory;
  ShaderHelper* helper = factory.Create(program->shaderInterface);
  if (helper)
    helper->Bind(target, shader);
  return helper;
}

Zarn::VideoMemory::CTextureBase* CurrentTexture(IObject* object)
{
  auto* sprite = dynamic_cast<CSpriteObject*>(object);
  return sprite ? sprite->GetQuad().texture : nullptr;
}

Vector2 Half(const SSpriteElement& element, const Vector2& scale)
{
  const Vector2 size = element.object->GetSize();
  return {scale.x * size.x / 2, scale.y * size.y / 2};
}

void SpriteDataArraySetQuad(SSpriteElement& element, const Vector2& half)
{
  element.corners[0] = {-half.x, -half.y};
  element.corners[1] = {half.x, -half.y};
  element.corners[2] = {half.x, half.y};
  element.corners[3] = {-half.x, half.y};
}

// Progress bars: the right corners pulled towards the left edge.
void ApplyFill(SSpriteElement& element)
{
  if (!element.fillEnabled)
    return;
  Vector2* c = element.corners;
  // With left corners at x = -50, right ones at 50 and a fill of 0.25, the right corners land at
  // -25. The texture coordinates are untouched, so their full range is squeezed into the narrower
  // quad.
  c[1].x = c[0].x + (c[1].x - c[0].x) * element.fill;
  c[2].x = c[3].x + (c[2].x - c[3].x) * element.fill;
}

Vector2 ObjectOffset(const SSpriteElement& element)
{
  const Vector2 at = element.object->GetPosition();
  return {element.position.x + element.scale.x * at.x, element.position.y + element.scale.y * at.y};
}

// Scratch space shared by all elements: its content holds until the next WriteQuadVertices.
Ulmara::SVertex g_quad[6];

void DrawQuad(SSpriteElement& element, const Vector2& offset)
{
  if (!element.texture || !element.visible || !element.shader || !element.shader->GetBinding())
    return;
  SSpriteElement::WriteQuadVertices(element);
  // The offset goes into a local copy, so neither the corners nor the shared buffer shift and
  // repeated draws don't drift.
  Ulmara::SVertex vertices[6];
  for (int i = 0; i < 6; ++i) {
    vertices[i] = g_quad[i];
    vertices[i].x += offset.x;
    vertices[i].y += offset.y;
  }
  element.shader->m_matrix = ScalingMatrix().matrix;
  element.shader->m_pTexture = element.texture;
  element.shader->Apply();
  Ulmara::DrawVertexArray(vertices, 6, *element.shader->GetBinding());
}

} // namespace

const Zarn::M4& GetSpriteProjection() { return ScalingMatrix().matrix; }

void DeleteSpriteElement(SSpriteElement* element) { delete element; }

SSpriteElement::~SSpriteElement()
{
  delete shader;
  if (ownTexture && texture)
    Zarn::VideoMemory::ReleaseTexture(0, texture);
}

void SSpriteElement::UpdateGeometry(SSpriteElement& element)
{
  if (!element.object)
    return;
  const Vector2 pivotOffset = element.object->GetPivotOffset();
  // The turning point is the element's pivot plus the object's scaled pivot offset, relative to
  // the quad's centre.
  const Vector2 p{element.pivot.x + element.scale.x * pivotOffset.x,
                  element.pivot.y + element.scale.y * pivotOffset.y};
  const float a = element.angle + element.object->GetAngle();
  const Vector2 move = RotateBy(ObjectOffset(element), element.angle);
  SpriteDataArraySetQuad(element, Half(element, element.scale));
  for (Vector2& corner : element.corners) {
    // With p at (10, 0) and a half turn, a corner at (50, 25) becomes (40, 25), then (-40, -25),
    // then (-30, -25) before the move is added.
    const Vector2 turned = RotateBy({corner.x - p.x, corner.y - p.y}, a);
    corner = {turned.x + p.x + move.x, turned.y + p.y + move.y};
  }
  ApplyFill(element);
  element.drawnGeometryChanged = true;
}

void SSpriteElement::WriteQuadVertices(SSpriteElement& element)
{
  const uint32_t packed = Ulmara::PackRGBA(element.color.r, element.color.g, element.color.b, element.color.a);
  const int order[6] = {0, 1, 2, 2, 3, 0};
  for (int i = 0; i < 6; ++i) {
    const int k = order[i];
    g_quad[i] = Ulmara::MakeVertex({element.corners[k].x, element.corners[k].y}, packed,
                                   {element.uv[k].x, element.uv[k].y});
  }
  // Writing clears the drawn flag unless geometryChanged is set, as MarkElementsDirty does; then
  // the flag stays raised through later writes.
  element.drawnGeometryChanged = element.geometryChanged;
}

void SSpriteElement::RenderAt(SSpriteElement& element, const Vector2& offset) { DrawQuad(element, offset); }

void SSpriteElement::ReadTextureCoordinates()
{
  auto* sprite = dynamic_cast<CSpriteObject*>(object);
  if (!sprite)
    return;
  // The object's quad runs from the top left, already flipped by the world
  // and cut to the used part of a padded texture.
  Ulmara::Layout::SSpriteQuad quad = sprite->GetQuad();
  const Ulmara::Layout::STransform2D& world = sprite->GetWorldTransform();
  Ulmara::Layout::FlipSpriteQuad(quad, world.flipX, world.flipY);
  // The element counts its corners from the left bottom, so the order is reversed: corner 0 takes
  // the quad's entry 3, and corner 3, the left top, takes entry 0.
  for (int i = 0; i < 4; ++i)
    uv[i] = quad.uv[3 - i];
  if (sprite->GetFlipX()) {
    std::swap(uv[0].x, uv[1].x);
    std::swap(uv[2].x, uv[3].x);
  }
  if (sprite->GetFlipY()) {
    std::swap(uv[0].y, uv[3].y);
    std::swap(uv[1].y, uv[2].y);
  }
}

void RenderSpriteElement(SSpriteElement& element) { DrawQuad(element, {}); }

void CSpriteDataArray::Render()
{
  if (!m_bVisible)
    return;
  for (SSpriteElement* element : m_elements)
    RenderSpriteElement(*element);
}

void CSpriteDataArray::MoveBy(const Vector2& delta) { MoveCornersBy(m_elements, delta); }

// Like UpdateGeometry, but the pivot, the angle and an extra scale come from the caller. The
// element's own scale still sizes the quad, while its own pivot and angle are not read.
void CSpriteDataArray::ApplyParentTransform(const Vector2& offset, const Vector2& scale, const Vector2& pivot,
                                            float angle)
{
  for (SSpriteElement* element : m_elements) {
    if (!element->object)
      continue;
    const Vector2 pivotOffset = element->object->GetPivotOffset();
    const Vector2 v{pivot.x + scale.x * pivotOffset.x, pivot.y + scale.y * pivotOffset.y};
    const float a = angle + element->object->GetAngle();
    const Vector2 turned = RotateBy(ObjectOffset(*element), angle);
    const Vector2 move{offset.x + v.x + turned.x, offset.y + v.y + turned.y};
    SpriteDataArraySetQuad(*element, Half(*element, element->scale));
    for (Vector2& corner : element->corners) {
      // Unrotated, with a half width of 50, scale 2, v.x 10, offset 5 and the object at 0, the
      // right edge goes to 100 - 10 = 90, then to 90 + 5 + 10 = 105.
      const Vector2 r = RotateBy({corner.x * scale.x - v.x, corner.y * scale.y - v.y}, a);
      corner = {r.x + move.x, r.y + move.y};
    }
    ApplyFill(*element);
  }
}

// Turns the placed quad about the given pivot, which is a point in the same space as the position,
// not an offset from the quad's centre. The object's angle and the fill take no part. Corners are
// built from scratch, so repeated calls don't add up.
void CSpriteDataArray::PlaceAt(const Vector2& position, const Vector2& scale, const Vector2& pivot, float angle)
{
  for (SSpriteElement* element : m_elements) {
    if (!element->object)
      continue;
    const Vector2 at = element->object->GetPosition();
    const Vector2 m{position.x + element->scale.x * at.x, position.y + element->scale.y * at.y};
    SpriteDataArraySetQuad(*element, Half(*element, element->scale));
    for (Vector2& corner : element->corners) {
      // With pivot.x 100, m.x 130, corner.x 20, scale 1 and no angle: 20 - (100 - 130) = 50, and
      // adding the pivot back gives 150.
      const Vector2 r = RotateBy({scale.x * corner.x - (pivot.x - m.x), scale.y * corner.y - (pivot.y - m.y)}, angle);
      corner = {pivot.x + r.x, pivot.y + r.y};
    }
  }
}

void CSpriteDataArray::SetVisible(bool visible)
{
  m_bVisible = visible;
  // Elements without an object keep their own flag; m_bVisible still stops Render from drawing
  // them.
  for (SSpriteElement* element : m_elements)
    if (element->object) {
      element->visible = visible;
      element->object->SetVisible(visible);
    }
}

// Uses the array's stored scale in place of the elements', with no rotation or fill. A width of
// 100 at scale 0.5, an object at x = 40 and an offset of 10 put the right edge at 25 + 10 + 20 =
// 55. Corners are rebuilt first, so a repeated offset is not added twice.
void CSpriteDataArray::SetLayoutOffset(const Vector2& offset)
{
  m_transform.x = offset.x;
  m_transform.y = offset.y;
  const Vector2 scale{m_transform.scaleX, m_transform.scaleY};
  for (SSpriteElement* element : m_elements) {
    if (!element->object)
      continue;
    const Vector2 at = element->object->GetPosition();
    SpriteDataArraySetQuad(*element, Half(*element, scale));
    for (Vector2& corner : element->corners)
      corner = {corner.x + offset.x + scale.x * at.x, corner.y + offset.y + scale.y * at.y};
  }
}

void CSpriteDataArray::RefreshFrames()
{
  for (SSpriteElement* element : m_elements) {
    if (element->ownTexture)
      continue;
    // A null result, which elements without a sprite object also get, leaves the old corners and
    // coordinates in place, and DrawQuad draws nothing until a texture is set again.
    element->texture = CurrentTexture(element->object);
    if (element->texture) {
      element->ReadTextureCoordinates();
      SSpriteElement::UpdateGeometry(*element);
    }
  }
}

// Replaces the texture pointer alone; RefreshFrames is the one that also rereads coordinates and
// size.
void CSpriteDataArray::RefreshTextures()
{
  for (SSpriteElement* element : m_elements)
    if (!element->ownTexture)
      element->texture = CurrentTexture(element->object);
}

void CSpriteDataArray::PrepareVertices()
{
  for (SSpriteElement* element : m_elements)
    SSpriteElement::WriteQuadVertices(*element);
}

void CSpriteDataArray::MarkElementsDirty()
{
  for (SSpriteElement* element : m_elements)
    element->geometryChanged = element->drawnGeometryChanged = true;
}

SSpriteElement* CSpriteDataArray::MakeElement(IObject* object, const Vector2& position, const Vector2& scale)
{
  auto* element = new SSpriteElement();
  element->position = position;
  element->scale = scale;
  element->object = object;
  // Position and scale are set above because UpdateGeometry reads them. The colour is taken once
  // here: the refresh methods don't update it.
  if (object) {
    element->texture = CurrentTexture(object);
    element->ReadTextureCoordinates();
    element->color = object->GetColor();
    SSpriteElement::UpdateGeometry(*element);
  }
  // An element without an object binds to the default sprite, so it can still be drawn once its
  // maker supplies a texture and corners.
  element->shader = MakeSimpleBinding(object ? object : DefaultSpriteObject());
  return element;
}

} // namespace Ovenfly
