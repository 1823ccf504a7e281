#pragma once
#include "Src/Apparatus/ovPlaceApparatus.h"
#include "Src/Nodes/ovMultiCookerNode.h"

namespace Ovenfly {

// A cooker of self-contained pans: a tap on the machine puts the raw base
// ingredient on the first free pan, the pan cooks it by itself, ingredients
// dropped on a cooked pan finish it and the result is dragged out.
class CMultiCooker : public CPlaceApparatus {
public:
  using CPlaceApparatus::CPlaceApparatus;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override { CreatePlaceNodes<CMultiCookerNode>("MultiCookerNodeDragable", 0); }
  void RefreshVisuals() override;
  void RefreshPresentation() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void OnItemArrived(int place) override;
  void OnItemUsed(int place) override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;

  void ResetPlaces();

private:
  int LoadPlace();
  int TakePlace(CApparatusNode* place, IItemNode** dragSlot);
  // Shown, hit, enabled and not takeable, with a cooked item that accepts
  // the carried one.
  bool TakesDrop(const CApparatusNode& place, const Vector2& at, const CItemData& carried) const;
};

} // namespace Ovenfly
