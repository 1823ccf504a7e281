/*
 * Unlocks appliances of a loaded restaurant, singly or up to a given level, and spreads the
 * resulting marks to dependants. UnlockApparatusesUpToLevel picks the appliances and sends each
 * through UnlockApparatus, which does the unlock between two events. Marks on base ingredients
 * must be set before the final pass, which copies them to dependent appliances and ingredients.
 */
#include <algorithm>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Src/Game/ovApparatusModel.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovUserEvents.h"

namespace Ovenfly {

void CLocationData::UnlockApparatus(IApparatus* apparatus)
{
  if (!apparatus)
    return;
  Ulmara::CEventDispatcher* dispatcher = m_level.dispatcher;
  CObjectArg arg(apparatus);
  if (dispatcher)
    dispatcher->Send(int(EUserEventType::PreNewApparatusUnlocked), &arg);
  apparatus->Unlock();
  RebuildActiveApparatusList();
  if (apparatus->m_iKind == IApparatus::KIND_HEAP && apparatus->IsCountLimited()) {
    CIngredient* base = apparatus->GetBaseIngredient();
    if (m_pGameData) {
      if (IServerManager* server = m_pGameData->GetServerManager())
        server->SendPurchaseItem(GetLocationNr(), "cupcakesUnlock", base ? base->GetName() : "", 0);
      // The refill is added to the portions already there: 2 portions and a refill of 5 give 7.
      // With a limited base ingredient a negative sum becomes 0.
      int count = apparatus->GetPortionCount() + m_pGameData->GetCupcakesRefill(1).refill;
      if (base && base->m_bLimited)
        count = std::max(count, 0);
      apparatus->SetCupcakeCounts(count);
    }
  }
  apparatus->SetUpgradeLevel(apparatus->GetUpgradeLevel(), true);
  if (dispatcher)
    dispatcher->Send(int(EUserEventType::NewApparatusUnlocked), &arg);
}

void CLocationData::UnlockApparatusesUpToLevel(int level)
{
  // Walks a copy, so the loop stays valid even if unlocking changes m_apparatus.
  for (IApparatus* apparatus : std::vector<IApparatus*>(m_apparatus)) {
    if (apparatus->m_bBought || apparatus->GetUnlockLevel() > level)
      continue;
    if (apparatus->m_iKind != IApparatus::KIND_HEAP)
      apparatus->m_bShown = true;
    if (CIngredient* base = apparatus->GetBaseIngredient(); base && !base->m_bAvailable)
      base->m_bNewMark = true;
    UnlockApparatus(apparatus);
  }
  // Copies false as well as true, so a dependant loses its mark when its ingredient has none. It
  // is a single pass in list order: a mark handed to an ingredient further on is passed along in
  // turn, one handed to an earlier ingredient is not.
  for (CIngredient* ingredient : m_ingredients)
    for (const SIngredientDependant& dependant : ingredient->m_dependants) {
      if (dependant.kind == SIngredientDependant::KIND_APPARATUS) {
        if (IApparatus* apparatus = FindApparatus(dependant.name.c_str()))
          apparatus->m_bShown = ingredient->m_bNewMark;
      } else if (dependant.kind == SIngredientDependant::KIND_INGREDIENT) {
        if (CIngredient* other = FindIngredient(dependant.name.c_str()))
          other->m_bNewMark = ingredient->m_bNewMark;
      }
    }
}

} // namespace Ovenfly
