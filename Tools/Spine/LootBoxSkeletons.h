#pragma once
#include <string>

namespace Tools {

// The loot-box screen's demo skeletons, by name:
//   "wheel": ten region slots "itemframe1".."itemframe10" on a disc, frame k
//            at 126 + 36 k degrees, so frame 10 stands on top; "animation"
//            turns it a tenth at a time, a "new_loot" event at each stop.
//   "box":   "box" and "lid" regions; "popup", "jump" and "open", which
//            fires "explosion" as the lid flies off.
//   "card":  one "card" region; "appear" and "floating" for every card
//            suffix ("", "_diamonds", "_refill", "_levelup"), the exchange
//            animations and "get_diamonds_exchange" /
//            "get_diamonds_refill_exchange".
// Empty for an unknown name.
std::string LootBoxSkeletonText(const std::string& name);

// The description: the skeleton's name on a line of its own, '#' starts a
// comment. False with the reason when it names none or an unknown one.
bool ParseLootBoxDescription(const std::string& text, std::string& name, std::string& error);

} // namespace Tools
