#pragma once
#include <span>
#include <string>

namespace Ulmara {
class CApplication;
}
namespace Ovenfly {
class CGameData;
}

// The game's start-up on the game thread, around the framework's main loop:
// the application object, the central game object and the game's states
// before the application starts; the aspect ratio and the save records
// after; and the end of both objects.
struct SGameStartup {
  Ulmara::CApplication* application = nullptr;
  Ovenfly::CGameData* game = nullptr;
  int startState = -1; // "OvenflyStart"
};

// The longer display side over the shorter one, kept between 4:3 and 16:9.
float FitAspectRatio(float width, float height);

// The languages the game offers, by code.
std::span<const char* const> GameLanguages();

// Seeds the standard generator: with a fixed value for runs of a set number
// of frames, so their pictures repeat; else with the time.
void SeedRandom(bool fixed);

// Creates the application and the central object, registers the game's
// states and configures the application; the start state follows the
// framework's. Then the caller initialises the application.
SGameStartup CreateGame();
// After the application's initialisation: fits the aspect ratio to the
// display and registers the save records with their defaults.
void StartGame(SGameStartup& startup);
// After the main loop: the central object goes first, then the application.
void EndGame(SGameStartup& startup);
