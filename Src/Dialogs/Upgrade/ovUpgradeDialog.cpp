/*
 * Runs the kitchen-upgrade dialog: it sorts layout objects into buttons, bars, details and
 * restaurant pictures, builds a list of rows and shows the picture that fits the selected one. The
 * layout must be read first, since rows take their template, spacing and statistics from it.
 * Selecting a row marks it seen, saves that and refreshes the details, and the picture is filtered
 * by location, item, level and selection. Scroll position and m_offset are shared by the row
 * buttons, the marker and the clip rectangles, so a change of offset has to reach them all.
 */
#include "Src/Dialogs/Upgrade/ovUpgradeDialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Apparatus/ovAutomaticMachine.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Dialogs/Upgrade/ovApparatusRow.h"
#include "Src/Dialogs/Upgrade/ovIngredientRow.h"
#include "Src/Dialogs/Upgrade/ovSpecialOfferRow.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovScissor.h"
#include "Src/Dialogs/Kit/ovScriptButtonTable.h"
#include "Src/Dialogs/HUD/ovShopButton.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Dialogs/HUD/ovUpgradesButton.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovTimeValue.h"
#include "Src/Dialogs/Kit/ovLayout2DNode.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Managers/RVSWrapper/ovRVSManager.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {

namespace {

// Events the dialog reacts to; all only on the restaurant screen.
constexpr EUserEventType kHandledEvents[] = {
    EUserEventType::PreUpgrade,         EUserEventType::Upgrade,           EUserEventType::Repair,
    EUserEventType::PreUnlockItem,      EUserEventType::UnlockItem,        EUserEventType::CupcakesRefill,
    EUserEventType::EarnedGems,         EUserEventType::CoinsAddedToBalance, EUserEventType::CoinsRemovedFromBalance,
    EUserEventType::LanguageChanged,    EUserEventType::ApparatusSwitch,   EUserEventType::SpecialOfferEnded,
    EUserEventType::OfferTimeEnded,     EUserEventType::DialogClosed,      EUserEventType::RequestCupcakes,
    EUserEventType::ResolutionChanged};

// Never returns null, so the result can go straight into a std::string or be dereferenced to test
// for an empty property.
const char* UpgradeDialogStringProperty(const IObject* object, const char* name)
{
  const char* value = object ? object->GetStringPropertyValue(name) : nullptr;
  return value ? value : "";
}

// An absent or unknown occasion gives OccasionNone, so a detail without the property belongs to no
// special occasion.
int OccasionOf(const IObject* object)
{
  const std::string occasion = UpgradeDialogStringProperty(object, "Occasion");
  if (occasion == "Discount")
    return CUpgradeDialog::OccasionDiscount;
  if (occasion == "BrokenApparatus")
    return CUpgradeDialog::OccasionBrokenApparatus;
  if (occasion == "Refill")
    return CUpgradeDialog::OccasionRefill;
  if (occasion == "LockedApparatus")
    return CUpgradeDialog::OccasionLocked;
  return CUpgradeDialog::OccasionNone;
}

// The caller passes -1 for the id that does not apply: the play button names a dialog and no
// state, the EnvUpgrades button a state and no dialog.
std::unique_ptr<CDialogArg> UpgradeDialogMakeArg(int state, int dialog, bool flag)
{
  auto arg = std::make_unique<CDialogArg>();
  arg->m_iStateId = state;
  arg->m_iDialogId = dialog;
  arg->m_bFlag = flag;
  return arg;
}

} // namespace

// The event subscription lasts from here to the destructor, while the online listener is attached
// in OnShow() and dropped in Clear() or the destructor.
CUpgradeDialog::CUpgradeDialog(CGameData* gameData)
  : CStagedLayoutDialog("UpgradeDialog", EDialogID::KitchenUpgrades, gameData)
{
  m_bLoadsInSteps = true;
  m_fParam1 = 30.0f;
  m_fParam2 = 10.0f;
  m_uShadeColor = 0xC8641E1Au;
  m_pLayoutResource = FindResource(kLayoutName);
  Subscribe(true);
}

CUpgradeDialog::~CUpgradeDialog()
{
  Listen(false);
  Subscribe(false);
  ClearRows();
}

// The listener object doubles as the state: it exists exactly while listening is on, so repeated
// calls with the same value do nothing.
void CUpgradeDialog::Listen(bool on)
{
  IServerManager* server = m_pOwner ? m_pOwner->GetServerManager() : nullptr;
  if (on && !m_pOnlineListener) {
    m_pOnlineListener = std::make_unique<SOnlineListener>(this);
    if (server)
      server->AddOnlineListener(m_pOnlineListener.get());
  } else if (!on && m_pOnlineListener) {
    // The server was given a raw pointer, so it must let go of the listener before the reset below
    // destroys it.
    if (server)
      server->RemoveOnlineListener(m_pOnlineListener.get());
    m_pOnlineListener.reset();
  }
}

// Only a nested layout makes a shop button.
void CUpgradeDialog::CreateShopButton(IObject* object)
{
  // A button that already exists is kept, so a second layout build does not create another one.
  if (m_pShopButton || !dynamic_cast<Ulmara::Layout::CSceneObject*>(object))
    return;
  std::unique_ptr<ButtonCallback> expired(MakeButtonCallback([this] { RefreshOfferTimer(); }));
  m_pShopButton = std::make_unique<CShopButton>("ShopButton", m_pOwner, expired.get());
  m_pShopButton->Build(object, object->GetPosition(), object->GetScale());
  m_pShopButton->SetCallback(MakeButtonCallback([this] { OpenShop(); }));
}

void CUpgradeDialog::OpenShop()
{
  IDialogManager* dialogs = m_pOwner ? m_pOwner->GetDialogManager() : nullptr;
  if (dialogs && dialogs->IsTopDialog(EDialogID::Shop))
    return;
  // The argument lives on the stack and ends with this method; the buttons' arguments are members
  // instead because a click comes later.
  CDialogArg arg;
  arg.m_iDialogId = EDialogID::Shop;
  Post(int(EUserEventType::ShowDialog), &arg);
}

// An end time of 0 stands for no running offer. This is called after each successful build and
// again from the callback handed to the shop button.
void CUpgradeDialog::RefreshOfferTimer()
{
  if (!m_pShopButton)
    return;
  const RVSWrapper::RVSManager* backend = RVSWrapper::GetGameBackend();
  const bool running = backend && backend->HasActiveShopOffer();
  m_pShopButton->SetEndTime(running ? int64_t(backend->GetShopOffersEndTime()) : 0);
}

// The guard keeps the handler from being added twice for the same event. Without a dispatcher the
// state stays unchanged, so a later call can still take effect.
void CUpgradeDialog::Subscribe(bool on)
{
  Ulmara::CEventDispatcher* dispatcher = m_pOwner ? m_pOwner->GetDispatcher() : nullptr;
  if (!dispatcher || on == m_bSubscribed)
    return;
  if (on)
    for (EUserEventType id : kHandledEvents)
      dispatcher->AddHandler(this, int(id));
  else
    dispatcher->RemoveHandler(this);
  m_bSubscribed = on;
}

// Without an owner this is 0, which matches no picture, since only layouts with a location above 0
// are collected.
int CUpgradeDialog::LocationNr() const { return m_pOwner ? m_pOwner->m_iCurrentLocation : 0; }

SLocationSave* CUpgradeDialog::Block() const { return m_pOwner ? m_pOwner->GetCurrentLocationSave() : nullptr; }

bool CUpgradeDialog::OnLocationScreen() const
{
  return m_pOwner && m_pOwner->m_iCurrentAppStateKind == LocationScreen;
}

void CUpgradeDialog::Post(int eventId, Ulmara::CEventArgs* arg)
{
  if (Ulmara::CEventDispatcher* dispatcher = m_pOwner ? m_pOwner->GetDispatcher() : nullptr)
    dispatcher->Send(eventId, arg);
}

void CUpgradeDialog::PlaySound(int sound)
{
  if (m_pOwner)
    m_pOwner->GetSoundLoader()->PlayUISound(unsigned(sound), 0);
}

// ---- building ----

bool CUpgradeDialog::BuildFromLayout()
{
  // AddLayoutRootObject() appends to these lists, so they are emptied first; otherwise a rebuild
  // would keep pointers to the old layout's objects beside the new ones.
  m_details.clear();
  m_subLayouts.clear();
  m_pMarker.reset();
  for (SBar& bar : m_bars)
    bar = SBar{};
  m_customBarTitles.clear();
  if (!CBaseDialogNode::BuildFromLayout())
    return false;
  // Rows need the template, pitch and first position from the layout, and LayoutRows() needs the
  // finished rows to measure the scroll length and hand out custom statistics.
  CreateRows();
  LayoutRows();
  RefreshOfferTimer();
  return true;
}

// Sorts one layout object by its UpgradesScreenPart. Picture layouts are taken out first, known
// parts become geometry or buttons, and whatever remains is kept as a detail, even with an empty
// part name. Sizes are multiplied by the object's scale, so the stored geometry is as drawn.
void CUpgradeDialog::AddLayoutRootObject(IObject* object)
{
  if (!AcceptLayoutObject(object))
    return;
  if (GetPropertyLocUpgrades(object) > 0) {
    m_subLayouts.push_back(object);
    if (m_pLayoutNode && object->GetName())
      m_pLayoutNode->SetObjectOverride(object->GetName(),
                                       [this](IObject* sub, const CLayout2DNode::SPlacement&) { DrawPicture(sub); });
    return;
  }
  const std::string part = UpgradeDialogStringProperty(object, "UpgradesScreenPart");
  const Vector2 at = object->GetPosition();
  const Vector2 size = object->GetSize();
  const Vector2 scale = object->GetScale();
  if (part == "Slider") {
    m_listCenter = at;
    m_listSize = {size.x * scale.x, size.y * scale.y};
    m_fVisibleHeight = m_listSize.y;
    // A plain slider keeps the values just set; a nested scroll box replaces them with those of
    // its content field.
    ReadScrollBox(object);
  } else if (part == "BarOffset") {
    m_fBarStep = at.y;
  } else if (part == "TimeBar") {
    AddToBar(TimeBar, object);
  } else if (part == "PiecesBar") {
    AddToBar(PiecesBar, object);
  } else if (part == "PriceBar" || part == "PriceBarItem") {
    AddToBar(PriceBar, object);
  } else if (part == "CustomBarTitle") {
    // A single title object joins bars 0, 1 and 2, so it is available whichever of them is laid
    // out.
    m_customBarTitles.push_back(object);
    for (int bar = 0; bar < 3; ++bar)
      AddToBar(bar, object);
  } else if (part == "Button_Upgrades") {
    // The template is only a pattern for MakeRowButton(). It is hidden so that it does not appear
    // next to the rows built from it.
    m_pRowTemplate = object;
    object->SetVisible(false);
  } else if (part == "Dummy_UpgradesButtonOffset") {
    m_firstRowCenter = at;
    // The lower limit keeps the pitch above zero even when the layout object has no height.
    m_fPitch = std::max(size.y * scale.y, 0.001f);
  } else if (part == "Dummy_UpgradesButtonOffsetFromTop") {
    m_fTopMargin = size.y * scale.y;
  } else if (part == "Button_Claim") {
    m_pClaim = DrawInPlace(object, CreateButton("ClaimButton", object, int(EUserEventType::Upgrade), nullptr));
  } else if (part == "Button_Play") {
    // The button receives a raw pointer to the argument, so the dialog keeps ownership for as long
    // as the button can be pressed.
    m_pPlayArg = UpgradeDialogMakeArg(-1, EDialogID::LevelSelect, true);
    m_pPlay = DrawInPlace(object, CreateButton("Play", object, int(EUserEventType::ShowDialog), m_pPlayArg.get()));
  } else if (part == "Button_EnvUpgrades") {
    m_pEnvArg = UpgradeDialogMakeArg(EnvUpgrades, -1, false);
    m_pEnvUpgrades =
        DrawInPlace(object, CreateButton("EnvUpgrades", object, int(EUserEventType::ShowAppState), m_pEnvArg.get()));
  } else if (part == "Button_Refill") {
    if (GetPropertyVideoAd(object))
      object->SetVisible(false);
    else {
      m_pRefill = DrawInPlace(object, CreateButton("Refill", object, int(EUserEventType::CupcakesRefill), nullptr));
      // The layout draws the button's own face after it: shown with the
      // refill's other details only, not in a kitchen without cupcakes.
      m_details.push_back({object, part, OccasionRefill, 1, false, {}, scale});
    }
  } else if (part == "Button_VideoAd") {
    object->SetVisible(false);
  } else if (part == "Button_Shop") {
    CreateShopButton(object);
    if (m_pShopButton)
      DrawInPlace(object, m_pShopButton.get());
  } else if (part == "Switch_Slider_Bounds") {
    // Turns centre and width into a left edge: a centre at 50 and a scaled width of 120 give a
    // left edge of -10.
    m_fSwitchLeft = at.x - size.x * scale.x / 2;
    m_fSwitchWidth = size.x * scale.x;
  } else if (part == "Switch_Slider_Touch_Bounds") {
    m_switchTouchCenter = at;
    // rfind with position 0 tests for the prefix only, so remaining parts that begin with "Dummy_"
    // are placeholders and do not become details.
    m_switchTouchSize = {size.x * scale.x, size.y * scale.y};
  } else if (part.rfind("Dummy_", 0) != 0) {
    SDetail detail{object, part, OccasionOf(object), GetPropertyPlaceNR(object), false, {}, scale};
    if (detail.occasion == OccasionRefill) {
      detail.videoAd = GetPropertyVideoAd(object);
      // Refill details are numbered by kind and not by their place property: 2 for the video-ad
      // variant, 1 for the ordinary one.
      detail.number = detail.videoAd ? 2 : 1;
    }
    if (object->GetTypeID() == Ulmara::Layout::OBJECT_TEXT)
      detail.format.Take(object);
    m_details.push_back(std::move(detail));
  }
}

// A scroll box laid out as a nested layout names its content field, its
// marker and the marker's track ends.
void CUpgradeDialog::ReadScrollBox(IObject* slider)
{
  auto* scene = dynamic_cast<Ulmara::Layout::CSceneObject*>(slider);
  Ulmara::Layout::CLayout2D* layout = scene ? scene->GetLayout() : nullptr;
  if (!layout)
    return;
  float trackStart = 0.0f, trackEnd = 0.0f;
  Vector2 markerCenter{0.0f, 0.0f}, markerSize{0.0f, 0.0f};
  for (IObject* child : layout->GetRoot()->GetChildren()) {
    const std::string part = UpgradeDialogStringProperty(child, "UI_ScrollBox_Part");
    const Vector2 at = child->GetPosition(), size = child->GetSize(), scale = child->GetScale();
    if (part == "ContentField") {
      m_listCenter = at;
      m_listSize = {size.x * scale.x, size.y * scale.y};
      m_fVisibleHeight = m_listSize.y;
    } else if (part == "ScrollMarker") {
      markerCenter = at;
      markerSize = {size.x * scale.x, size.y * scale.y};
      SetMarkerObject(child);
    } else if (part == "MarkerStartPos") {
      trackStart = at.y;
    } else if (part == "MarkerEndPos") {
      trackEnd = at.y;
    }
  }
  // The marker stands at the track's end (the top) with the list at its top.
  SetMarkerGeometry(trackEnd, std::fabs(trackEnd - trackStart), markerCenter, markerSize);
}

// Copies the marker into a sprite array of one element that Render() can draw at a moving place,
// and hides the layout's own object so that the marker does not also stand still at its original
// spot. Null only removes the old marker.
void CUpgradeDialog::SetMarkerObject(IObject* marker)
{
  m_pMarker.reset();
  if (!marker)
    return;
  m_pMarker = std::make_unique<CSpriteDataArray>(1);
  m_pMarker->SetElement(0, marker, {0.0f, 0.0f}, {1.0f, 1.0f}, 0, 0, -1);
  m_pMarker->m_iCount = 1;
  marker->SetVisible(false);
}

// The sprite already carries its layout position, so only the distance from there is added. With
// no dialog offset, a marker at 80 whose layout centre is 100 is drawn 20 lower.
Vector2 CUpgradeDialog::GetMarkerDrawOffset() const
{
  return {m_offset.x, m_offset.y + m_fMarkerY - m_markerCenter.y};
}

// Maps script names to the element numbers taken by SetUIActiveObj() and GetElementPosition(), so
// a renamed entry changes what scripts can address.
void CUpgradeDialog::PublishScriptTable()
{
  PublishScriptButtonTable("KitchenUpgrades", {{"ButtonClaim", ButtonClaim},
                                               {"ButtonEnvUpgrades", ButtonEnvUpgrades},
                                               {"ButtonGetCupcakes", ButtonGetCupcakes},
                                               {"ButtonPlay", ButtonPlay},
                                               {"ButtonUpgrade", ButtonUpgrade},
                                               {"Scroll", Scroll},
                                               {"SwitchSlider", SwitchSlider}});
}

void CUpgradeDialog::Clear()
{
  CBaseDialogNode::Clear();
  Listen(false);
  m_pShopButton.reset();
  ClearRows();
  m_details.clear();
  m_subLayouts.clear();
  m_pMarker.reset();
  for (SBar& bar : m_bars)
    bar = SBar{};
  m_customBarTitles.clear();
  // These pointers do not own their buttons. Nulling them makes later calls such as
  // SetUIActiveObj() skip the buttons.
  m_pClaim = m_pPlay = m_pEnvUpgrades = m_pRefill = nullptr;
  m_pRowTemplate = nullptr;
  m_pPlayArg.reset();
  m_pEnvArg.reset();
  m_bUpgradePending = m_bUnlockPending = false;
}

// The shop button and the row buttons are placed here in addition to the base's work. RemoveRow()
// relies on this by passing the unchanged offset to position its new buttons.
void CUpgradeDialog::SetOffset(const Vector2& offset)
{
  CBaseDialogNode::SetOffset(offset);
  if (m_pShopButton) {
    m_pShopButton->ApplyOffset(offset);
    m_pShopButton->SetPosition(offset);
  }
  PlaceRowButtons();
}

void CUpgradeDialog::SetUIActiveObj(bool enabled, int element)
{
  switch (element) {
  case ButtonClaim:
    if (m_pClaim)
      m_pClaim->m_bInputEnabled = enabled;
    break;
  case ButtonEnvUpgrades:
    if (m_pEnvUpgrades)
      m_pEnvUpgrades->m_bInputEnabled = enabled;
    break;
  case ButtonPlay:
    if (m_pPlay)
      m_pPlay->m_bInputEnabled = enabled;
    break;
  case ButtonUpgrade:
    for (const auto& row : m_rows)
      if (row->m_pButton)
        row->m_pButton->m_bInputEnabled = enabled;
    break;
  case Scroll: m_bScrollEnabled = enabled; break;
  case SwitchSlider: m_bSwitchEnabled = enabled; break;
  default: break;
  }
}

// Rows are counted from 1: with three rows, 1 to 3 reach indices 0 to 2, while 0 and 4 are
// ignored. For other elements the number has no effect.
void CUpgradeDialog::SetUIActiveObjNr(bool enabled, int element, int n)
{
  if (element != ButtonUpgrade) {
    SetUIActiveObj(enabled, element);
    return;
  }
  if (n >= 1 && n <= int(m_rows.size()) && m_rows[size_t(n - 1)]->m_pButton)
    m_rows[size_t(n - 1)]->m_pButton->m_bInputEnabled = enabled;
}

// Overwrites whatever SetUIActiveObj() had set for single rows, scrolling and the switch.
void CUpgradeDialog::SetChildrenEnabled(bool enabled)
{
  CBaseDialogNode::SetChildrenEnabled(enabled);
  SetUIActiveObj(enabled, ButtonUpgrade);
  m_bScrollEnabled = m_bSwitchEnabled = enabled;
}

// The switch has no button of its own, so its centre is computed: a left edge of -10 and a width
// of 120 give 50, plus the dialog offset. Elements without a known place give the origin.
Vector2 CUpgradeDialog::GetElementPosition(int element)
{
  if (element == ButtonEnvUpgrades && m_pEnvUpgrades)
    return m_pEnvUpgrades->GetCenter();
  if (element == SwitchSlider)
    return {m_offset.x + m_fSwitchLeft + m_fSwitchWidth / 2, m_offset.y + m_switchTouchCenter.y};
  return {0.0f, 0.0f};
}

// Row buttons are drawn after the layout and clipped to the list area, so rows scrolled partly out
// are cut at its edge. The marker follows outside that clip.
void CUpgradeDialog::Render()
{
  CBaseDialogNode::Render();
  DrawScissored(m_rowClip, [this] {
    for (const auto& row : m_rows)
      if (row->m_bVisible && row->m_pButton)
        row->m_pButton->Draw();
  });
  if (SSpriteElement* marker = m_pMarker ? m_pMarker->GetElement(0) : nullptr)
    SSpriteElement::RenderAt(*marker, GetMarkerDrawOffset());
  // A countdown goes over everything; without one the shop button was drawn
  // in place with the others.
  if (m_pShopButton && !m_pShopButton->m_bNoTimer)
    m_pShopButton->Draw();
}

template <class Button>
Button* CUpgradeDialog::DrawInPlace(IObject* object, Button* button)
{
  // Drawn at its place among the layout's objects, so the captions the layout
  // puts after a button lie on its face rather than under it.
  if (!m_pLayoutNode || !button || !object->GetName())
    return button;
  m_pLayoutNode->SetObjectOverride(object->GetName(), [this, button](IObject*, const CLayout2DNode::SPlacement&) {
    // This is the counterpart of the test in Render(): a shop button with a countdown is skipped
    // here and drawn there, so it is not drawn twice.
    if (button != m_pShopButton.get() || m_pShopButton->m_bNoTimer)
      button->Draw();
  });
  m_pLayoutNode->SetObjectOverrideMode(object->GetName(), CLayout2DNode::Override_Before);
  return button;
}

void CUpgradeDialog::OnShow()
{
  const float top = m_pOwner && m_pOwner->GetHUD() ? m_pOwner->GetHUD()->GetDialogOffset() : 0.0f;
  // The clip rectangles add m_offset, so the offset has to be set before they are computed.
  SetOffset({0.0f, top});
  UpdateClipRect();
  bool anyNew = false;
  for (const auto& row : m_rows) {
    // A mark goes only once its row has been seen. This must precede RefreshRowStates(), which may
    // select a new row and thereby mark it seen; that row keeps its mark until the next show.
    if (row->IsNew() && row->IsSeen())
      row->SetNew(false);
    anyNew = anyNew || row->IsNew();
  }
  RefreshRowStates();
  if (anyNew)
    PlaySound(Sound_New_Upgrades_Unlocked);
  if (!m_pendingRow.empty()) {
    // The name is copied and cleared before use, so the request counts once. It comes after
    // RefreshRowStates() because it replaces the default selection, and the named row must exist,
    // as GetRowByName() is fatal otherwise.
    const std::string name = m_pendingRow;
    m_pendingRow.clear();
    SelectRow(GetRowByName(name.c_str()), true);
    ScrollToRow(name.c_str());
  }
  CheckAllUpgraded();
  Listen(true);
}

void CUpgradeDialog::UpdateClipRect()
{
  // Converts a centre in layout coordinates into screen corners. Centre (200, 150), size (100, 60)
  // and offset (0, 20) give corners (150, 140) and (250, 200).
  auto clip = [this](SScissorRect& rect, const Vector2& centreInLayout, const Vector2& size) {
    const Vector2 half{size.x / 2.0f, size.y / 2.0f};
    const Vector2 centre{centreInLayout.x + m_offset.x, centreInLayout.y + m_offset.y};
    rect.SetFromCorners({centre.x - half.x, centre.y - half.y}, {centre.x + half.x, centre.y + half.y});
    rect.SetVisibleFraction(1.0f);
  };
  clip(m_rowClip, m_listCenter, m_listSize);
  // Stays false when the current location has no picture with a positive size; DrawPicture() then
  // draws without clipping.
  m_bPictureClipped = false;
  for (IObject* sub : m_subLayouts) {
    const Vector2 size = sub->GetSize(), scale = sub->GetScale();
    if (GetPropertyLocUpgrades(sub) != LocationNr() || size.x <= 0.0f || size.y <= 0.0f)
      continue;
    clip(m_pictureClip, sub->GetPosition(), {size.x * scale.x, size.y * scale.y});
    m_bPictureClipped = true;
  }
}

// The picture stays inside its area: a machine picture that the switch
// slides aside would otherwise reach over the panel.
void CUpgradeDialog::DrawPicture(IObject* subLayout)
{
  if (!m_bPictureClipped) {
    m_pLayoutNode->RenderObject(subLayout);
    return;
  }
  DrawScissored(m_pictureClip, [this, subLayout] { m_pLayoutNode->RenderObject(subLayout); });
}

// ---- rows ----

void CUpgradeDialog::AddRow(std::unique_ptr<CRow> row)
{
  const int index = int(m_rows.size());
  row->m_fBaseY = m_firstRowCenter.y - float(index) * m_fPitch;
  row->m_pButton = MakeRowButton(*row);
  m_rows.push_back(std::move(row));
}

// Without a template the row has no button, which is why code that uses m_pButton tests it first.
std::unique_ptr<CUpgradesButton> CUpgradeDialog::MakeRowButton(const CRow& row) const
{
  if (!m_pRowTemplate)
    return nullptr;
  auto button = std::make_unique<CUpgradesButton>();
  button->Build(m_pRowTemplate, {m_firstRowCenter.x, row.m_fBaseY}, m_pRowTemplate->GetScale());
  button->SelectSet(0);
  if (row.GetLevel() > 2)
    button->PlayTick();
  return button;
}

// Without a location loader the list stored by the last build is used again.
void CUpgradeDialog::CreateRows()
{
  const auto* loader = m_pOwner ? dynamic_cast<const CLocationLoader*>(m_pOwner->GetRestaurantLoader()) : nullptr;
  CreateRows(loader ? loader->GetKitchenUpgradeRows() : m_upgradeList);
}

void CUpgradeDialog::CreateRows(const std::vector<SKitchenUpgradeRow>& list)
{
  // The list is kept because the picture code checks names against it. The argument may be the
  // member itself, and assigning a vector to itself leaves it intact.
  m_upgradeList = list;
  ClearRows();
  SSaveData* save = m_pOwner ? m_pOwner->GetSaveData() : nullptr;
  ISpecialOfferMachines* machines = m_pOwner ? m_pOwner->GetSpecialOfferMachines() : nullptr;
  const int location = LocationNr();
  if (save && machines)
    for (SSpecialOfferMachine* offer : machines->GetMachines(location)) {
      // Offer rows are added before the ordinary ones and so stand at the top, which
      // RefreshRowStates() relies on when it scrolls to 0 for an offer.
      auto* machine = dynamic_cast<SAutomaticMachine*>(offer);
      if (!machine || save->GetSpecialMachineOfferStatus(location) != SSaveData::OfferRunning)
        continue;
      const int end = save->GetSpecialMachineOfferEndTime(location, machine->typeId);
      if (end <= 0)
        continue;
      STimeValue now;
      // The end second already counts as over: with an end of 1000, a game time of 1000 stores the
      // offer as stopped, and 999 still gives a row.
      if (now.SetToGameTime() >= end) {
        // Ended while the game was closed: stored as not started, no row.
        save->SetSpecialMachineOffer(location, machine->typeId, 0, SSaveData::OfferStopped);
        continue;
      }
      // CSpecialOfferRow::UpdateTimer() reads the remaining time only while this flag is set.
      machine->offered = true;
      AddRow(std::make_unique<CSpecialOfferRow>(machine->typeName.c_str(), location, m_pOwner));
    }
  for (const SKitchenUpgradeRow& entry : m_upgradeList) {
    if (entry.kind == SKitchenUpgradeRow::KIND_APPARATUS)
      AddRow(std::make_unique<CApparatusRow>(entry.name.c_str(), m_pOwner));
    else
      AddRow(std::make_unique<CIngredientRow>(entry.name.c_str(), m_pOwner));
  }
}

// The selection points into m_rows, so it is dropped before the rows are destroyed.
void CUpgradeDialog::ClearRows()
{
  m_pSelected = nullptr;
  m_rows.clear();
}

void CUpgradeDialog::LayoutRows()
{
  const int count = int(m_rows.size());
  // Lists of up to kVisibleRows rows do not scroll. Above that, 8 rows with a pitch of 50, a
  // visible height of 300 and a margin of 10 give 400 - 300 + 10 = 110.
  m_fScrollLength = count > kVisibleRows ? float(count) * m_fPitch - m_fVisibleHeight + m_fTopMargin : 0.0f;
  DistributeRestaurantObjects();
  PlaceRowButtons();
}

void CUpgradeDialog::RefreshRowLooks()
{
  for (const auto& row : m_rows)
    RefreshRowLook(*row);
}

void CUpgradeDialog::RefreshRowLook(CRow& row)
{
  constexpr int kStars = 5;
  CUpgradesButton* button = row.m_pButton.get();
  if (!button)
    return;
  const int level = row.GetLevel(), highest = row.GetMaxLevel();
  const std::string name = row.GetDisplayName();
  for (auto* node = button->m_allArrays.head; node; node = node->next) {
    CRenderDataArray* array = node->payload;
    // The template's plain texts show each row's own name.
    if (auto* texts = array->m_iObjectKind == Ulmara::Layout::OBJECT_TEXT ? dynamic_cast<CTextDataArray*>(array) : nullptr)
      for (int i = 0; i < texts->m_iCapacity; ++i)
        if (STextElement* element = texts->GetElement(i); element && element->flags == 0)
          STextElement::SetText(*element, name.c_str());
    // Level 2 of 3 draws yellow stars 0 to 2 and grey stars 2 and 3, and none for 4 and 5.
    // Visibility is set both ways each time, so a reused button keeps no stars from an earlier
    // level.
    for (int n = 0; n <= kStars; ++n) {
      array->SetElementsVisible(CRow::IsYellowStarDrawn(n, level, highest), -2, Sprite_StarYellow, n);
      array->SetElementsVisible(CRow::IsGreyStarDrawn(n, level, highest), -2, Sprite_StarGrey, n);
    }
    array->SetElementsVisible(row.HasOwnedMachine(), -2, Sprite_StarSpecial, -2);
    array->SetElementsVisible(row.IsNew(), -2, Sprite_NewListed | Text_New, -2);
    array->SetElementsVisible(row.HasDiscount(), -2, Sprite_DiscountIcon, -2);
  }
}

// Gives each button the set for its kind and picks a selection: the first row by default, then the
// first new unlocked row, while an offer row takes precedence over both and replaces an existing
// selection too.
void CUpgradeDialog::RefreshRowStates()
{
  const bool hadSelection = m_pSelected != nullptr;
  int target = -1;
  bool offerMet = false;
  for (size_t i = 0; i < m_rows.size(); ++i) {
    CRow& row = *m_rows[i];
    if (!m_pSelected)
      SelectRow(&row, false);
    if (row.GetKind() == CRow::KIND_SPECIAL_OFFER) {
      if (row.m_pButton)
        row.m_pButton->SelectSet(2);
      SelectRow(&row, false);
      offerMet = true;
      target = 0;
    } else if (row.IsUnlocked()) {
      if (row.m_pButton)
        row.m_pButton->SelectSet(0);
      if (!offerMet && target < 0 && row.IsNew()) {
        SelectRow(&row, false);
        target = int(i);
      }
    } else if (row.m_pButton) {
      row.m_pButton->SelectSet(1);
    }
  }
  // Scrolls only when nothing was selected on entry, so a refresh does not move the list under the
  // player. With a pitch of 50, target 4 and a scroll length of 110, the wanted 200 is limited to
  // 110.
  if (!hadSelection)
    m_fScroll = std::min(m_fPitch * float(std::max(target, 0)), m_fScrollLength);
  RefreshRowLooks();
  PlaceRowButtons();
}

// An unknown or null name is fatal instead of giving null, so callers use the result unchecked.
// Use it only for rows that are sure to be listed.
CRow* CUpgradeDialog::GetRowByName(const char* name)
{
  for (const auto& row : m_rows)
    if (name && row->GetName() == name)
      return row.get();
  ZARN_FATAL("GetRowByName: no such row %s\n", name ? name : "(null)");
}

void CUpgradeDialog::SelectRow(const char* name)
{
  SelectRow(GetRowByName(name), true);
  ScrollToRow(name);
}

// Null clears the selection. The old button is released before the new one is pressed, so
// selecting the same row again still ends with it pressed.
void CUpgradeDialog::SelectRow(CRow* row, bool playSound)
{
  if (m_pSelected && m_pSelected->m_pButton) {
    m_pSelected->m_pButton->SetState(Available, true);
    RefreshRowLook(*m_pSelected);
  }
  if (row && row->m_pButton) {
    row->m_pButton->SetState(Pressed, true);
    RefreshRowLook(*row);
  }
  m_pSelected = row;
  // A locked row is not marked seen by selecting it, so it can still be announced as new after it
  // unlocks. Both saves run because the row may be an appliance or an ingredient.
  if (row && row->IsUnlocked() && !row->IsSeen()) {
    row->MarkSeen();
    if (m_pOwner) {
      m_pOwner->SaveApparatusStates();
      m_pOwner->SaveIngredientUpgrades(true);
    }
  }
  if (playSound) {
    PlaySound(Sound_Kitchen_Upgrade_Selected);
    Post(int(EUserEventType::SelectedUpgradeRow));
  }
  RefreshDetails();
}

void CUpgradeDialog::RemoveRow(const char* name)
{
  auto it = std::find_if(m_rows.begin(), m_rows.end(), [&](const auto& row) { return name && row->GetName() == name; });
  if (it == m_rows.end())
    return;
  // The selection must be cleared before the erase destroys the row it points to. No other row is
  // selected here.
  if (it->get() == m_pSelected)
    m_pSelected = nullptr;
  m_rows.erase(it);
  for (size_t i = 0; i < m_rows.size(); ++i) {
    CRow& row = *m_rows[i];
    // The later rows move up by one pitch, and the new place has to be stored before
    // MakeRowButton() uses it.
    row.m_fBaseY = m_firstRowCenter.y - float(i) * m_fPitch;
    // A button is built once: a second build over it would add the
    // template's objects to its states again. The row takes a new one at its
    // new place, in the look, state and input of the old.
    std::unique_ptr<CUpgradesButton> old = std::move(row.m_pButton);
    row.m_pButton = MakeRowButton(row);
    if (!old || !row.m_pButton)
      continue;
    CUpgradesButton& button = *row.m_pButton;
    button.SelectSet(old->m_iRequestedSetId);
    button.SetState(old->m_state, true, false, old->m_bKeepEffectsWhenHidden);
    button.m_baseState = old->m_baseState;
    button.m_bInputEnabled = old->m_bInputEnabled;
    RefreshRowLook(row);
  }
  // Fewer rows mean a shorter scroll length, and may mean none at all.
  LayoutRows();
  SetOffset(m_offset);
}

// ---- the picture ----

// The objects of the current restaurant's picture, read again each time: a
// nested layout may rebuild its objects.
std::vector<IObject*> CUpgradeDialog::RestaurantObjects() const
{
  const int location = LocationNr();
  for (IObject* sub : m_subLayouts) {
    if (GetPropertyLocUpgrades(sub) != location)
      continue;
    if (auto* scene = dynamic_cast<Ulmara::Layout::CSceneObject*>(sub))
      return scene->GetLayout() ? scene->GetLayout()->GetRoot()->GetChildren() : std::vector<IObject*>{};
    if (auto* container = dynamic_cast<Ulmara::Layout::CContainerObject*>(sub))
      return container->GetChildren();
  }
  return {};
}

// The row an object of the picture belongs to (empty: the common picture),
// with the level it shows (-1 every level); false when it is dropped.
bool CUpgradeDialog::ClassifyPictureObject(const IObject* object, std::string& row, int& level) const
{
  const int location = LocationNr();
  auto listed = [&](const std::string& name, int kind) {
    return std::any_of(m_upgradeList.begin(), m_upgradeList.end(),
                       [&](const SKitchenUpgradeRow& entry) { return entry.kind == kind && entry.name == name; });
  };
  ILocationData* restaurant = m_pOwner ? m_pOwner->GetLocationData() : nullptr;
  const std::string apparatus = GetPropertyApparatusLoc(object, location);
  const std::string ingredient = GetPropertyIngredientLoc(object, location);
  const std::string offer = UpgradeDialogStringProperty(object, "ApparatusOffer");
  row.clear();
  level = -1;
  // An appliance name takes precedence over an offer name, and a listed appliance over an
  // ingredient. An appliance missing from the list, with no ingredient named, passes as common
  // picture here, but IsRestaurantObjectShown() then hides it because its name is not empty.
  if (!offer.empty() && apparatus.empty()) {
    row = offer;
    return true;
  }
  if (!apparatus.empty() && listed(apparatus, SKitchenUpgradeRow::KIND_APPARATUS)) {
    // The item is listed but the restaurant no longer has it, so its objects are dropped and do
    // not fall back to the common picture.
    if (!restaurant || !restaurant->FindApparatus(apparatus.c_str()))
      return false;
    row = apparatus;
    level = GetPropertyApparatusUpgrade(object);
    return true;
  }
  if (ingredient.empty())
    return true;
  if (!listed(ingredient, SKitchenUpgradeRow::KIND_INGREDIENT))
    return false;
  row = ingredient;
  level = GetPropertyIngredientUpgrade(object);
  return true;
}

// Rows whose picture objects carry custom statistics take them.
void CUpgradeDialog::DistributeRestaurantObjects()
{
  const int location = LocationNr();
  for (IObject* sub : m_subLayouts)
    sub->SetVisible(GetPropertyLocUpgrades(sub) == location);
  for (IObject* object : RestaurantObjects()) {
    std::string name;
    int level = 0;
    if (!ClassifyPictureObject(object, name, level) || name.empty())
      continue;
    for (const auto& row : m_rows) {
      if (row->GetName() != name)
        continue;
      const char* keys[] = {"CustomStatistic1", "CustomStatistic2", "CustomStatisticBar1", "CustomStatisticBar2"};
      std::string* values[] = {&row->m_customStatistic[0], &row->m_customStatistic[1], &row->m_customStatisticBar[0],
                               &row->m_customStatisticBar[1]};
      // Empty properties are skipped, so an object without statistics does not erase those found
      // on another object of the same row. If several objects give the same key, the last one
      // wins.
      for (int i = 0; i < 4; ++i)
        if (const char* value = object->GetStringPropertyValue(keys[i]); value && *value) {
          *values[i] = value;
          row->m_bHasCustomStatistics = true;
        }
    }
  }
  RefreshPicture();
}

// While an upgrade is pending the item already has its new level: going from 2 to 3, this still
// gives 2 until m_bUpgradePending is cleared.
int CUpgradeDialog::GetShownLevel() const
{
  if (!m_pSelected)
    return 0;
  return m_bUpgradePending ? m_iLevelBefore : m_pSelected->GetLevel();
}

// Whether an object of the picture matches the state of what it shows; an
// item's level is the one shown, for the selected row the one before a
// pending purchase.
bool CUpgradeDialog::IsRestaurantObjectShown(const IObject* object, bool levelBeforePurchase) const
{
  // Offer objects pass without a level check; RefreshPicture() then limits them to the selected
  // row.
  if (*UpgradeDialogStringProperty(object, "ApparatusOffer"))
    return true;
  if (std::strcmp(GetPropertyApparatusPart(object), "DragableItem") == 0)
    return false;
  const int location = LocationNr();
  ILocationData* restaurant = m_pOwner ? m_pOwner->GetLocationData() : nullptr;
  const std::string apparatusName = GetPropertyApparatusLoc(object, location);
  const std::string ingredientName = GetPropertyIngredientLoc(object, location);
  // Only the selected row can show its earlier level; other items use their current one.
  auto levelOf = [&](const std::string& name, int current) {
    return levelBeforePurchase && m_pSelected && m_pSelected->GetName() == name ? GetShownLevel() : current;
  };
  auto listed = [&](const std::string& name, int kind) {
    return std::any_of(m_upgradeList.begin(), m_upgradeList.end(),
                       [&](const SKitchenUpgradeRow& entry) { return entry.kind == kind && entry.name == name; });
  };
  IApparatus* apparatus = restaurant && listed(apparatusName, SKitchenUpgradeRow::KIND_APPARATUS)
                              ? restaurant->FindApparatus(apparatusName.c_str())
                              : nullptr;
  CIngredient* ingredient = restaurant && listed(ingredientName, SKitchenUpgradeRow::KIND_INGREDIENT)
                                ? restaurant->FindIngredient(ingredientName.c_str())
                                : nullptr;
  // Level -1 fits every level, otherwise the levels must be equal: an object for level 3 stays
  // hidden at level 2 and at level 4. Objects for the automatic part ignore the level and depend
  // on the availability flag alone.
  if (apparatus && apparatus->m_bAvailable) {
    if (GetPropertyApparatusAutomatic(object))
      return (apparatus->GetAutomaticFlags() & SAutomaticPart::kAutomaticAvailable) != 0;
    const int level = GetPropertyApparatusUpgrade(object);
    return level == -1 || level == levelOf(apparatusName, apparatus->GetUpgradeLevel());
  }
  if (ingredient && ingredient->m_bAvailable) {
    const int level = GetPropertyIngredientUpgrade(object);
    return level == -1 || level == levelOf(ingredientName, ingredient->GetUpgradeLevel());
  }
  // Reached also for items that are locked or missing. Their names are not empty, so they are
  // hidden, and only objects tied to no item remain visible.
  return apparatusName.empty() && ingredientName.empty() && !apparatus && !ingredient;
}

// The common picture shows with an unlocked selection, and of the rows'
// objects only the selected row's.
void CUpgradeDialog::RefreshPicture()
{
  for (IObject* object : RestaurantObjects()) {
    std::string row;
    int level = -1;
    bool shown = m_bCommonPictureShown && ClassifyPictureObject(object, row, level) && IsRestaurantObjectShown(object);
    // An empty row name means the common picture, which needs no match with the selection. Without
    // a selected row, the objects belonging to rows are hidden.
    if (shown && !row.empty())
      shown = m_pSelected && m_pSelected->GetName() == row;
    object->SetVisible(shown);
  }
}

} // namespace Ovenfly
