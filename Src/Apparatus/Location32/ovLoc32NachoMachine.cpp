/*
 * Sets the level's animation to "Idle" after the base speed reset; without an animation, only the
 * base reset happens.
 */
#include "Src/Apparatus/Location32/ovLoc32NachoMachine.h"

#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/ovApparatusLayout.h"

namespace Ovenfly {

void ovLoc32NachoMachine::ResetWorkSpeed()
{
  CLoc28SoupMaker::ResetWorkSpeed();
  if (Ulmara::CSpineAnimation* instance = AnimationOf(LevelAnimation()))
    instance->SetAnimation("Idle", false, 0);
}

} // namespace Ovenfly
