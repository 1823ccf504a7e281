/*
 * Shows the achievements as a scrolling list of rows with progress, rewards and claim buttons.
 * BuildFromLayout first measures the layout, then reads one row per known achievement from the
 * configuration and the save, and last copies the layout's single row template into each of them.
 * The dialog owns the rows, while the scroll holds plain pointers to them and handles sorting,
 * dragging and claiming. Events and claims change which rows can be claimed, and the back button's
 * look follows from that. The build order matters, because each pass uses what the one before
 * produced.
 */
#include "Src/Dialogs/Progress/ovAchievementsDialog.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <tinyxml2.h>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulTextObject.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Dialogs/Kit/ovScriptButtonTable.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Dialogs/Kit/ovTickEffect.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Game/ovXmlRead.h"
#include "Src/Managers/ovAchievementManager.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;
using AchievementsDialogRow = CAchievementsScrollBarItem;


int AchievementsDialogStateOf(const IObject* object)
{
  const char* state = GetPropertyAchievementsScreenPartState(object);
  // An object without a known state counts as in progress.
  return Is(state, "Claimed") ? AchievementsDialogRow::Claimed : Is(state, "Achieved") ? AchievementsDialogRow::Completed : AchievementsDialogRow::InProgress;
}

// Answers -1 for a sprite that is not part of the row template; BuildObject then treats it as
// scroll bar or dialog art.
int SpriteTag(const char* part)
{
  if (Is(part, "Object_RowTop"))
    return AchievementsDialogRow::TagRowTop;
  if (Is(part, "BarFill"))
    return AchievementsDialogRow::TagBarFill;
  if (Is(part, "Object_Row") || Is(part, "Star"))
    return AchievementsDialogRow::TagSprite;
  return -1;
}

int AchievementsDialogTextTag(const char* part)
{
  static constexpr const char* kTexts[] = {"Text_Title", "Text_Description", "Text_XP", "Text_Coins",
                                           "Text_Progress"};
  // The tag is computed from the index, so kTexts must keep the order of the tags that start at
  // TagTitle: "Text_Coins", at index 3, becomes TagTitle + 3.
  for (int i = 0; i < int(std::size(kTexts)); ++i)
    if (Is(part, kTexts[i]))
      return AchievementsDialogRow::TagTitle + i;
  if (Is(part, "Object_Row"))
    return AchievementsDialogRow::TagText;
  if (Is(part, "Text_Rewards") || Is(part, "Text_Completed"))
    return AchievementsDialogRow::TagPlainText;
  return -1;
}

} // namespace

// Collects the objects outside the rows while the layout is walked: back is drawn under the rows,
// front over them.
struct CAchievementsDialog::SBuildContext {
  std::vector<SRenderElement> front;
  std::vector<SRenderElement> back;
};

CAchievementsDialog::CAchievementsDialog(CGameData* gameData)
  : CBaseDialogNode(kNodeName, EDialogID::Achievements, gameData)
{
  m_pLayoutResource = FindResource(kLayoutName);
}

CAchievementsDialog::~CAchievementsDialog()
{
  // Done first, so that the dispatcher can't call a dialog that is being taken apart.
  Unsubscribe();
  CAchievementsDialog::Clear();
}

void CAchievementsDialog::Subscribe()
{
  Ulmara::CEventDispatcher* dispatcher = m_pOwner ? m_pOwner->GetDispatcher() : nullptr;
  // Both BuildFromLayout and OnShow subscribe; the flag keeps the handlers from being added twice.
  if (m_bSubscribed || !dispatcher)
    return;
  std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
  dispatcher->AddHandler(this, int(EUserEventType::AchievementCompleted));
  dispatcher->AddHandler(this, int(EUserEventType::ResolutionChanged));
  m_bSubscribed = true;
}

void CAchievementsDialog::Unsubscribe()
{
  Ulmara::CEventDispatcher* dispatcher = m_pOwner ? m_pOwner->GetDispatcher() : nullptr;
  if (!m_bSubscribed || !dispatcher)
    return;
  std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
  dispatcher->RemoveHandler(this);
  m_bSubscribed = false;
}

// Reads sizes and positions from invisible dummies into the scroll and the row measures. It is a
// separate pass over the whole tree because the rows need these values when they are created,
// wherever the dummies stand in the layout. m_pScroll has to exist already.
void CAchievementsDialog::MeasureObject(IObject* object, const Vector2& offset, const Vector2& scale)
{
  const int kind = object->GetTypeID();
  if (kind == L::OBJECT_DUMMY) {
    const char* scrollPart = GetPropertyUIScrollBoxPart(object);
    const char* part = GetPropertyAchievementsScreenPart(object);
    if (Is(scrollPart, "ContentField")) {
      m_pScroll->SetContentField(Placed(object, offset, scale));
      m_pScroll->SetContentHalfSize(HalfSize(object, scale));
    } else if (Is(scrollPart, "MarkerSelectionZone")) {
      m_pScroll->m_markerGrabHalf = HalfSize(object, scale);
    } else if (Is(part, "Dummy_AchievementOffset")) {
      // Twice this half height is the distance between rows, used for the row arrays and the claim
      // buttons alike.
      m_rowHalf = HalfSize(object, scale);
    } else if (Is(part, "BarFillBounds")) {
      m_barHalf = HalfSize(object, scale);
      m_fBarX = Placed(object, offset, scale).x;
    }
  }
  if (IsContainerKind(kind))
    for (IObject* child : ChildrenOf(object))
      MeasureObject(child, offset, scale);
}

void CAchievementsDialog::ReadRows()
{
  SSaveData* save = m_pOwner ? m_pOwner->GetSaveData() : nullptr;
  WithXmlFile("XmlFile:Configs.Achievements", [&](const tinyxml2::XMLElement* root) {
    Xml::ForEachChild(root, "Achievement", [&](const tinyxml2::XMLElement* element) {
      const std::string id = Xml::Text(element, "AchievementID");
      const auto* found = std::find_if(std::begin(CAchievementManager::kIds), std::end(CAchievementManager::kIds),
                                       [&](const char* k) { return id == k; });
      // An achievement whose id is not in kIds has no index into the save and gets no row.
      if (found == std::end(CAchievementManager::kIds))
        return;
      AchievementsDialogRow::SContent content;
      // The index is the place in kIds and selects the save record; the row's ordinal is its place
      // among the rows read. An achievement third in kIds but first in the file has index 2 and
      // ordinal 0.
      content.index = int(found - std::begin(CAchievementManager::kIds));
      content.titleId = Xml::Text(element, "TitleID");
      content.descriptionId = Xml::Text(element, "NameID");
      content.rewardXP = Xml::Int(element, "RewardXP");
      content.rewardCoins = Xml::Int(element, "RewardCoins");
      content.target = Xml::Int(element, "CollectCount");
      content.hidden = element->BoolAttribute("Hidden", false);
      const SAchievementSave* record = save ? &save->achievements[content.index] : nullptr;
      content.progress = record ? record->progress : 0;
      // The claimed flag counts only once the target is reached. With a target of 10, progress 10
      // gives Completed or Claimed depending on the flag, while progress 9 leaves the default
      // state.
      if (content.progress >= content.target)
        content.state = record && record->claimed != 0 ? AchievementsDialogRow::Claimed : AchievementsDialogRow::Completed;
      // The size is read before the row is added, so it is the new row's own ordinal.
      m_rows.push_back(std::make_unique<AchievementsDialogRow>(m_pScroll.get(), int(m_rows.size()), std::move(content), m_rowHalf,
                                             m_barHalf, m_fBarX, m_pOwner));
      m_pScroll->AddRow(m_rows.back().get());
    });
  });
}

// Gives each row its own array of one element for the shared layout object, so that rows can be
// moved and refilled separately. Tag and state go with it, to tell the row what the element is
// for.
void CAchievementsDialog::AddToRows(IObject* object, const Vector2& offset, const Vector2& scale, int tag, int state)
{
  const int kind = object->GetTypeID();
  // Every row draws the object at its own place with its own text; one mesh
  // cached on the shared object would repeat the first row's text.
  if (auto* text = dynamic_cast<L::CTextObject*>(object))
    text->SetGeometryCaching(false);
  for (const auto& row : m_rows) {
    CRenderDataArray* array = kind == L::OBJECT_TEXT ? static_cast<CRenderDataArray*>(new CTextDataArray(1))
                                                     : new CSpriteDataArray(1);
    // With a half height of 40, the row with ordinal 3 is placed 240 below the template.
    const float shift = 2.0f * m_rowHalf.y * float(row->GetOrdinal());
    array->SetElement(0, object, {offset.x, offset.y - shift}, scale, tag, state, -1);
    array->m_iCount = 1;
    row->AddArray(array, tag, state);
  }
}

// Walks the layout and hands each object to the rows, the scroll, a button or the front and back
// lists. The rows must exist by now: template objects are copied into the rows present at this
// moment, so a row added later would stay empty.
void CAchievementsDialog::BuildObject(IObject* object, const Vector2& offset, const Vector2& scale,
                                      SBuildContext& context)
{
  const int kind = object->GetTypeID();
  const char* part = GetPropertyAchievementsScreenPart(object);
  if (IsContainerKind(kind)) {
    if (Is(part, "Button_Back")) {
      if (!m_pBackButton)
        m_pBackButton = CreateButton("ButtonBack", object, int(EUserEventType::CloseDialog), nullptr);
      // The button is built from the whole container, so its children must not be visited again as
      // loose art.
      return;
    }
    // Nothing inside this container is built, so it is not drawn and takes no clicks.
    if (Is(part, "Button_GameCenter"))
      return;
    if (Is(part, "Button_Claim")) {
      for (const auto& row : m_rows) {
        auto* button = new CButtonNode("ButtonClaim");
        const Vector2 at = object->GetPosition();
        // Shifted by the same step as the row's arrays, so that the button lines up with its row.
        button->Build(object, {at.x, at.y - 2.0f * m_rowHalf.y * float(row->GetOrdinal())}, object->GetScale());
        // The dialog claims on its release; the button sends nothing.
        button->m_iEventId = 0;
        button->m_pDispatcher = nullptr;
        button->SelectSet(1);
        m_buttons.PushBack(button);
        row->SetClaimButton(button);
      }
      return;
    }
    for (IObject* child : ChildrenOf(object))
      BuildObject(child, offset, scale, context);
    return;
  }
  switch (kind) {
  case L::OBJECT_SPRITE2D: {
    const int tag = SpriteTag(part);
    const char* scrollPart = GetPropertyUIScrollBoxPart(object);
    // The row template is tested first, then the scroll bar. The start and end positions give only
    // their heights and are not drawn; all other sprites go to front or back.
    if (tag >= 0) {
      AddToRows(object, offset, scale, tag, AchievementsDialogStateOf(object));
    } else if (Is(scrollPart, "ScrollMarker")) {
      auto* marker = new CSpriteDataArray(1);
      marker->SetElement(0, object, offset, scale, 0, 0, -1);
      marker->m_iCount = 1;
      m_pScroll->SetMarker(marker, Placed(object, offset, scale));
    } else if (Is(scrollPart, "MarkerStartPos")) {
      m_pScroll->m_fMarkerStartY = Placed(object, offset, scale).y;
    } else if (Is(scrollPart, "MarkerEndPos")) {
      m_pScroll->m_fMarkerEndY = Placed(object, offset, scale).y;
    } else if (Is(GetPropertyUIElement(object), "Dialog")) {
      context.front.emplace_back(object, offset.x, offset.y, scale.x, scale.y);
    } else {
      context.back.emplace_back(object, offset.x, offset.y, scale.x, scale.y);
    }
    break;
  }
  case L::OBJECT_TEXT: {
    const int tag = AchievementsDialogTextTag(part);
    if (tag >= 0)
      AddToRows(object, offset, scale, tag, AchievementsDialogStateOf(object));
    else
      context.front.emplace_back(object, offset.x, offset.y, scale.x, scale.y);
    break;
  }
  case L::OBJECT_EFFECT:
    if (Is(part, "Effect_Tick")) {
      m_pTickObject = object;
      // Each row gets a tick effect of its own from the one layout object, so that rows can play
      // it independently.
      for (const auto& row : m_rows)
        row->Content().tick = std::make_unique<CTickEffect>(object);
    }
    break;
  case L::OBJECT_SOUND:
    // The sounds attach only to a button that is already built, so the back button's container has
    // to come before them in the layout.
    if (Is(part, "Button_Back") && m_pBackButton) {
      const char* state = GetPropertyUIState(object);
      if (Is(state, "Pressed"))
        m_pBackButton->m_pPressedSound = object;
      else if (Is(state, "MouseOver"))
        m_pBackButton->m_pMouseOverSound = object;
    }
    break;
  default:
    break;
  }
}

bool CAchievementsDialog::BuildFromLayout()
{
  L::CLayout2D* layout = GetLayout();
  if (!layout || !layout->GetRoot())
    return false;
  // Starts from nothing, so that a second build can't double the rows or buttons.
  Clear();
  m_bClosed = false;
  m_pScroll = std::make_unique<SAchievementsScroll>();
  m_pScroll->Init(m_pOwner);
  for (IObject* object : layout->GetRoot()->GetChildren())
    MeasureObject(object, {0.0f, 0.0f}, {1.0f, 1.0f});
  ReadRows();
  SBuildContext context;
  for (IObject* object : layout->GetRoot()->GetChildren())
    if (AcceptLayoutObject(object))
      BuildObject(object, {0.0f, 0.0f}, {1.0f, 1.0f}, context);
  BuildRenderArrays(context.front, m_frontArrays);
  BuildRenderArrays(context.back, m_backArrays);
  // Waits for the end of the walk, because the layout may hold the tick effect and the row art in
  // any order.
  for (const auto& row : m_rows)
    row->SetupTickEffect();
  m_pScroll->OnScrolled(0.0f, 0.0f);
  RefreshSortRefresh();
  m_bBuilt = true;
  Subscribe();
  return true;
}

// Refreshes on both sides of the sort: SortRows has to see current states, and the rows then have
// to follow their new places.
void CAchievementsDialog::RefreshSortRefresh()
{
  if (!m_pScroll)
    return;
  for (const auto& row : m_rows)
    row->Refresh();
  m_pScroll->SortRows();
  for (const auto& row : m_rows)
    row->Refresh();
}

void CAchievementsDialog::PublishScriptTable()
{
  // Gives scripts the element numbers that SetUIActiveObj and SetUIActiveObjNr take.
  PublishScriptButtonTable("Achievements", {{"ButtonBack", UIButtonBack},
                                            {"ButtonGameCenter", UIButtonGameCenter},
                                            {"Scroll", UIScroll},
                                            {"ButtonClaim", UIButtonClaim}});
}

// Uses set 1 when no reward is left to claim and set 0 otherwise. Effects loop only on request,
// which OnPointerUp makes just after a claim, so opening the dialog does not start them.
void CAchievementsDialog::SelectBackSet(bool loopEffects)
{
  if (!m_pBackButton || !m_pScroll)
    return;
  const bool none = m_pScroll->HasNoClaimable();
  m_pBackButton->SelectSet(none ? 1 : 0);
  if (none && loopEffects)
    m_pBackButton->PlayEffects(WhileActive, true);
}

void CAchievementsDialog::OnShow()
{
  // Comes before the refresh, because the check may complete an achievement that the rows should
  // show at once.
  if (m_pOwner)
    m_pOwner->GetAchievementsMan()->OnGameEvent(int(EAchievementEvent::PlayTimeCheck));
  RefreshSortRefresh();
  if (m_pBackButton)
    m_pBackButton->StopEffects();
  SelectBackSet(false);
  auto* hud = dynamic_cast<CHUD*>(m_pOwner ? m_pOwner->GetHUD() : nullptr);
  const float top = m_pOwner && m_pOwner->GetHUD() ? m_pOwner->GetHUD()->GetDialogOffset() : 0.0f;
  SetOffset({0.0f, top});
  // Follows SetOffset, since the clip area depends on where the dialog now stands.
  if (m_pScroll)
    m_pScroll->UpdateClipRect();
  // OnClosed shows the HUD again.
  if (hud)
    hud->SetHiddenByDialog(true);
  for (const auto& row : m_rows)
    row->RefreshTexts();
  // Completions while the dialog stays loaded but closed are heard again.
  if (m_bBuilt)
    Subscribe();
}

void CAchievementsDialog::OnClosed()
{
  if (auto* hud = dynamic_cast<CHUD*>(m_pOwner ? m_pOwner->GetHUD() : nullptr))
    hud->SetHiddenByDialog(false);
  Unsubscribe();
}

void CAchievementsDialog::OnEvent(const Ulmara::SEvent* event)
{
  // Until the build is finished there may be no rows or scroll to refresh, so earlier events are
  // ignored.
  if (!event || !m_bBuilt || !m_pScroll)
    return;
  if (event->id != int(EUserEventType::AchievementCompleted) && event->id != int(EUserEventType::ResolutionChanged))
    return;
  RefreshSortRefresh();
  m_pScroll->ArmReveal();
  if (event->id == int(EUserEventType::ResolutionChanged))
    m_pScroll->UpdateClipRect();
}

void CAchievementsDialog::Update(float dt)
{
  // Play time is counted by the game data's update, once per frame.
  if (m_pScroll)
    m_pScroll->Update(dt);
  if (m_pBackButton)
    m_pBackButton->Update(dt);
}

// The order makes the layers: front art covers rows that scroll past the edge, and the back button
// and the scroll marker come on top. The rows are drawn by the scroll.
void CAchievementsDialog::Render()
{
  if (!m_bVisible || !m_pScroll)
    return;
  ForEachArray(m_backArrays, [](CRenderDataArray* array) { array->Render(); });
  m_pScroll->Render();
  ForEachArray(m_frontArrays, [](CRenderDataArray* array) { array->Render(); });
  if (m_pBackButton && m_pBackButton->IsVisible())
    m_pBackButton->Draw();
  if (CRenderDataArray* marker = m_pScroll->GetMarker())
    marker->Render();
}

void CAchievementsDialog::Clear()
{
  CBaseDialogNode::Clear();
  m_pBackButton = nullptr; // the base deleted it and the claim buttons
  // The scroll lets go of its row pointers before m_rows deletes the rows.
  if (m_pScroll)
    m_pScroll->Clear();
  m_rows.clear();
  DeleteArrays(m_frontArrays);
  DeleteArrays(m_backArrays);
  m_pScroll.reset();
  m_rowHalf = m_barHalf = {0.0f, 0.0f};
  m_fBarX = 0.0f;
  m_pTickObject = nullptr;
  m_bBuilt = false;
}

void CAchievementsDialog::SetOffset(const Vector2& offset)
{
  // The front and back arrays move by the difference, which has to be taken before the base stores
  // the new offset. The scroll gets the full offset and moves the rows itself.
  const Vector2 d{offset.x - m_offset.x, offset.y - m_offset.y};
  CBaseDialogNode::SetOffset(offset);
  ForEachArray(m_frontArrays, [d](CRenderDataArray* array) { array->MoveBy(d); });
  ForEachArray(m_backArrays, [d](CRenderDataArray* array) { array->MoveBy(d); });
  if (m_pScroll)
    m_pScroll->SetOffset(offset);
}

bool CAchievementsDialog::OnPointerDown(const Vector2& point)
{
  if (!m_pScroll)
    return false;
  bool taken = m_pBackButton && m_pBackButton->OnPointerDown(point);
  // Rows scrolled out of the field can't be pressed, even if their buttons still lie under the
  // point.
  if (!taken && m_pScroll->InContentField(point))
    for (const auto& row : m_rows) {
      CButtonNode* claim = row->GetClaimButton();
      // Only a completed, unclaimed row accepts the press.
      if (claim && row->GetState() == AchievementsDialogRow::Completed && claim->OnPointerDown(point)) {
        m_pScroll->m_pPressedButton = claim;
        taken = true;
        break;
      }
    }
  // The scroll is called first, so it sees the press even when a button took it; with the operands
  // swapped it would miss those.
  return m_pScroll->OnPointerDown(point) || taken;
}

bool CAchievementsDialog::OnPointerUp(const Vector2& point)
{
  if (!m_pScroll)
    return false;
  bool claimed = false;
  const bool inField = m_pScroll->InContentField(point);
  for (auto* node = m_buttons.head; node; node = node->next) {
    CButtonNode* button = node->payload;
    if (!button || !button->OnPointerUp(point))
      continue;
    // A button accepts its release outside the field as well, but then nothing is claimed.
    if (inField && button != m_pBackButton)
      claimed = m_pScroll->ClaimByButton(button);
    break;
  }
  // Reset whether or not a button was hit, so that lifting the pointer ends any drag.
  m_pScroll->m_iMode = 0;
  m_pScroll->m_pPressedButton = nullptr;
  // A claim may have been the last one open, so the back button's look is chosen again, with
  // looping effects only after a claim.
  SelectBackSet(claimed);
  return false;
}

bool CAchievementsDialog::OnPointerMove(const Vector2& point)
{
  CBaseDialogNode::OnPointerMove(point);
  if (m_pScroll)
    m_pScroll->OnPointerMove(point);
  return false;
}

void CAchievementsDialog::SetUIActiveObj(bool enabled, int element)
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
  case UIButtonClaim:
    // Switches the claim buttons of all rows together; SetUIActiveObjNr reaches a single one.
    for (const auto& row : m_rows)
      if (CButtonNode* claim = row->GetClaimButton())
        claim->m_bInputEnabled = enabled;
    break;
  default:
    break;
  }
}

void CAchievementsDialog::SetUIActiveObjNr(bool enabled, int element, int number)
{
  // Only claim buttons exist once per row. For the other elements the number has no meaning and
  // the call is passed on.
  if (element != UIButtonClaim) {
    if (element >= UIButtonBack && element <= UIScroll)
      SetUIActiveObj(enabled, element);
    return;
  }
  // The number starts at 1 and follows m_rows, which keeps the order of the configuration whatever
  // the scroll's sorting: 3 means m_rows[2]. Numbers outside the list are ignored.
  if (number >= 1 && number <= int(m_rows.size()))
    if (CButtonNode* claim = m_rows[number - 1]->GetClaimButton())
      claim->m_bInputEnabled = enabled;
}

void CAchievementsDialog::SetChildrenEnabled(bool enabled)
{
  CBaseDialogNode::SetChildrenEnabled(enabled);
  // The rows and the scroll have their own enabled flags, which are set here along with the base's
  // children.
  for (const auto& row : m_rows)
    row->m_bEnabled = enabled;
  if (m_pScroll)
    m_pScroll->m_bEnabled = enabled;
}

} // namespace Ovenfly
