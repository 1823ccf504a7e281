#include "Src/Apparatus/Location36/ovLoc36Fridge.h"

#include <vector>

#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"

namespace Ovenfly {
namespace {

// A plate touched through its pictures alone.
class CLoc36FridgePlate : public CItemNode {
public:
  using CItemNode::CItemNode;
  bool HitTest(const Vector2& point) const override { return HitTestObjects(point); }
};

} // namespace

void CLoc36Fridge::CreateItemNodes() { CreatePlates<CLoc36FridgePlate, CItemNode>("Combiner_Dragable"); }

int CLoc36Fridge::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  CItemNode* pressed = nullptr;
  for (CItemNode* plate : m_lPlates)
    if (plate->m_bShown && plate->m_bActive && !plate->m_bTakeable && plate->m_bEnabled && plate->HitTest(point) &&
        !plate->GetItemData().m_held.empty()) {
      pressed = plate;
      break;
    }
  if (m_bClickAction) {
    if (pressed && m_pcTarget)
      m_pcTarget->TryAcceptItem(pressed);
    return kTapNotHandled;
  }
  // Free plates are never served from a stock: the fridge has none.
  return pressed ? HoldPlate(pressed, point, dragSlot) : kTapNotHandled;
}

bool CLoc36Fridge::MoveItem(CItemNode* dragged, CItemNode* plate)
{
  // A dish carried in from another appliance shows that appliance's
  // pictures, never one of the shelf's own: the shelf shows its pictures of
  // the same ingredients instead, or the dish would stand there unseen.
  std::vector<const SItemObject*> carried;
  for (const SItemObject* record : dragged->GetItemData().m_objects)
    if (record->visible)
      carried.push_back(record);
  const bool result = CCombiner::MoveItem(dragged, plate);
  for (SItemObject* record : plate->GetItemData().m_objects)
    for (const SItemObject* from : carried)
      if (record->ingredientIndex >= 0 && record->ingredientIndex == from->ingredientIndex &&
          record->condition == from->condition && record->ingredientUpgrade == from->ingredientUpgrade)
        record->visible = true;
  return result;
}

} // namespace Ovenfly
