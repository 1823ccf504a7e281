#pragma once
#include <string>

namespace Tools {

// Restaurant 36's demo skeletons, by name:
//   "pan":   a place of the gyoza cooker: a "pan" region (80 x 24) with the
//            "gyoza" (64 x 20) lying in it, whose look is the skin's:
//            "Raw", "Cooked" or "Burned" (regions "gyozaraw",
//            "gyozacooked", "gyozaburned"). "Active" (0.4 s, for looping)
//            lifts the gyoza 3 up and back as it sizzles.
//   "flame": the cooker's row of burner flames, a "flame" region (200 x 12)
//            that flickers up to 1.2 times its height and back in "Idle"
//            (0.6 s, for looping).
// Empty for an unknown name.
std::string RiceBarSkeletonText(const std::string& name);

// The description: the skeleton's name on a line of its own, '#' starts a
// comment. False with the reason when it names none or an unknown one.
bool ParseRiceBarDescription(const std::string& text, std::string& name, std::string& error);

} // namespace Tools
