/*
 * Keeps a timed offer for an automatic machine in step with the save data and the appliances it
 * drives. Start sets the end time, GetRemainingTime watches it and calls End when it has passed,
 * and Activate turns the offer into an owned machine. After that the saved status is OfferMinus1
 * with automatic mode on and OfferMinus2 with it off. AttachToApparatus has to run after the
 * appliance names are added, because the mode changes reach only the appliances it found.
 */
#include "Src/Apparatus/ovAutomaticMachine.h"

#include <cstring>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovTimeValue.h"
#include "Src/Game/ovUISoundIDs.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {

// Null is tested before each strcmp, which must not be given one, and ends up at the fallback like
// any unknown text.
EAutomaticMachineType AutomaticMachineTypeFromString(const char* text)
{
  if (text && std::strcmp(text, "AutomaticAutoCooker") == 0)
    return EAutomaticMachineType::AutomaticAutoCooker;
  if (text && std::strcmp(text, "AutomaticHeapMachine") == 0)
    return EAutomaticMachineType::AutomaticHeapMachine;
  return EAutomaticMachineType::AutomaticOuputCooker;
}

// The duration arrives in hours and is kept in seconds: 48 hours become 172800.
SAutomaticMachine::SAutomaticMachine(const char* typeName, const char* nameId, int location, int costCoins,
                                     int costCoinsSecond, int costGems, int costGemsSecond, int rewardXP,
                                     int gameLevel, int durationInHours, float cookingTime, int placeNr,
                                     CGameData* gameData, bool hidePlaceCount, bool hidePreparationTime)
    : nameId(nameId ? nameId : ""),
      cookingTime(cookingTime),
      costCoins(costCoins),
      costCoinsSecond(costCoinsSecond),
      duration(durationInHours * 3600),
      placeNr(placeNr),
      machineType(AutomaticMachineTypeFromString(typeName)),
      gameLevel(gameLevel),
      hidePlaceCount(hidePlaceCount),
      hidePreparationTime(hidePreparationTime),
      saveData(gameData ? gameData->GetSaveData() : nullptr),
      gameData(gameData)
{
  // These fields belong to the base, so they can't go in the initializer list, and this-> is
  // needed because the parameters hide them.
  this->typeName = typeName ? typeName : "";
  this->location = location;
  typeId = int(machineType);
  this->costGems = costGems;
  this->costGemsSecond = costGemsSecond;
  this->rewardXP = rewardXP;
  // An offer that was running when the game was saved gets its old end time back. The lookup needs
  // typeId, which must be set by now.
  if (saveData && saveData->GetSpecialMachineOfferStatus(location) == SSaveData::OfferRunning)
    endTime = saveData->GetSpecialMachineOfferEndTime(location, typeId);
}

// The end time is saved along with the status, so endTime has to be updated before this is called.
// Without save data nothing is stored.
void SAutomaticMachine::Store(int status)
{
  if (saveData)
    saveData->SetSpecialMachineOffer(location, typeId, endTime, status);
}

void SAutomaticMachine::AttachToApparatus()
{
  // The list is rebuilt from the names each time, so attaching again leaves no duplicates or
  // appliances of an earlier restaurant.
  attached.clear();
  ILocationData* restaurant = gameData ? gameData->GetLocationData() : nullptr;
  for (const std::string& name : apparatusNames) {
    auto* apparatus = restaurant ? dynamic_cast<CApparatus*>(restaurant->FindApparatus(name.c_str())) : nullptr;
    if (!apparatus || !apparatus->GetAutomaticPart()) {
      Platform::System::LogTagged("Apparatus", "%s: %s is no appliance with an automatic part; skipped",
                                  typeName.c_str(), name.c_str());
      continue;
    }
    attached.push_back(apparatus);
    // The appliance's part keeps a raw pointer back to this machine, so the machine must stay
    // alive while the part can use it.
    apparatus->GetAutomaticPart()->machine = this;
  }
  const int status = saveData ? saveData->GetSpecialMachineOfferStatus(location) : SSaveData::OfferNoSlot;
  // Only a bought machine carries a saved mode. For any other status, or without save data, the
  // appliances keep the mode they have.
  if (status != SSaveData::OfferMinus1 && status != SSaveData::OfferMinus2)
    return;
  for (CApparatus* apparatus : attached)
    apparatus->SetAutomaticMode(status == SSaveData::OfferMinus1);
}

void SAutomaticMachine::Start()
{
  // At second 1000 with a duration of 3600, the offer ends at 4600.
  endTime = GameSecondsNow() + duration;
  Store(SSaveData::OfferRunning);
}

// Switches every attached appliance to automatic mode and saves that as the machine's status, so a
// later AttachToApparatus restores it.
void SAutomaticMachine::Activate()
{
  for (CApparatus* apparatus : attached)
    apparatus->SetAutomaticMode(true);
  offered = false;
  Store(SSaveData::OfferMinus1);
  if (ISoundLoader* sounds = gameData ? gameData->GetSoundLoader() : nullptr)
    sounds->PlayUISound(Sound_Special_Offer_Apparatus_Activated, 0);
}

void SAutomaticMachine::End()
{
  endTime = 0;
  Store(SSaveData::OfferStopped);
  offered = false;
  // Listeners receive the machine as its SSpecialOfferMachine base and must read it as that type.
  // The argument is a local and is gone once this method returns.
  CObjectArg arg(static_cast<SSpecialOfferMachine*>(this));
  if (Ulmara::CEventDispatcher* dispatcher = gameData ? gameData->GetDispatcher() : nullptr)
    dispatcher->Send(int(EUserEventType::SpecialOfferEnded), &arg);
}

// This is more than a getter: it can end the offer or save a new end time. Call it only for a
// running offer, since an endTime of 0 counts as expired and sends the ended event again.
int SAutomaticMachine::GetRemainingTime()
{
  const int now = GameSecondsNow();
  const int remaining = endTime - now;
  if (remaining <= 0) {
    End();
    return 0;
  }
  // With a duration of 3600, a current time of 5000 and an end at 9000, 4000 seconds would remain.
  // That is more than the whole offer, so the end moves to 8600 and 3600 is returned.
  if (remaining <= duration)
    return remaining;
  endTime = now + duration;
  Store(SSaveData::OfferRunning);
  return duration;
}

// The flag is the one written by UpdateSecondPriceFlag. Without save data the first price applies.
int SAutomaticMachine::GetGemsPrice() const
{
  return saveData && saveData->GetSpecialMachineOfferFlag(location, typeId) ? costGemsSecond : costGems;
}

void SAutomaticMachine::UpdateSecondPriceFlag()
{
  // Nothing attached proves no level: the full price stands.
  bool second = !attached.empty();
  // One appliance without an upgrade or below level 2 is enough to fail: levels 2 and 1 give
  // false. The result is stored either way, so an earlier true can be withdrawn.
  for (const CApparatus* apparatus : attached)
    second = second && apparatus->m_pcUpgrade && apparatus->m_pcUpgrade->Level >= 2;
  if (saveData)
    saveData->SetSpecialMachineOfferFlag(location, typeId, second);
}

// Resources are released while the old mode still holds and acquired under the new one, so that
// both calls see the mode they belong to. Separate loops bring all appliances through each step
// together.
void SAutomaticMachine::SwitchAutomaticMode(bool on)
{
  for (CApparatus* apparatus : attached)
    apparatus->ReleaseResources();
  Store(on ? SSaveData::OfferMinus1 : SSaveData::OfferMinus2);
  for (CApparatus* apparatus : attached)
    apparatus->SetAutomaticMode(on);
  for (CApparatus* apparatus : attached)
    apparatus->AcquireResources();
}

} // namespace Ovenfly
