#pragma once
#include <string>

namespace Tools {

// Restaurant 21's demo skeletons, by name:
//   "belt": the iced coffee machine's conveyor, a "cup" region (50 x 60) in
//           the skin "IcedCup00lvl" and a "coffee" region (50 x 60) over
//           it. "belt" (2 s) carries the cup from 100 left of the pouring
//           point to it by 0.6 s ("coffeesquirt", the coffee shows there),
//           on to 100 right by 1.4 s ("taken"), and ends with the belt
//           empty.
//   "ovenmachine": the pastry oven's automatic baker, a "casing" region
//           (50 x 80) with a "bar" (36 x 8) 20 below its middle and a lamp
//           (14 x 14, "lampbusy" and "lampready") 26 above it; the skin
//           "Croissant00lvl" adds an "emblem" (28 x 14). "animation" (2 s)
//           grows the bar from nothing to its width from its left end and
//           turns the lamp from "lampbusy" to "lampready" at its end.
// Empty for an unknown name.
std::string EspressoBarSkeletonText(const std::string& name);

// The description: the skeleton's name on a line of its own, '#' starts a
// comment. False with the reason when it names none or an unknown one.
bool ParseEspressoBarDescription(const std::string& text, std::string& name, std::string& error);

} // namespace Tools
