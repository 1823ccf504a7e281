#include "Src/Apparatus/Location36/ovLoc36Fridge.h"

#include "Src/Game/ovItemData.h"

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

} // namespace Ovenfly
