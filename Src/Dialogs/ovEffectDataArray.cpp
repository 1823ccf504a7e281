/*
 * Pairs layout effect objects with particle emitters and renders them. MakeElement takes an
 * emitter from the object's effect file, RenderEffectElement applies the object and the element's
 * transform to it before each draw, and the element's destructor hands it back to the file.
 */
#include "Src/Dialogs/ovEffectDataArray.h"

#include <mutex>
#include <string>

#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Resources/Effect/ulMagicEffectFile.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"

namespace Ovenfly {

using Ulmara::Layout::CEffectObject;

SEffectElement::~SEffectElement()
{
  // The file is recorded only when an emitter was obtained, so an element without one releases
  // nothing.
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

SEffectElement* CEffectDataArray::MakeElement(IObject* object, const Vector2& position, const Vector2& scale)
{
  auto* element = new SEffectElement();
  element->position = element->basePosition = position;
  element->scale = scale;
  auto* effect = dynamic_cast<CEffectObject*>(object);
  // The caller still gets an element when there is no effect or no file; with no emitter in it,
  // rendering skips it.
  if (!effect)
    return element;
  element->object = object;
  Ulmara::MagicParticles::CEffectFile* file = effect->GetEffectFile();
  if (!file)
    return element;
  std::string name;
  {
    // The name is copied while the file's lock is held, and the lock is released before the
    // emitter is requested with the copy.
    std::lock_guard<Platform::System::CriticalSection> guard(*file->m_pLock);
    const char* text = effect->m_pEmitterName->GetValue();
    name = text ? text : "";
  }
  element->emitter = file->GetEmitter(name.c_str(), true);
  if (element->emitter)
    element->file = file;
  return element;
}

} // namespace Ovenfly
