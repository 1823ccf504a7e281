#pragma once
#include <map>
#include <string>

#include "Src/Apparatus/ovCombiner.h"

namespace Ovenfly {

// The combiner of restaurant 19: a plate shows the picture variant of the
// largest type among its ingredients ("TypeIds"), and takes an item only
// in the preparation the plate expects.
class CLoc19Combiner : public CCombiner {
public:
  using CCombiner::CCombiner;
  ~CLoc19Combiner() override;

  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void AddIngredient(CItemNode* plate, const SItemRecord& record) override;

  // The plate's type: the largest TypeID of its held items, at least 1.
  int PlateType(const CItemData& plate) const;

  std::map<std::string, int> m_mTypeIds; // ingredient name to TypeID

protected:
  bool PlateAccepts(CItemNode* plate, CItemNode* dragged) const override;
};

} // namespace Ovenfly
