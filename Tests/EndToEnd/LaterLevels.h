#pragma once
// A restaurant's levels two and three reached as a player goes on from a won
// level, and what the player sees of them: the start pop-up's level and
// goal, and the record holding the three levels won.
#include <string>
#include <vector>

#include "Tests/EndToEnd/LevelScript.h"

// The level selection's frames of levels two and three, beside level one's.
constexpr SPoint kSelectLevel[3] = {{kLevelOneX, kLevelOneY}, {525, 202}, {640, 202}};
// A level's start pop-up stands whole this many frames after its frame in
// the level selection is tapped; the kitchen is worked from the second.
constexpr long kLevelStartShown = 52, kLevelStartWorked = 160;

// From the won result showing at the frame: its continue button back to the
// restaurant's kitchen upgrades (where an offer, when the restaurant makes
// one then, is closed first), their play button, then the level's frame in
// the level selection; the start pop-up is shot into dir as
// "start<level>.png". Answers the frame the level's kitchen is worked from.
long GoOnToLevel(CPlayScript& play, long frame, int level, const std::string& dir, bool offer = false);
// The start pop-ups of the levels in turn, each with its title and goal;
// each level's number and goal drawn differently from the others'.
void ExpectLevelStarts(const std::vector<std::string>& shots);
// The won result of the last level: the gold panel over the shaded kitchen.
void ExpectWonResult(const std::string& png);
// The record of the run in dir holds each of the restaurant's three levels
// won.
void ExpectThreeLevelsWon(const std::string& dir, int restaurant);
