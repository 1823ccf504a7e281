#pragma once
#include <string>

namespace Tools {

// The interior information's demo skeletons, by name:
//   "pie": the interior's completion, a disc 64 across: region "disc" under
//          twenty slots "wedge1".."wedge20", each a region "wedge" (64 x 64,
//          a sector from the centre up, turned 18 degrees clockwise per
//          slot from the top). "animation" (1 s, not looped) shows wedge k
//          from (k - 0.5) / 20 s on, so its time is the share filled,
//          rounded to the nearest twentieth.
// Empty for an unknown name.
std::string InteriorSkeletonText(const std::string& name);

// The description: the skeleton's name on a line of its own, '#' starts a
// comment. False with the reason when it names none or an unknown one.
bool ParseInteriorDescription(const std::string& text, std::string& name, std::string& error);

} // namespace Tools
