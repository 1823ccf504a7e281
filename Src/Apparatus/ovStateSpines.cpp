/*
 * Drives the appliance state animations of the Spine parts in a list; parts without a Spine
 * animation are skipped.
 */
#include "Src/Apparatus/ovStateSpines.h"

#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovLayoutObjects.h"

namespace Ovenfly {

void ResetPartSpines(const std::vector<Ulmara::Layout::IObject*>& parts)
{
  for (Ulmara::Layout::IObject* part : parts)
    if (Ulmara::CSpineAnimation* animation = AnimationOf(part)) {
      animation->ClearAnimation();
      animation->SetToSetupPose();
      // A step of zero time refreshes the part in its setup pose without moving time on.
      animation->Update(0.0f);
    }
}

void UpdatePartSpines(const std::vector<Ulmara::Layout::IObject*>& parts, float dt)
{
  for (Ulmara::Layout::IObject* part : parts)
    if (Ulmara::CSpineAnimation* animation = AnimationOf(part))
      animation->Update(dt);
}

// The search ends at the first part that has the animation. Parts after it are neither changed nor
// hidden, so a caller that wants a clean start resets them first.
bool PlayPartStateAnimation(const std::vector<Ulmara::Layout::IObject*>& parts, int state, bool loop,
                            const char* skin)
{
  const char* name = ApparatusStateName(state);
  for (Ulmara::Layout::IObject* part : parts) {
    Ulmara::CSpineAnimation* animation = AnimationOf(part);
    if (!animation || !animation->DoesAnimationExist(name))
      continue;
    if (skin)
      animation->SetSkin(*skin ? skin : nullptr);
    part->SetVisible(true);
    animation->SetAnimation(name, loop, 0);
    // A small first step poses the part in the new animation before the next regular update.
    animation->Update(kPoseStep);
    return true;
  }
  return false;
}

} // namespace Ovenfly
