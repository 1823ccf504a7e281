#pragma once
#include <string>

namespace Tools {

// Restaurant 24's demo skeletons, by name:
//   "wok": the wok's noodles, regions "pale" and "fried" (94 x 36 each) in
//          the default skin and in "scoop_00lvl", the skin of the first wok
//          level. "idle" shows the pale noodles, "ready" the fried ones
//          tossed up and down (0.6 s); "idle_rev" and "ready_rev" are the
//          same drawn mirrored, for a wok stirred the other way round.
// Empty for an unknown name.
std::string NoodleBarSkeletonText(const std::string& name);

// The description: the skeleton's name on a line of its own, '#' starts a
// comment. False with the reason when it names none or an unknown one.
bool ParseNoodleBarDescription(const std::string& text, std::string& name, std::string& error);

} // namespace Tools
