#pragma once
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Managers/ovShopListener.h"

namespace Ovenfly {

// A restaurant-map button with a ribbon sprite ("UI_Element" "Ribbon") that
// the map shows itself: state changes leave it alone. It is the map's shop
// control: shown while the backend names a merchandise shop.
class CMerchandiseButton : public CButton, public IShopControl {
public:
  CMerchandiseButton() : CButton("Button_Merchandise", nullptr) {}

  void AddLayoutObject(IObject* object) override;
  void SetShown(bool shown) override;
  bool IsShown() const override { return m_state != Hidden; }

  IObject* m_pRibbon = nullptr; // not owned
};

} // namespace Ovenfly
