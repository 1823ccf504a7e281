// The item-node rule of combiners: ingredients spoil and fade off their
// plates, and a picked-up plate content follows the pointer, flies home or
// leaves for good.
#include <cstddef>
#include <cstdint>

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovUpgradeRecord.h"
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {

// Checks the item's state first, since the rule below picks its branch by that state.
void CItemNode::UpdateOnCombiner(const Vector2& pointer, float dt)
{
  CheckState(m_pItemData->m_eNodeState, false);
  RunCombinerRule(pointer, dt, true);
}

// Advances one frame of a combiner's item: effects move on in every state, spine objects if asked
// for, and then the node state picks a single branch.
void CItemNode::RunCombinerRule(const Vector2& pointer, float dt, bool withSpines, bool landingSound)
{
  CItemData& item = *m_pItemData;
  item.UpdateEffects(dt);
  if (withSpines)
    item.UpdateSpineObjects(dt);
  switch (item.m_eNodeState) {
  case ITEM_NODE_IDLE:
    // Spoiling advances for a plate at rest. A drag node, frozen cooking or an appliance without
    // expiry leaves the held timers untouched, so a freeze pauses spoiling and does not restart
    // it.
    if (!m_bDragNode && !m_pOwner->IsCookingFrozen() && m_pOwner->m_bIngredientsExpire)
      ExpireIngredients(dt);
    break;
  case ITEM_NODE_DRAGGED:
    FollowPointer(pointer);
    break;
  case ITEM_NODE_RETURNING:
    // False means the item is still in flight; what follows belongs to the landing.
    if (!AdvanceFlight(dt))
      break;
    m_bActive = false;
    if (item.m_pSecondVisual)
      item.m_pSecondVisual->SetVisible(false);
    // State, displacement and flight timer are cleared before the owner hears of the arrival, so
    // it finds the node at rest.
    item.m_eNodeState = ITEM_NODE_IDLE;
    m_current = m_displacement = {0.0f, 0.0f};
    m_fFlightTimer = 0.0f;
    m_pOwner->OnItemArrived(m_iPlace);
    SendItemReturned();
    if (landingSound)
      m_pOwner->PlaySound(APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS, true);
    break;
  default: // used or trashed
    OnRemoved(pointer, dt);
    break;
  }
}

// Gives each held ingredient its own clock: untouched up to the expiry time, then fading over the
// record's weight, then taken off the plate.
void CItemNode::ExpireIngredients(float dt)
{
  CItemData& item = *m_pItemData;
  ILocationData* location = m_pOwner->m_pcLocationData;
  bool spoiled = false;
  // The loop header has no step: erasing moves the next record into slot n, so just the branches
  // that keep a record advance n.
  for (size_t n = 0; n < item.m_held.size();) {
    SItemRecord& held = item.m_held[n];
    // The output kind is checked first because the static_cast itself verifies nothing. Other
    // outputs get no upgrade, hence expiry 0, and stay on the plate.
    const auto* ingredient = held.item && held.item->m_eOutput == COutputItem::OUTPUT_INGREDIENT
                                 ? static_cast<const CIngredient*>(held.item)
                                 : nullptr;
    const SIngredientUpgrade* upgrade = ingredient ? ingredient->GetCurrentUpgrade() : nullptr;
    const float expiry = upgrade ? upgrade->ExpirationTime : 0.0f;
    if (expiry <= 0.0f) {
      ++n;
      continue;
    }
    held.timer += dt;
    if (held.timer < expiry) {
      ++n;
      continue;
    }
    // With expiry 10 and weight 2, a timer of 11 gives 0.5 (alpha 127), and 12.5 gives -0.25,
    // which removes the item. A weight of 0 skips the fade and removes it at expiry.
    const float progress = held.weight > 0.0f ? 1.0f - (held.timer - expiry) / held.weight : -1.0f;
    const int index = location ? location->GetIngredientIndex(ingredient->GetName()) : -1;
    const int level = ingredient->GetUpgradeLevel();
    for (SItemObject* record : item.m_objects) {
      if (!record->visible || record->ingredientIndex != index ||
          (record->ingredientUpgrade != -1 && record->ingredientUpgrade != level))
        continue;
      // The removing pass writes full alpha while it hides the picture, so the record is not left
      // transparent for its next use.
      const uint8_t alpha = progress >= 0.0f ? uint8_t(progress * 255.0f) : 255;
      record->alpha = alpha;
      record->object->SetAlphaI(alpha);
      if (progress < 0.0f)
        record->visible = false;
    }
    if (progress >= 0.0f) {
      ++n;
      continue;
    }
    // The reference held is no longer valid after this erase. The dish and the accepted items are
    // worked out afterwards, from what is left on the plate.
    item.m_held.erase(item.m_held.begin() + std::ptrdiff_t(n));
    spoiled = true;
    if (auto* plates = dynamic_cast<ICombinerPlates*>(m_pOwner))
      plates->UpdatePlateDish(this);
    item.UpdateAcceptedItems();
    item.SetIngredientActivity(true, "StartsDisperse");
  }
  // A plate whose every item spoiled is empty again, so the table stock
  // can serve it.
  if (spoiled && item.m_held.empty())
    m_pOwner->OnItemUsed(m_iPlace);
}

} // namespace Ovenfly
