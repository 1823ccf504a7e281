#pragma once
#include <string>

namespace Tools {

// The demo's Spine skeletons written from their descriptions, by the
// description's kind (its file suffix: "lootbox", "noodlebar", "gyrostand",
// "bakery", "soupkitchen", "diner", "espressobar", "coffeeshop", "pancakehouse", "carvery",
// "samovarcafe", "bentoshop", "fishshack", "taqueria", "ricebar"). False with the reason for a bad description or
// an unknown kind.
bool MakeDemoSkeleton(const std::string& kind, const std::string& text, std::string& json, std::string& error);

} // namespace Tools
