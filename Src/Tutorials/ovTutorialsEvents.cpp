// How the tutorials manager hands the game's events to the tutorial scripts.
#include "Src/Tutorials/ovTutorialsManager.h"

#include "Framework/Core/Script/Lua/ulLuaFunctionInl.h"
#include "Framework/Core/Script/Lua/ulLuaState.h"
#include "Platform/System/Log.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {
namespace {

bool Is(const Ulmara::SEvent* event, EUserEventType id) { return event->id == int(id); }

// The kind is checked before the cast, because only a CDialogArg has a dialog id. The answer for
// other arguments or none is -1, which GetTopDialogID never returns.
int DialogOf(const Ulmara::SEvent* event)
{
  const Ulmara::CEventArgs* args = event->args;
  return args && args->m_iKind == CDialogArg::kKind ? static_cast<const CDialogArg*>(args)->m_iDialogId : -1;
}

bool IsCloudDialog(int kind) { return kind == EDialogID::ICloud || kind == EDialogID::ICloudPlaying; }

} // namespace

// 0 stands for no dialog on top; ShowBox stores it as the box's dialog when the box stands on the
// plain screen.
int CTutorialsManager::GetTopDialogID() const
{
  IDialogManager* dialogs = m_pGameData ? m_pGameData->GetDialogManager() : nullptr;
  const int top = dialogs ? dialogs->GetTopDialogKind() : 0;
  return top > 0 ? top : 0;
}

bool CTutorialsManager::IsBlockingDialog(int kind) const
{
  switch (kind) {
  case EDialogID::ICloud:
  case EDialogID::ICloudPlaying:
  case EDialogID::CurrencyNoInternet:
  case EDialogID::CurrencyTimeout:
  case EDialogID::CurrencyRollback:
  case EDialogID::IntegrityError:
  case EDialogID::ServerGifts:
  case EDialogID::SessionInProgress:
  case EDialogID::CurrencyCheaterRollback: return true;
  default: return false;
  }
}

bool CTutorialsManager::IsWalletDialogOnTop() const
{
  IServerManager* server = m_pGameData ? m_pGameData->GetServerManager() : nullptr;
  return server && server->IsWalletDialogOnTop();
}

bool CTutorialsManager::CloudDialogOpen() const
{
  IDialogManager* dialogs = m_pGameData ? m_pGameData->GetDialogManager() : nullptr;
  return dialogs && (dialogs->IsDialogOpen(EDialogID::ICloud) || dialogs->IsDialogOpen(EDialogID::ICloudPlaying));
}

void CTutorialsManager::OnEvent(const Ulmara::SEvent* event)
{
  if (Is(event, EUserEventType::OSKTextChanged) || Is(event, EUserEventType::OSKVisibilityChanged))
    return;
  if (Is(event, EUserEventType::LanguageChanged)) {
    RelayoutBox();
    return;
  }
  if (Is(event, EUserEventType::ResolutionChanged)) {
    RecomputeShade();
    if (IsTutorialRunning() && !m_bBoxOnDialog && GetTopDialogID() > 0 && m_bBoxShown)
      m_pBoxNode->Hide();
  }
  // Has to come before the return below, which an open cloud dialog or the wallet dialog would
  // take; the box would then not be hidden.
  SuspendForDialogs(event);
  if (m_lstTutorials.empty() || CloudDialogOpen() || IsWalletDialogOnTop())
    return;
  if (IsTutorialRunning()) {
    if (!m_bBoxOnDialog || IsWalletDialogOnTop())
      FollowDialogs(event);
    m_szCurrentTutorial = GetRunning()->name;
    CallHandleEvent(m_szCurrentTutorial, event);
    return;
  }
  if (m_iRunning < 0)
    OfferEvent(event);
}

void CTutorialsManager::SuspendForDialogs(const Ulmara::SEvent* event)
{
  if (Is(event, EUserEventType::DialogLoaded) && (IsCloudDialog(DialogOf(event)) || IsWalletDialogOnTop())) {
    // What is drawn has to be noted before the box and shade are hidden, or the closing dialog
    // would bring nothing back.
    m_bSavedBoxVisible = m_pBoxNode->IsDrawn();
    m_bSavedShadeVisible = IsShadeVisible();
    m_pBoxNode->Hide();
    SetShadeShown(false);
    m_bSuspended = true;
  } else if (Is(event, EUserEventType::DialogClosed) && IsBlockingDialog(DialogOf(event))) {
    if (m_bSavedBoxVisible)
      m_pBoxNode->Show();
    SetShadeShown(m_bSavedShadeVisible);
    m_bSuspended = false;
  }
}

void CTutorialsManager::FollowDialogs(const Ulmara::SEvent* event)
{
  if (Is(event, EUserEventType::DialogClosed)) {
    const int top = GetTopDialogID();
    // A box shown with no dialog has id 0; a dialog that loads hides it, and once that one closes
    // the top is 0 again and the box returns.
    if (top == m_nBoxDialogID) {
      if (m_bBoxShown)
        m_pBoxNode->Show();
      for (auto& hint : m_hints)
        if (hint->visible)
          hint->ShowHelpPart();
      if (m_bShadeShown)
        SetShadeShown(true);
    } else if (DialogOf(event) == m_nBoxDialogID) {
      // The box's own dialog has gone, so it belongs to the next one down: with 7 closed over 3,
      // the id becomes 3.
      m_nBoxDialogID = top;
    }
  } else if (Is(event, EUserEventType::DialogLoaded)) {
    for (auto& hint : m_hints)
      hint->HideHelpPart();
    m_pBoxNode->Hide();
    SetShadeShown(false);
  }
}

// Offers the event to the tutorials in list order, until a handler starts one and m_iRunning is no
// longer negative. Completed ones and those whose file is not loaded are passed over.
void CTutorialsManager::OfferEvent(const Ulmara::SEvent* event)
{
  const SSaveData* save = m_pGameData ? m_pGameData->GetSaveData() : nullptr;
  const uint32_t xpLevel = save ? uint32_t(save->xpLevel) : 0;
  for (size_t i = 0; i < m_lstTutorials.size() && m_iRunning < 0; ++i) {
    CTutorialScript& entry = m_lstTutorials[i];
    if (entry.completed || !FileOf(entry).loaded)
      continue;
    // 0 means no limit. With a limit of 10, level 9 is still asked and level 10 retires the
    // tutorial.
    if (entry.maxXpLevel != 0 && xpLevel >= uint32_t(entry.maxXpLevel)) {
      // Retired without being asked: the player has outgrown it.
      m_iRunning = int(i);
      SaveAsCompletedTutorial();
      StopTutorial();
      continue;
    }
    m_szCurrentTutorial = entry.name;
    CallHandleEvent(entry.name, event);
  }
}

// Finds Tutorials[name][function]. On true exactly that function has been added to the stack and
// the caller must use it up; on false the stack is as it was.
bool CTutorialsManager::PushScriptFunction(const std::string& name, const char* function) const
{
  lua_State* L = Ulmara::CLuaState::GetCurrentLua();
  if (!L)
    return false;
  const int top = lua_gettop(L);
  lua_getglobal(L, "Tutorials");
  if (lua_istable(L, -1) && lua_getfield(L, -1, name.c_str()) == LUA_TTABLE &&
      lua_getfield(L, -1, function) == LUA_TFUNCTION) {
    // From a top of n the table is at n+1, the entry at n+2 and the function at n+3; the function
    // replaces the table and the entry is cut off.
    lua_replace(L, top + 1);
    lua_settop(L, top + 1);
    return true;
  }
  lua_settop(L, top);
  Platform::System::LogTagged("Tutorials", "no function %s for the tutorial \"%s\"", function, name.c_str());
  return false;
}

void CTutorialsManager::CallHandleEvent(const std::string& name, const Ulmara::SEvent* event)
{
  if (!PushScriptFunction(name, "HandleEvent"))
    return;
  lua_State* L = Ulmara::CLuaState::GetCurrentLua();
  Ulmara::CEventArgs* args = event->args;
  if (args && args->m_iKind >= 9) {
    Ulmara::CLuaFunction handler;
    handler.Capture();
    // The captured handler holds the function now, so the pushed one is taken off the stack.
    lua_pop(L, 1);
    // handler(manager, eventId, argument)
    static_cast<IBaseArgInterface*>(args)->CallLuaFunction(handler, Ulmara::LuaProxyRef(this), event->id);
    return;
  }
  // Three arguments as in the other branch, with 0 in place of an argument object.
  Ulmara::PushToLua(L, this);
  lua_pushinteger(L, event->id);
  lua_pushinteger(L, 0);
  Ulmara::LuaProtectedCall(3);
}

} // namespace Ovenfly
