#pragma once
#include <string>

namespace Tools {

// Restaurant 29's demo skeletons, by name:
//   "pin":  one "pin" region, 200 x 36, lying across the board; "Rolling"
//           (1 s) rolls it 216 up the board (0.6 layout units).
//   "ball": one "ball" region, 100 x 40; "Flatted" (0.5 s) squashes the
//           round ball into a flat sheet.
//   "robot": the pin's robot: "robot" (120 x 110) and its "arm" below it;
//           "Working" (1 s) lowers the arm at 0.25, 0.5 and 0.75 s,
//           firing "Spot_1" to "Spot_3"; "Ready" (1 s) holds it up.
// Empty for an unknown name.
std::string BakerySkeletonText(const std::string& name);

// The description: the skeleton's name on a line of its own, '#' starts a
// comment. False with the reason when it names none or an unknown one.
bool ParseBakeryDescription(const std::string& text, std::string& name, std::string& error);

} // namespace Tools
