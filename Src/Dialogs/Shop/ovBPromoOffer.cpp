#include "Src/Dialogs/Shop/ovBPromoOffer.h"

#include "Src/Dialogs/Shop/ovPartnerPage.h"
#include "Src/Managers/RVSWrapper/ovOffer.h"

namespace Ovenfly::Shop {

void CBPromoOffer::Buy()
{
  const RVSWrapper::SOffer* offer = GetOffer();
  if (!offer)
    return;
  // The link comes from the backend: only a web page is opened.
  const RVSWrapper::SOfferAppPromotion& promotion = offer->descriptor.AppPromotion;
  if (promotion.present && promotion.NotInstalled)
    OpenPartnerPage(m_pGameData, promotion.webLink, "Shop");
}

} // namespace Ovenfly::Shop
