#pragma once
#include "Src/Apparatus/Location28/ovLoc28SoupMaker.h"

namespace Ovenfly {

// Restaurant 32's nacho machine: restaurant 28's soup maker whose picture
// settles back to "Idle" once its work speed is reset.
class ovLoc32NachoMachine : public CLoc28SoupMaker {
public:
  using CLoc28SoupMaker::CLoc28SoupMaker;

  void ResetWorkSpeed() override;
};

} // namespace Ovenfly
