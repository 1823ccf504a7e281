#pragma once
// A restaurant's later levels reached as a player reaches them from the won
// result of the one before, and what the player sees of them: the start
// pop-up's level and goal, the won results and the record holding the
// three levels won.
#include <string>
#include <vector>

#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"

namespace Ovenfly {
struct SSaveData;
}

// The level selection's frames of levels one to three.
constexpr SPoint kSelectLevel[3] = {{kLevelOneX, kLevelOneY}, {525, 202}, {640, 202}};
// A level's start pop-up stands whole this many frames after its frame in
// the level selection is tapped; a kitchen whose guests come as soon as
// they can is worked from the second.
constexpr long kLevelStartShown = 52, kLevelStartWorked = 160;
// From the frame on, with the won result of the level before on screen: its
// continue button, the kitchen upgrades' play button 120 frames later, once
// they have slid in (after closing the offer the restaurant makes there,
// when it makes one), then the level's frame in the level selection 80
// frames after that. The level's start pop-up is shot whole into
// dir/start<level>.png. Answers the frame afterPick frames after the pick,
// from which the level's kitchen is worked.
long EnterNextLevel(CPlayScript& play, long frame, int level, const std::string& dir, long afterPick,
                    bool offer = false);
// As EnterNextLevel, buying the offer the restaurant makes over the kitchen
// upgrades with its unlock button instead of closing it: the offer is shot
// into dir/offer<level>.png, the upgrades once its star has flown into
// dir/bought<level>.png.
long EnterNextLevelBuyingOffer(CPlayScript& play, long frame, int level, const std::string& dir, long afterPick);
// The same from the frame on, with the kitchen upgrades open after the won
// result: their play button, then the level's frame 80 frames later.
long EnterNextLevelFromUpgrades(CPlayScript& play, long frame, int level, const std::string& dir, long afterPick);
// How long after its pick level one's kitchen was worked from that frame,
// when EnterLevelOneFromMap shot the map at mapShot: later levels' guests
// come as long after theirs.
constexpr long LevelOneAfterPick(long mapShot, long kitchen) { return kitchen - mapShot - 132; }
// The won result shows within this many frames of the last table's coins
// being taken, and takes its continue button while it counts; its numbers
// are counted within the second.
constexpr long kResultShown = 300, kResultCounted = 480;
// The start pop-ups of the levels in turn, each whole with its title and
// goal; each level's number and goal drawn differently from the others'.
void ExpectLevelStarts(const std::vector<std::string>& shots);
// The won result over the shaded kitchen: its gold panel.
void ExpectWon(const std::string& png);
// The won result with its numbers counted.
void ExpectWonResult(const std::string& png);
// The record of the run in dir holds each of the restaurant's three levels
// won, the third the highest.
void ExpectThreeLevelsWon(const std::string& dir, int restaurant);
// Levels two and three started, were won into dir/won2.png and
// dir/won3.png (the last with its numbers counted), and the record holds
// the three levels won.
void ExpectLaterLevelsWon(const std::string& dir, int restaurant);
// From the frame on, with the last level's won result counted, the
// restaurant left as a player leaves it: the result's continue button, the
// restaurant completed dialog's close once it stands, and the map, shot
// into dir/left-map.png once its loading screen has gone and again a few
// frames later into dir/left-map-still.png. Answers the frame after the last
// shot, where the run may end.
long LeaveForTheMap(CPlayScript& play, long frame, const std::string& dir);
// The same from the frame on, with the restaurant completed dialog
// standing: its close, then the map's two shots; with signInAsked, the
// cloud sign-in question the map asks on opening is declined first.
long CloseCompletedForTheMap(CPlayScript& play, long frame, const std::string& dir, bool signInAsked = false);
// The map shown and at rest at the restaurant left, its ground unchanged
// between the two shots; the record still holds the restaurant's three
// levels won.
void ExpectLeftForTheMap(const std::string& dir, int restaurant);

// A level task as the record keeps it: its row in the restaurant's task
// table (from 0), whether it completed, and its saved progress.
struct STaskState {
  int row;
  bool completed;
  float progress;
};
// The record of the run in dir holds each of those tasks of the restaurant
// in that state.
void ExpectTaskStates(const std::string& dir, int restaurant, const std::vector<STaskState>& tasks);

// The machine offer over the kitchen upgrades names the restaurant's
// machine in dark ink below its title and shows its picture left of the
// experience it brings.
void ExpectMachineOffered(const std::string& shot);

// A machine bought over the kitchen upgrades: the record holds the
// restaurant's offer slot bought and switched on (it never ends) and the
// appliance of that save index in automatic mode.
void ExpectAutomaticBought(Ovenfly::SSaveData& record, int restaurant, int saveIndex);
