#pragma once
#include "Src/Dialogs/ovButton.h"

namespace Ovenfly {

// A restaurant-map button with a ribbon sprite ("UI_Element" "Ribbon") that
// the map shows itself: state changes leave it alone.
class CMerchandiseButton : public CButton {
public:
  CMerchandiseButton() : CButton("Button_Merchandise", nullptr) {}

  void AddLayoutObject(IObject* object) override;

  IObject* m_pRibbon = nullptr; // not owned
};

} // namespace Ovenfly
