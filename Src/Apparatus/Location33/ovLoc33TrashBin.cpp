/*
 * Keeps items meant for certain appliances out of the bin. The equipment XML supplies the
 * appliance names, AcceptsItem compares an item's target with them, and both pointer handlers ask
 * it before acting on a dragged item, so a refused one neither moves the lid nor reaches the base
 * class's drop handling. The lid's state in m_eState makes its animation and sound play on a
 * change and not on each move.
 */
#include "Src/Apparatus/Location33/ovLoc33TrashBin.h"

#include <algorithm>
#include <tinyxml2.h>

#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Nodes/ovApparatusNode.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {

void CLoc33TrashBin::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CTrashBin::ParseEquipmentXML(element);
  const tinyxml2::XMLElement* list = element->FirstChildElement("IgnoreList");
  const tinyxml2::XMLElement* targets = list ? list->FirstChildElement("TargetApparatus") : nullptr;
  for (const tinyxml2::XMLElement* e = targets ? targets->FirstChildElement("Apparatus") : nullptr; e;
       e = e->NextSiblingElement("Apparatus")) {
    const char* name = e->Attribute("Name");
    m_lstIgnoredTargets.emplace_back(name ? name : "");
  }
}

bool CLoc33TrashBin::AcceptsItem(IItemNode* dragged) const
{
  const Ulmara::Layout::IObject* main = dragged ? dragged->GetItemData().m_pSecondVisual : nullptr;
  const char* target = main ? GetPropertyTargetApparatus(main) : nullptr;
  // An item without a picture, or whose picture names no target, is accepted.
  if (!target || !*target)
    return true;
  return std::find(m_lstIgnoredTargets.begin(), m_lstIgnoredTargets.end(), target) == m_lstIgnoredTargets.end();
}

bool CLoc33TrashBin::OnPointerMove(const Vector2& point, IItemNode* dragged)
{
  if (!m_bEnabled || (dragged && !AcceptsItem(dragged)) || !LidAnimation())
    return false;
  const int state = dragged ? dragged->GetItemData().m_eNodeState : ITEM_NODE_IDLE;
  // While an item is dragged, the hit test uses the pointer shifted by the grab offset, so the lid
  // answers to the item and not to the bare pointer.
  Vector2 at = point;
  if (auto* node = dynamic_cast<CApparatusNode*>(dragged); node && state == ITEM_NODE_DRAGGED)
    at = {point.x + node->m_grabOffset.x, point.y + node->m_grabOffset.y};
  const bool inside = HitTest(at);
  switch (m_eState) {
  case LID_CLOSED:
    // An item flying home over the bin leaves it shut.
    if (inside && dragged && state != ITEM_NODE_RETURNING) {
      PlayLid(true);
      m_eState = LID_OPEN;
      PlaySound(APPARATUS_SOUND_OBJ_DRAGED, true);
    }
    break;
  case LID_HALF_OPEN:
  case LID_OPEN:
    if (!inside) {
      PlayLid(false);
      m_eState = LID_CLOSED;
    }
    break;
  default:
    ZARN_FATAL("Wrong TrashBin m_eState");
  }
  return false;
}

bool CLoc33TrashBin::OnPointerUp(const Vector2& point, IItemNode* dragged)
{
  if (dragged && !AcceptsItem(dragged))
    return false;
  return CTrashBin::OnPointerUp(point, dragged);
}

} // namespace Ovenfly
