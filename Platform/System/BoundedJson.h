#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <nlohmann/json_fwd.hpp>
#include <rapidjson/fwd.h>

// Parsing of JSON that comes from outside the program (servers, stored
// settings, files a player can edit). The parsers read iteratively and stop
// at the first value nested deeper than the bound, so a tree deeper than it
// never exists and nothing later copies or destroys one recursively.
namespace Platform::System {

// Deeper than anything this program writes or reads by design.
constexpr size_t kJsonDepthLimit = 64;

struct JsonBounds {
  size_t maxBytes = size_t(16) << 20;
  size_t maxDepth = kJsonDepthLimit;
};

// False, with the reason in `why` and `out` left null, when the text is
// longer than the bound, nested deeper, or not JSON.
bool ParseBoundedJson(std::string_view text, nlohmann::json& out, const JsonBounds& bounds = {},
                      std::string* why = nullptr);
// The same for rapidjson; named apart since a json converts to anything.
bool ParseBoundedDocument(std::string_view text, rapidjson::Document& out, const JsonBounds& bounds = {},
                          std::string* why = nullptr);

} // namespace Platform::System
