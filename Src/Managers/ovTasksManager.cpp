/*
 * Owns the task list of one restaurant through its life: builds it from the table, merges in the
 * saved state, runs its timers each frame and writes changes back to the save block. Dispatcher
 * events are routed from here to the rule methods, which report back through Complete,
 * CompleteWhen and Advance. A task and its save entry are tied only by position in the list. The
 * completed, claimed and badge counts read the save block rather than the tasks, so a change has
 * to be saved before it is counted. LoadTasks replaces every task, which ends the life of pointers
 * handed out earlier.
 */
#include "Src/Managers/ovTasksManager.h"

#include <cstddef>
#include <cstring>
#include <ctime>
#include <mutex>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Text/ulDictionary.h"
#include "Framework/Text/ulResourceDictionary.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Apparatus/ovApparatusParts.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameClock.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Nodes/ovItemNode.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {

namespace {

// OnEvent sees only what is subscribed here, so a new case in its switch also needs an entry in
// this list.
constexpr EUserEventType kTaskEvents[] = {
    EUserEventType::Burned,        EUserEventType::Combined,          EUserEventType::Placed,
    EUserEventType::FB_Like,       EUserEventType::LanguageChanged,   EUserEventType::ResolutionChanged,
    EUserEventType::TaskCompleted,
};
// The offset comes from the platform's local time for this very second, so daylight saving is
// already included in it.
STaskClock WallClock()
{
  STimeValue now;
  GetWallClockTime(&now);
  const time_t seconds = now.seconds;
  tm local{};
  localtime_r(&seconds, &local);
  return {now.seconds, int32_t(local.tm_gmtoff)};
}

} // namespace

CTasksManager::CTasksManager(CGameData* gameData, IGamePart* taskListDialog)
    : m_pGameData(gameData), m_pTaskListDialog(taskListDialog), m_clock(WallClock)
{
  if (Ulmara::CEventDispatcher* dispatcher = m_pGameData ? m_pGameData->GetDispatcher() : nullptr)
    for (EUserEventType event : kTaskEvents) {
      std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
      dispatcher->AddHandler(this, int(event));
    }
}

CTasksManager::~CTasksManager()
{
  ClearTasks();
  if (Ulmara::CEventDispatcher* dispatcher = m_pGameData ? m_pGameData->GetDispatcher() : nullptr) {
    std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
    dispatcher->RemoveHandler(this);
  }
}

void CTasksManager::OnEvent(const Ulmara::SEvent* event)
{
  switch (EUserEventType(event->id)) {
  case EUserEventType::Burned:
    OnBurned();
    break;
  case EUserEventType::Placed:
    // The kind tag is compared before the static cast, since other argument classes may arrive
    // with the event. The full-table check needs no arguments and runs either way.
    if (event->args && event->args->m_iKind == CApparatusArg::kKind)
      OnPlaced(static_cast<const CApparatusArg*>(event->args));
    CheckFullTable();
    break;
  case EUserEventType::Combined:
    CheckFullTable();
    break;
  case EUserEventType::TaskCompleted:
    CheckRestaurantInfo();
    break;
  case EUserEventType::FB_Like:
    OnSocialLike();
    break;
  case EUserEventType::LanguageChanged:
    RefreshTexts();
    break;
  case EUserEventType::ResolutionChanged:
    if (auto* list = dynamic_cast<ITaskListDialog*>(m_pTaskListDialog))
      list->OnResolutionChanged();
    break;
  default:
    break;
  }
}

void CTasksManager::LoadTasks(int location)
{
  // The rows point at the tasks about to go.
  ClearTaskListRows(m_pTaskListDialog);
  ClearTasks();
  std::string name;
  FormatString(name, "Tasks_Loc%02d", location);
  std::vector<STaskRow> rows;
  WithXmlFile(name.c_str(), [&](const tinyxml2::XMLElement* root) { rows = ReadTaskTable(root); });
  // Rows past the save's capacity would have no entry to keep their state in, so they are dropped
  // before any task is built.
  if (rows.size() > size_t(kSaveEntries)) {
    Platform::System::LogTagged("Tasks", "%s has %zu tasks; the save keeps %d, the rest are left out", name.c_str(),
                                rows.size(), kSaveEntries);
    rows.resize(kSaveEntries);
  }
  // Numbers start at 1 while save entries start at 0: the task numbered 5 uses entry 4.
  for (const STaskRow& row : rows) {
    auto task = std::make_unique<STask>(row.helpPhraseId.c_str(), row.phraseId.c_str(), row.coins, row.gems, row.xp,
                                        row.kind, int(m_tasks.size()) + 1, row.ignore);
    task->SetParams(row.params);
    task->m_pManager = this;
    m_tasks.push_back(std::move(task));
  }
  // A fresh sequence of money spots starts with nothing taken.
  ResetTakeMoneyOrder();
  // Has to follow the building of fresh tasks, because loading adds the saved progress to what a
  // task already holds.
  LoadSavedProgress(location);
  UpdateHudTaskCount();
  SSaveData* save = m_pGameData ? m_pGameData->GetSaveData() : nullptr;
  if (save && location >= 1 && location <= kLocationCount) {
    // Income claimed while these tasks were not loaded waits in the save. It is added after the
    // saved progress, because Advance writes the tasks back and would otherwise store fresh zeros.
    // Clearing the word keeps the next load from counting the same income again.
    int32_t& pending = *save->Word(kClaimedIncomeWord + location);
    AddClaimedIncome(pending);
    pending = 0;
    m_pGameData->SetSaveDirty();
  }
}

void CTasksManager::ClearTasks() { m_tasks.clear(); }

void CTasksManager::ResetForLevel()
{
  m_bAngrySeen = m_bRagingSeen = m_bCustomerLost = m_bLastCustomerPhase = m_bTipMissed = false;
  m_bCupcakesKept = true;
  for (auto& task : m_tasks)
    task->RestartWindow();
  // Must come after RestartWindow, which fills the counters with 0; the ordered money tasks need
  // -1 to mean that nothing was taken.
  ResetTakeMoneyOrder();
  m_arrivalQueue.clear();
  m_rushList.clear();
  m_enteredOrders.clear();
  m_waitingList.clear();
  m_fLevelTime = m_fLastCustomerTime = 0.0f;
  m_placeUsed.fill(false);
}

void CTasksManager::Update(float dt)
{
  m_fLevelTime += dt;
  // Runs only once the last customer phase is on, so it measures time since that moment and not
  // since the level began.
  if (m_bLastCustomerPhase)
    m_fLastCustomerTime += dt;
  CLocationData* location = Location();
  for (auto& task : m_tasks) {
    switch (task->m_eKind) {
    case ETaskKind::Serve:
    case ETaskKind::Make:
    case ETaskKind::ServeWithIngredients:
    case ETaskKind::ServeAll:
      task->m_fTimer += dt;
      break;
    case ETaskKind::TakeMoney:
      // The left-to-right and right-to-left tasks depend on order alone and need no clock.
      if (task->m_sName == "All")
        task->m_fTimer += dt;
      break;
    case ETaskKind::EmptySpot:
      if (!location)
        break;
      for (IApparatus* apparatus : location->GetApparatusList()) {
        auto* kitchen = dynamic_cast<CApparatus*>(apparatus);
        if (!kitchen || task->m_sName != kitchen->GetName() ||
            (kitchen->m_iKind != int(EApparatusKind::AutoCooker) && kitchen->m_iKind != int(EApparatusKind::Cooker)))
          continue;
        // A place keeps the output it makes in its item data while empty:
        // it holds an item only while one lies on it or waits to be taken.
        for (size_t place = 0; place < kitchen->m_lItemNodes.size(); ++place) {
          auto* node = dynamic_cast<CItemNode*>(kitchen->m_lItemNodes[place]);
          if (node && node->IsShown() && node->IsEnabled() && !node->m_bActive && !node->m_bTakeable)
            task->AddSpotTime(dt, int(place));
        }
      }
      break;
    default:
      break;
    }
  }
  for (SWarmerTimer& timer : m_warmerTimers)
    timer.seconds += dt;
}

void CTasksManager::SaveProgress()
{
  SLocationSave* block = CurrentBlock();
  if (!block)
    return;
  // Entries are matched by index, so reordering a restaurant's table would hand saved state to
  // different tasks.
  for (size_t n = 0; n < m_tasks.size() && n < size_t(kSaveEntries); ++n) {
    const STask& task = *m_tasks[n];
    STaskSave& entry = block->tasks[n];
    entry.state[0] = task.m_bCompleted ? 1 : 0;
    entry.state[1] = task.m_bClaimed ? 1 : 0;
    entry.state[2] = task.m_bCompletionShown ? 1 : 0;
    // The float's bits are copied unchanged into the fourth word; LoadSavedProgress has to read
    // them back the same way, not convert a number.
    std::memcpy(&entry.state[3], &task.m_fProgress, sizeof(float));
  }
  m_pGameData->SetSaveDirty();
}

void CTasksManager::LoadSavedProgress(int location)
{
  SLocationSave* block = m_pGameData ? m_pGameData->GetLocationSave(location) : nullptr;
  if (!block)
    return;
  for (size_t n = 0; n < m_tasks.size() && n < size_t(kSaveEntries); ++n) {
    STask& task = *m_tasks[n];
    const STaskSave& entry = block->tasks[n];
    // Flags are merged with OR, so loading can set a flag but not clear one. An ignored task takes
    // no flags, though its progress below is still restored.
    if (!task.m_bIgnored) {
      task.m_bCompleted = task.m_bCompleted || entry.state[0] == 1;
      task.m_bClaimed = task.m_bClaimed || entry.state[1] == 1;
      task.m_bCompletionShown = task.m_bCompletionShown || entry.state[2] == 1;
    }
    float progress = 0.0f;
    std::memcpy(&progress, &entry.state[3], sizeof(float));
    task.m_fProgress += progress;
  }
}

void CTasksManager::UpdateHudTaskCount()
{
  if (!m_pGameData || IsMapScreen(m_pGameData->m_iCurrentAppStateKind))
    return;
  const SLocationSave* block = CurrentBlock();
  IHUD* hud = m_pGameData->GetHUD();
  if (!block || !hud)
    return;
  uint32_t count = 0;
  // An entry with states 1 and 0 counts, while 1 and 1 is already claimed and does not.
  for (const STaskSave& entry : block->tasks)
    count += entry.state[0] == 1 && entry.state[1] == 0 ? 1 : 0;
  hud->SetTaskCount(count);
}

int CTasksManager::GetCompletedCount() const
{
  const SLocationSave* block = CurrentBlock();
  int count = 0;
  for (int n = 0; block && n < kSaveEntries; ++n)
    count += block->tasks[n].state[0] == 1 ? 1 : 0;
  return count;
}

int CTasksManager::GetClaimedCount() const
{
  const SLocationSave* block = CurrentBlock();
  int count = 0;
  for (int n = 0; block && n < kSaveEntries; ++n)
    count += block->tasks[n].state[1] == 1 ? 1 : 0;
  return count;
}

std::vector<STask*> CTasksManager::FillTaskList()
{
  // The rows are borrowed pointers into m_tasks and stay valid only until ClearTasks.
  std::vector<STask*> rows;
  for (auto& task : m_tasks)
    if (!task->m_bClaimed && !task->m_bIgnored) {
      task->SetText(ResolveText(task->m_pcPhraseId));
      rows.push_back(task.get());
    }
  return rows;
}

void CTasksManager::RefreshTexts()
{
  for (auto& task : m_tasks)
    task->SetText(ResolveText(task->m_pcPhraseId));
}

const char* CTasksManager::ResolveText(const std::string& phraseId) const
{
  // The platform dictionary wins when it has the phrase; the general list is only the fallback. A
  // null result makes SetText show "empty".
  auto* platform =
      dynamic_cast<Ulmara::CResourceDictionary*>(FindResource("Dictionary:Configs.PlatformDictionary"));
  const Ulmara::CDictionary* dictionary = platform ? platform->GetDictionary() : nullptr;
  if (dictionary && dictionary->HasPhrase(phraseId.c_str()))
    return dictionary->GetText(phraseId.c_str(), dictionary->GetCurrentLanguage());
  const CDictionaryList* list = m_pGameData ? m_pGameData->GetDictionaryList() : nullptr;
  return list ? list->GetText(phraseId.c_str()) : nullptr;
}

SLocationSave* CTasksManager::CurrentBlock() const
{
  return m_pGameData ? m_pGameData->GetCurrentLocationSave() : nullptr;
}

CLocationData* CTasksManager::Location() const
{
  return m_pGameData ? dynamic_cast<CLocationData*>(m_pGameData->GetLocationData()) : nullptr;
}

void CTasksManager::Complete(STask& task)
{
  // Rules may report the same success on many events, so repeated calls have to end here without
  // another save.
  if (task.m_bCompleted || task.m_bIgnored)
    return;
  task.m_bCompleted = true;
  SaveProgress();
  UpdateHudTaskCount();
}

void CTasksManager::CompleteWhen(STask& task, bool reached)
{
  if (reached)
    Complete(task);
}

void CTasksManager::Advance(STask& task, float amount)
{
  // With Size 5 and progress 3, an amount of 2 completes the task. An amount of 0 is allowed and
  // simply saves, unless the goal is already met. Progress keeps growing after completion.
  task.m_fProgress += amount;
  if (task.m_fProgress >= float(task.m_nSize))
    Complete(task);
  else
    SaveProgress();
}

} // namespace Ovenfly
