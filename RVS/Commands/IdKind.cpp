/*
 * Maps id kinds to body keys. Only kind 2 depends on forReward, and callers must check for null
 * before using the key.
 */
#include "RVS/Commands/IdKind.h"

namespace RVS::Commands {

const char* IdKindKey(int32_t kind, bool forReward)
{
  switch (kind) {
  case 0:
    return "pid";
  case 2:
    return forReward ? "fbid" : "fb";
  case 3:
    return "aid";
  case 4:
    return "apid";
  case 5:
    return "gid";
  case 6:
    return "cid";
  default:
    return nullptr;
  }
}

} // namespace RVS::Commands
