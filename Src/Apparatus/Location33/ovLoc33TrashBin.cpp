#include "Src/Apparatus/Location33/ovLoc33TrashBin.h"

#include <algorithm>
#include <tinyxml2.h>

#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLayoutProperties.h"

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
  if (!target || !*target)
    return true;
  return std::find(m_lstIgnoredTargets.begin(), m_lstIgnoredTargets.end(), target) == m_lstIgnoredTargets.end();
}

bool CLoc33TrashBin::OnPointerMove(const Vector2& point, IItemNode* dragged)
{
  if (dragged && !AcceptsItem(dragged))
    return false;
  return CTrashBin::OnPointerMove(point, dragged);
}

bool CLoc33TrashBin::OnPointerUp(const Vector2& point, IItemNode* dragged)
{
  if (dragged && !AcceptsItem(dragged))
    return false;
  return CTrashBin::OnPointerUp(point, dragged);
}

} // namespace Ovenfly
