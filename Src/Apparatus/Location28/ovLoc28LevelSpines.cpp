/*
 * Keeps one Spine object per upgrade level, poses it, fits its speed to a run, and tracks
 * requested layout parts. Machines store the objects while binding and look up the current level's
 * one when they need it.
 */
#include "Src/Apparatus/Location28/ovLoc28LevelSpines.h"

#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/Spine/Animation.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovLayoutProperties.h"

namespace Ovenfly {

void StoreLevelSpine(LevelSpines& spines, Ulmara::Layout::IObject* spine, const char* apparatusName)
{
  const int level = GetPropertyApparatusUpgrade(spine);
  if (level < 0 || level >= int(spines.size())) {
    Platform::System::Log("%s: Spine object of level %d ignored", apparatusName ? apparatusName : "", level);
    return;
  }
  // A second object of the same level replaces the first.
  spines[size_t(level)] = spine;
}

Ulmara::Layout::IObject* LevelSpine(const LevelSpines& spines, int level)
{
  return level >= 0 && level < int(spines.size()) ? spines[size_t(level)] : nullptr;
}

namespace {

void Loc28LevelSpinesPoseAt(Ulmara::Layout::IObject* spine, const char* animation, bool atEnd)
{
  if (!spine)
    return;
  spine->SetVisible(true);
  if (Ulmara::CSpineAnimation* instance = AnimationOf(spine)) {
    instance->SetAnimation(animation, false, 0);
    // The full duration as track time gives the last frame; the zero-length update then applies
    // the pose without advancing it.
    instance->SetTrackTime(0, atEnd ? instance->GetAnimationDuration(animation) : 0.0f);
    instance->Update(0.0f);
  }
}

} // namespace

void PoseAtStart(Ulmara::Layout::IObject* spine, const char* animation) { Loc28LevelSpinesPoseAt(spine, animation, false); }

void PoseAtEnd(Ulmara::Layout::IObject* spine, const char* animation) { Loc28LevelSpinesPoseAt(spine, animation, true); }

void SetWorkPace(Ulmara::Layout::IObject* spine, float seconds)
{
  Ulmara::CSpineAnimation* instance = AnimationOf(spine);
  if (!instance)
    return;
  if (seconds == 0.0f) {
    instance->SetTimeScale(1.0f);
    return;
  }
  const Platform::Spine::Animation* first = instance->GetFirstAnimation();
  // A 2 second animation over an 8 second run gets scale 0.25. A negative length leaves the scale
  // as it was.
  if (first && seconds > 0.0f)
    instance->SetTimeScale(first->Duration() / seconds);
}

void CHeldLayoutParts::Request(const Ulmara::Layout::IObject* part)
{
  if (!part)
    return;
  RequestLayoutPart(part);
  // A part requested twice is listed twice, so its releases balance its requests.
  m_parts.push_back(part);
}

void CHeldLayoutParts::ReleaseAll()
{
  for (const Ulmara::Layout::IObject* part : m_parts)
    ReleaseLayoutPart(part);
  // Emptying the list makes a second call release nothing.
  m_parts.clear();
}

} // namespace Ovenfly
