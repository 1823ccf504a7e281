#pragma once
#include <string>

namespace Tools {

// Restaurant 32's demo skeletons, by name:
//   "glass": the ginger-ale tap's glass (level 0), a "glass" region
//            (40 x 64) standing on its floor at the bone, with the "ale"
//            (32 x 56) inside it and a "stream" (6 x 40) falling into it
//            from the tap above.
//   "jar":   the same for the tap's larger jar (level 1): "jar" (52 x 72),
//            "jarale" (44 x 64) and the stream.
// "Fill" (1 s): the stream runs from 0.1 s to 0.9 s while the ale rises
// from empty to full; posed at its end the glass stands full, the stream
// stopped.
// Empty for an unknown name.
std::string TaqueriaSkeletonText(const std::string& name);

// The description: the skeleton's name on a line of its own, '#' starts a
// comment. False with the reason when it names none or an unknown one.
bool ParseTaqueriaDescription(const std::string& text, std::string& name, std::string& error);

} // namespace Tools
