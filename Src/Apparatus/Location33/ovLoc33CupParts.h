#pragma once
#include <vector>

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

class CDish;
class CItemData;
class CApparatusNode;

// What the coffee shop's tabletop and cream dispenser share about a cup.

// The container (or nested layout) is shown and every picture in it,
// however deeply nested, becomes one of the node's pictures, placed where
// the layout puts it.
void AddContainerChildren(CApparatusNode& node, Ulmara::Layout::IObject* container);
// Plays the named animation of a Spine object on track 0 from its start, or
// posed at its end, then leaves it paused or running. A missing animation
// leaves the object as it was and is logged; the result says whether it played.
bool PlaySpineAnimation(Ulmara::Layout::IObject* object, const char* name, bool paused, bool loop, bool toEnd);

// The stacking rule of a cup: each item the carried item brings needs an
// accepted entry of the cup at the cup's top level or the one above it.
// Ignored drinks are refused; a drink's components need an entry of their
// own condition only when withCondition is set.
bool CupAcceptsCarried(const CItemData& carried, const CItemData& cup, const std::vector<const CDish*>& ignored,
                       bool withCondition);

} // namespace Ovenfly
