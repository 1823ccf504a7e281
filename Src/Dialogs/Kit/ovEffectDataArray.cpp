/*
 * Draws the particle effects of a layout, each element with an emitter borrowed from its object's
 * effect file. MakeElement acquires the emitter, Render poses and draws it, and the element's
 * destructor hands it back. The file pointer records the loan and is set only along with an
 * emitter.
 */
#include "Src/Dialogs/Kit/ovEffectDataArray.h"

#include <mutex>
#include <string>

#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Resources/Effect/ulMagicEffectFile.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"

namespace Ovenfly {

using Ulmara::Layout::CEffectObject;

SEffectElement::~SEffectElement()
{
  if (file)
    file->ReleaseEmitter(emitter, true);
}

void RenderEffectElement(SEffectElement& element)
{
  auto* object = dynamic_cast<CEffectObject*>(element.object);
  if (!object || !element.emitter)
    return;
  object->ApplyToEmitter(element.emitter, element.position, element.scale, element.angle);
  element.emitter->Render();
}

void CEffectDataArray::Render()
{
  if (!m_bVisible)
    return;
  for (SEffectElement* element : m_elements)
    if (element->visible)
      RenderEffectElement(*element);
}

Ulmara::MagicParticles::CEmitter* AcquireEffectEmitter(IObject* object, Ulmara::MagicParticles::CEffectFile*& file)
{
  // Cleared first, so after an early return or a failed lookup the destructor has nothing to
  // release.
  file = nullptr;
  auto* effect = dynamic_cast<CEffectObject*>(object);
  Ulmara::MagicParticles::CEffectFile* source = effect ? effect->GetEffectFile() : nullptr;
  if (!source)
    return nullptr;
  std::string name;
  {
    // The name is copied under the lock, so the lookup below does not depend on the property's
    // text once the lock is gone.
    std::lock_guard<Platform::System::CriticalSection> guard(*source->m_pLock);
    const char* text = effect->m_pEmitterName->GetValue();
    name = text ? text : "";
  }
  Ulmara::MagicParticles::CEmitter* emitter = source->GetEmitter(name.c_str(), true);
  if (emitter)
    file = source;
  return emitter;
}

SEffectElement* CEffectDataArray::MakeElement(IObject* object, const Vector2& position, const Vector2& scale)
{
  auto* element = new SEffectElement();
  element->position = element->basePosition = position;
  element->scale = scale;
  // For other objects the pointer stays null, and RenderEffectElement then skips the element.
  if (dynamic_cast<CEffectObject*>(object))
    element->object = object;
  element->emitter = AcquireEffectEmitter(object, element->file);
  return element;
}

} // namespace Ovenfly
