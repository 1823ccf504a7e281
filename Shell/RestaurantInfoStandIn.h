#pragma once
#include "Framework/Core/Application/ulEvents.h"

namespace Ulmara {
class CEventDispatcher;
}

// Until the game has its restaurant-information dialog, asking for it on a
// restaurant map goes straight into that restaurant's screen: the restaurant
// named by the request becomes the current one and the restaurant screen is
// asked for.
class CRestaurantInfoStandIn : public Ulmara::IEventHandler {
public:
  explicit CRestaurantInfoStandIn(Ulmara::CEventDispatcher* dispatcher);
  ~CRestaurantInfoStandIn() override;

  void OnEvent(const Ulmara::SEvent* event) override;

private:
  Ulmara::CEventDispatcher* m_pDispatcher;
};
