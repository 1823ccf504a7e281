#pragma once
#include <string>
#include <vector>

#include "Src/Apparatus/ovTrashBin.h"

namespace Ovenfly {

// Restaurant 33's bin refuses items meant for the appliances on its
// "IgnoreList": they neither open its lid nor go in.
class CLoc33TrashBin : public CTrashBin {
public:
  using CTrashBin::CTrashBin;

  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  // False for an item whose picture targets an ignored appliance.
  bool AcceptsItem(IItemNode* dragged) const;

  std::vector<std::string> m_lstIgnoredTargets;
};

} // namespace Ovenfly
