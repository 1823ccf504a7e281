/*
 * Presents a special-offer machine as a row, joining two sources: the machine found by type name
 * among those of the row's location, and the offer status in the save. Both are looked up on each
 * call, so a status change shows at once. Only the remaining time is stored, and it moves only
 * when UpdateTimer() runs.
 */
#include "Src/Dialogs/Upgrade/ovSpecialOfferRow.h"

#include "Src/Apparatus/ovAutomaticMachine.h"
#include "Src/Game/ovApparatusModel.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovGameData.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {

CSpecialOfferRow::CSpecialOfferRow(const char* typeName, int location, CGameData* game)
  : CRow(KIND_SPECIAL_OFFER, game), m_typeName(typeName), m_iLocation(location)
{
}

// The first machine with the type name decides: if it is not an SAutomaticMachine, the cast gives
// null and the search ends.
SAutomaticMachine* CSpecialOfferRow::Machine() const
{
  ISpecialOfferMachines* machines = m_pGame ? m_pGame->GetSpecialOfferMachines() : nullptr;
  if (!machines)
    return nullptr;
  for (SSpecialOfferMachine* machine : machines->GetMachines(m_iLocation))
    if (machine->typeName == m_typeName)
      return dynamic_cast<SAutomaticMachine*>(machine);
  return nullptr;
}

int CSpecialOfferRow::GetStatus() const
{
  SSaveData* save = m_pGame ? m_pGame->GetSaveData() : nullptr;
  return save ? save->GetSpecialMachineOfferStatus(m_iLocation) : SSaveData::OfferNoSlot;
}

namespace {

// The first apparatus named by the machine stands for the whole machine in the level and switch
// queries.
IApparatus* FirstApparatus(const SAutomaticMachine* machine, CGameData* game)
{
  ILocationData* location = game ? game->GetLocationData() : nullptr;
  if (!machine || !location || machine->apparatusNames.empty())
    return nullptr;
  return location->FindApparatus(machine->apparatusNames.front().c_str());
}

} // namespace

bool CSpecialOfferRow::IsMachineSwitchedOn() const
{
  const IApparatus* apparatus = FirstApparatus(Machine(), m_pGame);
  return apparatus && apparatus->IsAutomaticModeOn();
}

bool CSpecialOfferRow::IsMaxLevel() const
{
  const int status = GetStatus();
  return status == SSaveData::OfferMinus1 || status == SSaveData::OfferMinus2;
}

std::string CSpecialOfferRow::GetDisplayName() const
{
  const SAutomaticMachine* machine = Machine();
  return machine ? PhraseOf(machine->nameId) : std::string();
}

// A price exists only while the offer runs; in any other status it is 0.
int CSpecialOfferRow::GetGemPrice(bool) const
{
  const SAutomaticMachine* machine = Machine();
  return machine && GetStatus() == SSaveData::OfferRunning ? machine->GetGemsPrice() : 0;
}

int CSpecialOfferRow::GetLevel() const
{
  const IApparatus* apparatus = FirstApparatus(Machine(), m_pGame);
  return apparatus ? apparatus->GetHighestLevel() : 0;
}

int CSpecialOfferRow::GetRewardXP() const
{
  const SAutomaticMachine* machine = Machine();
  return machine ? machine->rewardXP : 0;
}

// Once the machine is no longer offered, the last stored time stays.
void CSpecialOfferRow::UpdateTimer()
{
  SAutomaticMachine* machine = Machine();
  if (machine && machine->offered)
    m_iRemainingSeconds = machine->GetRemainingTime();
}

} // namespace Ovenfly
