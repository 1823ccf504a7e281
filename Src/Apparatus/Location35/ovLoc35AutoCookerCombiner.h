#pragma once
#include "Src/Apparatus/Location35/ovLoc35Zones.h"
#include "Src/Apparatus/ovAutoCookerCombiner.h"

namespace Ovenfly {

// Restaurant 35's auto-cooker whose places also combine: ingredients (never
// dishes) dropped on a full place join its item, and a tap drags it away.
// The places and the machine are hit through their zones.
class CLoc35AutoCookerCombiner : public CAutoCookerCombiner {
public:
  using CAutoCookerCombiner::CAutoCookerCombiner;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  CItemData* FindOutputItem(const char* dish, int place) override;
  bool HitTest(const Vector2& point) const override;
  void UnbindLayout() override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;

  CLoc35Zones m_zones;

private:
  // The place whose zone holds the point and that takes the dragged item.
  bool Takes(CApparatusNode* place, const Vector2& point, const CItemData& carried) const;
};

} // namespace Ovenfly
