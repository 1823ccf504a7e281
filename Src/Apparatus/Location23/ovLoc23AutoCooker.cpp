#include "Src/Apparatus/Location23/ovLoc23AutoCooker.h"

#include "Src/Apparatus/ovApparatusLayout.h"

namespace Ovenfly {

void CLoc23AutoCooker::FinishCooking(bool playSound)
{
  CAutoCooker::FinishCooking(playSound);
  for (Ulmara::Layout::IObject* effect : m_lActiveEffects)
    StopEmitter(EmitterOf(effect));
  // A silent finish is a reset: nothing was cooked to show.
  if (playSound)
    StartFinishedEmitters(1);
}

} // namespace Ovenfly
