#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Src/Apparatus/ovWarmer.h"

namespace Ovenfly {

class CIngredient;

// Restaurant 22's warmer: each place keeps up to two halves of one grilled
// dish, each drawn by its own Spine picture ("Count" 1 and 2), and hands
// them out one at a time. A dragged half shows exactly the pose of the
// picture it came from.
class CLoc22Warmer : public CWarmer {
public:
  static constexpr int kPlaces = 4;

  using CWarmer::CWarmer;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RegisterSpineEvents() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void OnItemArrived(int place) override;
  void OnItemUsed(int place) override;
  void UnbindLayout() override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void PickUpItem(CItemNode* place) override;

  // The first dish input among the held items; with prefixed set, the
  // restaurant's prefixed twin of it when that is held too. Null when none.
  const CIngredient* FindDishInput(const CItemData& item, bool prefixed) const;
  // The place's half picture of that count (1 or 2) for the ingredient.
  Ulmara::Layout::IObject* FindHalfPicture(const CIngredient* ingredient, int place, int count) const;
  // The half picture a dragged dish would fill: same Spine resource as the
  // dragged node's first visible Spine part.
  Ulmara::Layout::IObject* FindDragHalfPicture(CItemNode& dragged, int place, int count) const;
  // The target shows the source's skin and the same animations on the same
  // tracks, posed at once.
  static void CopySpinePose(Ulmara::Layout::IObject* source, Ulmara::Layout::IObject* target);
  void RefreshHalfPictures(CItemNode* place, bool animate);
  // The first absent half of the place is set; false when both are there.
  bool AddHalf(int place);
  // Clears the first present half and gives its index (0 when none).
  int TakeHalf(int place);

  Vector2 m_vDragHalfPosition{0.0f, 0.0f};
  std::vector<const CIngredient*> m_vecDishInputs;
  std::string m_strPreparedItemPrefix;
  std::map<const CIngredient*, std::string> m_mapHalfNames;
  std::array<int, kPlaces> m_aPortionCount{};
  std::array<std::array<uint8_t, 2>, kPlaces> m_aHalfPresent{};
  std::array<COutputItem*, kPlaces> m_aPlaceDish{}; // the restaurant's
  int m_iDraggedHalf = 0;
  float m_fCursorAdjustX = 0.0f;
  float m_fCursorAdjustY = 0.0f;
  // Every Spine picture of the warmer's layout, in binding order.
  std::vector<Ulmara::Layout::IObject*> m_vecSpineObjects;

private:
  // The one "Half_" name of the place's held items, when exactly one has it.
  std::string HalfExtraName(const CItemData& item) const;
  void PlayDishSound(int kind, const CItemData& item) const;
};

} // namespace Ovenfly
