/*
 * Gives each placed Spine object its own animation instance, so that elements sharing a resource
 * move independently. MakeElement creates the instance, Update advances it, and Render poses and
 * draws it.
 */
#include "Src/Dialogs/Kit/ovSpineDataArray.h"

#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Spine/ulResourceSpineAnim.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"

namespace Ovenfly {

using Ulmara::Layout::CSpineAnimObject;

SSpineElement::~SSpineElement() { delete animation; }

void RenderSpineElement(SSpineElement& element)
{
  auto* object = dynamic_cast<CSpineAnimObject*>(element.object);
  if (!element.visible || !object || !element.animation)
    return;
  object->ApplyToAnimation(element.animation, element.position, element.scale, element.angle);
  element.animation->Render();
}

void CSpineDataArray::Render()
{
  if (!m_bVisible)
    return;
  for (SSpineElement* element : m_elements)
    RenderSpineElement(*element);
}

// Hidden elements advance too, so an animation shown again has moved on in the meantime.
void CSpineDataArray::Update(float seconds)
{
  for (SSpineElement* element : m_elements)
    if (element->animation)
      element->animation->Update(seconds);
}

// An element without an object keeps its own flag, but Render still skips it through m_bVisible.
void CSpineDataArray::SetVisible(bool visible)
{
  m_bVisible = visible;
  for (SSpineElement* element : m_elements)
    if (element->object) {
      element->visible = visible;
      element->object->SetVisible(visible);
    }
}

SSpineElement* CSpineDataArray::MakeElement(IObject* object, const Vector2& position, const Vector2& scale)
{
  auto* element = new SSpineElement();
  element->object = object;
  element->position = element->basePosition = position;
  element->scale = scale;
  auto* spine = dynamic_cast<CSpineAnimObject*>(object);
  // The instance is made only if the resource is loaded by now. Otherwise the animation stays
  // null, and Update and Render pass over the element.
  auto* resource = spine ? dynamic_cast<Ulmara::CResourceSpineAnim*>(spine->GetResource()) : nullptr;
  if (resource && resource->IsLoaded() && resource->GetAnimation())
    element->animation = resource->GetAnimation()->CreateInstance();
  return element;
}

} // namespace Ovenfly
