#pragma once
#include <string>

namespace Tools {

// Restaurant 20's demo skeletons, by name:
//   "wrap": the wrapping table's place, regions "dough" (90 x 40), "pork"
//           (50 x 24) and "dumplings" (90 x 40) in the default skin and in
//           "fish_00lvl_pork_00lvl", the skin of the first filling levels.
//           "add_Dough_00lvl" (0.2 s) lays the open dough, "add_Pork"
//           (0.2 s) puts the pork on it, and "wrapping_00lvl" (0.5 s)
//           folds both and ends on the closed dumplings alone.
//   "cup": the ice shaver's cup, a "cup" region (64 x 44), with the shaved
//          ice rising above it; the ice is region "ice_white" (60 x 36) in
//          the "WhiteIce" skin and "ice_syrup" in the "SyrupIce" skin.
//          "filling_00lvl" (1 s), its only animation, grows the ice from
//          nothing.
// Empty for an unknown name.
std::string BentoShopSkeletonText(const std::string& name);

// The description: the skeleton's name on a line of its own, '#' starts a
// comment. False with the reason when it names none or an unknown one.
bool ParseBentoShopDescription(const std::string& text, std::string& name, std::string& error);

} // namespace Tools
