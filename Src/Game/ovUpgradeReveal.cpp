/*
 * Plays the reveal of table objects once an apparatus reaches their upgrade level, and remembers
 * seen steps in the save entry's upgradeSteps. StartUpgradeReveal picks the objects,
 * UpdateUpgradeReveal must then run repeatedly to advance them, and MarkActiveRevealsSeen cuts a
 * reveal short while still recording it.
 */
#include <cstring>

#include "Src/Game/ovApparatusModel.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovLockedTableApparatusItem.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {
namespace {

constexpr int kUpgradeRevealUpgradeSteps = 5;
constexpr float kRevealFade = 0.6f;
constexpr unsigned kRevealEndSound = 3;

// Marks upgrade steps 0 to `level` of the entry as revealed.
void MarkRevealed(SApparatusSave& entry, int level)
{
  // Level 2 marks steps 0, 1 and 2; a level above 4 stops after step 4.
  for (int step = 0; step <= level && step < kUpgradeRevealUpgradeSteps; ++step)
    entry.upgradeSteps[step] = 1;
}

} // namespace

SApparatusSave* CLocationData::FindApparatusSave(const char* name) const
{
  SLocationSave* block = m_pGameData ? m_pGameData->GetCurrentLocationSave() : nullptr;
  const int index = GetApparatusIndex(name);
  // A name outside the table would match a free entry.
  if (!block || index < 0)
    return nullptr;
  for (SApparatusSave& entry : block->apparatus)
    if (entry.saveIndex == index)
      return &entry;
  return nullptr;
}

void CLocationData::StartUpgradeReveal(IApparatus* apparatus)
{
  SApparatusSave* entry = apparatus ? FindApparatusSave(apparatus->GetName()) : nullptr;
  if (!entry)
    return;
  m_fRevealTimer = 0.0f;
  m_bRevealRunning = false;
  const int level = apparatus->GetUpgradeLevel();
  // With level 2 and steps 0 and 1 already seen, the objects of those steps are hidden and the one
  // of step 2 starts.
  for (const auto& object : m_lockedTableObjects) {
    if (!object->m_pApparatusName || std::strcmp(object->m_pApparatusName, apparatus->GetName()) != 0 ||
        object->m_iUpgradeLevel > level)
      continue;
    const int step = object->m_iUpgradeLevel;
    if (step >= 0 && step < kUpgradeRevealUpgradeSteps && entry->upgradeSteps[step]) {
      object->Hide();
    } else {
      m_bRevealRunning = true;
      object->Start(kRevealFade);
    }
  }
  // Nothing new to show: the save stays untouched.
  if (!m_bRevealRunning)
    return;
  apparatus->m_iUpgradeCounter = level;
  // Marked only after the loop, so that several objects sharing one step all start.
  if (level >= 0 && level < kUpgradeRevealUpgradeSteps)
    MarkRevealed(*entry, level);
  if (auto* screen = dynamic_cast<IAppStateScreen*>(m_pGameData->m_pGameState))
    screen->KeepApparatusUpgrade(GetApparatusIndex(apparatus->GetName()), level);
  m_pGameData->SetSaveDirty();
}

void CLocationData::HideCoversOfReachedUpgrades()
{
  for (const auto& object : m_lockedTableObjects) {
    IApparatus* apparatus = object->m_pApparatusName ? FindApparatus(object->m_pApparatusName) : nullptr;
    // Covers go without a reveal here, and the save's flags are left alone.
    if (apparatus && apparatus->m_bAvailable && object->m_iUpgradeLevel <= apparatus->GetUpgradeLevel())
      object->Hide();
  }
}

void CLocationData::UpdateUpgradeReveal(float dt)
{
  if (m_bRevealRunning)
    m_fRevealTimer += dt;
  for (const auto& object : m_lockedTableObjects) {
    if (!object->m_bActive)
      continue;
    object->Update(dt);
    // The end is noticed only while some object still plays after a second.
    if (m_bRevealRunning && m_fRevealTimer > 1.0f) {
      // Clearing the flag inside the loop makes the sound play once per reveal, even with several
      // active objects.
      m_bRevealRunning = false;
      m_fRevealTimer = 0.0f;
      m_pGameData->GetSoundLoader()->PlayUISound(kRevealEndSound, 0);
    }
  }
}

void CLocationData::MarkActiveRevealsSeen()
{
  for (const auto& object : m_lockedTableObjects) {
    if (!object->m_bActive)
      continue;
    object->Hide();
    const int step = object->m_iUpgradeLevel;
    // Marks by the object's own step, so an object of step 1 records steps 0 and 1.
    if (step >= 0 && step < kUpgradeRevealUpgradeSteps)
      if (SApparatusSave* entry = FindApparatusSave(object->m_pApparatusName))
        MarkRevealed(*entry, step);
  }
}

} // namespace Ovenfly
