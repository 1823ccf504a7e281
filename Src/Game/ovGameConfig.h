#pragma once

namespace Ovenfly {

// The game's settings file, read by whoever needs one of its values.
constexpr const char* kGameConfig = "XmlFile:Configs.GameConfig";
// The loading screen's hints.
constexpr const char* kHints = "XmlFile:Configs.Hints";

} // namespace Ovenfly
