#pragma once
#include "Src/Apparatus/ovAutoCooker.h"

namespace Ovenfly {

// Restaurant 23's auto-cooker: a finished batch also stops every "Active"
// emitter and, when heard, lights the "Finished" emitters of place 1.
class CLoc23AutoCooker : public CAutoCooker {
public:
  using CAutoCooker::CAutoCooker;

  void FinishCooking(bool playSound) override;
};

} // namespace Ovenfly
