#pragma once
#include "Tests/Ovenfly/Loc7Support.h"

// Restaurant 18, built the same way as restaurant 7.
class Loc18Kitchen : public Loc7Kitchen {
protected:
  void SetUp() override
  {
    Loc7Kitchen::SetUp();
    game->m_iCurrentLocation = 18;
  }
};
