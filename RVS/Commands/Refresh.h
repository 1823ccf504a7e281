#pragma once
#include "RVS/Commands/BaseCommand.h"

namespace RVS::Commands {

// Keeps the session alive; stands at most once in a request.
class Refresh : public BaseCommand {
public:
  Refresh() : BaseCommand("refresh", 0) {}
};

} // namespace RVS::Commands
