#pragma once
#include <vector>

#include "Src/Apparatus/Location18/ovLoc18CuttingBoard.h"
#include "Src/Apparatus/Location35/ovLoc35AutoCooker.h"
#include "Src/Apparatus/Location35/ovLoc35Zones.h"

namespace Ovenfly {

// Restaurant 35's slicing machine: restaurant 18's board that takes only a
// single piece of its base ingredient, whose slices are picked up through
// each place's "Output" zone, and whose automatic machine fills every free
// place each period while the appliance feeding it is switched off.
class CLoc35CuttingBoard : public CLoc18CuttingBoard, public ILoc35ItemReceiver {
public:
  using CLoc18CuttingBoard::CLoc18CuttingBoard;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RefreshBreakdownEligibility() override;
  void RefreshPresentation() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void UnbindLayout() override;
  void OnItemArrived(int place) override;
  void StartWorking(bool playSound) override;
  void OnItemUsed(int place) override;
  void Update(const Vector2& pointer, float dt) override;
  CItemData* FindOutputItem(const char* item, int place) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  int OnTapAutomatic(const Vector2& point, IItemNode** dragSlot) override;
  bool ReceiveFromAppliance(CApparatusNode* place) override;
  void PickUpPortion(CItemNode* place) override;
  void FinishSlice(int slicer) override;

  // The appliance whose base ingredient is the board's product (at most one).
  std::vector<CApparatus*> m_vecLinkedApparatus;
  std::vector<Ulmara::Layout::IObject*> m_lstAutomaticZones;
  CLoc35Zones m_outputZones;

private:
  // The first free slicer that takes the item (at the point, when given);
  // 0 when none does.
  int TakingSlicer(const CItemData& item, const Vector2* at) const;
  // The place holds a finished slice of the item.
  void PutSlice(CItemNode* place, COutputItem* item);
  // The linked appliance works exactly while the board is not automatic.
  void RefreshLinkedApparatus();
  // The automatic machine's pictures of the place (-1: every place).
  void ShowAutomaticParts(int place, bool visible, int skipPlace);
  // Hands the place's slice to the drag node.
  int StartPortionDrag(CItemNode* place, IItemNode** dragSlot, const Vector2& point);
  void UpdateAutomatic(float dt);
};

} // namespace Ovenfly
