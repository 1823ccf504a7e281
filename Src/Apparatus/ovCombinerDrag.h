#pragma once
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {

// What the combiners' pointer handling shares.

// The node while it is being dragged; null otherwise.
CItemNode* DraggedCombinerNode(IItemNode* node);
// Where the dragged item is, rather than the pointer that carries it.
Vector2 CarriedPoint(const Vector2& point, const CItemNode* dragged);
// The node a pointer release drops: none when the release ends a press held
// on a plate, a tap there, which lets go of that plate.
CItemNode* DroppedCombinerNode(CItemNode*& heldPlate, IItemNode* node);
// A plate changing its highlight scale forgets its object marks.
void SetPlateDrawScale(CItemNode* plate, float scale);

} // namespace Ovenfly
