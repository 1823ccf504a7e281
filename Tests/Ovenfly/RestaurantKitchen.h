#pragma once
#include "Tests/Ovenfly/Loc7Support.h"

// The kitchen of restaurant n, whose appliances are built as restaurant 7's.
template <int N>
class RestaurantKitchen : public Loc7Kitchen {
protected:
  void SetUp() override
  {
    Loc7Kitchen::SetUp();
    game->m_iCurrentLocation = N;
  }
};
