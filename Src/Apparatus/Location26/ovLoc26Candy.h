#pragma once
#include <vector>

#include "Framework/Core/ulValueTypes.h"
#include "Src/Game/ovOutputItem.h"

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

class CApparatus;
class CItemData;
class CItemNode;
struct SItemObject;
struct SRequestVisual;

// A turned "SelectionZone" rectangle of a place at one upgrade level;
// place and level are -1 when the object has none.
struct SPlaceSelectionZone {
  Ulmara::Vector2 corners[4];
  Ulmara::Vector2 centre;
  int place = -1;
  int level = -1;
};

// The touch zones of restaurant 26's appliances, which are hit by the
// pointer itself rather than by the selection rectangle.
class CPlaceSelectionZones {
public:
  void Add(const Ulmara::Layout::IObject& object);
  // -1 for place or level matches every zone.
  bool ContainsPoint(const Ulmara::Vector2& point, int place, int level) const;
  // The first zone of that place and level; null when none.
  const SPlaceSelectionZone* Find(int place, int level) const;
  bool IsEmpty() const { return m_zones.empty(); }

  std::vector<SPlaceSelectionZone> m_zones;
};

// Which candy a picture stands for: the upgrade level of the dish's
// producing press's base ingredient, else of its only or most frequent
// component; -1 for no dish.
int GetDishLevel(const CDish* dish);
// Shows the picture only when it is the dish (by "Dish") or one of the items
// (by its ingredient) at the levels, draggable flag and condition asked;
// condition -1 matches any. Without items the dish's components count.
void SelectCandyPicture(SItemObject& picture, const CDish* dish, int dishLevel, int draggable,
                        const std::vector<SItemRecord>* items, int condition);
// The node's pictures for its dish, or for its held items; the dish level
// used (-1 without a dish).
int ShowCandyPictures(CItemNode& node, int draggable);
// A "Dish" picture of the dish's level, or an ingredient picture of the
// ingredient's level; resources are only requested for those.
bool IsCandyPictureOfCurrentLevel(const Ulmara::Layout::IObject* picture);
// What a carried or placed candy sounds like: its output item, or its only
// held item; null otherwise.
const COutputItem* CandySource(const CItemData& item);
// The restaurant sound of that kind of the press or pile the item comes
// from; unknown items play nothing.
void PlayCandySourceSound(const COutputItem* item, int kind);
// A customer's request bubble shows the candy by the same rules, as carried.
void LayoutCandyDish(SRequestVisual& visual);
// The restaurant's candy statistics for a finished candy, by exact name.
void CountCandy(CApparatus& apparatus, const COutputItem* candy);
// Chocolate bars counted when thrown away.
bool IsChocolateBar(const char* name);

} // namespace Ovenfly
