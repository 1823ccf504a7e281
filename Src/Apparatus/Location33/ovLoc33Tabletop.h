#pragma once
#include <string>
#include <vector>

#include "Src/Apparatus/Location17/ovLoc17Combiner.h"
#include "Src/Game/ovRequestBubble.h"

namespace Ovenfly {

class CLoc33CombinerNode;

// The coffee shop's tabletop, where drinks are assembled in cups: the
// table lays a cup on each free plate, the player drops ingredients and
// drinks on it, and the cup's Spine picture plays the animation named after
// what it now holds. A used drink is replaced by a fresh cup at once. It
// also draws the shop's drinks in the customers' bubbles.
class CLoc33Tabletop : public CLoc17Combiner, public CRequestBubble::DishLayoutDelegate {
public:
  CLoc33Tabletop(const char* name, const char* nameId, int kind, CGameData* gameData,
                 Ulmara::CEventDispatcher* dispatcher);

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override;
  void RegisterSpineEvents() override;
  void RefreshPresentation() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  // A cup flown back keeps the pictures of what it holds.
  void OnItemArrived(int place) override;
  void OnItemUsed(int place) override;
  void AcquireResources() override;
  void ReleaseResources() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void AddIngredient(CItemNode* plate, const SItemRecord& record) override;
  void DropItemOnPlate(CItemNode* dragged, CItemNode* plate) override;
  // The dragged cup shows the plate's pictures of what it holds; the plate
  // keeps them for the cup's return.
  void PickUpItem(CItemNode* plate) override;
  void LayoutDish(SRequestVisual& visual) override;

  void AddDraggedItems(CLoc33CombinerNode* plate, const std::vector<SItemRecord>& held);
  bool AcceptsItem(const CItemNode* dragged, const CItemNode* plate) const;
  // The first display-helper drink made of exactly the main-animation
  // ingredients among the items; "" for none.
  std::string FindDisplayHelperDish(const std::vector<SItemRecord>& items) const;
  // The plate's first Spine picture of the item; null for none.
  Ulmara::Layout::IObject* FindIngredientSpine(const CItemNode* plate, const SItemRecord& record) const;
  bool IsMainAnimationIngredient(const COutputItem* item) const;
  CLoc33CombinerNode* FindCup(int place) const;

  std::vector<const COutputItem*> m_lMainAnimationIngredients;
  std::vector<const CDish*> m_lOutputDisplayHelpers;
  std::vector<const CDish*> m_lIgnoredInput;
  // The plates' pictures of their ingredients' current levels, shown or
  // not, so a drop never shows an unloaded picture.
  std::vector<Ulmara::Layout::IObject*> m_lHeldResources;

protected:
  bool PlateAccepts(CItemNode* plate, CItemNode* dragged) const override { return AcceptsItem(dragged, plate); }

private:
  // Up to that many free plates get a cup; the count laid.
  int LayCups(int limit);
  void ShowCarriedPictures(const CItemNode* plate, CItemData& carried) const;
};

} // namespace Ovenfly
