/*
 * Shows a location's levels as scrollable rows of frames, for normal play or for a running
 * challenge. Building takes two passes over the layout: the first measures the scroll field and
 * the row, then the rows are created from the save, and the second copies the template's pictures
 * and numbers into each row and collects the rest for the lists below and above them. The dialog
 * owns the rows, while the scroll box only points to them and handles their movement. Each update
 * advances the scroll and, during a challenge, a countdown that asks for a refresh when it ends.
 */
#include "Src/Dialogs/Progress/ovLevelSelectDialog.h"

#include <cmath>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Dialogs/Kit/ovScriptButtonTable.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Managers/ovChallengeManager.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Game/ovNames.h"
#include "ZarN/ZRenderState.h"
#include "ZarN/ZViewport.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;

constexpr int kMarkerTag = 2;
constexpr float kLevelSelectDialogCountdownPeriod = 1.0f;

// Used for the level number, whose one text object serves all rows, and for the countdown, whose
// words change. Objects of other kinds are left alone.
void StopCaching(IObject* object)
{
  if (auto* text = dynamic_cast<L::CTextObject*>(object))
    text->SetGeometryCaching(false);
}

// The place in the table is the state number, so the order matters: "Frame_Available" gives 0 and
// "Frame_Disabled" 3. A sprite without a known state name fits any state.
int FrameState(const char* name)
{
  static constexpr const char* kStates[] = {"Frame_Available", "Frame_Pressed", "Frame_Mouseover", "Frame_Disabled"};
  for (int i = 0; i < int(std::size(kStates)); ++i)
    if (Is(name, kStates[i]))
      return i;
  return CScrollBarItemLevelSelect::kAnyState;
}

} // namespace

// What one build collects before it turns into arrays.
struct CLevelSelectDialog::SBuildContext {
  SLevelListCounts counts;
  // Drawn above the rows.
  std::vector<SRenderElement> main;
  // Drawn beneath the rows.
  std::vector<SRenderElement> background;
  std::vector<SRenderElement> frames; // of the template row
};

CLevelSelectDialog::CLevelSelectDialog(CGameData* gameData)
  : CBaseDialogNode(kNodeName, EDialogID::LevelSelect, gameData)
{
  m_pLayoutResource = FindResource(kLayoutName);
  m_bLoadsInSteps = true;
}

CLevelSelectDialog::~CLevelSelectDialog()
{
  // The handler goes first, under the lock, so no event can arrive while the rows and the scroll
  // box are being freed.
  if (m_bSubscribed)
    if (Ulmara::CEventDispatcher* dispatcher = m_pOwner ? m_pOwner->GetDispatcher() : nullptr) {
      std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
      dispatcher->RemoveHandler(this);
    }
  CLevelSelectDialog::Clear();
}

// Reads the seconds as a date from the start of 1970 and folds the days into the hours. 90061
// seconds are 2 January, 01:01:01, so the hours are (2 - 1) * 24 + 1 and the text is "25:01:01".
// Valid from 0 to just under 31 days, as only the day of the month is read.
std::string CLevelSelectDialog::FormatCountdown(int64_t seconds)
{
  const std::time_t time = std::time_t(seconds);
  std::tm calendar{};
  gmtime_r(&time, &calendar);
  std::string text;
  FormatString(text, "%02d:%02d:%02d", (calendar.tm_mday - 1) * 24 + calendar.tm_hour, calendar.tm_min,
               calendar.tm_sec);
  return text;
}

// Only drops pointers and frees nothing: the objects belong to the layout and the buttons to the
// base.
void CLevelSelectDialog::ForgetParts()
{
  m_pChallengeContainer = nullptr;
  m_pCountdownText = nullptr;
  m_pCountdownEffect = nullptr;
  m_pBackButton = nullptr;
  m_pPlayButton = nullptr;
}

// The first pass. It has to finish before any row is made, because the row size goes into the
// rows' constructors and into the spacing of all that is copied into them.
void CLevelSelectDialog::MeasureObject(IObject* object, const Vector2& offset, const Vector2& scale)
{
  const char* scrollPart = GetPropertyUIScrollBoxPart(object);
  if (Is(scrollPart, "ContentField")) {
    m_pScroll->SetContentField(Placed(object, offset, scale));
    m_pScroll->SetContentHalfSize(HalfSize(object, scale));
  } else if (Is(scrollPart, "MarkerSelectionZone")) {
    m_pScroll->m_markerGrabHalf = HalfSize(object, scale);
  } else if (Is(GetPropertyUILVLSelectionScreenPart(object), "Dummy_LevelOffset")) {
    m_rowHalf = HalfSize(object, scale);
  }
  if (!IsContainerKind(object->GetTypeID()))
    return;
  // Children, nested layouts' too, hang under their container: their
  // positions already hold its place.
  for (IObject* child : ChildrenOf(object))
    MeasureObject(child, offset, scale);
}

// Gives each row its own one-element array for the same layout object, moved down by whole rows.
// With a half height of 60 a row is 120 high, so row 2 gets the object 240 below the template.
// Without rows nothing is added.
void CLevelSelectDialog::AddToRows(IObject* object, int kind, const Vector2& offset, const Vector2& scale, int frame,
                                   int tag, int value)
{
  const float rowHeight = 2.0f * m_rowHalf.y;
  for (const auto& row : m_rows) {
    CRenderDataArray* array = kind == L::OBJECT_TEXT ? static_cast<CRenderDataArray*>(new CTextDataArray(1))
                                                     : new CSpriteDataArray(1);
    array->SetElement(0, object, {offset.x, offset.y - rowHeight * float(row->GetIndex())}, scale, frame, tag, value);
    array->m_iCount = 1;
    row->AddArray(array);
  }
}

void CLevelSelectDialog::BuildFrame(IObject* container, const Vector2& offset, const Vector2& scale,
                                    SBuildContext& context)
{
  // Frames are numbered from 1 in the layout and from 0 in the rows. Bounds with a number outside
  // 1 to kFrames are ignored.
  const int frame = GetPropertyUIID(container);
  for (IObject* child : ChildrenOf(container)) {
    if (child->GetTypeID() == L::OBJECT_DUMMY) {
      if (!Is(GetPropertyUILVLSelectionScreenPart(child), "Dummy_FrameBounds") || frame < 1 ||
          frame > CScrollBarItemLevelSelect::kFrames)
        continue;
      const Vector2 at = Placed(child, offset, scale);
      // The template stands in the first row.
      const float rowY = m_rows.empty() ? 0.0f : m_rows.front()->GetCentre().y;
      // The bounds are kept relative to the row's centre, so the same values fit every row.
      for (const auto& row : m_rows)
        row->SetFrame(frame - 1, {at.x, at.y - rowY}, HalfSize(child, scale));
      continue;
    }
    if (child->GetTypeID() != L::OBJECT_SPRITE2D)
      continue;
    const int star = GetPropertyUILVLSelectionFrameStar(child);
    const bool challengePart = !Empty(GetPropertyUIChallengeScreenPart(child));
    // In a challenge, star sprites are left out unless they carry a challenge part; otherwise
    // everything with a challenge part is left out. A sprite with star 2 and no challenge part
    // thus shows only in normal play, and one with neither shows in both.
    if (context.counts.challenge ? (star != -1 && !challengePart) : challengePart)
      continue;
    context.frames.emplace_back(child, offset.x, offset.y, scale.x, scale.y, frame,
                                FrameState(GetPropertyUILVLSelectionFrameState(child)), star);
  }
}

// The second pass: sends each object to the rows, the scroll box, a button or one of the draw
// lists. It needs the rows to exist, since locks, numbers and frame bounds are handed to them
// directly.
void CLevelSelectDialog::BuildObject(IObject* object, const Vector2& offset, const Vector2& scale,
                                     SBuildContext& context)
{
  const int kind = object->GetTypeID();
  const char* part = GetPropertyUILVLSelectionScreenPart(object);
  const bool challenge = context.counts.challenge;
  if (kind == L::OBJECT_SPRITE2D) {
    const char* scrollPart = GetPropertyUIScrollBoxPart(object);
    if (Is(part, "Lock")) {
      AddToRows(object, kind, offset, scale, GetPropertyUIID(object), 0, CScrollBarItemLevelSelect::kLockValue);
    } else if (Is(scrollPart, "ScrollMarker")) {
      auto* marker = new CSpriteDataArray(1);
      marker->SetElement(0, object, offset, scale, kMarkerTag, 0, -1);
      marker->m_iCount = 1;
      m_pScroll->SetMarker(marker, Placed(object, offset, scale));
    } else if (Is(scrollPart, "MarkerStartPos")) {
      // The two position sprites only give the marker's range and are not drawn.
      m_pScroll->m_fMarkerStartY = Placed(object, offset, scale).y;
    } else if (Is(scrollPart, "MarkerEndPos")) {
      m_pScroll->m_fMarkerEndY = Placed(object, offset, scale).y;
    } else if (Is(GetPropertyUIElement(object), "Dialog")) {
      context.background.emplace_back(object, offset.x, offset.y, scale.x, scale.y);
    } else {
      context.main.emplace_back(object, offset.x, offset.y, scale.x, scale.y);
    }
    return;
  }
  if (IsContainerKind(kind)) {
    if (Is(part, "Button_Play")) {
      // The container also enters the main list, which keeps the button's place in the drawing
      // order; CreateGroupArray later ties that entry to the button.
      context.main.emplace_back(object, offset.x, offset.y, scale.x, scale.y, UIButtonPlay);
      m_pPlayButton = CreateButton("ButtonPlay", object, int(EUserEventType::StartHighestLevel), nullptr);
      return;
    }
    if (Is(part, "Button_Back")) {
      context.main.emplace_back(object, offset.x, offset.y, scale.x, scale.y, UIButtonBack);
      // Held by the dialog because the button gets only a pointer to it, so it must live as long
      // as the button.
      m_pBackArg = std::make_unique<CDialogArg>();
      const SAppStateEntry* map = m_pOwner ? m_pOwner->GetSavedSelectionState() : nullptr;
      // Without a registered map there is no kind to carry.
      m_pBackArg->m_iStateId = map ? map->kind : -1;
      m_pBackButton = CreateButton("ButtonBack", object, m_iBackEventId, m_pBackArg.get());
      return;
    }
    if (Is(part, "LevelFrame")) {
      BuildFrame(object, offset, scale, context);
      return;
    }
    if (!Empty(GetPropertyUIChallengeScreenPart(object))) {
      // Outside a challenge the container is hidden and its children are not visited, so none of
      // them reach the lists.
      object->SetVisible(challenge);
      if (!challenge)
        return;
      m_pChallengeContainer = object;
    }
    for (IObject* child : ChildrenOf(object))
      BuildObject(child, offset, scale, context);
    return;
  }
  if (kind == L::OBJECT_TEXT) {
    if (Is(part, "Text_Level")) {
      StopCaching(object);
      AddToRows(object, kind, offset, scale, GetPropertyUIID(object), CScrollBarItemLevelSelect::kNumberTag, -1);
      return;
    }
    if (challenge && Is(GetPropertyUIChallengeScreenPart(object), "Timer_Text")) {
      m_pCountdownText = object;
      StopCaching(object);
      IChallengeManager* challenges = m_pOwner ? m_pOwner->GetChallengeManager() : nullptr;
      const int64_t remaining = challenges ? challenges->GetEndTime() - challenges->GetCurrentTime() : 0;
      // With no time left the text keeps the layout's words until the next refresh.
      if (remaining > 0)
        RefreshCountdownText(remaining);
    }
    // A text with this property belongs to one mode only and is dropped in the other. The matching
    // one gets an array of its own, drawn after the lists; a later match replaces an earlier one.
    if (object->FindProperty("UI_ChallengePart")) {
      if (GetPropertyUIChallengePart(object) == challenge) {
        m_pChallengeText = std::make_unique<CTextDataArray>(1);
        m_pChallengeText->SetElement(0, object, offset, scale, 0, 0, -1);
        m_pChallengeText->m_iCount = 1;
      }
      return;
    }
    context.main.emplace_back(object, offset.x, offset.y, scale.x, scale.y);
    return;
  }
  if (kind == L::OBJECT_EFFECT && challenge && Is(GetPropertyUIChallengeScreenPart(object), "Timer_Effect")) {
    auto* effect = static_cast<L::CEffectObject*>(object);
    m_pCountdownEffect = effect;
    // Looped and started here; Update ticks it and Render draws it, as it is in neither list.
    effect->m_pLoop->SetValue(true);
    effect->EmitterStart();
  }
}

bool CLevelSelectDialog::BuildFromLayout()
{
  L::CLayout2D* layout = GetLayout();
  if (!layout || !layout->GetRoot())
    return false;
  Clear();
  m_bClosed = false;
  SBuildContext context;
  context.counts = GetLevelListCounts(m_pOwner);
  m_pScroll = std::make_unique<SLevelSelectScroll>();
  m_pScroll->Init({0.0f, 0.0f}, {0.0f, 0.0f}, m_pOwner);
  // Measured from zero offset and scale 1, the same as in the second pass, so sizes and pictures
  // agree.
  for (IObject* object : layout->GetRoot()->GetChildren())
    MeasureObject(object, {0.0f, 0.0f}, {1.0f, 1.0f});
  SLocationSave* block = m_pOwner ? m_pOwner->GetCurrentLocationSave() : nullptr;
  if (block && m_pOwner->GetSaveData()) {
    const int frames = CScrollBarItemLevelSelect::kFrames;
    // Rounded up, so a partly filled last row counts. If a row held 5 frames, 12 levels would give
    // (12 + 5 - 1) / 5 = 3 rows.
    const int rows = (context.counts.levelCount + frames - 1) / frames;
    for (int r = 0; r < rows; ++r) {
      int32_t results[CScrollBarItemLevelSelect::kFrames];
      for (int i = 0; i < frames; ++i) {
        const int level = context.counts.resultOffset + frames * r + i;
        // The offset selects the part of the save's results that belongs to the current list.
        // Places past the end of the save array get -1 instead of being read.
        results[i] = level < kLevelsPerLocation ? block->bestResult[level] : -1;
      }
      m_rows.push_back(std::make_unique<CScrollBarItemLevelSelect>(r, results, context.counts.levelCount, m_rowHalf.x,
                                                                   m_rowHalf.y, m_pOwner));
      // The scroll box keeps the bare pointer. It stays valid while m_rows grows, because the
      // vector moves the unique_ptrs and not the rows.
      m_pScroll->AddRow(m_rows.back().get());
    }
  }
  for (IObject* object : layout->GetRoot()->GetChildren())
    if (AcceptLayoutObject(object))
      BuildObject(object, {0.0f, 0.0f}, {1.0f, 1.0f}, context);
  // Comes after the second pass, when the buttons that the container entries are tied to exist.
  BuildRenderArrays(context.main, m_mainList);
  BuildRenderArrays(context.background, m_backgroundList);
  // Every row draws its own copy of the template row's frames, beneath the
  // locks and level numbers that stand on them.
  if (!context.frames.empty())
    for (const auto& row : m_rows) {
      auto* sprites = new CSpriteDataArray(int(context.frames.size()));
      // The same downward step as in AddToRows, so frames, locks and numbers of a row stay
      // together.
      const float shift = 2.0f * m_rowHalf.y * float(row->GetIndex());
      for (size_t i = 0; i < context.frames.size(); ++i) {
        const SRenderElement& e = context.frames[i];
        sprites->SetElement(int(i), e.object, {e.x, e.y - shift}, {e.scaleX, e.scaleY}, e.id, e.flags, e.layer);
      }
      sprites->m_iCount = int(context.frames.size());
      row->AddBackgroundArray(sprites);
    }
  m_pScroll->OnScrolled(0.0f, 0.0f);
  // Subscribed once per dialog: Clear leaves the flag set, so a rebuild does not add the handler
  // again.
  if (!m_bSubscribed)
    if (Ulmara::CEventDispatcher* dispatcher = m_pOwner ? m_pOwner->GetDispatcher() : nullptr) {
      std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
      dispatcher->AddHandler(this, int(EUserEventType::ICloudSaveLoaded));
      m_bSubscribed = true;
    }
  return true;
}

CRenderDataArray* CLevelSelectDialog::CreateGroupArray(const std::vector<SRenderElement>* group, int kind)
{
  if (group && !group->empty() && IsContainerKind(kind)) {
    const SRenderElement& first = group->front();
    // The id given in BuildObject tells which button a container entry stands for.
    CButtonNode* button = first.id == UIButtonPlay ? m_pPlayButton : first.id == UIButtonBack ? m_pBackButton : nullptr;
    if (button) {
      // The array refers to the button's own arrays instead of copying them. The id is passed on
      // because Render finds the button by it.
      auto* bound = new CRenderListData(&button->m_allArrays);
      bound->m_iId = first.id;
      return bound;
    }
  }
  return CBaseDialogNode::CreateRenderArray(group, kind);
}

// These are the ids that SetUIActiveObj and SetUIActiveObjNr switch on, so the two must stay in
// step.
void CLevelSelectDialog::PublishScriptTable()
{
  PublishScriptButtonTable("LevelSelect", {{"ButtonPlay", UIButtonPlay},
                                           {"Scroll", UIScroll},
                                           {"LevelItem", UILevelItem},
                                           {"ButtonBack", UIButtonBack}});
}

void CLevelSelectDialog::OnShow()
{
  const SLevelListCounts counts = GetLevelListCounts(m_pOwner);
  // The save may have changed since the build, so the rows are refreshed at each showing.
  if (m_pScroll)
    m_pScroll->RefreshRows(counts.levelCount);
  if (auto* hud = dynamic_cast<CHUD*>(m_pOwner ? m_pOwner->GetHUD() : nullptr)) {
    hud->OnDialogShown(EDialogID::LevelSelect);
    SetOffset({0.0f, hud->GetDialogOffset()});
  }
  if (m_pScroll) {
    // Follows SetOffset, which moves the scroll box and with it the area to clip.
    m_pScroll->UpdateClipRect();
    const float rowHeight = 2.0f * m_rowHalf.y;
    const int rows = (counts.levelCount + CScrollBarItemLevelSelect::kFrames - 1) / CScrollBarItemLevelSelect::kFrames;
    // The range is set only if the rows overflow the field. 10 rows of height 100 with a top
    // margin of 20 need 1020; a field with half height 300 shows 600, so the maximum is 420 plus
    // the centre's y.
    if (float(m_rows.size()) * rowHeight + m_pScroll->m_fTopMargin > 2.0f * m_pScroll->m_contentHalf.y)
      m_pScroll->m_fMaximum = float(rows) * rowHeight + m_pScroll->m_fTopMargin - 2.0f * m_pScroll->m_contentHalf.y +
                              m_pScroll->m_contentCentre.y;
    // Needs the refreshed rows and the range set just above.
    m_pScroll->ScrollToLastOpenRow();
  }
  SetAppStateKind(m_pOwner ? m_pOwner->m_iCurrentAppStateKind : 0);
  SSaveData* save = m_pOwner ? m_pOwner->GetSaveData() : nullptr;
  // Set at the first showing only, so later ones do not mark the save dirty.
  if (save && save->levelSelectFlag == 0) {
    save->levelSelectFlag = 1;
    m_pOwner->SetSaveDirty();
  }
}

void CLevelSelectDialog::SetAppStateKind(int kind)
{
  // Only the level and the interior screens set it, and to its one value.
  if (kind == GameScreen || kind == EnvUpgrades)
    m_iBackEventId = int(EUserEventType::CloseDialog);
  // The event is kept in the dialog as well as in the button, so a button built later starts with
  // it.
  if (m_pBackButton)
    m_pBackButton->m_iEventId = m_iBackEventId;
}

// Holds until the dialog is shown in the level or interior state, where SetAppStateKind puts the
// plain closing event back.
void CLevelSelectDialog::SetCloseEvent(int event)
{
  m_iBackEventId = event;
  if (m_pBackButton)
    m_pBackButton->m_iEventId = event;
}

void CLevelSelectDialog::UpdateClipRect()
{
  if (m_pScroll)
    m_pScroll->UpdateClipRect();
}

// Needs m_pCountdownText to be set; both callers see to that.
void CLevelSelectDialog::RefreshCountdownText(int64_t remaining)
{
  SetPlainText(m_pCountdownText, FormatCountdown(remaining).c_str());
}

void CLevelSelectDialog::RunCountdown(float dt)
{
  IChallengeManager* challenges = m_pOwner ? m_pOwner->GetChallengeManager() : nullptr;
  if (!challenges || !challenges->IsChallengeActive() || !challenges->IsPeriodActive())
    return;
  // Clear sets the tick to 0, so the first update in an active challenge refreshes at once and
  // later ones follow once per period. The text comes from the challenge's clock and not from the
  // tick, so late frames do not make it drift.
  m_fCountdownTick -= dt;
  if (m_fCountdownTick > 0.0f)
    return;
  m_fCountdownTick = kLevelSelectDialogCountdownPeriod;
  const int64_t remaining = challenges->GetEndTime() - challenges->GetCurrentTime();
  ILocationData* location = m_pOwner->GetLocationData();
  const int normal = location ? location->GetLevelCount() : 0;
  const bool completed = CChallengeManager::AreChallengeLevelsCompleted(m_pOwner->GetCurrentLocationSave(),
                                                                        challenges->GetLevelCount(), normal);
  if (remaining > 0 && !completed) {
    if (m_pCountdownText)
      RefreshCountdownText(remaining);
    return;
  }
  IDialogManager* dialogs = m_pOwner->GetDialogManager();
  // Time is up or all challenge levels are done. The request repeats each period while that lasts,
  // except while the reward dialog is on top.
  if (!dialogs || dialogs->GetTopDialogKind() != EDialogID::ChallengeReward)
    challenges->RequestRefresh();
}

void CLevelSelectDialog::Update(float dt)
{
  if (m_pScroll)
    m_pScroll->Update(dt);
  if (m_pCountdownEffect)
    m_pCountdownEffect->Tick(dt);
  RunCountdown(dt);
}

void CLevelSelectDialog::Render()
{
  if (!m_bVisible || !m_pScroll)
    return;
  ForEachArray(m_backgroundList, [](CRenderDataArray* array) { array->Render(); });
  const SLevelSelectScroll::SClipRect& clip = m_pScroll->m_clip;
  Zarn::Render::SetScissor(clip.left, clip.top, clip.width, clip.height);
  // Drawn from the last row to the first, so where rows overlap the upper one lies on top.
  for (auto row = m_rows.rbegin(); row != m_rows.rend(); ++row)
    (*row)->Render();
  // Ended before the main list, whose buttons and pictures may stand outside the scroll field.
  Zarn::Render::EndScissor();
  ForEachArray(m_mainList, [this](CRenderDataArray* array) {
    CButtonNode* button = array->m_iId == UIButtonPlay ? m_pPlayButton : array->m_iId == UIButtonBack ? m_pBackButton
                                                                                                     : nullptr;
    // A button draws itself, and only while visible; its array is in the list just to mark the
    // place.
    if (button && IsContainerKind(array->m_iObjectKind)) {
      if (button->IsVisible())
        button->Draw();
      return;
    }
    array->Render();
  });
  if (CRenderDataArray* marker = m_pScroll->GetMarker())
    marker->Render();
  if (m_pChallengeText)
    m_pChallengeText->Render();
  auto* effect = static_cast<L::CEffectObject*>(m_pCountdownEffect);
  if (effect && effect->GetEmitter() && m_pChallengeContainer) {
    // SetOffset does not move the effect, so the dialog's offset is added here on every frame.
    const Vector2 at = m_pChallengeContainer->GetPosition();
    effect->ApplyToEmitter(effect->GetEmitter(), {m_offset.x + at.x, m_offset.y + at.y},
                           m_pChallengeContainer->GetScale(), m_pChallengeContainer->GetAngle());
    effect->GetEmitter()->Render();
  }
}

void CLevelSelectDialog::RequestLayoutResources(bool whole)
{
  if (!m_pLayoutResource)
    return;
  // Either everything the layout holds is requested, or, object by object, only what the current
  // mode shows.
  if (whole) {
    RequestResourceContainers(m_pLayoutResource);
    return;
  }
  L::CLayout2D* layout = GetLayout();
  if (!layout || !layout->GetRoot())
    return;
  const bool challenge = GetLevelListCounts(m_pOwner).challenge;
  for (IObject* object : layout->GetRoot()->GetChildren())
    LoadObjectResources(object, challenge);
}

void CLevelSelectDialog::LoadObjectResources(IObject* object, bool challenge)
{
  // Skips the object with all its children if it belongs to the other mode.
  if (object->FindProperty("UI_ChallengePart") && GetPropertyUIChallengePart(object) != challenge)
    return;
  // The layout's list is requested as containers only: a phrase text's
  // dictionary comes with the text, or its words never load.
  if (GetObjectResource(object) || OwnPhraseDictionary(object)) {
    RequestObjectResource(object);
    RequestResource(OwnPhraseDictionary(object));
    // Remembered so that ReleaseLayout gives back just what was requested here.
    m_heldObjects.push_back(object);
  }
  if (IsContainerKind(object->GetTypeID()))
    for (IObject* child : ChildrenOf(object))
      LoadObjectResources(child, challenge);
}

void CLevelSelectDialog::ReleaseLayout()
{
  for (IObject* object : m_heldObjects) {
    ReleaseObjectResource(object, false, false);
    // The count is checked first, so a dictionary that has no request left is not released again.
    if (Ulmara::CResourceBase* words = OwnPhraseDictionary(object); words && words->m_iRequestCount > 0)
      ReleaseResource(words);
  }
  m_heldObjects.clear();
  // The held objects belong to the layout, so they are dealt with before its containers are
  // released.
  if (m_bLoaded && m_pLayoutResource)
    ReleaseResourceContainers(m_pLayoutResource);
  m_bLoaded = false;
}

void CLevelSelectDialog::Clear()
{
  CBaseDialogNode::Clear();
  m_pPlayButton = m_pBackButton = nullptr; // the base deleted them
  // The scroll box points to the rows and lets go of them before they are destroyed.
  if (m_pScroll)
    m_pScroll->Clear();
  m_rows.clear();
  DeleteArrays(m_mainList);
  DeleteArrays(m_backgroundList);
  m_pScroll.reset();
  // Freed only after the base deleted the back button that pointed to it.
  m_pBackArg.reset();
  m_pChallengeText.reset();
  ForgetParts();
  m_fCountdownTick = 0.0f;
}

void CLevelSelectDialog::SetOffset(const Vector2& offset)
{
  // The lists move by the difference, which must be taken before the base stores the new offset.
  // The scroll box takes the whole offset and sees to the rows itself.
  const Vector2 d{offset.x - m_offset.x, offset.y - m_offset.y};
  CBaseDialogNode::SetOffset(offset);
  ForEachArray(m_mainList, [d](CRenderDataArray* array) { array->MoveBy(d); });
  ForEachArray(m_backgroundList, [d](CRenderDataArray* array) { array->MoveBy(d); });
  if (m_pScroll)
    m_pScroll->SetOffset(offset);
  if (m_pChallengeText)
    m_pChallengeText->MoveBy(d);
}

void CLevelSelectDialog::SetUIActiveObjNr(bool enabled, int element, int index)
{
  if (element != UILevelItem) {
    SetUIActiveObj(enabled, element);
    return;
  }
  // Rows are counted from 1 here: index 2 reaches m_rows[1]. An index outside the list does
  // nothing. The switch acts on a whole row, not on a single level.
  if (index >= 1 && index <= int(m_rows.size()))
    m_rows[index - 1]->m_bEnabled = enabled;
}

void CLevelSelectDialog::SetUIActiveObj(bool enabled, int element)
{
  switch (element) {
  case UIButtonBack:
    if (m_pBackButton)
      m_pBackButton->m_bInputEnabled = enabled;
    break;
  case UIScroll:
    if (m_pScroll)
      m_pScroll->m_bEnabled = enabled;
    break;
  // Without an index the switch applies to all rows.
  case UILevelItem:
    for (const auto& row : m_rows)
      row->m_bEnabled = enabled;
    break;
  case UIButtonPlay:
    if (m_pPlayButton)
      m_pPlayButton->m_bInputEnabled = enabled;
    break;
  default:
    break;
  }
}

void CLevelSelectDialog::SetChildrenEnabled(bool enabled)
{
  CBaseDialogNode::SetChildrenEnabled(enabled);
  // The scroll box and the rows are not among the base's children, so they are switched
  // separately.
  if (m_pScroll)
    m_pScroll->m_bEnabled = enabled;
  for (const auto& row : m_rows)
    row->m_bEnabled = enabled;
}

bool CLevelSelectDialog::OnPointerDown(const Vector2& point)
{
  if (!m_pScroll)
    return false;
  if (CBaseDialogNode::OnPointerDown(point)) {
    // The scroll box sees the press even if a button took it, so it can follow the pointer from
    // the start.
    m_pScroll->OnPointerDown(point);
    return true;
  }
  return m_pScroll->OnPointerDown(point);
}

bool CLevelSelectDialog::OnPointerUp(const Vector2& point)
{
  // Both the buttons and the scroll box get the release, so neither is left in a pressed state;
  // the result is false whatever they did.
  CBaseDialogNode::OnPointerUp(point);
  if (m_pScroll)
    m_pScroll->OnPointerUp(point);
  return false;
}

bool CLevelSelectDialog::OnPointerMove(const Vector2& point)
{
  CBaseDialogNode::OnPointerMove(point);
  if (m_pScroll)
    m_pScroll->OnPointerMove(point);
  return false;
}

void CLevelSelectDialog::OnEvent(const Ulmara::SEvent* event)
{
  if (!event || event->id != int(EUserEventType::ICloudSaveLoaded) || !m_pScroll)
    return;
  // A loaded cloud save can bring other results. The existing rows are refreshed in place, without
  // a rebuild; before the first build there is no scroll box and nothing to do.
  m_pScroll->RefreshRows(GetLevelListCounts(m_pOwner).levelCount);
}

} // namespace Ovenfly
