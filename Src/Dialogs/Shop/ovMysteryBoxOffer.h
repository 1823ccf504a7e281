#pragma once
#include "Src/Dialogs/Shop/ovOfferLayout.h"

namespace Ovenfly::Shop {

// The mystery box's tile: an offer tile with a help button that opens the
// loot-box disclosure.
class CMysteryBoxOffer : public COfferLayout {
public:
  using COfferLayout::COfferLayout;

  void Build() override;
  void PlaceButton() override;

  CButton* GetHelpButton() const { return m_pHelpButton; }

private:
  void PlaceHelpButton();

  CButton* m_pHelpButton = nullptr;               // owned by m_buttons
  Ulmara::Layout::IObject* m_pHelpZone = nullptr; // the dummy it stands on
};

} // namespace Ovenfly::Shop
