#pragma once
#include <string>

namespace Tools {

// The tutorials' demo skeletons, by name:
//   "girl":  the girl beside the tutorial box, 76 wide and 170 tall above
//            her root at her feet: regions "body" (76 x 110), "head"
//            (64 x 64) and "arm" (18 x 58) for both arms. "animation"
//            (2 s, looped) waves her outer (right) arm while she breathes.
//   "hint": a pointing hand, region "finger" (48 x 64) whose fingertip is
//           the skeleton's origin, over a "trail" arrow (150 x 24) or a
//           "ring" of arrows (130 x 130) that shows the way it moves. Each
//           animation (1.2 s, played looped) moves the fingertip about the
//           origin: "swipe" 120 to the right along the arrow, "swipe_up"
//           120 up along it, "stir" twice round the ring's circle of radius
//           50, clockwise.
// Empty for an unknown name.
std::string TutorialSkeletonText(const std::string& name);

// The description: the skeleton's name on a line of its own, '#' starts a
// comment. False with the reason when it names none or an unknown one.
bool ParseTutorialDescription(const std::string& text, std::string& name, std::string& error);

} // namespace Tools
