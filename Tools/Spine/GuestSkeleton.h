#pragma once
#include <string>
#include <vector>

namespace Tools {

// The demo's guests: one skeleton of body, head and two arms whose looks are
// skins. A look's pictures are the atlas regions "<look>/body",
// "<look>/head" and "<look>/arm"; the first look is also the default skin,
// so a guest without a skin set is drawn in it. Animations: "idle", "wait",
// "happy", "angry", "walking" (in and out), "turning" (turning away to
// leave, event "side" when it faces the way out) and "turning_back".
std::string GuestSkeletonText(const std::vector<std::string>& looks);

// The description: one "look <name>" line per look, '#' starts a comment.
// False with the reason when a line is not understood, a look repeats or
// there is none.
bool ParseGuestDescription(const std::string& text, std::vector<std::string>& looks, std::string& error);

} // namespace Tools
