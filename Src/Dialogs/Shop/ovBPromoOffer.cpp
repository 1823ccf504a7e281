#include "Src/Dialogs/Shop/ovBPromoOffer.h"

#include "Src/Game/ovWebPages.h"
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
    OpenWebPage(promotion.webLink, "Shop");
}

} // namespace Ovenfly::Shop
