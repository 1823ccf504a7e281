/*
 * Sends a countdown's show and hide calls through the shop dialog when there is one, and otherwise
 * straight to the base timer.
 */
#include "Src/Dialogs/Shop/ovOfferTimer.h"

#include "Framework/Layout/ulIObject.h"
#include "Src/Dialogs/Shop/ovShopDialog.h"

namespace Ovenfly::Shop {

COfferTimer::COfferTimer(CShopDialog* shop) : CShopTimer("%02d:%02d:%02d"), m_pShop(shop) {}

void COfferTimer::SetObjectVisible(Ulmara::Layout::IObject* object, bool visible)
{
  if (m_pShop)
    m_pShop->SetObjectVisible(object, visible);
  else
    CShopTimer::SetObjectVisible(object, visible);
}

} // namespace Ovenfly::Shop
