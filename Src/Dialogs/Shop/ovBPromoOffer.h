#pragma once
#include "Src/Dialogs/Shop/ovOfferLayout.h"

namespace Ovenfly::Shop {

// A partner promotion's tile: its button opens the partner's page while the
// partner's product is not installed (offline, the no-internet notice), and
// sells nothing.
class CBPromoOffer : public COfferLayout {
public:
  using COfferLayout::COfferLayout;

  void Buy() override;
};

} // namespace Ovenfly::Shop
