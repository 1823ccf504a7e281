#pragma once
#include <vector>

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

// The Spine parts among an appliance's state parts, which show the
// appliance's state by animation.
// Every Spine part back to its setup pose without animations.
void ResetPartSpines(const std::vector<Ulmara::Layout::IObject*>& parts);
void UpdatePartSpines(const std::vector<Ulmara::Layout::IObject*>& parts, float dt);
// The first Spine part with an animation named after the state is shown and
// plays it from its start, on the skin given (the default skin for ""), or
// on its own skin for null; false when no part has one.
bool PlayPartStateAnimation(const std::vector<Ulmara::Layout::IObject*>& parts, int state, bool loop,
                            const char* skin);

} // namespace Ovenfly
