/*
 * Plays the steps of a wrapping table as Spine animations picked by ingredient and level.
 * PlaceBase shows a place's spine and starts the base ingredient's animation, PlayAddAnimation
 * layers further ingredients on other tracks, and StartWrapping replaces them all with the
 * wrapping animation. Spines are matched to plates by their place number, not by array index.
 */
#include "Src/Apparatus/Location27/ovLoc27Wrapper.h"

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/Location27/ovLoc27Parts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Nodes/ovApparatusNode.h"

namespace Ovenfly {

using Ulmara::Layout::IObject;

namespace {

// Back to the setup pose, then the animation once from its start.
void PlayFromSetupPose(IObject* spine, const std::string& name)
{
  // The animation is used unchecked, so callers test AnimationOf first. An empty name leaves the
  // spine standing in its setup pose.
  Ulmara::CSpineAnimation* animation = AnimationOf(spine);
  animation->ClearAnimation();
  animation->SetToSetupPose();
  if (!name.empty())
    PlayPartAnimation(spine, name.c_str(), 0, false);
}

} // namespace

std::string CLoc27Wrapper::FindAnimation(const IObject* spine, const char* prefix, const COutputItem* ingredient)
{
  const std::string name = std::string(prefix) + (ingredient ? ingredient->GetName() : "");
  // The levelled name is tried first. The prefix "wrapping" without an ingredient gives
  // "wrapping_0lvl", then "wrapping".
  return FirstAnimation(spine, {name + "_" + LevelName(ingredient ? ingredient->GetUpgradeLevel() : 0), name});
}

void CLoc27Wrapper::ResetForLevel()
{
  // Named before the reset applies it, so the current level's skin shows
  // from this reset on.
  FormatString(m_sSkinName, "%s_%s", m_pcBaseIngredient ? m_pcBaseIngredient->GetName() : "",
               LevelName(BaseLevel()).c_str());
  CLoc20Wrapper::ResetForLevel();
  for (IObject* spine : m_apPlaceSpine)
    if (spine)
      UseSpineRenderer(spine);
}

int CLoc27Wrapper::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  // The inherited tap does the pick-up; any result other than a started drag passes through
  // unchanged.
  const int result = CLoc20Wrapper::OnTap(point, dragSlot);
  if (result != kTapDragStarted || !m_pcKindDragNode)
    return result;
  // A picked-up wrap: lifted by its first shown picture (the last one when
  // none shows), for every kind of pointer.
  const SItemObject* picture = nullptr;
  for (const SItemObject* record : m_pcKindDragNode->GetItemData().m_objects) {
    picture = record;
    if (record->visible)
      break;
  }
  // The picture is null only when the drag node has no records, and the lift is then computed from
  // height 0.
  m_pcKindDragNode->m_grabOffset = {0.0f, DragLift(picture ? picture->object->GetSize().y : 0.0f)};
  return result;
}

void CLoc27Wrapper::PlaceBase(CItemNode* plate)
{
  if (IsAutomatic())
    return;
  const int slot = Slot(plate->GetPlaceNumber());
  for (int n = 0; n < kPlaces; ++n) {
    IObject* spine = m_apPlaceSpine[n];
    if (!spine || GetPropertyPlaceNR(spine) != plate->GetPlaceNumber())
      continue;
    spine->SetVisible(true);
    // A matching spine without an animation is shown but not bound to the plate, and the search
    // goes on.
    if (!AnimationOf(spine))
      continue;
    plate->GetItemData().m_pOutputObject = spine;
    if (slot >= 0)
      spine->SetScaleProperty(m_avPlaceScale[slot]);
    spine->UpdateTransform();
    PlayFromSetupPose(spine, FindAnimation(spine, "add_", m_pcBaseIngredient));
    break;
  }
  // Reached even when no spine matched, so the place still takes the base and starts again at cook
  // stage 0.
  PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
  SetFlags(plate->GetPlaceNumber(), false, true);
  plate->GetItemData().m_iCookStage = 0;
  plate->m_bActive = true;
}

void CLoc27Wrapper::PlayAddAnimation(CItemNode* place, const COutputItem* item)
{
  if (!item)
    return;
  // The number of held items picks the track: with two held, the new animation plays on track 2
  // and leaves tracks 0 and 1 alone.
  const int track = int(place->GetItemData().m_held.size());
  for (IObject* spine : m_apPlaceSpine)
    if (spine && GetPropertyPlaceNR(spine) == place->GetPlaceNumber()) {
      const std::string name = FindAnimation(spine, "add_", item);
      if (!name.empty())
        PlayPartAnimation(spine, name.c_str(), track, false);
    }
}

void CLoc27Wrapper::StartWrapping(CItemNode* place)
{
  for (IObject* spine : m_apPlaceSpine) {
    Ulmara::CSpineAnimation* animation = AnimationOf(spine);
    // Track 0 carries the base's animation from PlaceBase. Until it has finished, the call changes
    // nothing and the place is not marked as wrapping.
    if (!animation || !animation->IsComplete(0) || GetPropertyPlaceNR(spine) != place->GetPlaceNumber())
      continue;
    spine->SetVisible(true);
    // The skin carries the level's look.
    PlayFromSetupPose(spine, FindAnimation(spine, "wrapping", nullptr));
    if (const int slot = Slot(place->GetPlaceNumber()); slot >= 0)
      m_abWrapping[slot] = true;
    PlaySound(APPARATUS_SOUND_STARTED, true);
    return;
  }
}

} // namespace Ovenfly
