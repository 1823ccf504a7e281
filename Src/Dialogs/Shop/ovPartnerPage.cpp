/*
 * Sends the player to a web page when a connection exists, and otherwise asks the event dispatcher
 * to show the NoInternet dialog.
 */
#include "Src/Dialogs/Shop/ovPartnerPage.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovPlatformBridges.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Game/ovWebPages.h"

namespace Ovenfly {

bool OpenPartnerPage(CGameData* gameData, const std::string& link, const char* tag)
{
  if (IsInternetAvailable()) {
    OpenWebPage(link, tag);
    return true;
  }
  // Without game data or a dispatcher no notice is sent, but the result is false all the same.
  Ulmara::CEventDispatcher* dispatcher = gameData ? gameData->GetDispatcher() : nullptr;
  if (dispatcher) {
    CDialogArg notice;
    notice.m_iDialogId = EDialogID::NoInternet;
    dispatcher->Send(int(EUserEventType::ShowDialog), &notice);
  }
  return false;
}

} // namespace Ovenfly
