#pragma once

namespace Ovenfly {

// The game's settings file, read by whoever needs one of its values.
constexpr const char* kGameConfig = "XmlFile:Configs.GameConfig";

} // namespace Ovenfly
