// The appliance's sound table: nine rows (upgrade levels 0 to 4, then the
// automatic mode's) of 17 sound ids, each played with a reference count so
// that the places of one appliance share one playing sound.
#include "Framework/Core/Sound/ulSoundModule.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"

namespace Ovenfly {
namespace {

// Ids that every row of a sound without level shares, automatic or not.
bool IsSharedId(int id)
{
  return (id >= APPARATUS_SOUND_OBJ_PICKED_UP && id <= APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS) ||
         id == APPARATUS_SOUND_HEAP_OBJ_DROPED_ON_COMBINER;
}

// Sounds in this range are started on each call and never touch the reference counts.
bool IsUncounted(int id) { return id >= APPARATUS_SOUND_AUTOMATIC_STARTED && id <= APPARATUS_SOUND_CUSTOM; }

} // namespace

// Sorts the bound sound parts into the table once; later calls return at the flag. When two parts
// claim the same row and id, the one later in the list wins.
void CApparatus::InitSounds()
{
  if (m_bSoundsInitialised)
    return;
  m_bSoundsInitialised = true;
  for (Ulmara::Layout::IObject* part : m_lSoundParts) {
    auto* sound = dynamic_cast<Ulmara::Layout::CSoundObject*>(part);
    const int id = ApparatusSoundFromString(GetPropertyApparatusSound(part));
    if (!sound || id < 0 || id >= kSoundIds)
      continue;
    const int level = GetPropertyApparatusUpgrade(part);
    if (level >= kSoundRows || level < -1) {
      Platform::System::LogTagged("Apparatus", "%s: sound %s of level %d has no row; left out", GetName(),
                                  GetPropertyApparatusSound(part), level);
      continue;
    }
    if (level >= 0) {
      // The level is used directly as the row, so 5 to 8 address the automatic rows: 6 is the
      // automatic sound of upgrade level 1.
      m_apcSound[level][id] = sound;
      continue;
    }
    const bool automatic = GetPropertyApparatusAutomatic(part);
    // A sound without a level, stored as -1, is spread over several rows. A plain one fills rows 0
    // to 4, an automatic one rows 5 to 8, and one with a shared id that is not automatic fills all
    // nine.
    const int first = automatic ? kLevelSoundRows : 0;
    const int last = automatic || IsSharedId(id) ? kSoundRows : kLevelSoundRows;
    for (int row = first; row < last; ++row)
      m_apcSound[row][id] = sound;
  }
}

// A negative level counts as 0. Level 2 gives row 2, or 7 in automatic mode. Automatic level 4
// gives 9, one past the table, which is why callers compare the row with kSoundRows before
// indexing.
int CApparatus::SoundRow() const
{
  const int level = GetUpgradeLevel() > 0 ? GetUpgradeLevel() : 0;
  return IsAutomaticModeOn() ? level + kLevelSoundRows : level;
}

// Swaps a working sound for its broken variant while the appliance is broken or under repair, if
// the row has one; otherwise the normal sound is used. Row and id must already be within the
// table.
int CApparatus::SoundColumn(int row, int id) const
{
  const bool brokenOrRepairing = m_iRepairState != REPAIR_ARMED && m_iRepairState != REPAIR_SAFE;
  if (brokenOrRepairing && id >= APPARATUS_SOUND_STARTED && id <= APPARATUS_SOUND_BURNED &&
      m_apcSound[row][id + APPARATUS_SOUND_BROKEN_STARTED])
    return id + APPARATUS_SOUND_BROKEN_STARTED;
  return id;
}

// A counted sound that is already held only gains a user. Two places starting the same sound give
// a count of 2, the first StopSound lowers it to 1 and the second stops it. With restart the sound
// plays afresh and the count returns to 1, whatever it was.
void CApparatus::PlaySound(int id, bool restart)
{
  const int row = SoundRow();
  if (row >= kSoundRows || id < 0 || id >= kSoundIds || !m_pcGameData)
    return;
  ISoundLoader* loader = m_pcGameData->GetSoundLoader();
  if (IsUncounted(id)) {
    if (Ulmara::Layout::CSoundObject* sound = m_apcSound[row][id])
      loader->PlayGameSound(sound->GetSoundData(), HeldSoundSlot(m_asSoundHandle[row][id]));
    return;
  }
  const int column = SoundColumn(row, id);
  Ulmara::Layout::CSoundObject* sound = m_apcSound[row][column];
  if (!sound)
    return;
  int& count = m_aiSoundCount[row][column];
  if (count > 0 && !restart) {
    ++count;
    return;
  }
  loader->PlayGameSound(sound->GetSoundData(), HeldSoundSlot(m_asSoundHandle[row][column]));
  count = 1;
}

// Unlike PlaySound this starts the sound whatever its count, and then sets the count to 1.
void CApparatus::PlayEntrySound(int id)
{
  const int row = SoundRow();
  if (row >= kSoundRows || id < 0 || id >= kSoundIds || !m_pcGameData)
    return;
  const int column = SoundColumn(row, id);
  if (Ulmara::Layout::CSoundObject* sound = m_apcSound[row][column]) {
    m_pcGameData->GetSoundLoader()->PlayGameSound(sound->GetSoundData(), HeldSoundSlot(m_asSoundHandle[row][column]));
    m_aiSoundCount[row][column] = 1;
  }
}

// Row and column are worked out from the present level, mode and repair state, so the call must be
// made while these still match the ones the sound was started under.
void CApparatus::StopSound(int id, bool force)
{
  const int row = SoundRow();
  if (row >= kSoundRows || id < 0 || id >= kSoundIds || !m_pcGameData)
    return;
  const int column = SoundColumn(row, id);
  Ulmara::Layout::CSoundObject* sound = m_apcSound[row][column];
  if (!sound)
    return;
  // While the loader holds game sounds, silence does not prove that a sound has ended, so the
  // count is not simply cleared then and the normal stop below applies.
  ISoundLoader* loader = m_pcGameData->GetSoundLoader();
  int& count = m_aiSoundCount[row][column];
  // A sound that ended by itself only needs its count cleared.
  if (!IsSoundPlaying(column) && !loader->AreGameSoundsHeld()) {
    count = 0;
    return;
  }
  // Other places still use the sound, so only this user is taken off; force stops it for all of
  // them.
  if (count > 1 && !force) {
    --count;
    return;
  }
  const Ulmara::SSoundHandle handle = m_asSoundHandle[row][column];
  loader->StopGameSound(sound->GetSoundData(), handle);
  count = 0;
}

// Takes the final column and does not look for a broken variant itself; StopSound passes the one
// it has already chosen.
bool CApparatus::IsSoundPlaying(int id) const
{
  const int row = SoundRow();
  if (row >= kSoundRows || id < 0 || id >= kSoundIds || !m_apcSound[row][id])
    return false;
  return Ulmara::g_pSoundModule && Ulmara::g_pSoundModule->IsPlaying(m_asSoundHandle[row][id]);
}

} // namespace Ovenfly
