#include "Framework/Layout/ulSpriteObject.h"

#include "Framework/Core/Render/ulShaderInterface.h"
#include "Framework/Core/Render/ulVertex.h"
#include "Framework/Layout/ulImageSource.h"
#include "Framework/Layout/ulShaderHelper.h"
#include "ZarN/ZTransform.h"

#include <cmath>
#include <utility>

namespace Ulmara::Layout {

CSpriteObject::CSpriteObject(CAppContext* context) : IObject(OBJECT_SPRITE2D, context) {}

CSpriteObject::~CSpriteObject() { SetImageSource(nullptr); }

void CSpriteObject::SetImageSource(ImageSource* source)
{
  if (source == m_pImageSource)
    return;
  if (m_pImageSource) {
    m_pImageSource->SetOwner(nullptr);
    delete m_pImageSource;
  }
  m_pImageSource = source;
  if (source) {
    source->SetOwner(this);
    source->Apply(m_quad);
  }
}

void CSpriteObject::UpdateGeometry()
{
  const STransform2D& world = GetWorldTransform();
  const float c = std::cos(world.angle), s = std::sin(world.angle);
  const Vector2 size = GetBaseSize();
  const float hw = world.scaleX * size.x * 0.5f, hh = world.scaleY * size.y * 0.5f;
  const Vector2 corners[4] = {{-hw, hh}, {hw, hh}, {hw, -hh}, {-hw, -hh}};
  for (int i = 0; i < 4; ++i) {
    const Vector2 p = corners[i];
    m_quad.positions[i] = {p.x * c + p.y * s + world.x, -p.x * s + p.y * c + world.y};
  }
  const SSpriteQuad fresh;
  std::copy(std::begin(fresh.uv), std::end(fresh.uv), m_quad.uv);
  m_quad.texture = nullptr;
  if (m_pImageSource)
    m_pImageSource->Apply(m_quad);
  // Each flip moves one coordinate of each swapped pair; positions stay.
  if (world.flipX) {
    std::swap(m_quad.uv[0].x, m_quad.uv[1].x);
    std::swap(m_quad.uv[2].x, m_quad.uv[3].x);
  }
  if (world.flipY) {
    std::swap(m_quad.uv[0].y, m_quad.uv[3].y);
    std::swap(m_quad.uv[1].y, m_quad.uv[2].y);
  }
}

void CSpriteObject::ApplyReplacements()
{
  GetProperties()->ApplyReplacements();
  Update();
  if (m_pImageSource) {
    m_pImageSource->GetProperties()->ApplyReplacements();
    m_pImageSource->RefreshAsset();
  }
}

bool CSpriteObject::ResourcesAvailable() { return m_pImageSource && m_pImageSource->ResourcesAvailable(); }

void CSpriteObject::RequestResources()
{
  if (m_pImageSource)
    m_pImageSource->RequestResources();
}

void CSpriteObject::ReleaseResources()
{
  if (m_pImageSource)
    m_pImageSource->ReleaseResources();
}

IObject* CSpriteObject::Clone() const
{
  auto* copy = new CSpriteObject(GetContext());
  CopyBaseInto(copy);
  if (m_pImageSource)
    copy->SetImageSource(m_pImageSource->Clone());
  FinishClone(copy);
  return copy;
}

void CSpriteObject::Update()
{
  IObject::Update();
  UpdateGeometry();
}

void CSpriteObject::UpdateTransform()
{
  IObject::UpdateTransform();
  if (m_pImageSource)
    m_pImageSource->RefreshAsset();
  UpdateGeometry();
}

void CSpriteObject::OnLayoutEvent(int eventId)
{
  IObject::OnLayoutEvent(eventId);
  if (m_pImageSource)
    m_pImageSource->OnLayoutEvent(eventId);
}

void CSpriteRenderer::RenderObject(IObject* object, int)
{
  auto* sprite = dynamic_cast<CSpriteObject*>(object);
  ShaderHelper* helper = sprite ? sprite->GetShaderHelper() : nullptr;
  if (!helper || !sprite->GetQuad().texture || !helper->GetBinding())
    return;
  const SSpriteQuad& quad = sprite->GetQuad();
  const RGBA c = sprite->GetWorldTransform().color;
  const uint32_t color = uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24;
  SVertex vertices[6];
  const int order[6] = {0, 3, 2, 2, 1, 0};
  for (int i = 0; i < 6; ++i) {
    const int k = order[i];
    vertices[i] = MakeVertex({quad.positions[k].x, quad.positions[k].y}, color, {quad.uv[k].x, quad.uv[k].y});
  }
  helper->m_matrix = Zarn::Render::GetWorldViewProjection();
  helper->m_pTexture = quad.texture;
  helper->Apply();
  DrawVertexArray(vertices, 6, *helper->GetBinding());
}

} // namespace Ulmara::Layout
