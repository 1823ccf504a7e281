#pragma once
#include <vector>

#include "Src/Game/ovItemData.h"

namespace Ovenfly {

class CApparatus;
class CDish;
class CItemNode;
class COutputItem;
class ILocationData;

// Restaurant 30's dish rule, which later restaurants share: the held items
// are compared by item counts alone (conditions play no part). A dish whose
// component counts equal the held counts is exact; one that has at least as
// many of every held item, and more components, is a candidate.
// Fills the item's candidates, sets its output to the base and stage 0, and
// returns the last exact dish (null when none).
CDish* MatchDishByCounts(CItemData& item, const std::vector<COutputItem*>& outputs, COutputItem* base);

// The plate's dish by that rule: with the combine gesture required the plate
// only becomes ready to combine; otherwise the exact dish is made (stage 1,
// Combined posted, prepared in the dish table, reported as new when its
// preparation is none).
void FindCompletedDish(CApparatus& owner, CItemNode& plate, bool requiresCombineAction);

// The plate's pictures of its components in recipe order: only pictures
// whose "IngredientCondition" is empty or the given text are chosen. The
// dish walked is the exact one, else the first candidate, and components
// not held are skipped. Each component takes the first picture whose
// "IngredientTypeID" is -1 or its position (counted from 1); the base
// ingredient takes all of its pictures and keeps the count.
void ShowComponentObjects(CItemData& item, const COutputItem* base, const char* condition,
                          const ILocationData* location);

// The same walk over one dish: with held items only the components held
// are shown, without them every component (a customer's request).
void SelectComponentObjects(const CDish& dish, const std::vector<SItemRecord>* held,
                            const CItemData::ObjectList& objects, const COutputItem* base, const char* condition,
                            const ILocationData* location);

} // namespace Ovenfly
