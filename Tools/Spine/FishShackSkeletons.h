#pragma once
#include <string>

namespace Tools {

// Restaurant 19's demo skeletons, by name:
//   "wrap": the wrapper's mat, regions "tortilla" (100 x 40), "lettuce"
//           (72 x 36), "fish" (79 x 36), "salsa" (58 x 22) and "rolled"
//           (101 x 36). The setup pose shows the open tortilla;
//           "Add_Lettuce", "Add_Fish" and "Add_Salsa" (0.2 s each) lay
//           their ingredient on it, and "Roll" (0.5 s)
//           squeezes them and ends on the rolled wrap alone.
//   "washer": the sink's robot, regions "robot" (65 x 72) and "hand"
//           (29 x 22) below it; "Lettuce_1" to "Lettuce_3" (1 s each)
//           lower the hand to their plate and fire "Salad_Put" at 0.6 s.
// Empty for an unknown name.
std::string FishShackSkeletonText(const std::string& name);

// The description: the skeleton's name on a line of its own, '#' starts a
// comment. False with the reason when it names none or an unknown one.
bool ParseFishShackDescription(const std::string& text, std::string& name, std::string& error);

} // namespace Tools
