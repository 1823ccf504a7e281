/*
 * Builds the dialogs once and moves each between waiting, open and closing. ShowDialog opens a
 * dialog on the spot or queues it; Update takes queued ones through their load steps whenever the
 * resource loader is idle and hands them to OpenDialogNow. Closing only moves a dialog to the
 * closing list: ProcessClosingDialogs unloads it once it reports that it is done, and the object
 * stays for its next opening. The open and closing lists live in the renderer. The game status
 * follows along: 1 when a dialog is shown, 0 when none is left, while a status of 2 is left as it
 * is.
 */
#include "Src/Dialogs/Kit/ovDialogManager.h"

#include <cstring>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Platform/System/Log.h"
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Dialogs/Kit/ovDialogFit.h"
#include "Src/Dialogs/Kit/ovDialogRenderer.h"
#include "Src/Dialogs/Kit/ovFamilyDialogs.h"
#include "Src/Dialogs/Kit/ovScreenBlurShaderNode.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"

namespace Ovenfly {

namespace {

using DialogList = Ulmara::CList<CBaseDialogNode*>;

bool Contains(const DialogList& list, const CBaseDialogNode* dialog)
{
  for (auto* node = list.head; node; node = node->next)
    if (node->payload == dialog)
      return true;
  return false;
}

// Gives the list node, not the dialog, so that callers can erase it in place. The search runs from
// the head, which in the open stack is the bottom.
DialogList::Node* FindOfKind(const DialogList& list, int kind)
{
  for (auto* node = list.head; node; node = node->next)
    if (node->payload->m_iKind == kind)
      return node;
  return nullptr;
}

constexpr Ulmara::Vector2 kFarAway{99.0f, 99.0f};
constexpr Ulmara::Vector2 kOffScreen{-99.0f, -99.0f};

} // namespace

CDialogManager::CDialogManager(CGameData* gameData, IOfferHooks* offers, const DialogMaker& maker)
  : m_pGameData(gameData), m_pOffers(offers)
{
  const int* order = DialogConstructionOrder();
  for (int i = 0; i < kDialogObjectCount; ++i) {
    const SDialogInfo* info = FindDialogInfo(order[i]);
    CBaseDialogNode* dialog = maker ? maker(*info, gameData) : nullptr;
    // No maker, or a maker that returns null for this entry, leads to the plain dialog base, so
    // each table entry ends up with an object.
    if (!dialog) {
      dialog = new CBaseDialogNode(info->nodeName, info->id, gameData);
      dialog->m_pLayoutResource = FindResource(info->nodeName);
    }
    m_allDialogs.PushBack(dialog);
    StoreReference(dialog);
  }
  m_pRenderer = new CDialogRenderer();
  m_pRenderer->m_uFlags |= Ulmara::ISceneNode::Flag_Extra;
  m_pRenderer->m_pLoadingQueue = &m_loadingQueue;
  // Comes last because the hook may rely on finished dialogs, stored references and the renderer.
  if (m_pOffers)
    m_pOffers->OnDialogsBuilt(gameData);
}

CDialogManager::~CDialogManager()
{
  // The renderer goes first; its destructor empties its lists without touching the dialogs. The
  // null pointer then makes DestroyAllDialogs skip those lists.
  delete m_pRenderer;
  m_pRenderer = nullptr;
  DestroyAllDialogs();
  m_loadingQueue.Clear();
}

void CDialogManager::TryShowHolidayDailyBonus()
{
  // A dynamic_cast of null gives null, so a missing dialog and one whose class lacks the interface
  // both make the call do nothing. The other interface calls in this class work the same way.
  if (auto* bonus = dynamic_cast<IHolidayDailyBonusDialog*>(FindDialog(EDialogID::HolidayDailyBonus)))
    bonus->OpenWhenDue();
}

void CDialogManager::RefreshHolidayOccasion(const char* occasion)
{
  if (auto* holiday = dynamic_cast<IHolidayDialog*>(FindDialog(EDialogID::HolidayDialog)))
    holiday->RequestOccasion(occasion);
}

void CDialogManager::RefreshMerchandise()
{
  if (auto* merchandise = dynamic_cast<IMerchandiseDialog*>(FindDialog(EDialogID::Merchandise)))
    merchandise->Refresh();
}

void CDialogManager::TryOpenHoliday()
{
  if (auto* holiday = dynamic_cast<IHolidayDialog*>(FindDialog(EDialogID::HolidayDialog)))
    holiday->RequestOpen();
}

void CDialogManager::ShowUpdates(int mode)
{
  if (auto* updates = dynamic_cast<IUpdatesDialog*>(FindDialog(EDialogID::Updates)))
    updates->Show(mode);
}

void UpdateLevelListClip(IDialogManager* dialogs)
{
  if (auto* list = dialogs ? dynamic_cast<ILevelSelectDialog*>(dialogs->FindDialog(EDialogID::LevelSelect)) : nullptr)
    list->UpdateClipRect();
}

// Files the dialog under its own m_iKind. A kind without a case has no member and is reached
// through FindDialog. A new case also needs its member in the reset list of DestroyAllDialogs, or
// the pointer would outlive the dialog.
void CDialogManager::StoreReference(CBaseDialogNode* dialog)
{
  CBaseDialogNode** slot = nullptr;
  switch (dialog->m_iKind) {
  case EDialogID::ChallengeStart: slot = &m_pChallengeStart; break;
  case EDialogID::EnvironmentUpgrade: slot = &m_pEnvironmentUpgrade; break;
  case EDialogID::InfoFrame: slot = &m_pInfoFrame; break;
  case EDialogID::Menu: slot = &m_pMainMenu; break;
  case EDialogID::LevelStart: slot = &m_pLevelStart; break;
  case EDialogID::Lose: slot = &m_pLoseScreen; break;
  case EDialogID::TaskList: slot = &m_pTaskList; break;
  case EDialogID::KitchenUpgrades: slot = &m_pKitchenUpgrades; break;
  case EDialogID::Win: slot = &m_pWinScreen; break;
  case EDialogID::LevelSelect: slot = &m_pLevelSelect; break;
  case EDialogID::SpecialOffers: slot = &m_pSpecialOffers; break;
  case EDialogID::RestaurantInfo: slot = &m_pRestaurantInfo; break;
  case EDialogID::TaskListHelp: slot = &m_pTaskListHelp; break;
  case EDialogID::Options: slot = &m_pOptions; break;
  case EDialogID::LevelUpXp: slot = &m_pLevelUp; break;
  case EDialogID::SpecialOfferMachine: slot = &m_pSpecialOfferMachine; break;
  case EDialogID::UnlockLocation: slot = &m_pUnlockRestaurant; break;
  case EDialogID::UnlockRestaurantSelection: slot = &m_pUnlockRestaurantSelection; break;
  case EDialogID::SlotMachine: slot = &m_pSlotMachine; break;
  default: break;
  }
  if (slot)
    *slot = dialog;
}

DialogList& CDialogManager::GetOpenStack() { return m_pRenderer->m_openStack; }
DialogList& CDialogManager::GetClosingList() { return m_pRenderer->m_closingList; }

// Returns a reference so that callers can read and write without testing for game data. Without it
// the writes land in m_iNoStatus, and the 1 and 0 transitions still run.
int& CDialogManager::GameStatus() { return m_pGameData ? m_pGameData->m_eGameStatus : m_iNoStatus; }

void CDialogManager::RefreshHud()
{
  if (IHUD* hud = m_pGameData ? m_pGameData->GetHUD() : nullptr)
    hud->RefreshForTopDialog();
}

void CDialogManager::SendDialogEvent(int id, int kind, int appState)
{
  Ulmara::CEventDispatcher* dispatcher = m_pGameData ? m_pGameData->GetDispatcher() : nullptr;
  if (!dispatcher)
    return;
  // The argument lives on this stack frame and the event only points to it, so a listener must
  // copy what it wants to keep before SendEvent returns.
  CDialogArg arg;
  arg.m_iDialogId = kind;
  arg.m_iStateId = appState;
  const Ulmara::SEvent event{id, &arg};
  dispatcher->SendEvent(&event);
}

CBaseDialogNode* CDialogManager::FindDialog(int kind)
{
  DialogList::Node* node = FindOfKind(m_allDialogs, kind);
  return node ? node->payload : nullptr;
}

CBaseDialogNode* CDialogManager::FindDialogByName(const char* name)
{
  // A null name ends the loop at once and gives null; dialogs without a node name are passed over.
  for (auto* node = m_allDialogs.head; node && name; node = node->next)
    if (node->payload->m_szNodeName && std::strcmp(node->payload->m_szNodeName, name) == 0)
      return node->payload;
  return nullptr;
}

bool CDialogManager::IsDialogOpen(int kind) const { return m_pRenderer && m_pRenderer->IsDialogOpen(kind); }
int CDialogManager::GetTopDialogKind() const
{
  // Two different "nothing" answers: -1 without a renderer, 0 with a renderer but no open dialog.
  if (!m_pRenderer)
    return -1;
  CBaseDialogNode* top = m_pRenderer->GetTopDialog();
  return top ? top->m_iKind : 0;
}

bool CDialogManager::IsTopDialog(int kind) const { return m_pRenderer && m_pRenderer->IsTopDialog(kind); }
bool CDialogManager::HasOpenDialogs() const { return m_pRenderer && m_pRenderer->m_openStack.count > 0; }

// Gate for pointer and back input. When the top dialog is not ready the answer is null, not the
// next one down, so input never falls through to a covered dialog.
CBaseDialogNode* CDialogManager::GetReadyTopDialog() const
{
  CBaseDialogNode* top = m_pRenderer ? m_pRenderer->GetTopDialog() : nullptr;
  return top && top->m_bOpen && top->m_bLoaded ? top : nullptr;
}

void CDialogManager::OnTopDialogPointerMove(const Vector2& point)
{
  if (CBaseDialogNode* top = GetReadyTopDialog())
    top->OnPointerMove(point);
}

bool CDialogManager::OnTopDialogPointerDown(const Vector2& point)
{
  CBaseDialogNode* top = GetReadyTopDialog();
  return top && top->OnPointerDown(point);
}

bool CDialogManager::OnTopDialogPointerUp(const Vector2& point)
{
  CBaseDialogNode* top = GetReadyTopDialog();
  return top && top->OnPointerUp(point);
}

bool CDialogManager::GoBack()
{
  if (CBaseDialogNode* top = GetReadyTopDialog())
    return top->GoBack();
  // Without a ready top dialog, true still comes back while one is open or queued, so a press
  // during loading counts as handled. False here means that nothing is open or waiting.
  return HasOpenDialogs() || m_loadingQueue.count > 0;
}

bool CDialogManager::TryOpen(int kind)
{
  CBaseDialogNode* dialog = FindDialog(kind);
  return dialog && dialog->RequestOpen();
}

void CDialogManager::OnTimerEnded(int kind)
{
  if (CBaseDialogNode* dialog = FindDialog(kind))
    dialog->OnTimerEnded();
}

void CDialogManager::SetButtonsActive(bool active)
{
  for (auto* node = m_allDialogs.head; node; node = node->next)
    node->payload->SetChildrenEnabled(active);
}

void CDialogManager::ResetSlotMachineDialog()
{
  if (auto* dialog = dynamic_cast<ISlotMachineDialog*>(m_pSlotMachine))
    dialog->ResetDisplay();
}

void CDialogManager::SetRestaurantInfoLocation(int location)
{
  if (auto* dialog = dynamic_cast<ILocationDialog*>(m_pRestaurantInfo))
    dialog->SetLocation(location);
}

int CDialogManager::GetRestaurantInfoLocation() const
{
  const auto* dialog = dynamic_cast<const ILocationDialog*>(m_pRestaurantInfo);
  return dialog ? dialog->GetLocation() : 0;
}

void CDialogManager::SetUnlockLocation(int location)
{
  if (auto* dialog = dynamic_cast<ILocationDialog*>(m_pUnlockRestaurant))
    dialog->SetLocation(location);
}

int CDialogManager::GetUnlockLocation() const
{
  const auto* dialog = dynamic_cast<const ILocationDialog*>(m_pUnlockRestaurant);
  // Only positive locations count: a stored 3 gives 3, while 0 or a missing dialog gives -1.
  // GetRestaurantInfoLocation differs and answers 0 without a dialog.
  return dialog && dialog->GetLocation() > 0 ? dialog->GetLocation() : -1;
}

void CDialogManager::ShowComingSoon(bool forMap)
{
  auto* dialog = dynamic_cast<IComingSoonDialog*>(FindDialog(EDialogID::ComingSoon));
  if (dialog && forMap)
    dialog->ShowForMap();
  else if (dialog)
    dialog->ShowForRestaurant();
}

void CDialogManager::SetUnlockMapName(const char* name)
{
  if (auto* dialog = dynamic_cast<IMapUnlockDialog*>(m_pUnlockRestaurantSelection))
    dialog->SetMapName(name);
}

void CDialogManager::RegisterButtonTables()
{
  for (auto* node = m_allDialogs.head; node; node = node->next)
    node->payload->PublishScriptTable();
}

void CDialogManager::SuspendTopDialog()
{
  // Takes the top dialog whether or not it is ready, unlike the pointer calls above.
  if (CBaseDialogNode* top = m_pRenderer ? m_pRenderer->GetTopDialog() : nullptr) {
    // A press in progress must not end as a click after the resumption.
    top->OnPointerUp(kOffScreen);
    top->OnSuspend();
  }
}

void CDialogManager::ResumeTopDialog()
{
  if (CBaseDialogNode* top = m_pRenderer ? m_pRenderer->GetTopDialog() : nullptr)
    top->OnResume();
}

void CDialogManager::EndSliderDrag()
{
  if (auto* options = dynamic_cast<IOptionsDialog*>(m_pOptions))
    options->CancelSliderDrag();
}

// True only when this call froze the blur. One that was already frozen is still marked suspended
// but gives false, so the caller can tell whether the freeze is its own.
bool CDialogManager::SuspendBlur()
{
  CScreenBlurShaderNode* blur = m_pRenderer ? m_pRenderer->m_pBlur : nullptr;
  if (!blur)
    return false;
  blur->m_bSuspended = true;
  if (blur->m_bFrozen)
    return false;
  blur->m_bFrozen = true;
  return true;
}

float CDialogManager::GetShadeFade() const
{
  return m_pRenderer && m_pRenderer->m_pBlur ? m_pRenderer->m_pBlur->m_fShadeAlpha : 0.0f;
}

float CDialogManager::GetShadeTargetFade() const
{
  return m_pRenderer && m_pRenderer->m_pBlur ? m_pRenderer->m_pBlur->m_fShadeTarget : 0.0f;
}

void CDialogManager::SetShadeTargetFade(float fade)
{
  if (m_pRenderer && m_pRenderer->m_pBlur)
    m_pRenderer->m_pBlur->m_fShadeTarget = fade;
}

void CDialogManager::BringDialogToFront(int kind)
{
  // Kinds outside the id range are ignored, as is a dialog that is not open: this reorders the
  // stack and never opens anything.
  if (kind < EDialogID::kFirst || kind > EDialogID::kLast)
    return;
  DialogList& stack = GetOpenStack();
  if (DialogList::Node* node = FindOfKind(stack, kind)) {
    // Read before Erase, since the node must not be used afterwards.
    CBaseDialogNode* dialog = node->payload;
    stack.Erase(node);
    stack.PushBack(dialog);
  }
}

// Expects an open dialog. Nothing is unloaded here: the dialog keeps its resources until Finish,
// which lets ShowDialog bring it back without loading again.
void CDialogManager::StartClosing(CBaseDialogNode* dialog)
{
  dialog->m_bReleaseOnUnload = true;
  GetClosingList().PushBack(dialog);
  GetOpenStack().Remove(dialog);
}

// Ends one showing but keeps the object. The caller takes the dialog off the closing list.
void CDialogManager::Finish(CBaseDialogNode* dialog)
{
  dialog->OnClosed();
  dialog->Clear();
  FlushPendingFontRequests();
  dialog->Unload();
}

void CDialogManager::LoadNow(CBaseDialogNode* dialog)
{
  dialog->Load(1);
  LoadRequestedResourcesNow();
  // The step is tested only after the first load, so a dialog not standing at step 1 by then gets
  // no second load.
  if (dialog->m_bLoadsInSteps && dialog->m_iLoadStep == 1)
    LoadSecondStep(dialog, false);
}

void CDialogManager::LoadSecondStep(CBaseDialogNode* dialog, bool background)
{
  dialog->Load(2);
  // Moves the dialog past step 1, so that Update opens it on its next idle pass instead of loading
  // the second step again.
  dialog->m_iLoadStep = 2;
  if (background)
    QueueRequestedResources();
  else
    LoadRequestedResourcesNow();
}

void CDialogManager::ShowDialog(int kind, bool overlay, int info)
{
  DialogList& stack = GetOpenStack();
  DialogList& closing = GetClosingList();
  // Showing the dialog that is already on top changes nothing: no event, no offset and no status
  // change.
  if (m_pRenderer->IsTopDialog(kind))
    return;
  // A task list covered by other dialogs is raised rather than opened again, and its help dialog
  // is closed if open.
  if (kind == EDialogID::TaskList && IsDialogOpen(EDialogID::TaskList)) {
    BringDialogToFront(EDialogID::TaskList);
    if (DialogList::Node* help = FindOfKind(stack, EDialogID::TaskListHelp))
      StartClosing(help->payload);
    return;
  }
  if (kind == EDialogID::BuyMoreCoins || kind == EDialogID::BuyMoreGems)
    if (DialogList::Node* offers = FindOfKind(stack, EDialogID::SpecialOffers)) {
      // The offers dialog makes way for the purchase dialog wherever it lies in the stack.
      // Processing at once unloads it now if its close is already done; otherwise Update finishes
      // it later.
      StartClosing(offers->payload);
      ProcessClosingDialogs(true);
    }
  CBaseDialogNode* dialog = FindDialog(kind);
  if (!dialog)
    return;
  // Replacing closes just the top dialog, not the whole stack. An overlay leaves the old top open,
  // but releases its press far outside the screen, so that it cannot stay held under the new
  // dialog.
  if (!overlay)
    CloseTopDialog();
  else if (CBaseDialogNode* top = m_pRenderer->GetTopDialog())
    top->OnPointerUp(kFarAway);
  // Has to follow the closing above, which may have emptied the stack and set the status to 0.
  if (GameStatus() != 2)
    GameStatus() = 1;
  if (kind == EDialogID::InfoFrame)
    if (auto* frame = dynamic_cast<IInfoFrame*>(dialog))
      frame->SetInfoValue(info);

  bool reopen = false;
  if (Contains(closing, dialog)) {
    // Both flags are set before IsClosed is asked, so its answer no longer waits for them.
    dialog->m_bClosingDone1 = dialog->m_bClosingDone2 = true;
    if (dialog->IsClosed()) {
      reopen = true;
    } else {
      // Its close is cut short; it opens afresh.
      dialog->OnClosed();
      dialog->Clear();
      FlushPendingFontRequests();
      dialog->Unload();
    }
    // Taken off in both cases; left here, the dialog would be finished by ProcessClosingDialogs
    // while it is open.
    closing.Remove(dialog);
  }
  if (reopen) {
    // Finish has not run, so the layout is still built and loaded; loading and building are
    // skipped and the dialog goes straight back on the stack.
    dialog->OnOpen();
    dialog->Reshow();
    dialog->OnShow();
    dialog->SetOffset(DialogOffset());
    stack.PushBack(dialog);
    SendDialogEvent(int(EUserEventType::DialogLoaded), kind,
                    m_pGameData ? m_pGameData->m_iCurrentAppStateKind : -1);
  } else if (!Contains(stack, dialog) && !Contains(m_loadingQueue, dialog)) {
    dialog->OnOpen();
    // Even a dialog meant to load at once goes through the queue when others are waiting, so this
    // call does not put it on the stack ahead of them.
    if (!dialog->m_bLoadInBackground && m_loadingQueue.count == 0) {
      LoadNow(dialog);
      OpenDialogNow(dialog);
    } else {
      m_loadingQueue.PushBack(dialog);
      dialog->Load(1);
      QueueRequestedResources();
    }
  }
  RefreshHud();
}

// Last step of both the immediate and the queued path. OnOpen and the loads must already have
// happened, and the dialog must be off the loading queue, since the failure path counts that
// queue.
void CDialogManager::OpenDialogNow(CBaseDialogNode* dialog)
{
  // The layout is fitted before the dialog is built from it.
  FitDialogToScreen(dialog->GetLayout());
  if (!dialog->BuildFromLayout()) {
    // A dialog without its layout would draw nothing while the game waits
    // for it to close: it is not opened.
    Platform::System::Log("Dialog \"%s\" (%d) has no loaded layout; not opened",
                          dialog->m_szNodeName ? dialog->m_szNodeName : "", dialog->m_iKind);
    dialog->m_bReleaseOnUnload = true;
    dialog->Unload();
    // ShowDialog has already set the status to 1, so a dialog that fails to build must give it
    // back, or the game would stay paused with nothing to close.
    ResumeWhenNothingOpen();
    RefreshHud();
    return;
  }
  dialog->m_bOpen = true;
  dialog->OnShow();
  dialog->SetOffset(DialogOffset());
  GetOpenStack().PushBack(dialog);
  SendDialogEvent(int(EUserEventType::DialogLoaded), dialog->m_iKind,
                  m_pGameData ? m_pGameData->m_iCurrentAppStateKind : -1);
  RefreshHud();
}

void CDialogManager::ResumeWhenNothingOpen()
{
  // A queued dialog counts as open, which keeps the game from running on for a moment between a
  // close and the next opening.
  if (GetOpenStack().count == 0 && m_loadingQueue.count == 0 && GameStatus() != 2)
    GameStatus() = 0;
}

void CDialogManager::CloseTopDialog()
{
  if (CBaseDialogNode* top = m_pRenderer->GetTopDialog()) {
    StartClosing(top);
    if (GameStatus() == 1 && GetOpenStack().count == 0)
      GameStatus() = 0;
  }
  RefreshHud();
}

// Closes the dialog wherever it lies in the stack. True means that it was open and its close has
// begun, not that it is finished; with process set, one that is already done is unloaded at once.
bool CDialogManager::CloseDialog(int kind, bool process)
{
  DialogList::Node* node = FindOfKind(GetOpenStack(), kind);
  if (!node)
    return false;
  StartClosing(node->payload);
  if (GameStatus() == 1 && GetOpenStack().count == 0)
    GameStatus() = 0;
  if (process)
    ProcessClosingDialogs(true);
  RefreshHud();
  return true;
}

// Here the caller decides whether resources are released, whereas StartClosing always asks for it.
// The loading queue is untouched, so dialogs waiting there still open later.
void CDialogManager::CloseAllDialogs(bool release, bool process)
{
  DialogList& stack = GetOpenStack();
  for (auto* node = stack.head; node; node = node->next) {
    node->payload->m_bReleaseOnUnload = release;
    GetClosingList().PushBack(node->payload);
  }
  stack.Clear();
  // Lets the renderer notice a refilled stack. With 2 closed and 2 others opened before its next
  // RefreshBlur, the comparison is 2 against 0 and a new picture is taken; against the old 2 it
  // would see no change.
  m_pRenderer->m_iLastOpenCount = 0;
  if (process)
    ProcessClosingDialogs(true);
  if (GameStatus() != 2)
    GameStatus() = 0;
  RefreshHud();
}

// Finishes the closing dialogs that are done and leaves the rest for a later call. True means at
// least one finished.
bool CDialogManager::ProcessClosingDialogs(bool sendEvent)
{
  DialogList& closing = GetClosingList();
  if (closing.count == 0)
    return false;
  bool finished = false;
  // Walks from the tail, so the one closed last is finished first. The previous node is fetched
  // before Erase can take the current one away.
  for (auto* node = closing.tail; node;) {
    auto* previous = node->prev;
    CBaseDialogNode* dialog = node->payload;
    if (dialog->IsClosingDone()) {
      Finish(dialog);
      if (sendEvent)
        SendDialogEvent(int(EUserEventType::DialogClosed), dialog->m_iKind, -1);
      closing.Erase(node);
      finished = true;
    }
    node = previous;
  }
  ResumeWhenNothingOpen();
  RefreshHud();
  return finished;
}

void CDialogManager::Update()
{
  bool handled = false;
  // An idle loader is the sign that the resources requested for the queued dialogs are in. It is
  // tested once, before the walk over the whole queue.
  if (m_loadingQueue.count > 0 && IsResourceLoaderIdle()) {
    for (auto* node = m_loadingQueue.head; node;) {
      auto* next = node->next;
      CBaseDialogNode* dialog = node->payload;
      handled = true;
      // A two-step dialog needs two idle passes: the first requests step 2 and leaves it queued,
      // the second finds m_iLoadStep at 2 and opens it.
      if (dialog->m_bLoadsInSteps && dialog->m_iLoadStep == 1) {
        LoadSecondStep(dialog, dialog->m_bLoadInBackground);
      } else {
        m_loadingQueue.Erase(node);
        OpenDialogNow(dialog);
      }
      node = next;
    }
  }
  if (ProcessClosingDialogs(true))
    handled = true;
  // The open count alone can hide a change: one dialog finished and another opened leaves it at 1.
  // The request makes RefreshBlur take a new picture anyway.
  if (handled)
    m_pRenderer->m_bRefreshRequested = true;
  if (m_pOffers)
    m_pOffers->Update();
}

void CDialogManager::ResetProgressFlags()
{
  if (auto* levelUp = dynamic_cast<ILevelUpDialog*>(FindDialog(EDialogID::LevelUpXp)))
    levelUp->SetCloudSignInPending(false);
}

void CDialogManager::RunOfferPopupFlow()
{
  if (m_pOffers)
    m_pOffers->RunPopupFlow();
}

void CDialogManager::DestroyAllDialogs()
{
  for (auto* node = m_allDialogs.head; node; node = node->next) {
    // Dialogs earlier in the list are already deleted when this runs, so OnBeforeDestroy must not
    // reach for other dialogs.
    node->payload->OnBeforeDestroy();
    delete node->payload;
  }
  m_allDialogs.Clear();
  // These lists hold plain pointers to the dialogs just deleted. The renderer is null when the
  // destructor calls this.
  if (m_pRenderer) {
    m_pRenderer->m_openStack.Clear();
    m_pRenderer->m_closingList.Clear();
  }
  m_loadingQueue.Clear();
  for (CBaseDialogNode** reference :
       {&m_pChallengeStart, &m_pEnvironmentUpgrade, &m_pInfoFrame, &m_pMainMenu, &m_pLevelStart, &m_pLoseScreen,
        &m_pTaskList, &m_pKitchenUpgrades, &m_pWinScreen, &m_pLevelSelect, &m_pSpecialOffers, &m_pRestaurantInfo,
        &m_pTaskListHelp, &m_pOptions, &m_pLevelUp, &m_pSpecialOfferMachine, &m_pUnlockRestaurant,
        &m_pUnlockRestaurantSelection, &m_pSlotMachine})
    *reference = nullptr;
}

void CDialogManager::AddToResultScreens(int amount)
{
  // Only a result screen that is open right now receives the amount; for a closed one it is
  // dropped, not saved up.
  for (CBaseDialogNode* screen : {m_pLoseScreen, m_pWinScreen})
    if (screen && IsDialogOpen(screen->m_iKind))
      if (auto* result = dynamic_cast<IResultScreen*>(screen))
        result->AddToTotal(amount);
}

} // namespace Ovenfly
