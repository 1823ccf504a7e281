/*
 * Puts an ingredient bowl behind the flag m_bActivated, which decides whether its pictures show,
 * whether its drag node is active and whether a tap reaches CHeap. OnTap reads the flag directly,
 * but the pictures and the drag node follow a change only after RefreshVisuals has run.
 */
#include "Src/Apparatus/Location15/ovLoc15Heap.h"

#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Nodes/ovLoc15HeapNode.h"

namespace Ovenfly {

using Ulmara::Layout::IObject;

void CLoc15Heap::CreateItemNodes()
{
  // No saved portion count: the bowl is never limited.
  m_pDragNode = new CLoc15HeapNode("Loc15Heap_Dragable", this, true);
  m_pDragNode->m_bShown = true;
  m_pDragNode->m_bActive = true;
  m_pcDragNode = m_pDragNode;
  // The last output is the one handed out, the same one RefreshIngredientParts takes its level
  // from.
  if (!m_lOutputs.empty())
    m_pDragNode->GetItemData().SetOutputItem(m_lOutputs.back(), true);
}

void CLoc15Heap::RefreshVisuals()
{
  if (m_pcBaseIngredient)
    for (IObject* part : m_lTableIngredientParts)
      part->SetVisible(m_bActivated && MatchesIngredientLevel(part));
  if (m_pDragNode) {
    CItemData& item = m_pDragNode->GetItemData();
    // The second visual is chosen afresh for the current level. The parts stay hidden here, and if
    // several match, the last one wins.
    item.m_pSecondVisual = nullptr;
    item.ClearObjects();
    for (IObject* part : m_lDraggableParts) {
      part->SetVisible(false);
      if (MatchesIngredientLevel(part))
        item.m_pSecondVisual = part;
    }
    m_pDragNode->m_bActive = m_bActivated;
  }
  CApparatus::RefreshVisuals();
}

int CLoc15Heap::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  return m_bActivated ? CHeap::OnTap(point, dragSlot) : kTapNotHandled;
}

// Touches just the "Idle" parts of the output's level; other parts keep their visibility. An
// inactive bowl hides them even when visible is true.
void CLoc15Heap::RefreshIngredientParts(bool visible)
{
  auto* output = m_lOutputs.empty() ? nullptr : dynamic_cast<const CIngredient*>(m_lOutputs.back());
  if (m_lTableIngredientParts.empty() || !output)
    return;
  const int level = output->GetUpgradeLevel();
  for (IObject* part : m_lTableIngredientParts)
    if (part->HasProperty("IngredientUpgrade") && GetPropertyIngredientUpgrade(part) == level &&
        std::strcmp(GetPropertyApparatusState(part), "Idle") == 0)
      part->SetVisible(visible && m_bActivated);
}

} // namespace Ovenfly
