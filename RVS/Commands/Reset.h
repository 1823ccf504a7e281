#pragma once
#include "RVS/Commands/BaseCommand.h"

namespace RVS::Commands {

// Starts the player's progress on the server over.
class Reset : public BaseCommand {
public:
  Reset() : BaseCommand("reset") {}
};

} // namespace RVS::Commands
