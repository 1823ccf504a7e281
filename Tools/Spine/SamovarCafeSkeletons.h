#pragma once
#include <string>

namespace Tools {

// Restaurant 35's demo skeletons (coordinates in pixels of a 1280 x 720
// screen, y up), by their description line:
//   "teapot":  the tea pot on top of the samovar, a "pot" region, 96 x 64,
//              with its spout to the left; "0_1" and "0_2" (1 s each) tilt
//              it over cup 1 (108 left) or cup 2 (108 right) and show
//              that cup's "stream<n>" between the "Start" and "Stop" events
//              (0.2 s and 0.8 s, the cup's number as their integer); a
//              "tea_effect" bone stands at the spout.
//   "valve":   the samovar's tap handle, a "valve" region, 36 x 12, and
//              its "water" region below it; "Open" (0.2 s) turns the
//              handle up and lets the water run, "Close" (0.2 s) turns it
//              back and stops it.
//   "cup <dx>": a cup, a "cup" region, 50 x 43, with its "tea" region
//              rising inside; "Empty" (0.1 s) with no tea, "Fill_Half"
//              (0.6 s) fills it half, "Drag_Half" (0.3 s) carries it dx
//              pixels (-300 to 300) to the tap, "Fill_Full" (1 s) fills it,
//              "Drag_Full" (0.3 s) carries it back.
//   The dumpling line, each drawn with the skin of the meat's level:
//   "smoker":  the smoker's body, a "ham" region (40 x 56, in the default
//              skin and in "Meat_0lvl") hanging inside and a "smoke"
//              region (36 x 36) above; "Active" (0.3 s) ends on the ham at
//              rest and no smoke, "Smoke" (1 s) swings the ham while a
//              puff rises.
//   "slicer":  the cutting board's slicer, a "meat" region (64 x 36, skin
//              "Meat0") under a "knife" region (40 x 48); "slice" (1 s)
//              strikes four times while the meat goes, so an idle slicer,
//              posed at its end, shows the knife alone.
//   "wrap":    the wrapper's place, regions "dough" (84 x 42), "filling"
//              (40 x 20) and "pelmeni" (84 x 36) in the default skin and in
//              "Meat_00lvl"; "add_Dough_00lvl" and "add_Meat_00lvl"
//              (0.2 s) lay the dough and the meat, "wrapping_00lvl"
//              (0.5 s) folds them into pelmeni.
//   "pot":     the boiler's steam, a "steam" region (80 x 32) that
//              "00lvl_cooker_idle" (1 s) lifts 8 up and back.
// Empty for an unknown description.
std::string SamovarCafeSkeletonText(const std::string& name, int dx);

// The description: one such line, '#' starts a comment. False with the
// reason when it names none, an unknown one or an offset out of range.
bool ParseSamovarCafeDescription(const std::string& text, std::string& name, int& dx, std::string& error);

} // namespace Tools
