#pragma once
#include <string>

namespace Tools {

// Restaurant 33's demo skeletons, by name:
//   "scoop": the cup in the grinder, a "scoop" region (58 x 36) in the
//            skin "LVL0"; "Scoop" (0.5 s) dips it under the spout and back.
//   "work":  the grinder's grounds falling, a "grounds" region (16 x 48);
//            "Work" (0.5 s) shakes it, "Idle" keeps it still.
//   "pour":  the espresso machine's cup, a "cup" region (58 x 36) in the
//            skin "LVL0"; "Pour" (0.5 s) sets it down into the place.
//   "drink": the espresso machine's drink, a "drink" region (43 x 50)
//            rising from the cup's floor; "Milk" (0.5 s) a third full,
//            "Milk_Beans" (1 s, brewed: the base comes last) from a third
//            to full.
//   "jug":   the milk steamer's jug, a "jug" region (36 x 48; "jug1" in
//            the skin "LVL1") behind a "milk" region (28 x 36) standing on
//            its floor; "Half" (0.5 s) fills it to half, "Full" (1 s) from
//            half to the brim.
//   "steam": the steamer's steam, a "steam" region (24 x 32) on its foot;
//            "Idle" shows none, "Working" a white puff rising, "OverWorking"
//            a larger grey one.
//   "creamcup": the cream dispenser's cup, a "glass" region (43 x 50) and
//            a "cream" region (43 x 20; "cream1" in the skin "LVL1")
//            standing on its brim in the skin "LVL0";
//            "Beans_Milk_Cream" (1 s) grows the cream from nothing.
// Empty for an unknown name.
std::string CoffeeShopSkeletonText(const std::string& name);

// The description: the skeleton's name on a line of its own, '#' starts a
// comment. False with the reason when it names none or an unknown one.
bool ParseCoffeeShopDescription(const std::string& text, std::string& name, std::string& error);

} // namespace Tools
