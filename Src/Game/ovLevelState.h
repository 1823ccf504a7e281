#pragma once
#include <vector>

namespace Ulmara {
class CEventDispatcher;
}

namespace Ovenfly {

class CDish;

// The figures of the level being played: its dishes, star marks and coin
// targets, the earnings so far, the level time and the customer counts.
struct SLevelState {
  // Sets time running, zeroes the counters, earnings, targets, times and
  // customer totals; the dishes, star marks, level number and dispatcher stay.
  void Clear();
  // Starts the clock over the level time.
  void Start();
  // 0 to 3 stars for the total against the targets (compared unsigned).
  int GetStars() const;
  // Takes the amount from the tips first, then from the coins; none of the
  // three goes below 0. Sends LostCoins.
  void LoseCoins(unsigned amount);

  std::vector<CDish*> levelDishes; // once each; not owned
  bool starMarksSet = false;
  float starLowPosition = 0.0f;
  float starMedPosition = 0.0f;
  bool timeRunning = true;
  int counters[2] = {0, 0};
  int coins = 0; // without tips
  int total = 0; // coins plus tips
  int tips = 0;
  int experience = 0;
  int levelBonusCoins = 0;
  int TargetLow = 0;
  int TargetMedium = 0;
  int TargetHigh = 0;
  float levelTime = 0.0f;
  float timeLeft = 0.0f;
  int customers = 0;
  int customersAtStart = 0;
  int levelNumber = 0;
  int wholeSeconds = 0; // level time rounded up
  float TimeInSeconds = 0.0f;
  float TimeMultiplier = 1.0f;
  Ulmara::CEventDispatcher* dispatcher = nullptr; // not owned
};

} // namespace Ovenfly
