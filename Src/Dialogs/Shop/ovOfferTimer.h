#pragma once
#include "Src/Dialogs/Shop/ovShopTimer.h"

namespace Ovenfly::Shop {

class CShopDialog;

// An offer tile's countdown in the shop; it shows and hides its objects
// through the shop, which knows which of them it draws scrolled.
class COfferTimer : public CShopTimer {
public:
  // The shop may be null (the tile stands alone).
  explicit COfferTimer(CShopDialog* shop);

protected:
  void SetObjectVisible(Ulmara::Layout::IObject* object, bool visible) override;

private:
  CShopDialog* m_pShop; // not owned; outlives its tiles
};

} // namespace Ovenfly::Shop
