#pragma once
#include "RVS/Commands/BaseCommand.h"

namespace RVS::Commands {

// Ends the session before the application is suspended; every accepted
// answer marks the session suspended.
class CloseSession : public BaseCommand {
public:
  CloseSession();

private:
  void OnClosed();
};

} // namespace RVS::Commands
