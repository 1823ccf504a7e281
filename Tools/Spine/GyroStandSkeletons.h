#pragma once
#include <string>

namespace Tools {

// Restaurant 27's demo skeletons, by name:
//   "wrap": the wrapping board's place, regions "lavash" (100 x 40),
//           "mackerel" (80 x 40) and "rolled" (76 x 40) in the default skin
//           and in "Lavash_00lvl", the skin of the first lavash level.
//           "add_Lavash" (0.2 s) shows the open lavash, "add_Mackerel"
//           (0.2 s) lays the mackerel on it, and "wrapping" (0.5 s) squeezes
//           both and ends on the rolled wrap alone.
// Empty for an unknown name.
std::string GyroStandSkeletonText(const std::string& name);

// The description: the skeleton's name on a line of its own, '#' starts a
// comment. False with the reason when it names none or an unknown one.
bool ParseGyroStandDescription(const std::string& text, std::string& name, std::string& error);

} // namespace Tools
