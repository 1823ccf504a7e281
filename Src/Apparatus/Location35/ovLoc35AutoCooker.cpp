/*
 * Runs an auto-cooker whose visible work is a Spine body and whose taps are tested against zones.
 * RefreshPresentation picks the body for the current upgrade level, and the cooking, speed and
 * update methods then act on that one pointer, adding nothing to the base class when it is null. A
 * tap first looks for a full place, which can pass its item to the target appliance, and otherwise
 * falls through to starting a run.
 */
#include "Src/Apparatus/Location35/ovLoc35AutoCooker.h"

#include <cstdio>
#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/Spine/Animation.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {

bool CLoc35AutoCooker::BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen)
{
  m_zones.Bind(object, GetName());
  return CAutoCookerCombiner::BindLayoutObject(object, kitchen);
}

void CLoc35AutoCooker::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CAutoCookerCombiner::ParseEquipmentXML(element);
  m_zones.Allocate(m_iMaxPlaceCount);
}

void CLoc35AutoCooker::UnbindLayout()
{
  CAutoCookerCombiner::UnbindLayout();
  m_zones.Forget();
}

bool CLoc35AutoCooker::HitTest(const Vector2& point) const { return m_zones.MachineContains(point); }

void CLoc35AutoCooker::RefreshPresentation()
{
  CAutoCookerCombiner::RefreshPresentation();
  m_pCurrentSpine = nullptr;
  // There is no break: if several Spine parts carry this level, the last one wins.
  for (const SAutoCookerPart& part : m_lParts)
    if (part.object && part.object->GetTypeID() == Ulmara::Layout::OBJECT_SPINEANIM &&
        GetPropertyApparatusUpgrade(part.object) == GetUpgradeLevel())
      m_pCurrentSpine = part.object;
  Ulmara::CSpineAnimation* body = AnimationOf(m_pCurrentSpine);
  if (!body)
    return;
  body->SetAnimation("Active", false, 0);
  if (m_pcBaseIngredient) {
    char skin[96];
    // An ingredient named Bun at level 2 asks for the skin Bun_2lvl; when the body lacks it, the
    // current skin stays.
    std::snprintf(skin, sizeof skin, "%s_%dlvl", m_pcBaseIngredient->GetName(), m_pcBaseIngredient->GetUpgradeLevel());
    if (body->FindSkin(skin))
      body->SetSkin(skin);
  }
  // The body rests on the last frame of its run.
  body->SetToSetupPose();
  body->SetTrackTime(0, body->GetAnimationDuration("Active"));
  body->Update(0.0f);
}

void CLoc35AutoCooker::StartCooking(bool playSound)
{
  CAutoCookerCombiner::StartCooking(playSound);
  if (auto* body = dynamic_cast<Ulmara::Layout::CSpineAnimObject*>(m_pCurrentSpine))
    body->AnimationPlayDefault();
}

// Stretches or squeezes the body's first animation to fill the run: 2 seconds of animation over a
// 4 second run give a time scale of 0.5.
void CLoc35AutoCooker::SetWorkDuration(float seconds)
{
  Ulmara::CSpineAnimation* body = AnimationOf(m_pCurrentSpine);
  const Platform::Spine::Animation* first = body ? body->GetFirstAnimation() : nullptr;
  // A run of no time has no speed to match.
  if (first && seconds > 0.0f)
    body->SetTimeScale(first->Duration() / seconds);
}

void CLoc35AutoCooker::ResetWorkSpeed()
{
  if (Ulmara::CSpineAnimation* body = AnimationOf(m_pCurrentSpine))
    body->SetTimeScale(1.0f);
}

void CLoc35AutoCooker::Update(const Vector2& pointer, float dt)
{
  if (m_bEnabled && m_eCookState != COOK_IDLE && m_eCookState != COOK_COOKING)
    ZARN_FATAL("%s m_pcItemData->m_eState not defined", GetName());
  CAutoCookerCombiner::Update(pointer, dt);
  if (Ulmara::CSpineAnimation* body = AnimationOf(m_pCurrentSpine))
    body->Update(dt);
}

void CLoc35AutoCooker::EmptyHandedPlace(CApparatusNode* place)
{
  CItemData& item = place->GetItemData();
  // The output and the held records are cleared first, so both calls below start from an emptied
  // item.
  item.m_pOutputItem = nullptr;
  item.m_held.clear();
  FillItemOutputs(item);
  item.UpdateAcceptedItems();
  for (SItemObject* record : item.m_objects)
    record->visible = false;
}

int CLoc35AutoCooker::OnTap(const Vector2& point, IItemNode** /*dragSlot*/)
{
  const bool click = m_bClickAction != 0;
  for (IItemNode* base : m_lItemNodes) {
    auto* place = static_cast<CApparatusNode*>(base);
    if (!m_zones.PlaceContains(place->m_iPlace, point) || !place->m_bShown || place->m_bTakeable ||
        !place->m_bEnabled || !place->GetItemData().m_pOutputItem)
      continue;
    CApparatusNode* drag = DragNode();
    // An item still out on the drag node is put back on its own place before this tap goes on.
    if (drag->m_bActive) {
      if (Ulmara::Layout::IObject* output = drag->GetItemData().m_pOutputObject)
        output->SetVisible(false);
      OnItemArrived(drag->m_iPlace);
      drag->Reset();
    }
    // Without the click action a full place is passed over, so the tap can still start a run.
    if (!click)
      continue;
    PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, true);
    auto* receiver = dynamic_cast<ILoc35ItemReceiver*>(m_pcTarget);
    // The order of the checks matters: the item is offered only to a target of the cooker kind,
    // and after a refusal the place is not emptied.
    if (!receiver || m_pcTarget->m_iKind != int(EApparatusKind::Cooker) || !receiver->ReceiveFromAppliance(place))
      return kTapNotHandled;
    EmptyHandedPlace(place);
    return kTapUsed;
  }
  return TapToStart(point);
}

} // namespace Ovenfly
