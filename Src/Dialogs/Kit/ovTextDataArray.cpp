/*
 * Draws text records through the font of their layout object and carries an array's placement into
 * those records. The array methods only write fields such as position, scale, angle and
 * parentOffset; RenderTextElement combines them with the object's parent transform when it draws.
 * Fonts that IsTextViewFont accepts leave for RenderTextViewElement, while the others are printed
 * directly or through a mesh kept on the layout object. Since that mesh belongs to the object and
 * not to the record, whoever changes a record's text must drop it, as SetText does.
 */
#include "Src/Dialogs/Kit/ovTextDataArray.h"

#include "Framework/Core/Render/ulDrawHelpers.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Text/ulResourceFont.h"
#include "Src/Dialogs/Kit/ovTextViewElement.h"
#include "ZarN/SimpleGeometry.h"
#include "ZarN/ZTransform.h"

namespace Ovenfly {

using Ulmara::Layout::CTextObject;

// Changing this value shows on an element only after ApplySharedScale has run for it.
Vector2 g_sharedTextScale{1.0f, 1.0f};

namespace {

// Null for a null object, an object of another type, or a text object without a font resource.
CFont* FontOf(IObject* object)
{
  auto* text = dynamic_cast<CTextObject*>(object);
  Ulmara::CResourceFont* resource = text ? text->GetFontResource() : nullptr;
  return resource ? resource->m_pFont : nullptr;
}

} // namespace

void STextElement::ReadFont() { font = FontOf(object); }

void STextElement::SetText(STextElement& element, const char* text)
{
  // Set even for a null text, so null gives an empty text of the element's own and not the
  // object's text again.
  element.ownText = true;
  element.text = text ? text : "";
  // Takes the font as ReadFont last left it; the object is not asked again here.
  element.ownFont = element.font;
  element.cachedLayoutIndex = -1;
  if (auto* object = dynamic_cast<CTextObject*>(element.object)) {
    element.wrapWords = object->m_pWrapWords->GetValue();
    // Without this, cached drawing would go on showing the mesh printed from the old text.
    object->SetCachedGeometry(nullptr);
  }
}

void STextElement::SetObjectAngle(STextElement& element, float angle)
{
  if (!element.object)
    return;
  // Only the object turns; element.angle, which RenderTextElement passes to the font, keeps its
  // value.
  element.object->m_pAngle->SetValue(angle);
  element.object->MarkDirty();
  element.object->UpdateTransform();
}

void STextElement::ApplySharedScale(STextElement& element)
{
  auto* object = dynamic_cast<CTextObject*>(element.object);
  if (!object)
    return;
  // Read before the scale is overwritten, because the font size follows the ratio of new to old.
  // With an old y scale of 1, a shared scale of 0.5 and a font size of 40, the new size is 0.5 / 1
  // * 40 = 20.
  const float previous = object->GetScale().y;
  object->m_pScale->SetValue(g_sharedTextScale);
  // An old scale of 0 has no ratio to divide by, so the font size then stays as it is.
  if (previous != 0.0f)
    object->m_pFontSize->SetValue(g_sharedTextScale.y / previous * object->GetFontSize());
  object->MarkDirty();
  object->UpdateTransform();
}

void RenderTextElement(STextElement& element, bool cached)
{
  auto* object = dynamic_cast<CTextObject*>(element.object);
  if (!element.visible || !object)
    return;
  const char* text = element.ownText ? element.text.c_str() : object->GetText();
  // Like a sprite, a text sits where its parent puts it: a text of a nested
  // layout or container is placed by that parent's world transform.
  const Ulmara::Layout::STransform2D& parent = object->GetParentTransform();
  // The parent's place is multiplied by the element's scale, while parentOffset is added unscaled.
  // With position 0.1, parentOffset 0.2, scale 2 and parent.x 0.3, x becomes 0.1 + 0.2 + 0.6 =
  // 0.9.
  const Vector2 at{element.position.x + element.parentOffset.x + element.scale.x * parent.x,
                   element.position.y + element.parentOffset.y + element.scale.y * parent.y};
  // This path takes only the text and the place; the element's angle and the cached flag have no
  // part in it.
  if (IsTextViewFont(object->GetFontResource())) {
    if (text)
      RenderTextViewElement(*object, text, at);
    return;
  }
  // Read again at each draw, so a font that was loaded or replaced since the element was made is
  // picked up.
  element.ReadFont();
  CFont* font = element.font;
  if (!font)
    return;
  const Vector2 scale{element.scale.x * parent.scaleX, element.scale.y * parent.scaleY};
  const Ulmara::CFixedView fixedView;
  namespace SG = Zarn::SimpleGeometry;
  if (SG::g_State.transformMode != 0) {
    SG::SetTransformMode(0);
    SG::g_State.matrixDirty = true;
  }
  if (!cached || !object->GetGeometryCaching()) {
    object->PrintTextToFont(text, at, scale, element.angle);
    font->Flush(true);
    return;
  }
  // Later frames skip the printing, so the place, scale and angle worked out above count only in
  // the frame that makes the mesh.
  if (!object->GetCachedGeometry()) {
    object->PrintTextToFont(text, at, scale, element.angle);
    object->SetCachedGeometry(font->CreateTextMesh());
  }
  font->DrawTextMesh(object->GetCachedGeometry(), true);
}

void CTextDataArray::Render()
{
  for (STextElement* element : m_elements)
    RenderTextElement(*element);
}

void CTextDataArray::MoveBy(const Vector2& delta)
{
  // Moves add up in parentOffset until ApplyParentTransform overwrites it.
  for (STextElement* element : m_elements)
    element->parentOffset = {element->parentOffset.x + delta.x, element->parentOffset.y + delta.y};
}

void CTextDataArray::ApplyParentTransform(const Vector2& offset, const Vector2&, const Vector2& pivot, float angle)
{
  for (STextElement* element : m_elements) {
    element->basePosition = element->position;
    element->baseScale = element->scale;
    element->angle = angle;
    element->parentOffset = offset;
    element->parentPivot = pivot;
  }
}

void CTextDataArray::PlaceAt(const Vector2& position, const Vector2&, const Vector2&, float)
{
  for (STextElement* element : m_elements)
    element->basePosition = position;
}

void CTextDataArray::SetVisible(bool visible)
{
  m_bVisible = visible;
  // Elements without an object keep their flag; RenderTextElement draws nothing for them anyway.
  for (STextElement* element : m_elements)
    if (element->object) {
      element->visible = visible;
      element->object->SetVisible(visible);
    }
}

void CTextDataArray::SetTransformValues(float x, float y, float scaleX, float scaleY, float pivotX, float pivotY,
                                        float angle)
{
  m_transform = {x, y, scaleX, scaleY, angle, pivotX, pivotY};
  CopyTransformToElements();
}

void CTextDataArray::SetTransform(const SRenderTransform& transform)
{
  m_transform = transform;
  CopyTransformToElements();
}

void CTextDataArray::SetPosition(const Vector2& position)
{
  m_transform.x = position.x;
  m_transform.y = position.y;
  // Unlike SetTransform, this leaves basePosition, scale and angle alone.
  for (STextElement* element : m_elements)
    element->position = position;
}

void CTextDataArray::SetLayoutOffset(const Vector2& offset) { SetPosition(offset); }

void CTextDataArray::RefreshFrames()
{
  for (STextElement* element : m_elements)
    element->ReadFont();
}

void CTextDataArray::RefreshTextures() { RefreshFrames(); }

STextElement* CTextDataArray::MakeElement(IObject* object, const Vector2& position, const Vector2& scale)
{
  auto* element = new STextElement();
  element->position = element->basePosition = position;
  element->scale = element->baseScale = scale;
  element->object = object;
  element->ReadFont();
  return element;
}

void CTextDataArray::CopyTransformToElements()
{
  const SRenderTransform& t = m_transform;
  for (STextElement* element : m_elements) {
    // parentOffset is not reset, so earlier MoveBy calls still shift the text after a new
    // transform.
    element->position = element->basePosition = {t.x, t.y};
    element->scale = {t.scaleX, t.scaleY};
    element->angle = t.angle;
    element->parentPivot = {t.pivotX, t.pivotY};
  }
}

STextElement* FindTextElement(CRenderDataArray* array, int id, int flags, int layer)
{
  if (!array)
    return nullptr;
  // Kind 3 is searched through its child list and kind 4 through its own elements; other kinds end
  // in null. The first match in list order wins.
  if (array->m_iObjectKind == 3) {
    for (auto* node = array->m_children.head; node; node = node->next)
      if (STextElement* found = FindTextElement(node->payload, id, flags, layer))
        return found;
    return nullptr;
  }
  auto* texts = array->m_iObjectKind == 4 ? dynamic_cast<CTextDataArray*>(array) : nullptr;
  if (!texts)
    return nullptr;
  for (int i = 0; i < texts->m_iCapacity; ++i) {
    STextElement* element = texts->GetElement(i);
    if (MatchesFilter(id, flags, layer, element->id, element->flags, element->layer))
      return element;
  }
  return nullptr;
}

} // namespace Ovenfly
