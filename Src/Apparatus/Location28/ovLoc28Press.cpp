/*
 * Adds a switch-on step and a preparation kind to the soup maker. Activate sets the flag that lets
 * a body tap start a run, and finishing a run or refreshing the presentation clears it. The Spine
 * object stands still from activation until cooking starts.
 */
#include "Src/Apparatus/Location28/ovLoc28Press.h"

#include <cstring>
#include <tinyxml2.h>

#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;

// The press's "Preparation" names; any other keeps the kind it had.
int PreparationKind(const char* text, int kept)
{
  static constexpr std::pair<const char*, int> kKinds[] = {{"Grill", 2}, {"Bake", 3}, {"None", 0}, {"Combine", 1}};
  for (const auto& [name, kind] : kKinds)
    if (text && std::strcmp(text, name) == 0)
      return kind;
  // A missing attribute arrives as null, matches no name and also ends here.
  return kept;
}

} // namespace

bool CLoc28Press::CanActivate() { return !m_bActivated && m_bEnabled; }

void CLoc28Press::Activate()
{
  m_bActivated = true;
  PlaySound(APPARATUS_SOUND_CUSTOM, true);
  if (Ulmara::CSpineAnimation* instance = AnimationOf(LevelAnimation())) {
    instance->SetTrackTime(0, 0.0f);
    // The rewound pose must be applied now, because the freeze below stops Update from advancing
    // the object.
    instance->Update(0.0f);
  }
  m_bAnimationFrozen = true;
  SendApparatusEvent(EUserEventType::Placed, m_pcBaseIngredient, -1);
}

void CLoc28Press::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CLoc28SoupMaker::ParseEquipmentXML(element);
  const tinyxml2::XMLElement* output = element->FirstChildElement("Output");
  m_iStage = PreparationKind(output ? output->Attribute("Preparation") : nullptr, m_iStage);
}

void CLoc28Press::RefreshPresentation()
{
  CLoc28SoupMaker::RefreshPresentation();
  m_bActivated = false;
}

Vector2 CLoc28Press::GetPartPosition(const char* part, int place)
{
  // Place -1 is answered by the auto cooker directly. Numbered places use the first record
  // whatever its type, where the soup maker looks for a sprite.
  if (place == -1)
    return CAutoCooker::GetPartPosition(part, place);
  CItemNode* node = FindPlaceNode(place);
  if (!node || node->GetItemData().m_objects.empty())
    return {0.0f, 0.0f};
  return node->GetItemData().m_objects.front()->object->GetPosition();
}

int CLoc28Press::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  auto* zone = dynamic_cast<const L::CDummyObject*>(m_pPickUpZone);
  // A tap inside the zone ends here even when no product was ready, so it cannot also start a run.
  if (m_bEnabled && zone && zone->ContainsPoint(point))
    return TakeFromPickUpZone(dragSlot) ? kTapDragStarted : kTapNotHandled;
  if (IsAutomatic() || m_iRepairState == REPAIR_REPAIRED || !m_bEnabled)
    return kTapNotHandled;
  if (TapRepairButton(point))
    return kTapUsed;
  // Switched off, the press ignores its body.
  return m_bActivated && StartFromBodyTap(point) ? kTapUsed : kTapNotHandled;
}

void CLoc28Press::StartCooking(bool playSound)
{
  CLoc28SoupMaker::StartCooking(playSound);
  // Lifted after the base class has started the animation, so that Update advances it again.
  m_bAnimationFrozen = false;
}

void CLoc28Press::FinishCooking(bool playSound)
{
  CLoc28SoupMaker::FinishCooking(playSound);
  m_bActivated = false;
  if (playSound && GetLocationNr() == kCountedLocation)
    AddKitchenCounter(1343, 7.0f);
  // Each place is stamped after the base finish: the output item if there is one, the item's
  // condition and all held records get the same kind.
  for (CItemNode* node : m_lPlaceNodes) {
    CItemData& item = node->GetItemData();
    if (item.m_pOutputItem)
      item.m_pOutputItem->m_ePreparation = m_iStage;
    item.m_eCondition = m_iStage;
    for (SItemRecord& held : item.m_held)
      held.condition = m_iStage;
  }
}

} // namespace Ovenfly
