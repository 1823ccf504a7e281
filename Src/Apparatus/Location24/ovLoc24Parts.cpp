/*
 * Finds and prepares the level-bound Spine pots that the noodle cooker and the spawner both use,
 * the second function building on the first.
 */
#include "Src/Apparatus/Location24/ovLoc24Parts.h"

#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovLayoutProperties.h"

namespace Ovenfly {

Ulmara::Layout::IObject* FindLevelPot(const std::vector<Ulmara::Layout::IObject*>& pots, int level, int place)
{
  // The first match wins, so a later pot with the same level and place is not reached.
  for (Ulmara::Layout::IObject* pot : pots)
    if (GetPropertyApparatusUpgrade(pot) == level && GetPropertyPlaceNR(pot) == place)
      return pot;
  return nullptr;
}

std::vector<Ulmara::Layout::IObject*> ShowLevelPots(const std::vector<Ulmara::Layout::IObject*>& pots, int level,
                                                    int placeCount, const char* skin)
{
  std::vector<Ulmara::Layout::IObject*> shown;
  for (int place = 1; place <= placeCount; ++place) {
    Ulmara::Layout::IObject* pot = FindLevelPot(pots, level, place);
    Ulmara::CSpineAnimation* animation = AnimationOf(pot);
    if (!animation)
      continue;
    pot->SetVisible(true);
    // Resetting the pose first clears what the last clip left on the bones. Pots of other levels
    // are not touched.
    animation->SetToSetupPose();
    animation->SetSkin(skin);
    shown.push_back(pot);
  }
  return shown;
}

} // namespace Ovenfly
