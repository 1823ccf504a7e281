/*
 * Reads special offers from the locations' XML files and keeps a machine for each one accepted.
 * The save record holds an offer's status and end time, and reading passes over offers that are
 * stopped, run out or already held. Expiring changes only the record; the machines stay in the
 * list until Clear. The list owns them, and the lookups hand out plain pointers.
 */
#include "Src/Game/ovSpecialOfferMachines.h"

#include <cstdio>
#include <cstdlib>
#include <tinyxml2.h>

#include "Framework/Core/Assets/ulResourceXmlFile.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovAutomaticMachine.h"
#include "Src/Game/ovApparatusModel.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovTimeValue.h"
#include "Src/Game/ovXmlRead.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {
namespace {

using tinyxml2::XMLElement;

void Log(const char* format, const char* name)
{
  Platform::System::LogTagged("SpecialOffers", format, name);
}

} // namespace

CSpecialOfferMachines::CSpecialOfferMachines(CGameData* gameData) : m_pGameData(gameData) {}

CSpecialOfferMachines::~CSpecialOfferMachines() = default;

std::vector<SSpecialOfferMachine*> CSpecialOfferMachines::GetMachines(int location) const
{
  std::vector<SSpecialOfferMachine*> machines;
  for (const auto& machine : m_machines)
    if (machine->location == location)
      machines.push_back(machine.get());
  return machines;
}

// With several machines at one location, the one loaded first is returned.
SAutomaticMachine* CSpecialOfferMachines::FindByLocation(int location) const
{
  for (const auto& machine : m_machines)
    if (machine->location == location)
      return machine.get();
  return nullptr;
}

std::vector<SSpecialOffer> CSpecialOfferMachines::GetOffers() const
{
  std::vector<SSpecialOffer> offers;
  for (const auto& machine : m_machines)
    offers.push_back({machine->location, machine->typeId, machine->gameLevel});
  return offers;
}

bool CSpecialOfferMachines::IsKept(int location, int type) const
{
  for (const auto& machine : m_machines)
    if (machine->location == location && machine->typeId == type)
      return true;
  return false;
}

// Only a running offer can expire, and the end time itself already counts as over. True means that
// this call stopped it; an offer stopped earlier gives false, which is why ReadOffer tests for
// that status itself.
bool CSpecialOfferMachines::ExpireIfOver(int location, int type)
{
  SSaveData* save = m_pGameData ? m_pGameData->GetSaveData() : nullptr;
  if (!save || save->GetSpecialMachineOfferStatus(location) != SSaveData::OfferRunning)
    return false;
  STimeValue now;
  if (now.SetToGameTime() < save->GetSpecialMachineOfferEndTime(location, type))
    return false;
  save->SetSpecialMachineOffer(location, type, 0, SSaveData::OfferStopped);
  return true;
}

void CSpecialOfferMachines::Load(int location)
{
  char name[16];
  // Pads to two digits: location 3 looks for "Loc03".
  std::snprintf(name, sizeof name, "Loc%02d", location);
  auto* file = dynamic_cast<Ulmara::CResourceXmlFile*>(FindResource(name));
  SSaveData* save = m_pGameData ? m_pGameData->GetSaveData() : nullptr;
  if (!save)
    return;
  if (!file) {
    Log("%s is not registered; no special offers read", name);
    return;
  }
  // Paired with the release at the end. Both early returns come before it, so a new return between
  // the two would leave the file requested.
  RequestResource(file);
  // The document is needed at once, so a file not yet in memory is loaded here without waiting.
  if (!file->GetDocument())
    LoadRequestedResourcesNow();
  tinyxml2::XMLDocument* document = file->GetDocument();
  const XMLElement* root = document && !document->Error() ? document->FirstChildElement() : nullptr;
  if (!root)
    Log("%s could not be read; no special offers read", name);

  SLocationSave* block = save->Location(location);
  const XMLElement* levelCount = root ? root->FirstChildElement("LevelCount") : nullptr;
  // A negative count means none is stored yet; one already known is not overwritten.
  if (block && block->mapLevelCount < 0 && levelCount && levelCount->GetText()) {
    block->mapLevelCount = std::atoi(levelCount->GetText());
    m_pGameData->SetSaveDirty();
  }

  Xml::ForEachChild(root ? root->FirstChildElement("SpecialOffers") : nullptr, "ApparatusOffer",
                    [&](const XMLElement* offer) { ReadOffer(location, offer); });
  // The elements belong to the file's document, so all reading must be finished before this.
  ReleaseResource(file);
}

void CSpecialOfferMachines::ReadOffer(int location, const XMLElement* e)
{
  const char* type = e->Attribute("Type");
  const int typeId = int(AutomaticMachineTypeFromString(type));
  // The order matters: the second test may stop a running offer whose time is up, and the last
  // keeps a repeated Load from adding the same machine twice.
  if (m_pGameData->GetSaveData()->GetSpecialMachineOfferStatus(location) == SSaveData::OfferStopped ||
      ExpireIfOver(location, typeId) || IsKept(location, typeId))
    return;
  auto number = [e](const char* name) { return int(Xml::Unsigned(e, name)); };
  // The numbers are passed by position and most are plain ints, so two swapped arguments would
  // still compile.
  auto machine = std::make_unique<SAutomaticMachine>(
      type, e->Attribute("NameID"), location, number("CostCoins"), number("CostCoinsSecond"), number("CostGems"),
      number("CostGemsSecond"), number("RewardXP"), number("GameLevel"), number("DurationInHours"),
      float(number("CookingTime")), number("PlaceNr"), m_pGameData, e->BoolAttribute("HidePlaceCountInKitchen"),
      e->BoolAttribute("HidePreparationTimeInKitchen"));
  Xml::ForEachChild(e, "Apparatus",
                    [&](const XMLElement* apparatus) { machine->AddApparatusName(apparatus->Attribute("Name")); });
  m_machines.push_back(std::move(machine));
}

// Works on machines already read, so Load for the current location must come first.
void CSpecialOfferMachines::AttachToCurrentLocation()
{
  if (!m_pGameData)
    return;
  for (SSpecialOfferMachine* machine : GetMachines(m_pGameData->m_iCurrentLocation))
    machine->AttachToApparatus();
}

// A location of -1 stands for all of them.
void CSpecialOfferMachines::ExpireOffers(int location)
{
  for (const auto& machine : m_machines)
    if (location == -1 || machine->location == location)
      ExpireIfOver(machine->location, machine->typeId);
}

void CSpecialOfferMachines::Clear()
{
  // The current restaurant's automatic parts must not keep a machine that goes.
  if (ILocationData* restaurant = m_pGameData ? m_pGameData->GetLocationData() : nullptr)
    for (IApparatus* apparatus : restaurant->GetApparatusList())
      if (SAutomaticPart* part = apparatus->GetAutomaticPart())
        part->machine = nullptr;
  // Comes after the parts have let go, since this deletes the machines. Pointers from GetMachines
  // and FindByLocation end here too.
  m_machines.clear();
}

} // namespace Ovenfly
