#pragma once
#include <functional>
#include <string>

namespace Ovenfly {

// Where the companion's answers go; each runs on the game thread.
struct PlatformResultHandlers {
  std::function<void(int result)> facebookLogin; // 1 succeeded, 2 cancelled
  std::function<void(int result)> twitter;       // 1 error, 2 followed
  std::function<void(bool available)> updateCheck;
  std::function<void(int id, int reserved, int minutes, const std::string& json)> offerReceived;
  std::function<void(int first, int second)> offerValues;
  // False when the award was not taken up.
  std::function<bool(const std::string& name, int amount, int currency)> pointsReceived;
};
void SetPlatformResultHandlers(PlatformResultHandlers handlers);
PlatformResultHandlers GetPlatformResultHandlers();

// Game thread, each frame: takes every answer the companion holds and hands
// it on; an answer without a handler is dropped.
void PollPlatformResults();

} // namespace Ovenfly
