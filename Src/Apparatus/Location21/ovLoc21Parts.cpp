/*
 * Helpers that turn equipment XML, recipes and layout parts into ingredient and appliance
 * pointers, plus one that starts a part's looping effect. The lookups keep no state and answer a
 * missing match with null or an empty list, so callers must test the result.
 */
#include "Src/Apparatus/Location21/ovLoc21Parts.h"

#include <algorithm>
#include <cstring>
#include <tinyxml2.h>

#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"

namespace Ovenfly {

using Ulmara::MagicParticles::CEmitter;

std::vector<CIngredient*> ParseInputIngredients(const tinyxml2::XMLElement* element, const ILocationData* location)
{
  std::vector<CIngredient*> inputs;
  const tinyxml2::XMLElement* input = element ? element->FirstChildElement("Input") : nullptr;
  // Without an "Input" element or a location no name can be looked up, and the list stays empty.
  if (!input || !location)
    return inputs;
  for (const tinyxml2::XMLElement* child = input->FirstChildElement("Ingredient"); child;
       child = child->NextSiblingElement("Ingredient"))
    if (CIngredient* ingredient = location->FindIngredient(child->Attribute("Name")))
      inputs.push_back(ingredient);
  return inputs;
}

CIngredient* FirstInputOf(const COutputItem* item, const std::vector<CIngredient*>& inputs)
{
  const auto* dish = dynamic_cast<const CDish*>(item);
  if (!dish)
    return nullptr;
  // The recipe's order decides, not that of the inputs: a recipe of milk, espresso, latte with the
  // inputs latte, espresso gives espresso.
  for (const SItemRecord& component : dish->m_components)
    if (auto found = std::find(inputs.begin(), inputs.end(), component.item); found != inputs.end())
      return *found;
  return nullptr;
}

CIngredient* IngredientOfPart(const CApparatus& apparatus, const Ulmara::Layout::IObject* part)
{
  const char* name = GetPropertyIngredientLoc(part, apparatus.GetLocationNr());
  // A missing or empty name counts as no ingredient and is not looked up.
  return apparatus.m_pcLocationData && name && *name ? apparatus.m_pcLocationData->FindIngredient(name) : nullptr;
}

CApparatus* FindProvider(const ILocationData* location, const CIngredient* ingredient, bool unlockedOnly)
{
  if (!location || !ingredient)
    return nullptr;
  for (IApparatus* entry : location->GetApparatusList()) {
    auto* apparatus = dynamic_cast<CApparatus*>(entry);
    // An appliance with an optional base ingredient is passed over even if that ingredient fits,
    // and the search goes on to later entries.
    if (apparatus && apparatus->m_pcBaseIngredient == ingredient && !apparatus->m_bBaseIngredientOptional &&
        (!unlockedOnly || apparatus->m_bBought))
      return apparatus;
  }
  return nullptr;
}

void StartPartEmitter(const Ulmara::Layout::IObject* part, bool force)
{
  CEmitter* emitter = EmitterOf(part);
  // Without force, an emitter that is still working is left alone, so repeated calls do not throw
  // it back to its start.
  if (!emitter || (!force && emitter->m_iState != CEmitter::kStopped))
    return;
  emitter->SetLoopMode(1);
  emitter->Restart();
}

} // namespace Ovenfly
