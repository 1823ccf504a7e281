// Spine animations of an item place, named after the item, its upgrade
// level and the action.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/TrackEntry.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutObjects.h"

namespace Ovenfly {
namespace {

using Ulmara::CSpineAnimation;
using Ulmara::Layout::IObject;

// The four names of an action, in the order they are tried.
std::array<std::string, 4> ActionNames(const char* action, const COutputItem* item)
{
  // For an item named Pan at level 2 and the action "Add" this gives Pan_Add, Pan_Add_Loop,
  // Pan_2_Add and Pan_2_Add_Loop. A name without the level therefore wins over a levelled one when
  // the skeleton has both. The item must not be null.
  std::array<std::string, 4> names;
  const int level = item->GetUpgradeLevel();
  FormatString(names[0], "%s_%s", item->GetName(), action);
  FormatString(names[1], "%s_%s_Loop", item->GetName(), action);
  FormatString(names[2], "%s_%d_%s", item->GetName(), level, action);
  FormatString(names[3], "%s_%d_%s_Loop", item->GetName(), level, action);
  return names;
}

} // namespace

// An instance registered through AddSpineObject takes precedence over the animation the layout
// object carries itself. The result is null for a null object or one that is no spine, so callers
// test it before use.
CSpineAnimation* CItemData::SpineInstance(const IObject* object) const
{
  for (const SItemSpine& spine : m_spineObjects)
    if (spine.object == object)
      return spine.animation;
  auto* spine = dynamic_cast<const Ulmara::Layout::CSpineAnimObject*>(object);
  return spine ? spine->GetAnimation() : nullptr;
}

// Clearing comes first, so that no running track poses the skeleton again after the reset. The
// update by zero seconds applies the setup pose without moving time on.
void CItemData::RestartSpinePose(const IObject* object) const
{
  if (CSpineAnimation* animation = SpineInstance(object)) {
    animation->ClearAnimation();
    animation->SetToSetupPose();
    animation->Update(0.0f);
  }
}

void CItemData::AddSpineObject(IObject* object)
{
  auto* spine = dynamic_cast<Ulmara::Layout::CSpineAnimObject*>(object);
  CSpineAnimation* own = spine ? spine->GetAnimation() : nullptr;
  if (!own)
    return;
  // Made from the master, so it outlives the object's own instance.
  CSpineAnimation* master = own->GetMaster() ? own->GetMaster() : own;
  // SpineInstance searches from the front, so if an object is added twice the first instance is
  // the one found.
  m_spineObjects.push_back({object, master->CreateInstance()});
}

// Walks the item's records and not m_spineObjects: an instance whose object has no record here
// gets no time from this loop.
void CItemData::UpdateSpineObjects(float dt)
{
  for (const SItemObject* record : m_objects)
    if (IsSpine(record))
      if (CSpineAnimation* instance = SpineInstance(record->object))
        instance->Update(dt);
}

// Starts the first of the four names the skeleton knows and ignores the rest; false means that
// none exists or that the item or instance is null.
bool CItemData::PlayItemAnimation(const char* action, const COutputItem* item, CSpineAnimation* instance)
{
  if (!item || !instance)
    return false;
  for (const std::string& name : ActionNames(action, item)) {
    if (!instance->DoesAnimationExist(name.c_str()))
      continue;
    // The track follows the number of held items: none or one gives track 0, three give track 2.
    const int track = std::max(int(m_held.size()) - 1, 0);
    instance->SetAnimation(name.c_str(), name.find("_Loop") != std::string::npos, track);
    instance->Update(kPoseStep);
    return true;
  }
  return false;
}

// Clears, for each of the four names, the first track that plays it. The track count is read again
// for each name because clearing a track may change it.
bool CItemData::StopItemAnimations(const char* action, const COutputItem* item, CSpineAnimation* instance)
{
  if (!item || !instance || !instance->GetState())
    return false;
  bool cleared = false;
  for (const std::string& name : ActionNames(action, item)) {
    const int tracks = instance->GetState()->TrackCount();
    for (int track = 0; track < tracks; ++track) {
      const char* playing = instance->GetCurrentAnimationName(track);
      if (playing && name == playing) {
        instance->ClearAnimationTrack(track);
        instance->Update(kPoseStep);
        cleared = true;
        break;
      }
    }
  }
  // A cleared track can leave the skeleton in its last pose. The setup pose is restored only when
  // track 0 is empty, so an animation still running there is not disturbed.
  if (cleared && !instance->GetState()->GetCurrent(0))
    instance->SetToSetupPose();
  return cleared;
}

CSpineAnimation* CItemData::PlayAppearAnimation(const COutputItem* item)
{
  if (!item)
    return nullptr;
  CSpineAnimation* started = nullptr;
  std::string plain, levelled;
  FormatString(plain, "%s_Appear", item->GetName());
  FormatString(levelled, "%s_%d_Appear", item->GetName(), item->GetUpgradeLevel());
  for (SItemObject* record : m_objects) {
    CSpineAnimation* instance = IsSpine(record) ? SpineInstance(record->object) : nullptr;
    if (!instance)
      continue;
    // Both names go to track 0 with the levelled one last, so it replaces the plain one where a
    // skeleton has both.
    for (const std::string* name : {&plain, &levelled})
      if (instance->DoesAnimationExist(name->c_str())) {
        record->visible = true;
        instance->SetAnimation(name->c_str(), false, 0);
        started = instance;
      }
    instance->Update(kPoseStep);
  }
  // With several spines started, the caller gets the last one in record order; null means none had
  // an appear animation.
  return started;
}

bool CItemData::PlayPreDisperseAnimation(const COutputItem* item)
{
  bool played = false;
  for (const SItemObject* record : m_objects)
    if (CSpineAnimation* instance = IsSpine(record) ? SpineInstance(record->object) : nullptr) {
      StopItemAnimations("Add", item, instance);
      // The call stands before "|| played" so that every spine gets its animation; the other way
      // round, the first success would skip the rest.
      played = PlayItemAnimation("PreDisperse", item, instance) || played;
    }
  return played;
}

// The caller names the two actions that must end before "Disperse" starts, as they may run on
// other tracks and would go on posing the skeleton.
bool CItemData::PlayDisperseAnimation(const COutputItem* item, const char* stopFirst, const char* stopSecond)
{
  bool played = false;
  for (const SItemObject* record : m_objects)
    if (CSpineAnimation* instance = IsSpine(record) ? SpineInstance(record->object) : nullptr) {
      StopItemAnimations(stopFirst, item, instance);
      StopItemAnimations(stopSecond, item, instance);
      played = PlayItemAnimation("Disperse", item, instance) || played;
    }
  return played;
}

bool CItemData::PlayDiscardAnimation(const COutputItem* item)
{
  for (const SItemObject* record : m_objects)
    if (CSpineAnimation* instance = IsSpine(record) ? SpineInstance(record->object) : nullptr) {
      // Each earlier action is stopped before "Discard" starts; IsDiscardAnimationRunning then
      // tells whether it still plays.
      for (const char* action : {"Add", "Disperse", "PreDisperse"})
        StopItemAnimations(action, item, instance);
      PlayItemAnimation("Discard", item, instance);
    }
  return false;
}

bool CItemData::IsDiscardAnimationRunning() const
{
  for (const SItemRecord& held : m_held) {
    if (!held.item)
      continue;
    const std::array<std::string, 4> names = ActionNames("Discard", held.item);
    for (const SItemObject* record : m_objects) {
      const CSpineAnimation* instance = IsSpine(record) ? SpineInstance(record->object) : nullptr;
      if (!instance || !instance->GetState())
        continue;
      for (int track = 0; track < instance->GetState()->TrackCount(); ++track) {
        const Platform::Spine::TrackEntry* entry = instance->GetState()->GetCurrent(track);
        const char* playing = instance->GetCurrentAnimationName(track);
        // A finished animation can stay current on its track, so its name alone proves nothing.
        // With an end at 1.0 a track time of 0.4 counts as running and 1.0 does not; a looping one
        // counts until it is cleared.
        if (entry && playing && std::find(names.begin(), names.end(), playing) != names.end() &&
            (entry->loop || entry->trackTime < entry->animationEnd))
          return true;
      }
    }
  }
  return false;
}

} // namespace Ovenfly
