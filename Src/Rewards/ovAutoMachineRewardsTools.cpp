/*
 * Gives a restaurant's special-offer machine for good. The save's offer status links the steps:
 * ApplyItem writes OfferMinus1, and AddLayoutObject sorts an open restaurant with that status into
 * the maxed list, so the machine no longer counts as available. The live kitchen is then brought
 * into line according to the screen that is showing.
 */
#include "Src/Rewards/ovAutoMachineRewardsTools.h"

#include "Src/Currency/ovItemCatalog.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovApparatusModel.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Rewards/ovRewardCatalog.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {

void CAutoMachineRewardsTools::AddLayoutObject(Ulmara::Layout::IObject* object)
{
  const int restaurant = PlaceOf(object);
  // The -1 stands in for an index: a candidate here is told apart by its restaurant alone.
  SRewardCandidate* candidate = restaurant < 1 ? nullptr : AddToCandidate(object, restaurant, -1);
  if (!candidate)
    return;
  const Currency::SRestaurantCatalog* catalog = Currency::FindRestaurantCatalog(restaurant);
  // A restaurant without a catalogue entry needs only level 0; with an offerGameLevel of 10, a
  // player who has reached level 9 still has the machine in the not-open list.
  const int gameLevel = catalog ? catalog->offerGameLevel : 0;
  int list = ListNotOpen;
  if (IsOpen(restaurant) && ReachedLevel(restaurant) >= gameLevel) {
    const int status = Record().GetSpecialMachineOfferStatus(restaurant);
    const bool owned = status == SSaveData::OfferMinus1 || status == SSaveData::OfferMinus2;
    list = owned ? ListMaxed : ListAvailable;
  }
  MoveTo(candidate, list);
}

void CAutoMachineRewardsTools::BuildCard(const SReward& reward, std::vector<SRewardCard>& cards)
{
  SRewardCard card = MakeCard(reward, "");
  const Currency::SRestaurantCatalog* catalog = Currency::FindRestaurantCatalog(reward.restaurant);
  card.itemName = Phrase(catalog ? catalog->offerNameId : std::string());
  card.usedIn = GetLocationName(reward.restaurant);
  cards.push_back(std::move(card));
}

void CAutoMachineRewardsTools::ApplyItem(const SReward& reward)
{
  const Currency::SRestaurantCatalog* catalog = Currency::FindRestaurantCatalog(reward.restaurant);
  const int type = catalog ? catalog->offerMachineType : 0;
  Record().SetSpecialMachineOffer(reward.restaurant, type, -1, SSaveData::OfferMinus1);
  m_pGameData->SetSaveDirty();
  if (!IsCurrentRestaurant(reward.restaurant) || IsMapShowing())
    return;
  ILocationData* location = m_pGameData->GetLocationData();
  // During a level nothing is rebuilt at once: both refreshes are queued and the machines are not
  // touched here.
  if (IsLevelScreen()) {
    location->AddPendingRefresh(ILocationData::REFRESH_APPARATUS | ILocationData::REFRESH_AUTOMATIC);
    return;
  }
  const int screen = m_pGameData->m_iCurrentAppStateKind;
  ISpecialOfferMachines* machines = m_pGameData->GetSpecialOfferMachines();
  if ((screen != LocationScreen && screen != EnvUpgrades) || !machines)
    return;
  // The list may not have been loaded for this restaurant yet; without this the loop below would
  // have nothing to expire.
  if (machines->GetMachines(reward.restaurant).empty())
    machines->Load(reward.restaurant);
  // The machine stops running as an offer; its appliances take their level
  // again so that they drop the offer's automatic part.
  for (SSpecialOfferMachine* machine : machines->GetMachines(reward.restaurant)) {
    machine->Expire();
    for (const std::string& name : machine->apparatusNames)
      if (IApparatus* apparatus = location->FindApparatus(name.c_str()))
        apparatus->SetUpgradeLevel(apparatus->GetUpgradeLevel(), true);
  }
  // Called once after the loop, so that resources asked for while the appliances took their levels
  // are loaded together.
  LoadRequestedResourcesNow();
  if (IDialogManager* dialogs = m_pGameData->GetDialogManager())
    dialogs->CloseDialog(EDialogID::SpecialOfferMachine, false);
}

} // namespace Ovenfly
