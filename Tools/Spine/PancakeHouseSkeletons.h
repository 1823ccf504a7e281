#pragma once
#include <string>

namespace Tools {

// Restaurant 23's demo skeletons, by name:
//   "pancake": a griddle place's pancake, regions "raw", "flipped",
//              "cooked" and "burned" (120 x 40 each). "cooking" shows the
//              raw batter; "flip" (0.6 s) tosses it up, turns it over and
//              lays it back with its golden side up; "cooked" and "burned"
//              show their pictures.
//   "lid": the boiler's lid, region "lid" (150 x 50) in the default skin
//          and in "0lvl", the skin of the first boiler level. "Dumplings_close"
//          (0.4 s) lowers it onto the pot, "Dumplings_open" (0.5 s) lifts it
//          off.
// Empty for an unknown name.
std::string PancakeHouseSkeletonText(const std::string& name);

// The description: the skeleton's name on a line of its own, '#' starts a
// comment. False with the reason when it names none or an unknown one.
bool ParsePancakeHouseDescription(const std::string& text, std::string& name, std::string& error);

} // namespace Tools
