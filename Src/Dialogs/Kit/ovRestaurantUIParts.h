/*
 * Declares the concrete factory behind the restaurant screen's part interface: three calls hand a
 * new part to the caller as a unique_ptr, and the fourth works on a spine object passed in.
 */
#pragma once
#include "Src/Game/ovRestaurantUIParts.h"

namespace Ovenfly {

// The kit's parts of the restaurant screen.
class CRestaurantUIParts : public IRestaurantUIParts {
public:
  std::unique_ptr<ICustomersLayer> MakeCustomersLayer() override;
  std::unique_ptr<IRefillButton> MakeRefillButton(Ulmara::Layout::IObject* object) override;
  std::unique_ptr<IPanelButton> MakePanelButton(const char* part, Ulmara::Layout::IObject* object) override;
  void DressCustomerSpine(Ulmara::Layout::IObject* spine, const float& lighten) override;
};

} // namespace Ovenfly
