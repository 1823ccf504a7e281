#pragma once
#include <array>
#include <utility>
#include <vector>

#include "Src/Apparatus/ovCombiner.h"
#include "Src/Game/ovRequestBubble.h"

namespace Ovenfly {

// Restaurant 24's plates: each takes the type of its first ingredient (the
// base, tapped from its heap) and shows the picture set of that type, as
// does the customers' bubble. Portions from the wok land on the nearest
// plate they overlap; in a soup bowl the meats take their soup pictures.
class CLoc24Combiner : public CCombiner, public CRequestBubble::DishLayoutDelegate {
public:
  static constexpr int kSoupBowl = 2;
  using Quad = std::array<Vector2, 4>;

  using CCombiner::CCombiner;
  ~CLoc24Combiner() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RegisterSpineEvents() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void OnItemArrived(int place) override;
  void OnItemUsed(int place) override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  void ResetForLevel() override;
  void ReceiveItem(const SItemRecord& record, CApparatus* source) override;
  void AddIngredient(CItemNode* plate, const SItemRecord& record) override;
  void PickUpItem(CItemNode* plate) override;
  void LayoutDish(SRequestVisual& visual) override;

  static bool HasHeldItem(CItemNode* plate, const char* name);
  static bool IsSoupMeat(const COutputItem* item);
  // The type of the first held input with a type; -1 when none.
  int GetBaseTypeID(const std::vector<SItemRecord>& held) const;
  // The plate's type; -1 for a plate without one.
  int PlateTypeID(int place) const;
  // The appliance handing out the plate's base plays the sound.
  void PlayBaseProviderSound(int place, int sound);
  // Whether the item carried at the point overlaps the plate's zone.
  bool OverlapsPlate(int place, CItemNode* dragged, const Vector2& at) const;
  // The overlapped enabled plate whose zone centre is nearest; -1 when none.
  int FindNearestPlate(CItemNode* dragged, const Vector2& at) const;
  // In a soup bowl, the meat's soup pictures show while the plate has soup.
  void RefreshMeatSprites(CItemNode* plate, const char* name, int typeId);
  void BindPlateObject(CItemNode* node, Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen);

  std::vector<std::pair<CIngredient*, int>> m_mapInputTypeID; // in file order
  std::vector<int> m_pPlateTypeID;                            // by place - 1
  std::vector<Ulmara::Layout::IObject*> m_lstDragObjects;
  std::vector<Quad> m_pPlateQuads; // by place - 1

private:
  const int* InputTypeID(const COutputItem* item) const;
  bool CanTake(CItemNode* plate, CItemNode* dragged) const;
  static bool FromWok(CItemNode* dragged);
  // The picture's visibility for a meat in a soup bowl.
  static bool SoupMeatVisible(CItemNode* plate, const Ulmara::Layout::IObject* picture);
};

} // namespace Ovenfly
