#pragma once
#include "RVS/Commands/BaseCommand.h"

namespace RVS::Commands {

// Asks for the current content list; the DLC module reads the answer.
class UpdateDLC : public BaseCommand {
public:
  UpdateDLC() : BaseCommand("update-dlc") {}
};

} // namespace RVS::Commands
