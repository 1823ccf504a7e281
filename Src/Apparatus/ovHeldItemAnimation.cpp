/*
 * Picks and starts the Spine animation for an item added to a held one. The two name builders turn
 * the ingredient, its level and the caller's words into an ordered candidate list, and
 * PlayFirstFoundAnimation plays the first name the skeleton's data contains. The Play functions
 * join these two steps and do nothing without an ingredient.
 */
#include "Src/Apparatus/ovHeldItemAnimation.h"

#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/Skeleton.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovOutputItem.h"

namespace Ovenfly {
namespace {

std::string HeldItemAnimationFormat(const char* format, auto... values)
{
  std::string text;
  FormatString(text, format, values...);
  return text;
}

// A null text must not reach a "%s", so it becomes an empty string.
const char* HeldItemAnimationText(const char* text) { return text ? text : ""; }

} // namespace

// For ingredient "Egg" at level 2, other "Bacon" and name "Pan" the list runs "Pan_Egg_lvl2",
// "Pan_Egg", "Add_Egg_Pan_Bacon_lvl2", "Add_Egg_Bacon_lvl2" and so on, down to "Add_Egg". Missing
// texts leave their underscores behind, as in "Add_Egg__lvl2" for an empty extra; the later,
// shorter names cover that case.
std::vector<std::string> HeldItemAnimationNames(const COutputItem& ingredient, const COutputItem* other,
                                                const char* name, const char* extra)
{
  const char* i = ingredient.GetName();
  const int l = ingredient.GetUpgradeLevel();
  const char* n = HeldItemAnimationText(name);
  const char* o = other ? other->GetName() : "";
  const char* e = HeldItemAnimationText(extra);
  return {HeldItemAnimationFormat("%s_%s_lvl%d", n, i, l), HeldItemAnimationFormat("%s_%s", n, i),         HeldItemAnimationFormat("Add_%s_%s_%s_lvl%d", i, n, o, l),
          HeldItemAnimationFormat("Add_%s_%s_lvl%d", i, o, l), HeldItemAnimationFormat("Add_%s_%s_%s", i, n, o), HeldItemAnimationFormat("Add_%s_%s", i, o),
          HeldItemAnimationFormat("Add_%s_%s_lvl%d", i, e, l), HeldItemAnimationFormat("Add_%s_lvl%d", i, l),   HeldItemAnimationFormat("Add_%s", i)};
}

std::vector<std::string> HeldItemLevelAnimationNames(const COutputItem& ingredient, const char* prefix)
{
  const char* p = HeldItemAnimationText(prefix);
  return {HeldItemAnimationFormat("%s_%s_lvl%d", p, ingredient.GetName(), ingredient.GetUpgradeLevel()),
          HeldItemAnimationFormat("%s_%s", p, ingredient.GetName())};
}

void PlayHeldItemAnimation(Ulmara::Layout::IObject* spine, const COutputItem* ingredient, const COutputItem* other,
                           const char* name, int track, const char* extra)
{
  if (ingredient)
    PlayFirstFoundAnimation(HeldItemAnimationNames(*ingredient, other, name, extra), spine, track);
}

void PlayHeldItemLevelAnimation(Ulmara::Layout::IObject* spine, const COutputItem* ingredient, const char* prefix,
                                int track)
{
  if (ingredient)
    PlayFirstFoundAnimation(HeldItemLevelAnimationNames(*ingredient, prefix), spine, track);
}

void PlayFirstFoundAnimation(const std::vector<std::string>& candidates, Ulmara::Layout::IObject* spine, int track)
{
  // The cast gives null both for a null object and for one that is not a Spine object, so either
  // ends quietly below.
  auto* object = dynamic_cast<Ulmara::Layout::CSpineAnimObject*>(spine);
  Ulmara::CSpineAnimation* animation = object ? object->GetAnimation() : nullptr;
  if (!animation || !animation->GetState() || !animation->GetSkeleton())
    return;
  for (const std::string& candidate : candidates) {
    const Platform::Spine::Animation* found = animation->FindAnimation(candidate.c_str());
    if (!found)
      continue;
    Platform::Spine::AnimationState& state = *animation->GetState();
    Platform::Spine::Skeleton& skeleton = *animation->GetSkeleton();
    // The false means no looping: the animation plays through once on its track.
    state.SetAnimation(track, found, false);
    // The first frame shows in the frame that asked for it.
    state.Update(0.0f);
    // Apply sets the bones' local pose and the world transforms are computed from it, so these two
    // calls must keep their order.
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
    // Stopping here gives the list its meaning: a later, more general name never replaces an
    // earlier match.
    return;
  }
}

} // namespace Ovenfly
