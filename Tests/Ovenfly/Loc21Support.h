/*
 * Sets up the Loc7 kitchen, then makes 21 the current location.
 */
#pragma once
#include "Tests/Ovenfly/Loc7Support.h"

// Restaurant 21.
class Loc21Kitchen : public Loc7Kitchen {
protected:
  void SetUp() override
  {
    Loc7Kitchen::SetUp();
    game->m_iCurrentLocation = 21;
  }
};
