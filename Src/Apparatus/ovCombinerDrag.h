#pragma once
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {

// What the combiners' pointer handling shares.

// Any appliance's drag node while it is being dragged; null otherwise.
CApparatusNode* CarriedCombinerNode(IItemNode* node);
// The same for an item node only.
CItemNode* DraggedCombinerNode(IItemNode* node);
// Where the dragged item is, rather than the pointer that carries it.
Vector2 CarriedPoint(const Vector2& point, const CApparatusNode* dragged);
// The node a pointer release drops: none when the release ends a press held
// on a plate, a tap there, which lets go of that plate.
CItemNode* DroppedCombinerNode(CItemNode*& heldPlate, IItemNode* node);
// A plate changing its highlight scale forgets its object marks.
void SetPlateDrawScale(CItemNode* plate, float scale);
// Whether a picture's "IngredientCondition" fits a held item's condition: a
// "Combined" picture only a combined item, a raw item only a picture of no
// condition or "Raw", any other condition every picture but "Combined".
bool CombinerConditionFits(const SItemObject* record, int condition);

} // namespace Ovenfly
