#pragma once
#include <string>

namespace Tools {

// Restaurant 28's demo skeletons. "tank" is the milk machine's tank for a
// number of places (1 to 4): one "milk" region, 84 x 64, standing on the
// tank's floor, and for every two fill counts a and b "Fill_a_b" (b above
// a) or "Drain_a_b" (0.5 s), which raise or lower the milk from a / places
// to b / places of the tank's height.
// "door" is the soup warmer's glass door for a number of places (1 to 4):
// one "door" region, 130 x 66, hung from its top edge, "open" and "close"
// (0.3 s) folding it up and letting it down, and a skin "FoodWarmer<n>" for
// each place n from 0.
// Empty for an unknown name or a place count out of range.
std::string SoupKitchenSkeletonText(const std::string& name, int places);

// The description: the skeleton's name and its place count on a line of
// their own ("tank 2", "door 1"), '#' starts a comment. False with the reason when it
// names none, an unknown one or a count out of range.
bool ParseSoupKitchenDescription(const std::string& text, std::string& name, int& places, std::string& error);

} // namespace Tools
