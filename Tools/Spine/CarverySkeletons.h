#pragma once
#include <string>

namespace Tools {

// Restaurant 18's demo skeletons, by name:
//   "door": an oven door, a "door" region (96 x 80) standing on its hinge
//           at the bone. "open" (0.4 s) folds it down to a tenth of its
//           height, "close" (0.4 s) raises it again; "closed" and
//           "burning" hold it shut. The setup pose is shut.
//   "log":  a "log" region (40 x 16) thrown in an arc: "animation"
//           (0.6 s) carries it 216 right and 14 down, 60 up half way.
//   "slicer": a "roast" region (72 x 40) under a "blade" region (54 x 54).
//           "slice" (1 s) moves the blade up and down four times while the
//           roast shrinks to nothing, so an idle slicer, posed at the end,
//           shows the blade alone.
// Empty for an unknown name.
std::string CarverySkeletonText(const std::string& name);

// The description: the skeleton's name on a line of its own, '#' starts a
// comment. False with the reason when it names none or an unknown one.
bool ParseCarveryDescription(const std::string& text, std::string& name, std::string& error);

} // namespace Tools
