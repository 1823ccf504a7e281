#pragma once
#include "Tests/Ovenfly/Loc21Support.h"

// Restaurant 18, built the same way as restaurant 7; scene parts are real
// layouts as for restaurant 21.
class Loc18Kitchen : public Loc21Kitchen {
protected:
  void SetUp() override
  {
    Loc21Kitchen::SetUp();
    game->m_iCurrentLocation = 18;
  }
};
