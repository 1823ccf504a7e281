/*
 * Listens to its own success answers from construction on and, at each, suspends the session if
 * there is one.
 */
#include "RVS/Commands/CloseSession.h"

#include "RVS/Context/SessionI.h"

namespace RVS::Commands {

CloseSession::CloseSession() : BaseCommand("close-session")
{
  successListeners.Add([this](Utils::ResponseData*) { OnClosed(); });
}

void CloseSession::OnClosed()
{
  if (GetSession())
    GetSession()->SetSuspended(true);
}

} // namespace RVS::Commands
