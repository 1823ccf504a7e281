#pragma once
#include <string>
#include <strings.h>

namespace Ulmara {

// The order of every name map of the resource system: ASCII
// case-insensitive, as the C runtime compares.
struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const
  {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  }
};

} // namespace Ulmara
