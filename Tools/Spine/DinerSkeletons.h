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
//   "bottle": a bottle of the soda machine's line (level 2), a "bottle"
//           region (36 x 56) holding a "drink" region (30 x 40) that rises
//           from its floor, and a "jet" region (10 x 50) from the tap.
//           "bottle" (1.8 s): the bottle rides from 40 left of the tap to
//           under it by 0.3 s, is filled from "squirt" (0.35 s) to
//           "squirt_stop" (1.25 s), stands at the back position at
//           "2nd_position" (1.3 s) and rides 42 on to the front one at
//           "1st_position" (1.7 s).
// Empty for an unknown name.
std::string DinerSkeletonText(const std::string& name);

// The description: the skeleton's name on a line of its own, '#' starts a
// comment. False with the reason when it names none or an unknown one.
bool ParseDinerDescription(const std::string& text, std::string& name, std::string& error);

} // namespace Tools
