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
// Empty for an unknown name.
std::string EspressoBarSkeletonText(const std::string& name);

// The description: the skeleton's name on a line of its own, '#' starts a
// comment. False with the reason when it names none or an unknown one.
bool ParseEspressoBarDescription(const std::string& text, std::string& name, std::string& error);

} // namespace Tools
