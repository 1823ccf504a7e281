#pragma once
// A restaurant's later levels reached as a player reaches them from the won
// result of the one before, and what the player sees of them.
#include <string>

#include "Tests/EndToEnd/LevelScript.h"

// The level selection's frames of levels two and three, beside level one's.
constexpr SPoint kSelectLevel[3] = {{410, 202}, {525, 202}, {640, 202}};
// From the frame on, with the won result of the level before on screen: its
// continue button, the kitchen upgrades' play button 120 frames later, once
// they have slid in, then the level's frame in the level selection 80
// frames after that. The level's start pop-up is shot whole into
// dir/start<level>.png. Its guests come as long after it is picked as level
// one's did, so its kitchen is worked as long after that: answers the frame
// afterPick frames after the pick.
long EnterNextLevel(CPlayScript& play, long frame, int level, const std::string& dir, long afterPick);
// The same from the frame on, with the kitchen upgrades open after the won
// result: their play button, then the level's frame 80 frames later.
long EnterNextLevelFromUpgrades(CPlayScript& play, long frame, int level, const std::string& dir, long afterPick);
// How long after its pick level one's kitchen was worked from that frame,
// when EnterLevelOneFromMap shot the map at mapShot.
constexpr long LevelOneAfterPick(long mapShot, long kitchen) { return kitchen - mapShot - 132; }
// The won result shows within this many frames of the last table's coins
// being taken, and takes its continue button while it counts; its numbers
// are counted within the second.
constexpr long kResultShown = 300, kResultCounted = 480;
// The start pop-ups of levels two and three were shot whole, each with its
// title and goal, the numbers of the two differing.
void ExpectLaterLevelsStart(const std::string& dir);
// The won result of the level, shot into that picture.
void ExpectWon(const std::string& png);
// The won results of levels two and three were shot into dir/won2.png and
// dir/won3.png, the last with its numbers counted, and the restaurant's
// record holds its three levels won, the third the highest.
void ExpectLaterLevelsWon(const std::string& dir, int restaurant);
