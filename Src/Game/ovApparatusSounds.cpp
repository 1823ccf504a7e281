/*
 * Picks a sound object for an appliance event by comparing the objects' properties, and hands the
 * match to the game's sound loader. Both searches go through the list in the order of Add and stop
 * at the first match, so that order decides between sounds that fit equally.
 */
#include "Src/Game/ovApparatusSounds.h"

#include <cstring>

#include "Framework/Layout/ulSoundObject.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovNames.h"

namespace Ovenfly {

Ulmara::Layout::CSoundObject* CApparatusSounds::Find(const char* apparatus, int kind, const char* ingredient,
                                                    int place) const
{
  if (!apparatus)
    return nullptr;
  // The appliance and ingredient properties are read for the current location, so the same request
  // can find another sound once the location changes.
  const int location = m_pGameData->m_iCurrentLocation;
  for (Ulmara::Layout::CSoundObject* sound : m_sounds) {
    // A sound text outside the table of kinds converts to -1 and so matches no kind from 0 up.
    if (!Is(GetPropertyApparatusLoc(sound, location), apparatus) ||
        ApparatusSoundFromString(GetPropertyApparatusSound(sound)) != kind)
      continue;
    // Callers pass "" as well as null for no ingredient.
    if (ingredient && *ingredient && !Is(GetPropertyIngredientLoc(sound, location), ingredient))
      continue;
    // Place 2 accepts only an object whose property reads 2, while -1 takes the first one that got
    // this far.
    if (place == -1 || GetPropertyPlaceNR(sound) == place)
      return sound;
  }
  return nullptr;
}

Ulmara::Layout::CSoundObject* CApparatusSounds::FindNamed(const char* apparatus, const char* name) const
{
  if (!apparatus || !name)
    return nullptr;
  const int location = m_pGameData->m_iCurrentLocation;
  // Compares the raw text instead of a kind, so it also finds sounds whose name the table of kinds
  // does not have.
  for (Ulmara::Layout::CSoundObject* sound : m_sounds)
    if (Is(GetPropertyApparatusLoc(sound, location), apparatus) && Is(GetPropertyApparatusSound(sound), name))
      return sound;
  return nullptr;
}

void CApparatusSounds::Play(const char* apparatus, int kind, const char* ingredient, int place) const
{
  PlayObject(Find(apparatus, kind, ingredient, place));
}

void CApparatusSounds::PlayNamed(const char* apparatus, const char* name) const
{
  PlayObject(FindNamed(apparatus, name));
}

void CApparatusSounds::PlayObject(Ulmara::Layout::CSoundObject* sound) const
{
  // No match simply means silence, so callers need not check first whether a sound exists.
  if (sound)
    m_pGameData->GetSoundLoader()->PlaySoundObject(sound, nullptr, 0);
}

} // namespace Ovenfly
