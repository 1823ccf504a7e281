#pragma once
#include <string>

namespace Ulmara::Layout {
class IObjectRenderer;
}

// Object renderers the game shares by name (appliances look "Spine" up and
// give it to their Spine objects). The table owns them.
namespace Ovenfly {

// Takes the renderer; one already under the name is deleted.
void RegisterSharedRenderer(const std::string& name, Ulmara::Layout::IObjectRenderer* renderer);
// Null when none is registered under the name.
Ulmara::Layout::IObjectRenderer* FindSharedRenderer(const std::string& name);
// Deletes every renderer; before the resources they listen to go.
void ClearSharedRenderers();

} // namespace Ovenfly
