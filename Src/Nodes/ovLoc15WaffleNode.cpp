/*
 * Lets the cooker drive an iron's pictures, effects and resources while the base class runs the
 * working state. ShowObjects brings the pictures to full size and opacity, and SetObjectsScale and
 * SetObjectsAlpha then change those that are visible. Resource requests are kept in a list, so the
 * release does not depend on the level or mode at that time.
 */
#include "Src/Nodes/ovLoc15WaffleNode.h"

#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResourceCounts.h"

namespace Ovenfly {

// Pictures of other upgrade variants are skipped and keep whatever state they had.
void CLoc15WaffleNode::ShowObjects(bool show)
{
  for (SItemObject* record : m_pItemData->m_objects) {
    if (!m_pItemData->IsUpgradeVariantVisible(record))
      continue;
    record->alpha = 255;
    record->width = record->object->GetSize().x * record->ownScale.x;
    record->height = record->object->GetSize().y * record->ownScale.y;
    record->placed = false;
    // A delayed picture is just marked pending with its timer restarted, and its visibility is
    // left as it is. Hiding ignores the delay.
    if (show && record->delay > 0.0f) {
      record->pending = true;
      record->delayTimer = 0.0f;
    } else {
      record->visible = show;
    }
  }
}

void CLoc15WaffleNode::SetObjectsScale(float x, float y)
{
  for (SItemObject* record : m_pItemData->m_objects)
    if (record->visible) {
      // Starts from the object's size, not from the last width, so repeated calls do not add up:
      // size 100 at x 0.5 and own scale 0.8 gives 40 each time.
      record->width = record->object->GetSize().x * x * record->ownScale.x;
      record->height = record->object->GetSize().y * y * record->ownScale.y;
      record->placed = false;
    }
}

void CLoc15WaffleNode::SetObjectsAlpha(float alpha)
{
  for (SItemObject* record : m_pItemData->m_objects)
    if (record->visible) {
      // The fraction must stay within 0 to 1, or the product does not fit the byte; 0.5 gives 127.
      record->alpha = uint8_t(alpha * 255.0f);
      record->placed = false;
    }
}

// Hides every picture first, so nothing of the former stage stays on, then lets each held item
// select its own. With nothing held, all stay hidden.
void CLoc15WaffleNode::ShowCondition(CItemData& item, int condition, int stage)
{
  for (SItemObject* record : item.m_objects)
    record->visible = false;
  for (SItemRecord& held : item.m_held) {
    held.condition = condition;
    item.SelectItemSprite(held, stage, held.typeId);
  }
}

void CLoc15WaffleNode::OnWorking(const Vector2& pointer, float dt)
{
  // The stage is noted before the base class runs, so the effects are swapped just in the frame in
  // which the waffle burns and not restarted in every later one.
  const bool burned = m_pItemData->m_iCookStage == 3;
  CMultiCookerNode::OnWorking(pointer, dt);
  if (!burned && m_pItemData->m_iCookStage == 3)
    RefreshStateEffects(nullptr);
}

void CLoc15WaffleNode::RefreshStateEffects(const CItemData* source)
{
  CItemData& item = *m_pItemData;
  // Copying comes first so that the loop below judges the entries taken over from the source.
  if (source)
    item.CopyEffectsFrom(*source);
  for (SItemEffect& effect : item.m_effects)
    if (effect.emitter && !IsStateEffect(effect.object))
      effect.emitter->Stop();
  ShowStateEffects();
}

void CLoc15WaffleNode::RequestObjects()
{
  const bool automatic = m_pOwner && m_pOwner->IsAutomatic();
  for (const SItemObject* record : m_pItemData->m_objects) {
    if ((automatic && std::strcmp(GetPropertyIngredientCondition(record->object), "Burned") == 0) ||
        !m_pItemData->IsUpgradeVariantVisible(record))
      continue;
    RequestObjectResource(record->object);
    // One entry is added per request, so even repeated calls are balanced by a single
    // ReleaseObjects. The list holds plain pointers, so the objects must outlive it.
    m_lRequested.push_back(record->object);
  }
}

void CLoc15WaffleNode::ReleaseObjects()
{
  for (const Ulmara::Layout::IObject* object : m_lRequested)
    ReleaseObjectResource(object, true, false);
  // Emptied so that a second release lets nothing go twice.
  m_lRequested.clear();
}

} // namespace Ovenfly
