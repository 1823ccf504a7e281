#pragma once
#include <string>
#include <vector>

#include "Src/Apparatus/ovAutoCooker.h"
#include "Src/Game/ovRequestBubble.h"

namespace Ovenfly {

class CLoc33MultiNode;

// The coffee shop's espresso machine: a cup put into a place is brewed as
// often as the helper appliance's PlaceCount allows; further ingredients
// dropped on the cup change the drink. A place under an item it accepts is
// enlarged by the game's drop highlight.
class CLoc33EspressoMachine : public CAutoCooker, public CRequestBubble::DishLayoutDelegate {
public:
  using CAutoCooker::CAutoCooker;
  ~CLoc33EspressoMachine() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override;
  void RegisterSpineEvents() override;
  void RefreshPresentation() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void Update(const Vector2& pointer, float dt) override;
  CItemData* FindOutputItem(const char* dish, int place) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void ReceiveItem(CIngredient* ingredient, CApparatus* from) override;
  void TakeItem(CItemNode* place) override;
  void LayoutDish(SRequestVisual& visual) override;

  CLoc33MultiNode* FindMultiNode(int place) const;

  std::vector<CLoc33MultiNode*> m_lMultiNodes;   // also in m_lItemNodes, which owns them
  CLoc33MultiNode* m_pMultiDragNode = nullptr;  // also m_pcDragNode, which owns it
  std::string m_szHelperApparatus;              // empty: none
  CApparatus* m_pHelperApparatus = nullptr;     // of the same restaurant, which outlives this
  std::vector<bool> m_Highlighted;              // by place number - 1

private:
  // A place that exists at the current level.
  bool InUse(const CItemNode* node) const;
  bool DropCup(const Vector2& point, IItemNode* dragged);
  bool DropItem(const Vector2& point, IItemNode* dragged);
  // True when the place is highlighted now.
  bool HighlightPlace(CLoc33MultiNode* node, size_t index, const Vector2& point, IItemNode* dragged, bool taken);
  void RestorePlace(CLoc33MultiNode* node, size_t index);
  template <class Visit>
  void ForDragResources(Visit visit) const;
};

} // namespace Ovenfly
