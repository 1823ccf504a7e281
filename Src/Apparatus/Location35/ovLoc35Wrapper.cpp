/*
 * Plays the wraps' add animations one after another on each place. PlayAddAnimation starts a
 * dropped ingredient's animation at once or puts it in that place's queue, and OnAnimationComplete
 * takes the next one out when a wrap's animation ends. ResetForLevel empties the queues and
 * installs that callback with the place's plate as its user data, which is how the callback finds
 * its queue.
 */
#include "Src/Apparatus/Location35/ovLoc35Wrapper.h"

#include <cstdio>

#include "Framework/Core/ulFunction.h"
#include "Framework/Layout/ulIObject.h"
#include "Platform/Spine/Animation.h"
#include "Platform/Spine/TrackEntry.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLayoutProperties.h"

namespace Ovenfly {

bool CLoc35Wrapper::BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen)
{
  // A kept zone ends here, and the base class never sees it.
  if (m_zones.Bind(object, GetName()))
    return false;
  return CLoc20Wrapper::BindLayoutObject(object, kitchen);
}

void CLoc35Wrapper::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CLoc20Wrapper::ParseEquipmentXML(element);
  // Bind ignores a numbered zone above the allocated count, so this has to run before the layout
  // is bound.
  m_zones.Allocate(kPlaces);
}

void CLoc35Wrapper::UnbindLayout()
{
  CLoc20Wrapper::UnbindLayout();
  m_zones.Forget();
}

bool CLoc35Wrapper::HitTest(const Vector2& point) const { return m_zones.MachineContains(point); }

bool CLoc35Wrapper::HitTestPlace(int place, const Vector2& point) const { return m_zones.PlaceContains(place, point); }

void CLoc35Wrapper::StartAddAnimation(CItemNode* place, const COutputItem* item)
{
  if (!item)
    return;
  char name[96];
  // An item named ham at level 3 asks for "add_ham_03lvl".
  std::snprintf(name, sizeof name, "add_%s_%02dlvl", item->GetName(), item->GetUpgradeLevel());
  // The track is the number of items held at the start. The third item finds three held and plays
  // on track 3, leaving tracks 1 and 2 to the earlier ones.
  const int track = int(place->GetItemData().m_held.size());
  for (Ulmara::Layout::IObject* spine : m_apPlaceSpine)
    if (spine && GetPropertyPlaceNR(spine) == place->GetPlaceNumber())
      PlayPartAnimation(spine, name, track, false);
}

void CLoc35Wrapper::PlayAddAnimation(CItemNode* place, const COutputItem* item)
{
  Ulmara::Layout::IObject* wrap = nullptr;
  for (Ulmara::Layout::IObject* spine : m_apPlaceSpine)
    if (spine && GetPropertyPlaceNR(spine) == place->GetPlaceNumber()) {
      wrap = spine;
      break;
    }
  const int slot = Slot(place->GetPlaceNumber());
  if (!wrap || !item || slot < 0)
    return;
  // The previous ingredient's add animation plays on the track below.
  const std::vector<SItemRecord>& held = place->GetItemData().m_held;
  // The item's index in the held list is also the track of the ingredient before it: an item at
  // index 2 was added as the third, and the second one played on track 2. With duplicates the last
  // index wins. An item that is not held leaves -1 and has nothing to wait for.
  int track = -1;
  for (size_t n = 0; n < held.size(); ++n)
    if (held[n].item == item)
      track = int(n);
  // An ingredient still waiting keeps later ones waiting behind it.
  std::deque<const COutputItem*>& pending = m_lstPendingAdds[slot];
  Ulmara::CSpineAnimation* animation = AnimationOf(wrap);
  if (pending.empty() && (track == -1 || !animation || animation->IsComplete(track)))
    StartAddAnimation(place, item);
  else
    pending.push_back(item);
}

void CLoc35Wrapper::OnAnimationComplete(const Ulmara::CSpineAnimation::SEventFunctionParams& params)
{
  auto* place = static_cast<CItemNode*>(params.userData);
  if (place) {
    OnWrapComplete(place);
    const int slot = Slot(place->GetPlaceNumber());
    // In automatic work the queue stays as it is; ResetForLevel empties it.
    if (!IsAutomatic() && slot >= 0 && !m_lstPendingAdds[slot].empty()) {
      const COutputItem* next = m_lstPendingAdds[slot].front();
      m_lstPendingAdds[slot].pop_front();
      StartAddAnimation(place, next);
    }
  }
  // The event goes out even without a place, and with an empty name when the entry has no
  // animation.
  const Platform::Spine::Animation* finished = params.entry ? params.entry->animation : nullptr;
  SendApparatusEvent(EUserEventType::AnimationFinished, finished ? finished->Name().c_str() : "", -1);
}

// Outputs and components are tried in list order and the first skin found ends the search. Without
// a match the wrap goes back to no skin.
void CLoc35Wrapper::ChooseComponentSkin(Ulmara::CSpineAnimation& animation) const
{
  for (const COutputItem* output : m_lOutputs) {
    if (output->m_eOutput != COutputItem::OUTPUT_DISH)
      continue;
    for (const SItemRecord& component : static_cast<const CDish*>(output)->m_components) {
      if (!component.item)
        continue;
      char skin[96];
      std::snprintf(skin, sizeof skin, "%s_%02dlvl", component.item->GetName(), component.item->GetUpgradeLevel());
      if (animation.FindSkin(skin)) {
        animation.SetSkin(skin);
        return;
      }
    }
  }
  animation.SetSkin(nullptr);
}

void CLoc35Wrapper::ResetForLevel()
{
  for (auto& pending : m_lstPendingAdds)
    pending.clear();
  CLoc20Wrapper::ResetForLevel();
  const Ulmara::FunctionMember<CLoc35Wrapper, void, const Ulmara::CSpineAnimation::SEventFunctionParams&> listener(
      this, &CLoc35Wrapper::OnAnimationComplete);
  // Slots count from 0 and places from 1, so slot 0 belongs to plate 1.
  for (int slot = 0; slot < kPlaces; ++slot)
    for (Ulmara::Layout::IObject* spine : {m_apPlaceSpine[slot], m_apAutoSpine[slot]})
      if (Ulmara::CSpineAnimation* animation = AnimationOf(spine))
        animation->SetCompleteListener(&listener, FindPlate(slot + 1));
  for (Ulmara::Layout::IObject* spine : m_apPlaceSpine) {
    Ulmara::CSpineAnimation* animation = AnimationOf(spine);
    if (!animation)
      continue;
    // The order matters: old tracks go first, then the skin is set, and the setup pose comes last
    // because Spine takes the slots' attachments from the skin active at that moment.
    animation->ClearAnimation();
    ChooseComponentSkin(*animation);
    animation->SetToSetupPose();
  }
}

} // namespace Ovenfly
