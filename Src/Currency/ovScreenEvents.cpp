/*
 * Turns the wallet's screen and dialog requests into game events and reads a few values from the
 * game data. ShowAppScreen and ShowDialog check their ids and share SendDialogEvent, with -1 for
 * the id that does not apply. GoToMapScreen picks a target and passes it through ShowAppScreen, so
 * the same fallback covers it.
 */
#include "Src/Currency/ovScreenEvents.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly::Currency {
namespace {

void SendDialogEvent(EUserEventType type, int stateId, int dialogId)
{
  Ulmara::CEventDispatcher* dispatcher = g_pGameData ? g_pGameData->GetDispatcher() : nullptr;
  if (!dispatcher)
    return;
  CDialogArg arg;
  arg.m_iStateId = stateId;
  arg.m_iDialogId = dialogId;
  dispatcher->Send(int(type), &arg);
}

} // namespace

bool IsGameRunning() { return g_pGameData && g_pGameData->IsInitialised(); }

int CurrentScreen() { return g_pGameData ? g_pGameData->m_iCurrentAppStateKind : StartScreen; }

int32_t ExperienceThreshold(int64_t level)
{
  if (!g_pGameData || g_pGameData->GetXPLevels().empty())
    return 0;
  // Rows are matched by their number, not their position, so the table need not start at 1 or be
  // free of gaps.
  for (const SXPLevel& row : g_pGameData->GetXPLevels())
    if (int64_t(row.Nr) == level)
      return row.XP;
  return g_pGameData->GetXPLevels().back().XP;
}

void ShowAppScreen(int stateId)
{
  if (!g_pGameData)
    return;
  if (stateId < WelcomeScreen || stateId > StartScreen || !g_pGameData->GetAppStateOfKind(stateId))
    stateId = RestaurantSelection;
  SendDialogEvent(EUserEventType::ShowAppState, stateId, -1);
}

void ShowDialog(int dialogId)
{
  if (dialogId < 1 || dialogId > 97)
    return;
  SendDialogEvent(EUserEventType::ShowDialog, -1, dialogId);
}

void GoToMapScreen()
{
  if (!g_pGameData || g_pGameData->m_iCurrentAppStateKind == StartScreen)
    return;
  int target = RestaurantSelection;
  const SAppStateEntry* entry = g_pGameData->GetSavedSelectionState();
  IServerManager* server = g_pGameData->GetServerManager();
  const SSaveData* save = g_pGameData->GetSaveData();
  // An entry that needs level 12 sends a level 11 player to the selection and a level 12 player to
  // its own screen. Without save data the level is not checked.
  if (entry && !entry->dlcName.empty() && server && server->IsContentPackReady(entry->dlcName.c_str()))
    target = save && save->xpLevel < entry->xpLevel ? RestaurantSelection : entry->kind;
  ShowAppScreen(target);
}

} // namespace Ovenfly::Currency
