#pragma once
#include <cstdint>
#include <vector>

namespace Ovenfly {

struct SSaveData;

// References into the game record, grouped by kind, through which the game
// reads the balances, the experience level and a few state words.
struct SSaveDataView {
  explicit SSaveDataView(SSaveData* data);

  std::vector<uint8_t*> bytes;      // group 1
  std::vector<int32_t*> stateWords; // group 2
  std::vector<int32_t*> progress;   // group 3: coins, gems, experience, experience level
  std::vector<int32_t*> floatWords; // group 4: the float arrays
  std::vector<int32_t*> achievementWords; // group 5
  std::vector<int32_t*> spareWords; // group 6
  SSaveData* data;

  uint32_t& Coins() const { return *reinterpret_cast<uint32_t*>(progress[0]); }
  uint32_t& Gems() const { return *reinterpret_cast<uint32_t*>(progress[1]); }
  int32_t& Experience() const { return *progress[2]; }
  int32_t& ExperienceLevel() const { return *progress[3]; }
  int32_t& PendingLevelUps() const;
  // Kind of the screen that shows the restaurant map.
  int32_t& SelectionState() const;
  int32_t& SocialFollowState() const;
};

} // namespace Ovenfly
