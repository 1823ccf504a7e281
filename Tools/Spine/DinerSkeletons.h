#pragma once
#include <string>

namespace Tools {

// Restaurant 25's demo skeletons, by name:
//   "soda": the soda machine's filling, a "jet" region (12 x 60) falling
//           from the tap into a "drink" region (56 x 64) that grows up from
//           the cup's floor. "animation" (2 s): the jet runs from 0.2 s to
//           1.8 s, with the events "squirt" and "squirt_stop" there, and the
//           drink rises from empty to full meanwhile.
//   "shaker": the seasoning board's salt shaker, a "shaker" region (29 x 50)
//           turning about its middle. "animation" (0.4 s, looped while the
//           board is held): turned over towards the board, shaken twice and
//           back upright.
// Empty for an unknown name.
std::string DinerSkeletonText(const std::string& name);

// The description: the skeleton's name on a line of its own, '#' starts a
// comment. False with the reason when it names none or an unknown one.
bool ParseDinerDescription(const std::string& text, std::string& name, std::string& error);

} // namespace Tools
