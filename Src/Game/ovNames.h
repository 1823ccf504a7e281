#pragma once
#include <string_view>

// Names read from layouts, levels and items may be missing: a missing name
// reads as empty everywhere, so "no name" and "" compare the same way.
namespace Ovenfly {

inline std::string_view Text(const char* text) { return text ? text : ""; }
inline bool Empty(const char* text) { return !text || !*text; }
inline bool Is(const char* a, std::string_view b) { return Text(a) == b; }
inline bool Is(const char* a, const char* b) { return Text(a) == Text(b); }

} // namespace Ovenfly
