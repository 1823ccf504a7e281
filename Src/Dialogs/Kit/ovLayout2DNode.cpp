/*
 * Draws a layout by walking its root objects in order and composing the node's position, scale,
 * angle and alpha with each object's own transform. Owners can hook single roots through
 * callbacks, kept in slots that share the roots' indices. Render decides between callback and
 * usual drawing. DrawObject then picks the drawing by object type and recurses into nested
 * layouts, which have no slots of their own. The layout may load after the node is made, so the
 * slots are sized on first use.
 */
#include "Src/Dialogs/Kit/ovLayout2DNode.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "Framework/Core/Render/ulDrawHelpers.h"
#include "Framework/Layout/ulAnimSpriteObject.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulObjectRenderer.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulUserObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Framework/Text/ulResourceFont.h"
#include "ZarN/Font.h"
#include "ZarN/SimpleGeometry.h"
#include "ZarN/ZRenderState.h"

namespace Ovenfly {

using namespace Ulmara::Layout;

CLayout2DNode::CLayout2DNode(const char* name, Ulmara::CResourceBase* layout) : ISceneNode(name), m_pLayout(layout)
{
  m_uFlags = Flags_Default;
  // Does nothing if the layout is not loaded yet; the setters and Render try again.
  SizeSlots();
}

CLayout2D* CLayout2DNode::GetLayout() const
{
  auto* resource = dynamic_cast<Ulmara::CResourceLayout2D*>(m_pLayout);
  return resource ? resource->GetLayout() : nullptr;
}

// Slots are sized once and then keep their count, so a root added later has no slot. That is why
// the loops also check the index against m_overrides.size().
void CLayout2DNode::SizeSlots()
{
  CLayout2D* layout = GetLayout();
  if (!layout || !m_overrides.empty())
    return;
  const size_t count = layout->GetRoot()->GetChildren().size();
  m_overrides.resize(count);
  m_overrideModes.assign(count, Override_Replace);
}

// The first match wins when two roots share a name. Roots without a name are skipped, and a null
// name finds nothing.
int CLayout2DNode::FindRootIndex(const char* name)
{
  SizeSlots();
  CLayout2D* layout = GetLayout();
  if (!layout || !name)
    return -1;
  const std::vector<IObject*>& roots = layout->GetRoot()->GetChildren();
  for (size_t i = 0; i < roots.size() && i < m_overrides.size(); ++i)
    if (roots[i]->GetName() && std::strcmp(roots[i]->GetName(), name) == 0)
      return int(i);
  return -1;
}

// An empty callback clears the slot, since Render tests the stored function before using it. Set
// the mode after the callback, because this call resets it.
void CLayout2DNode::SetObjectOverride(const char* name, const Override& callback)
{
  const int index = FindRootIndex(name);
  if (index < 0)
    return;
  m_overrides[index] = callback;
  m_overrideModes[index] = Override_Replace;
}

void CLayout2DNode::SetRootOverride(size_t index, const Override& callback)
{
  SizeSlots();
  if (index >= m_overrides.size())
    return;
  m_overrides[index] = callback;
  m_overrideModes[index] = Override_Replace;
}

// The mode matters only while the slot holds a callback. A value outside the enum leaves the
// object drawn as usual and the callback unused.
void CLayout2DNode::SetObjectOverrideMode(const char* name, int mode)
{
  const int index = FindRootIndex(name);
  if (index >= 0)
    m_overrideModes[index] = mode;
}

STransform2D CLayout2DNode::NodeTransform() const
{
  STransform2D node;
  node.x = m_position.x;
  node.y = m_position.y;
  node.scaleX = m_scale.x;
  node.scaleY = m_scale.y;
  node.angle = m_fAngle;
  // The clamp keeps the conversion to a byte in range. The fraction is cut off, so an alpha of 0.5
  // gives 127.
  node.color.a = uint8_t(std::clamp(m_fAlpha, 0.0f, 1.0f) * 255.0f);
  return node;
}

void CLayout2DNode::Render()
{
  CLayout2D* layout = GetLayout();
  if (!layout)
    return;
  SizeSlots();
  const STransform2D node = NodeTransform();
  // Callbacks get the alpha as stored, without the clamp applied to the drawing transform.
  const SPlacement placement = GetPlacement();
  // The node's alpha needs blending.
  Zarn::Render::g_RenderState.blendEnabled = true;
  Zarn::Render::g_RenderState.blendMode = 1;
  const std::vector<IObject*>& roots = layout->GetRoot()->GetChildren();
  for (size_t i = 0; i < roots.size(); ++i) {
    IObject* object = roots[i];
    const Override* callback = i < m_overrides.size() && m_overrides[i] ? &m_overrides[i] : nullptr;
    const int mode = callback ? m_overrideModes[i] : Override_After;
    // A Before callback runs ahead of the visibility test, so it is called even for a hidden
    // object and may show or hide it for this same frame. Replace and After callbacks run only for
    // visible objects.
    if (callback && mode == Override_Before)
      (*callback)(object, placement);
    if (!object->IsVisible())
      continue;
    if (callback && mode == Override_Replace) {
      (*callback)(object, placement);
      continue;
    }
    DrawObject(object, node);
    if (callback && mode == Override_After)
      (*callback)(object, placement);
  }
}

void CLayout2DNode::RenderObject(IObject* object)
{
  if (!object || !object->IsVisible())
    return;
  const STransform2D node = NodeTransform();
  Zarn::Render::g_RenderState.blendEnabled = true;
  Zarn::Render::g_RenderState.blendMode = 1;
  DrawObject(object, node);
}

// Visibility is the caller's job; only nested children are tested here. The type id picks the
// case, a failed cast draws nothing, and so does a type without a case.
void CLayout2DNode::DrawObject(IObject* object, const STransform2D& parent)
{
  const STransform2D at = ComposeTransforms(parent, object->GetLocalTransform());
  switch (object->GetTypeID()) {
  case OBJECT_SPRITE2D: {
    auto* sprite = dynamic_cast<CSpriteObject*>(object);
    if (sprite)
      DrawQuad(sprite->GetQuad(), at, object->GetBaseSize());
    break;
  }
  case OBJECT_TEXANIM: {
    auto* sprite = dynamic_cast<CAnimSpriteObject*>(object);
    SSpriteQuad quad;
    if (!sprite || !sprite->GetFrameQuad(quad))
      break;
    // DrawQuad passes no flip to the sprite drawer, so the flip has to be worked into the quad
    // first.
    FlipSpriteQuad(quad, at.flipX, at.flipY);
    DrawQuad(quad, at, object->GetBaseSize());
    break;
  }
  case OBJECT_LAYOUT2D: {
    auto* scene = dynamic_cast<CSceneObject*>(object);
    CLayout2D* nested = scene ? scene->GetLayout() : nullptr;
    if (!nested)
      break;
    // The nested layout's root has a transform of its own, which sits between the scene object and
    // the children.
    const STransform2D inner = ComposeTransforms(at, nested->GetRoot()->GetLocalTransform());
    for (IObject* child : nested->GetRoot()->GetChildren())
      if (child->IsVisible())
        DrawObject(child, inner);
    break;
  }
  case OBJECT_TEXT:
    // Text needs both transforms: the parent's to place the font through the object, and the
    // composed one for the colour.
    DrawText(object, parent, at);
    break;
  case OBJECT_USEROBJECT:
    // Game code draws in the object's place.
    if (auto* user = dynamic_cast<Ulmara::Layout::CUserObject*>(object); user && user->m_pDelegate)
      user->m_pDelegate->Render();
    break;
  case OBJECT_EFFECT: {
    auto* effect = dynamic_cast<CEffectObject*>(object);
    Ulmara::MagicParticles::CEmitter* emitter = effect ? effect->GetEmitter() : nullptr;
    if (!emitter)
      break;
    // The effect object applies the placement itself, so it gets the parent's transform; passing
    // the composed one would count the object's own part twice.
    effect->ApplyToEmitter(emitter, {parent.x, parent.y}, {parent.scaleX, parent.scaleY}, parent.angle);
    // Only the alpha is taken from the composed colour, turned from 0..255 into 0..1.
    emitter->m_fColor[3] = float(at.color.a) / 255.0f;
    emitter->Render();
    // Back where the object itself stands.
    effect->ApplyTransformToEmitter();
    break;
  }
  case OBJECT_SPINEANIM: {
    auto* spine = dynamic_cast<CSpineAnimObject*>(object);
    Ulmara::CSpineAnimation* animation = spine ? spine->GetAnimation() : nullptr;
    if (!animation)
      break;
    // As with effects, the parent's transform goes in and the object adds its own. The colour is
    // already composed, and ApplyTransform afterwards takes the node's placement off the animation
    // again.
    spine->ApplyToAnimation(animation, {parent.x, parent.y}, {parent.scaleX, parent.scaleY}, parent.angle);
    animation->SetColor(at.color);
    animation->Render();
    spine->ApplyTransform();
    break;
  }
  default:
    break;
  }
}

// One sprite drawer serves all quads, so each value that differs between quads must be written on
// each call. The size is the unscaled one, because the scale is handed over separately.
void CLayout2DNode::DrawQuad(const SSpriteQuad& quad, const STransform2D& at, const Vector2& size)
{
  if (!quad.texture)
    return;
  Ulmara::CSpriteData& data = m_spriteDrawer.m_data;
  data.m_pTexture = nullptr;
  data.m_pEngineTexture = quad.texture;
  for (int i = 0; i < 4; ++i)
    data.m_uv[i] = {quad.uv[i].x, quad.uv[i].y};
  data.m_fWidth = size.x;
  data.m_fHeight = size.y;
  data.m_fAngle = at.angle;
  data.m_uColor = Ulmara::PackRGBA(at.color.r, at.color.g, at.color.b, at.color.a);
  m_spriteDrawer.m_fX = at.x;
  m_spriteDrawer.m_fY = at.y;
  m_spriteDrawer.m_fScaleX = at.scaleX;
  m_spriteDrawer.m_fScaleY = at.scaleY;
  m_spriteDrawer.Render();
}

void CLayout2DNode::DrawText(IObject* object, const STransform2D& parent, const STransform2D& at)
{
  auto* text = dynamic_cast<CTextObject*>(object);
  Ulmara::CResourceFont* resource = text ? text->GetFontResource() : nullptr;
  if (!resource || !resource->IsLoaded() || !text->GetText())
    return;
  if (resource->GetFormat() != Ulmara::CResourceFont::LegacyFnt) {
    // Text-view fonts lay themselves out in the object's own box.
    if (IObjectRenderer* renderer = object->GetRenderer())
      renderer->RenderObject(object, 0);
    return;
  }
  CFont* font = resource->m_pFont;
  if (!font)
    return;
  // The alternative mode prints in font space under the fixed screen matrix.
  const bool alt = m_bSpecialTextMode;
  // Otherwise the sprites beside it ignore a scrolled view; so must the text.
  std::optional<Ulmara::CFixedView> fixedView;
  if (alt)
    Zarn::BeginAltTextMode();
  else
    fixedView.emplace();
  text->ApplyToFont(font, {parent.x, parent.y}, {parent.scaleX, parent.scaleY}, parent.angle, alt);
  // The font's colour range is 7 bits.
  const uint8_t r = at.color.r >> 1, g = at.color.g >> 1, b = at.color.b >> 1, a = at.color.a >> 1;
  font->SetGradientColors(r, g, b, a, r, g, b, a);
  font->Print(text->GetText());
  if (!alt)
    Zarn::SimpleGeometry::SetTransformMode(0);
  // Flush has to come before the alternative mode or the fixed view ends, so that the printed text
  // is drawn under the state it was set up for.
  font->Flush(!alt);
  if (alt)
    Zarn::EndAltTextMode();
}

} // namespace Ovenfly
