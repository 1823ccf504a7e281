/*
 * Keeps a level's figures in step: Clear empties them, Start opens play, and LoseCoins and
 * GetStars work on the earnings. The level time and customer count must be set before Start, which
 * copies them into the running values.
 */
#include "Src/Game/ovLevelState.h"
#include "ZarN/ZMath.h"

#include <algorithm>
#include <cmath>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Src/Game/ovUserEvents.h"

namespace Ovenfly {

void SLevelState::Clear()
{
  timeRunning = true;
  counters[0] = counters[1] = 0;
  coins = total = tips = experience = 0;
  levelBonusCoins = 0;
  TargetLow = TargetMedium = TargetHigh = 0;
  levelTime = timeLeft = 0.0f;
  customers = customersAtStart = 0;
  wholeSeconds = 0;
  TimeInSeconds = 0.0f;
  TimeMultiplier = 1.0f;
}

void SLevelState::Start()
{
  timeRunning = true;
  counters[0] = counters[1] = 0;
  coins = total = tips = experience = 0;
  timeLeft = levelTime;
  customersAtStart = customers;
  wholeSeconds = Zarn::SaturatingCast<int>(std::ceil(levelTime));
}

int SLevelState::GetStars() const
{
  // Targets are tried from the highest down, so with all three at 0 even a total of 0 earns 3
  // stars.
  const unsigned earned = unsigned(total);
  if (earned >= unsigned(TargetHigh))
    return 3;
  if (earned >= unsigned(TargetMedium))
    return 2;
  if (earned >= unsigned(TargetLow))
    return 1;
  return 0;
}

void SLevelState::LoseCoins(unsigned amount)
{
  auto take = [](int& from, unsigned& left) {
    const unsigned taken = from > 0 ? std::min(unsigned(from), left) : 0u;
    from -= int(taken);
    left -= taken;
  };
  // The wider type keeps the subtraction from wrapping. Losing 40 from tips 30 and coins 50 leaves
  // total 40, tips 0 and coins 40.
  const long long left0 = (long long)total - (long long)amount;
  total = left0 > 0 ? int(left0) : 0;
  unsigned left = amount;
  take(tips, left);
  take(coins, left);
  if (dispatcher)
    dispatcher->Send(int(EUserEventType::LostCoins));
}

} // namespace Ovenfly
