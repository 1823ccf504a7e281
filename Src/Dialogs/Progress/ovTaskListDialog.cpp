/*
 * Shows the player's tasks as a scrolling list, pays out a completed task when its row is claimed,
 * and swaps the list for an all-goals display once no rows are left. BuildFromLayout sorts the
 * layout's objects into static art, row templates and scroll measures; OnShow then makes one row
 * per task from those templates, so it needs a built layout. Scroll offset, pitch and collapse
 * together give each row's place. A claim saves progress, adds the rewards and starts a collapse
 * during which other claims are refused. Closing records which completions the player has seen.
 */
#include "Src/Dialogs/Progress/ovTaskListDialog.h"

#include <algorithm>
#include <cstring>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulTextObject.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovDialogManager.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Dialogs/Progress/ovTaskListHelp.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovPointerInput.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Managers/ovTask.h"
#include "Src/Managers/ovTasksManager.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZRenderState.h"
#include "ZarN/ZViewport.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;
using TaskListDialogRow = STaskListRow;

// Achievements a claimed task's coins count towards.
constexpr int kTaskCoinAchievements[] = {15, 16, 17};


int LookOf(const char* state)
{
  return Is(state, "Active") ? TaskListDialogRow::ActiveLook : Is(state, "Inactive") ? TaskListDialogRow::InactiveLook : TaskListDialogRow::AnyLook;
}

int TaskListDialogPartOf(const char* part)
{
  if (Is(part, "Object_Coins"))
    return TaskListDialogRow::CoinsPart;
  if (Is(part, "Object_Gems"))
    return TaskListDialogRow::GemsPart;
  if (Is(part, "Text_Coins"))
    return TaskListDialogRow::CoinsText;
  if (Is(part, "Text_Xp"))
    return TaskListDialogRow::XpText;
  if (Is(part, "Text_Task"))
    return TaskListDialogRow::TaskText;
  return TaskListDialogRow::OtherPart;
}

void TaskListDialogSetSpriteAlpha(CRenderDataArray* array, int alpha)
{
  if (auto* sprites = dynamic_cast<CSpriteDataArray*>(array))
    for (int i = 0; i < sprites->m_iCount; ++i)
      if (SSpriteElement* element = sprites->GetElement(i))
        element->color.a = uint8_t(std::clamp(alpha, 0, 255));
}

// The caller owns the returned array. AddRow puts it in a unique_ptr, while the all-goals ones are
// freed by DeleteArrays in Clear.
CRenderDataArray* SingleArray(const SRenderElement& e)
{
  const int kind = e.object->GetTypeID();
  CRenderDataArray* array = kind == L::OBJECT_TEXT ? static_cast<CRenderDataArray*>(new CTextDataArray(1))
                                                   : new CSpriteDataArray(1);
  array->SetElement(0, e.object, {e.x, e.y}, {e.scaleX, e.scaleY}, e.id, e.flags, e.layer);
  array->m_iCount = 1;
  return array;
}

// A row button from a template nested layout, sending nothing: the dialog
// handles its release.
std::unique_ptr<CButtonNode> RowButton(const char* name, IObject* object, const Vector2& at)
{
  auto button = std::make_unique<CButtonNode>(name);
  if (object)
    button->Build(object, at, object->GetScale());
  button->m_iEventId = 0;
  button->m_pDispatcher = nullptr;
  button->SetVisible(object != nullptr);
  return button;
}

} // namespace

CTaskListDialog::CTaskListDialog(CGameData* gameData) : CBaseDialogNode(kNodeName, EDialogID::TaskList, gameData)
{
  m_fParam1 = 30.0f;
  m_fParam2 = 22.0f;
  m_uShadeColor = 0xC8641E1Au;
  m_pLayoutResource = FindResource(kLayoutName);
  m_pointerMotion = GetSmoothedPointerMotion;
  m_pointerPosition = GetPointerPosition;
}

CTaskListDialog::~CTaskListDialog() { CTaskListDialog::Clear(); }

CTasksManager* CTaskListDialog::Tasks() const
{
  return m_pOwner ? dynamic_cast<CTasksManager*>(m_pOwner->GetTasksManager()) : nullptr;
}

// Sorts one layout object, and through recursion the children of plain containers, into the
// members the dialog works from; a sprite or text that matches nothing special ends up in statics.
// The order of the tests matters: the all-goals state is checked before the row parts, so such an
// object never becomes part of a row.
void CTaskListDialog::Collect(IObject* object, std::vector<SRenderElement>& statics)
{
  const int kind = object->GetTypeID();
  const char* part = GetPropertyTaskListScreenPart(object);
  const char* state = GetPropertyTaskListScreenPartState(object);
  const char* scrollPart = GetPropertyUIScrollBoxPart(object);
  const Vector2 at = object->GetPosition();
  if (IsContainerKind(kind)) {
    if (Is(part, "Button_Back")) {
      if (!m_pBackButton)
        m_pBackButton = CreateButton("Back", object, int(EUserEventType::CloseDialog), nullptr);
    } else if (Is(part, "Button_Claim")) {
      m_claimTemplate = {object, at};
    } else if (Is(part, "Button_Help")) {
      m_helpTemplate = {object, at};
    } else {
      for (IObject* child : ChildrenOf(object))
        Collect(child, statics);
    }
    return;
  }
  if (kind == L::OBJECT_DUMMY) {
    const Vector2 size = object->GetSize();
    if (Is(part, "Dummy_Button_Help")) {
      // The rows' help buttons stand here, not at the template's own position.
      m_helpPlace = at;
    } else if (Is(part, "Dummy_TaskOffset")) {
      m_fPitch = size.y;
      m_fRowX = at.x;
      m_fRowY = at.y;
    } else if (Is(scrollPart, "ContentField")) {
      m_fContentWidth = size.x;
      m_fContentHeight = size.y;
      // The bounds include the current offset, and SetOffset later shifts them by the change
      // alone. With offset 0, a field centred at y 0.1 and 1.0 high runs from -0.4 to 0.6.
      m_contentLow = {at.x - 0.5f * size.x + m_offset.x, at.y - 0.5f * size.y + m_offset.y};
      m_contentHigh = {at.x + 0.5f * size.x + m_offset.x, at.y + 0.5f * size.y + m_offset.y};
    } else if (Is(scrollPart, "MarkerSelectionZone")) {
      m_markerGrab = size;
    }
    return;
  }
  if (Is(scrollPart, "MarkerStartPos")) {
    m_markerStart = at;
    return;
  }
  if (Is(scrollPart, "MarkerEndPos")) {
    m_markerEnd = at;
    return;
  }
  if (Is(scrollPart, "ScrollMarker") && !Is(part, "Slider"))
    return;
  if (kind == L::OBJECT_EFFECT) {
    if (Is(state, "AllGoalsAchieved")) {
      m_allGoalsEffects.push_back(std::make_unique<CTickEffect>(object));
    } else if (Is(part, "Effect_Tick")) {
      m_pTickObject = object;
      // A temporary effect is built just to read its length, which is later passed to ShowFinished
      // for ticks already seen.
      m_fTickTime = CTickEffect(object).GetDuration();
    }
    return;
  }
  if (kind != L::OBJECT_SPRITE2D && kind != L::OBJECT_TEXT)
    return;
  if (Is(part, "Slider")) {
    auto* slider = new CSpriteDataArray(1);
    slider->SetElement(0, object, {0.0f, 0.0f}, {1.0f, 1.0f}, 0, 0, -1);
    slider->m_iCount = 1;
    m_pSlider.reset(slider);
    m_marker = m_sliderAt = at;
    return;
  }
  if (Is(state, "AllGoalsAchieved")) {
    m_allGoalsArrays.PushBack(SingleArray({object, 0.0f, 0.0f, 1.0f, 1.0f}));
    return;
  }
  if (Is(part, "Text_Task"))
    m_pTaskText = dynamic_cast<L::CTextObject*>(object);
  if (*part || LookOf(state) != TaskListDialogRow::AnyLook) {
    // Every row draws these objects at its own place with its own text; one
    // mesh cached on the shared object would repeat the first row's text.
    if (auto* text = dynamic_cast<L::CTextObject*>(object))
      text->SetGeometryCaching(false);
    // The look travels in the element's id and the part in its flags; AddRow copies them from
    // there into the row's entries.
    m_rowElements.emplace_back(object, 0.0f, 0.0f, 1.0f, 1.0f, LookOf(state), TaskListDialogPartOf(part));
    return;
  }
  statics.emplace_back(object, 0.0f, 0.0f, 1.0f, 1.0f);
}

bool CTaskListDialog::BuildFromLayout()
{
  L::CLayout2D* layout = GetLayout();
  // Checked before Clear, so a missing layout leaves the present content alone.
  if (!layout || !layout->GetRoot())
    return false;
  Clear();
  m_bClosed = false;
  std::vector<SRenderElement> statics;
  for (IObject* object : layout->GetRoot()->GetChildren())
    if (AcceptLayoutObject(object))
      Collect(object, statics);
  BuildRenderArrays(statics, m_staticArrays);
  m_fTravel = m_markerStart.y - m_markerEnd.y;
  if (m_pTaskText)
    m_fTaskTextSize = m_pTaskText->m_pFontSize->GetValue();
  m_bListActive = true;
  UpdateClipRect();
  return true;
}

// Needs the templates gathered by Collect. The row refers to the manager's task rather than to a
// copy, so claiming changes the task itself.
void CTaskListDialog::AddRow(STask* task)
{
  if (!task)
    return;
  if (m_pTaskText) {
    // Every task fits from the layout's own size.
    m_pTaskText->m_pFontSize->SetValue(m_fTaskTextSize);
    task->FitText(*m_pTaskText);
    m_pTaskText->m_pFontSize->SetValue(m_fTaskTextSize);
  }
  auto row = std::make_unique<STaskListRow>();
  row->gameData = m_pOwner;
  row->task = task;
  row->display = task->m_bCompleted ? TaskListDialogRow::Waiting : TaskListDialogRow::NotCompleted;
  for (const SRenderElement& element : m_rowElements)
    row->entries.push_back({std::unique_ptr<CRenderDataArray>(SingleArray(element)), element.id, element.flags});
  row->claimButton = RowButton("ClaimButton", m_claimTemplate.object, m_claimTemplate.position);
  row->claimButton->SelectSet(1);
  row->claimButton->SetState(task->m_bCompleted ? Available : Disabled, true, true);
  row->helpButton = RowButton("HelpButton", m_helpTemplate.object, m_helpPlace);
  if (m_pTickObject)
    row->tick = std::make_unique<CTickEffect>(m_pTickObject);
  // A completion seen on an earlier showing skips the wait and has its tick already finished.
  if (task->m_bCompleted && task->m_bCompletionShown) {
    row->display = TaskListDialogRow::Shown;
    if (row->tick)
      row->tick->ShowFinished(m_fTickTime);
  }
  UpdateRowTexts(*row);
  m_rows.push_back(std::move(row));
}

void CTaskListDialog::UpdateRowTexts(STaskListRow& row)
{
  const STask& task = *row.task;
  std::string text;
  for (TaskListDialogRow::SEntry& entry : row.entries) {
    auto* texts = dynamic_cast<CTextDataArray*>(entry.array.get());
    STextElement* element = texts ? texts->GetElement(0) : nullptr;
    if (!element)
      continue;
    switch (entry.part) {
    case TaskListDialogRow::CoinsText:
      // One text serves both currencies: 0 coins and 5 gems show 5, while 20 coins and 5 gems show
      // 20.
      FormatString(text, "%d", task.m_nCoins != 0 ? task.m_nCoins : task.m_nGems);
      break;
    case TaskListDialogRow::XpText:
      FormatString(text, "%d", task.m_nXp);
      break;
    case TaskListDialogRow::TaskText:
      FormatString(text, "%s", task.m_pcText.empty() ? "NULL" : task.m_pcText.c_str());
      break;
    default:
      continue;
    }
    STextElement::SetText(*element, text.c_str());
  }
}

void CTaskListDialog::RowsComplete()
{
  m_fOffset = 0.0f;
  m_fFraction = 0.0f;
  for (const auto& row : m_rows) {
    row->collapseDone = false;
    row->collapseFraction = 0.0f;
  }
  PlaceSlider();
  ComputeVisibility();
  PlaceRows();
}

void CTaskListDialog::ClearRows()
{
  m_rows.clear();
  // It points into a row just destroyed, so it must not be kept.
  m_pPressedRowButton = nullptr;
  m_iClaimedRow = 0;
  m_bClaimRunning = false;
  m_bRevealRunning = false;
}

void CTaskListDialog::OnResolutionChanged()
{
  const IHUD* hud = m_pOwner ? m_pOwner->GetHUD() : nullptr;
  const float top = hud ? hud->GetDialogOffset() : m_offset.y;
  SetOffset({m_offset.x, top});
  UpdateClipRect();
}

// Converts the field from layout units, with y running from -1 at the bottom to 1 at the top, into
// pixels from the top edge. An upper bound of 0.6 on a 1000-pixel screen gives a top of (1 - 0.6)
// * 0.5 * 1000 = 200, and a height of 1.2 gives 600. A back buffer of height 0 gives aspect 1
// instead of a division by zero.
void CTaskListDialog::UpdateClipRect()
{
  const float width = float(std::max(0, Zarn::g_Device.backBufferWidth));
  const float height = float(std::max(0, Zarn::g_Device.backBufferHeight));
  m_fAspect = height > 0.0f ? width / height : 1.0f;
  m_clip.top = std::max(0.0f, (1.0f - m_contentHigh.y) * 0.5f * height);
  m_clip.height = std::max(0.0f, m_fContentHeight * 0.5f * height);
  m_clip.width = width;
}

bool CTaskListDialog::InContentField(const Vector2& point) const
{
  return point.x >= m_contentLow.x && point.x <= m_contentHigh.x && point.y >= m_contentLow.y &&
         point.y <= m_contentHigh.y;
}

// Rows are rebuilt from the task manager at every showing. The steps build on each other: rows are
// made, sorted and given their display state before the final scroll range, visibility and
// positions are worked out.
void CTaskListDialog::OnShow()
{
  ClearRows();
  if (CTasksManager* tasks = Tasks())
    for (STask* task : tasks->FillTaskList())
      AddRow(task);
  RowsComplete();
  // Remembered from the opening, because after the last claim UpdateBackButton can no longer tell
  // from the rows that there was something to claim.
  m_bSomethingToClaim = std::any_of(m_rows.begin(), m_rows.end(), [](const auto& row) {
    return row->task->m_bCompleted && !row->task->m_bClaimed;
  });
  m_bMouseReleasePending = false;
  // Completed tasks go first, and the stable version keeps the manager's order within each group.
  std::stable_partition(m_rows.begin(), m_rows.end(), [](const auto& row) { return row->task->m_bCompleted; });
  if (m_pBackButton)
    m_pBackButton->StopEffects();
  UpdateBackButton();
  if (m_pBackButton)
    m_pBackButton->SetState(Available);
  if (m_iMode == Fling || m_iMode == SpringBack) {
    m_iMode = Idle;
    m_fOffset = m_fFraction > 1.0f ? m_fMaximum : 0.0f;
  }
  for (const auto& row : m_rows) {
    if (!row->task->m_bCompleted)
      continue;
    row->claimButton->SetState(Available);
    // A completion not yet shown starts its tick now, with the list at the top where the completed
    // rows are. If the row is still waiting when the dialog closes, OnClosed marks the task as
    // shown.
    if (!row->task->m_bCompletionShown && !row->revealStarted) {
      m_fOffset = m_fFraction = 0.0f;
      row->display = TaskListDialogRow::Waiting;
      if (row->tick)
        row->tick->Play();
      row->claimButton->SetState(Available, true, true);
      m_bRevealRunning = true;
    } else {
      row->display = TaskListDialogRow::Shown;
      if (row->tick)
        row->tick->ShowFinished(m_fTickTime);
      row->task->m_bCompletionShown = true;
    }
  }
  RecomputeMaximum();
  ComputeVisibility();
  const IHUD* hud = m_pOwner ? m_pOwner->GetHUD() : nullptr;
  SetOffset({0.0f, hud ? hud->GetDialogOffset() : 0.0f});
  UpdateClipRect();
  CheckListActive();
  PlaceSlider();
  PlaceRows();
  if (auto* realHud = dynamic_cast<CHUD*>(m_pOwner ? m_pOwner->GetHUD() : nullptr))
    realHud->SetHiddenByDialog(true);
}

// Works out how far the list can scroll. Six rows at a pitch of 0.3 with a margin of 0.1 take 1.9;
// if six is more than kRowsWithoutScrolling, a field 1.2 high leaves 0.7. The result depends on
// the number of rows, so it goes stale when that changes.
void CTaskListDialog::RecomputeMaximum()
{
  m_fMaximum = float(m_rows.size()) * m_fPitch + m_fTopMargin;
  if (int(m_rows.size()) > kRowsWithoutScrolling)
    m_fMaximum -= m_fContentHeight;
}

void CTaskListDialog::CheckListActive()
{
  // A just claimed row is still in m_rows but no longer counts, so claiming the only row gives 0
  // and brings up the all-goals display at once.
  const size_t left = m_rows.size() - (m_iClaimedRow > 0 ? 1 : 0);
  if (left == 0) {
    m_bSliderShown = false;
    m_bListActive = false;
    RestartAllGoals();
    return;
  }
  m_bSliderShown = int(m_rows.size()) > kRowsWithoutScrolling;
  m_bListActive = true;
}

void CTaskListDialog::RestartAllGoals()
{
  m_fRevealTimer = 0.0f;
  for (const auto& effect : m_allGoalsEffects)
    effect->Play();
}

// Set 0 is used while a reward still waits and set 1 once none does. The effects play only if the
// list opened with something to claim, so an opening without rewards does not start them.
void CTaskListDialog::UpdateBackButton()
{
  if (!m_pBackButton)
    return;
  const bool waiting = std::any_of(m_rows.begin(), m_rows.end(), [](const auto& row) {
    return row->task->m_bCompleted && !row->task->m_bClaimed;
  });
  if (waiting) {
    m_pBackButton->SelectSet(0);
    return;
  }
  m_pBackButton->SelectSet(1);
  if (m_bSomethingToClaim)
    m_pBackButton->PlayEffects(WhileActive, true);
}

void CTaskListDialog::OnClosed()
{
  auto* hud = dynamic_cast<CHUD*>(m_pOwner ? m_pOwner->GetHUD() : nullptr);
  if (hud) {
    hud->SetHiddenByDialog(false);
    if (!IsMapScreen(m_pOwner->m_iCurrentAppStateKind))
      hud->SetTaskButtonEnabled(true, false);
  }
  bool marked = false;
  for (const auto& row : m_rows)
    if (row->revealStarted) {
      row->task->m_bCompletionShown = true;
      row->revealStarted = false;
      marked = true;
    }
  // Rows that waited for their turn count as shown too: the player saw the list.
  for (const auto& row : m_rows)
    if (row->display == TaskListDialogRow::Waiting) {
      row->task->m_bCompletionShown = true;
      marked = true;
    }
  // One save covers both loops, and none is made when nothing was marked.
  if (marked)
    if (CTasksManager* tasks = Tasks())
      tasks->SaveProgress();
}

// Pays out one completed row and starts its collapse. It returns false without changing anything
// when the list is moving or inactive, another claim runs, or the task is not claimable. The
// claimed row has to be recorded before CheckListActive, which subtracts it.
bool CTaskListDialog::ClaimRow(size_t index)
{
  if (index >= m_rows.size() || m_bClaimRunning || !m_bListActive || m_iMode == Fling || m_iMode == SpringBack)
    return false;
  STaskListRow& row = *m_rows[index];
  STask& task = *row.task;
  if (!task.m_bCompleted || task.m_bClaimed || !m_pOwner)
    return false;
  m_iMode = Idle;
  // The task's number is passed one lower, so id 7 goes out as 6.
  if (CCurrencyManager* wallet = m_pOwner->GetCurrencyManager())
    wallet->SendTask(m_pOwner->m_iCurrentLocation, task.m_nId - 1);
  // Stored from 1, so that 0 can mean no claimed row.
  m_iClaimedRow = int(index) + 1;
  row.claimButton->SetState(row.claimButton->m_baseState);
  // Marked and saved before the rewards are added, so that a repeated claim fails the test above;
  // a second save follows the rewards.
  task.m_bClaimed = true;
  CTasksManager* tasks = Tasks();
  if (tasks) {
    tasks->SaveProgress();
    tasks->UpdateHudTaskCount();
  }
  m_pOwner->AddCoins(task.m_nCoins, true, true);
  m_pOwner->AddGems(task.m_nGems, true, true);
  m_pOwner->AddXP(task.m_nXp, true);
  if (auto* dialogs = dynamic_cast<CDialogManager*>(m_pOwner->GetDialogManager()))
    dialogs->AddToResultScreens(task.m_nCoins);
  if (IHUD* hud = m_pOwner->GetHUD())
    hud->PlayEarnEffects(task.m_nCoins != 0, task.m_nGems != 0);
  if (tasks)
    tasks->SaveProgress();
  m_bClaimRunning = true;
  m_fClaimTimer = 0.0f;
  CheckListActive();
  if (index + 1 < m_rows.size())
    m_rows[index + 1]->visibility = TaskListDialogRow::Inside;
  UpdateBackButton();
  if (IAchievementManager* achievements = m_pOwner->GetAchievementsMan()) {
    // The same coins count for each achievement. Negative amounts are cut to 0 first, since -1
    // cast to uint32_t would be 4294967295.
    for (int achievement : kTaskCoinAchievements)
      achievements->AddProgress(achievement, uint32_t(std::max(0, task.m_nCoins)));
    achievements->SaveCounters();
  }
  // Rows marked Outside are skipped by Render, OnPointerDown and OnPointerMove, so the first such
  // row below is switched to Inside as the list closes up.
  for (size_t n = index + 1; n < m_rows.size(); ++n)
    if (m_rows[n]->visibility == TaskListDialogRow::Outside) {
      m_rows[n]->visibility = TaskListDialogRow::Inside;
      break;
    }
  PlaceRows();
  ComputeVisibility();
  return true;
}

CTaskListHelp* CTaskListDialog::HelpDialog() const
{
  IDialogManager* dialogs = m_pOwner ? m_pOwner->GetDialogManager() : nullptr;
  return dialogs ? dynamic_cast<CTaskListHelp*>(dialogs->FindDialog(EDialogID::TaskListHelp)) : nullptr;
}

void CTaskListDialog::OpenHelp(size_t index)
{
  if (index >= m_rows.size())
    return;
  const STask& task = *m_rows[index]->task;
  // The help dialog gets its task before the event that asks for it to be shown.
  if (CTaskListHelp* help = HelpDialog())
    help->SetTask(task.m_nId, task.m_sHelpPhraseId);
  CDialogArg arg;
  arg.m_iDialogId = EDialogID::TaskListHelp;
  Ulmara::SEvent event{int(EUserEventType::ShowDialog), &arg};
  if (Ulmara::CEventDispatcher* dispatcher = m_pOwner ? m_pOwner->GetDispatcher() : nullptr)
    dispatcher->SendEvent(&event);
}

// Vertical shift of row n; a larger scroll offset moves it up. With offset 0, pitch 0.3 and margin
// 0.1, row 2 sits at -0.7. When its collapse fraction reaches 1 and m_fCollapseOffset is 0, it has
// risen by a full pitch to -0.4, the place of row 1.
float CTaskListDialog::RowShift(size_t n) const
{
  const STaskListRow& row = *m_rows[n];
  return m_fOffset - float(n) * m_fPitch - m_fTopMargin + (m_fPitch - m_fCollapseOffset) * row.collapseFraction;
}

void CTaskListDialog::PlaceRows()
{
  for (size_t n = 0; n < m_rows.size(); ++n)
    m_rows[n]->PlaceAt({m_offset.x, m_offset.y + RowShift(n)});
}

void CTaskListDialog::Render()
{
  if (!m_bVisible)
    return;
  ForEachArray(m_staticArrays, [](CRenderDataArray* array) { array->Render(); });
  if (m_bListActive) {
    // Rows are cut to the content field; the scissor must end before the slider and the back
    // button, which are drawn unclipped.
    Zarn::Render::SetScissor(0, uint32_t(m_clip.top), uint32_t(m_clip.width), uint32_t(m_clip.height));
    for (size_t n = 0; n < m_rows.size(); ++n) {
      STaskListRow& row = *m_rows[n];
      const float shift = RowShift(n);
      // The claimed row vanishes as soon as its claim runs, leaving a gap for those below to
      // close. Rows count from 0 and m_iClaimedRow from 1, hence the + 1.
      if ((m_bClaimRunning && int(n) + 1 == m_iClaimedRow) || row.visibility == TaskListDialogRow::Outside || shift < -1.2f ||
          shift > 0.4f)
        continue;
      for (TaskListDialogRow::SEntry& entry : row.entries) {
        // A negative alpha means that this look is not drawn at the moment. Coin and gem art also
        // needs a reward of at least 1 of its kind.
        const int alpha = row.LookAlpha(entry.look);
        if (alpha < 0 || (entry.part == TaskListDialogRow::CoinsPart && row.task->m_nCoins < 1) ||
            (entry.part == TaskListDialogRow::GemsPart && row.task->m_nGems < 1))
          continue;
        TaskListDialogSetSpriteAlpha(entry.array.get(), alpha);
        entry.array->Render();
      }
      row.claimButton->Draw();
      row.helpButton->Draw();
      if (row.tick)
        row.tick->RenderMoved(row.placed);
    }
    Zarn::Render::EndScissor();
    if (m_bSliderShown && m_pSlider)
      m_pSlider->Render();
  } else {
    ForEachArray(m_allGoalsArrays, [](CRenderDataArray* array) { array->Render(); });
    for (const auto& effect : m_allGoalsEffects)
      effect->RenderMoved(m_offset);
  }
  if (m_pBackButton && m_pBackButton->IsVisible())
    m_pBackButton->Draw();
}

void CTaskListDialog::Clear()
{
  CBaseDialogNode::Clear();
  m_pBackButton = nullptr; // the base deleted it
  ClearRows();
  DeleteArrays(m_allGoalsArrays);
  DeleteArrays(m_staticArrays);
  m_rowElements.clear();
  m_allGoalsEffects.clear();
  m_pSlider.reset();
  m_claimTemplate = m_helpTemplate = {};
  m_pTaskText = nullptr;
  m_pTickObject = nullptr;
  m_bMouseReleasePending = m_bClaimRunning = m_bRevealRunning = m_bPointerPressed = false;
  m_bListActive = true;
  m_iMode = Idle;
  m_fOffset = m_fFraction = m_fSpeed = m_fSpringSpeed = m_fCollapseOffset = 0.0f;
}

void CTaskListDialog::SetOffset(const Vector2& offset)
{
  // Taken before the base call, since arrays and bounds are moved by the difference, whereas
  // PlaceRows places the rows from the full offset.
  const Vector2 d{offset.x - m_offset.x, offset.y - m_offset.y};
  CBaseDialogNode::SetOffset(offset);
  ForEachArray(m_staticArrays, [d](CRenderDataArray* array) { array->MoveBy(d); });
  ForEachArray(m_allGoalsArrays, [d](CRenderDataArray* array) { array->MoveBy(d); });
  if (m_pSlider)
    m_pSlider->MoveBy(d);
  m_contentLow = {m_contentLow.x + d.x, m_contentLow.y + d.y};
  m_contentHigh = {m_contentHigh.x + d.x, m_contentHigh.y + d.y};
  UpdateClipRect();
  PlaceRows();
}

// The back button is asked first, so it works even during a claim or a fling. A press on a row
// button does not end the method: on touch the same press may go on to scroll the list.
bool CTaskListDialog::OnPointerDown(const Vector2& point)
{
  m_press = point;
  m_pointer = point;
  if (m_pBackButton && m_pBackButton->OnPointerDown(point))
    return true;
  if (m_bClaimRunning || m_iMode == Fling || m_iMode == SpringBack || !m_bListActive)
    return false;
  for (const auto& row : m_rows) {
    if (row->visibility == TaskListDialogRow::Outside)
      continue;
    for (CButtonNode* button : {row->claimButton.get(), row->helpButton.get()})
      if (button->OnPointerDown(point)) {
        m_pPressedRowButton = button;
        m_fPressDrag = 0.0f;
        m_fCollapseOffset = 0.0f;
      }
  }
  // On touch the whole field takes the press; with a mouse only the slider's marker does, and only
  // when the list is long enough to scroll.
  if (!g_bMouseInput) {
    if (!InContentField(point))
      return false;
    m_bPointerPressed = true;
    m_bMouseReleasePending = false;
    m_fSpringSpeed = 0.0f;
    m_iMode = Idle;
    m_fPointerY = point.y;
    return true;
  }
  if (int(m_rows.size()) <= kRowsWithoutScrolling)
    return false;
  const float markerY = m_sliderAt.y + m_offset.y;
  if (std::fabs(point.x - (m_sliderAt.x + m_offset.x)) > 0.5f * m_markerGrab.x ||
      std::fabs(point.y - markerY) > 0.5f * m_markerGrab.y)
    return false;
  m_iMode = MarkerDrag;
  m_bMouseReleasePending = false;
  // Remembers where in the marker it was taken and shifts the limits by as much, so the marker's
  // centre stays on its track. With offset 0, a marker at 0.30 pressed at 0.32 gives a delta of
  // 0.02, and an end at -0.50 gives a lower limit of -0.48.
  m_fGrabDelta = point.y - markerY;
  m_fLimitLow = m_markerEnd.y + m_offset.y + m_fGrabDelta;
  m_fLimitHigh = m_markerStart.y + m_offset.y + m_fGrabDelta;
  m_pointer = {point.x, std::clamp(point.y, m_fLimitLow, m_fLimitHigh)};
  m_smoothed = m_pointer;
  m_fPointerY = m_pointer.y;
  SetPointerCaptured(true);
  return true;
}

bool CTaskListDialog::OnPointerUp(const Vector2& point)
{
  if (m_pBackButton && m_pBackButton->OnPointerUp(point))
    return true;
  m_bPointerPressed = false;
  m_pPressedRowButton = nullptr;
  if (!m_bClaimRunning && m_bListActive && m_iMode != Fling && m_iMode != SpringBack) {
    const bool inField = InContentField(point);
    bool done = false;
    for (size_t n = 0; n < m_rows.size(); ++n) {
      STaskListRow& row = *m_rows[n];
      // Both buttons get the release before it is known whether it counts, so that none misses it
      // and stays pressed.
      const bool claimed = row.claimButton->OnPointerUp(point);
      const bool help = row.helpButton->OnPointerUp(point);
      // Parts of a row outside the field are clipped, so a release there must not act; done limits
      // one release to one action.
      if (!inField || done)
        continue;
      if (claimed && row.task->m_bCompleted) {
        done = ClaimRow(n);
      } else if (help) {
        OpenHelp(n);
        done = true;
      }
    }
  }
  if (g_bMouseInput) {
    m_bMouseReleasePending = true;
  } else if (m_iMode == Drag) {
    // A slow release settles the list at once, while a faster one goes on as a fling, capped at
    // m_fMaxSpeed in either direction.
    m_fSpeed = std::clamp(m_fSpeed, -m_fMaxSpeed, m_fMaxSpeed);
    if (std::fabs(m_fSpeed) <= m_fStopSpeed)
      Settle();
    else
      m_iMode = Fling;
  } else if (m_iMode == Idle) {
    Settle();
  }
  return false;
}

bool CTaskListDialog::OnPointerMove(const Vector2& point)
{
  m_pointer = point;
  if (m_bMouseReleasePending || m_iMode == SpringBack)
    return false;
  bool taken = m_pBackButton && m_pBackButton->OnPointerMove(point);
  // The button is called before taken is tested in the ||, so both buttons of each row not marked
  // Outside get the move even after another has taken it; the other order would skip them.
  for (const auto& row : m_rows)
    if (row->visibility != TaskListDialogRow::Outside)
      for (CButtonNode* button : {row->claimButton.get(), row->helpButton.get()})
        taken = button->OnPointerMove(point) || taken;
  return taken;
}

} // namespace Ovenfly
