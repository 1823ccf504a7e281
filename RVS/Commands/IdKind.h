#pragma once
#include <cstdint>

namespace RVS::Commands {

// The body key that carries a player's id of that kind, or none for kinds
// that send no id (1, 7 and unknown ones). Social-network ids go as "fb" to
// get-friends and as "fbid" to send-reward-to.
const char* IdKindKey(int32_t kind, bool forReward);

} // namespace RVS::Commands
