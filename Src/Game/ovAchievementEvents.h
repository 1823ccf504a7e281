#pragma once

namespace Ovenfly {

// Kinds of OnGameEvent.
enum class EAchievementEvent : int {
  PlayTimeCheck = 0,
  LevelStarted = 1,
  Paused = 2,
  Resumed = 3,
  LevelLeft = 4,
  RestaurantUnlocked = 5,
  DishBinned = 6,
  RepairmanCalled = 7,
  ThreeStarsReached = 8,
  XPLevelCheck = 9,
  LevelWon = 10,
  DishBurned = 11,
  CustomerLost = 12,
  RestaurantFullyUpgraded = 13,
};

// The achievement counting the coins a player earns.
inline constexpr int kEarnCoinsAchievement = 11;

} // namespace Ovenfly
