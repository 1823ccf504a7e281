#pragma once
#include <string>

namespace Tools {

// The tutorials' demo skeletons, by name:
//   "girl":  the girl beside the tutorial box, 76 wide and 170 tall above
//            her root at her feet: regions "body" (76 x 110), "head"
//            (64 x 64) and "arm" (18 x 58) for both arms. "animation"
//            (2 s, looped) waves her outer (right) arm while she breathes.
//   "swipe": a gloved hand, region "hand" (56 x 64) with its fingertip at
//            the root; "swipe" (1.2 s) fades it in at 120 left of the root,
//            slides it 240 to the right and fades it out.
// Empty for an unknown name.
std::string TutorialSkeletonText(const std::string& name);

// The description: the skeleton's name on a line of its own, '#' starts a
// comment. False with the reason when it names none or an unknown one.
bool ParseTutorialDescription(const std::string& text, std::string& name, std::string& error);

} // namespace Tools
