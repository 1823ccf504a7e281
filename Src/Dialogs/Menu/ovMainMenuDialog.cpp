/*
 * Builds the main menu from its layout and keeps its buttons and badges in step with the game. A
 * table maps each button's layout name to its event, argument and element group; BuildElement
 * looks names up there and AddButton makes the button. ApplyScreen then swaps the kitchen and
 * interior buttons to suit the current screen. Badge counts are read afresh on show, after that by
 * events, and for interior upgrades by a timer in Update. Event handling starts after a build and
 * ends on close. The arguments are owned here and the buttons only point to them.
 */
#include "Src/Dialogs/Menu/ovMainMenuDialog.h"

#include <mutex>
#include <string>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulIObject.h"
#include "Platform/System/Log.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/HUD/ovHUDButtonStates.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovTimeValue.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovUpgradeCounts.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;
using Menu = CMainMenuDialog;

// One row ties a layout name to everything its button needs. AddButton relies on each EButton
// value having a row, since it uses the row it finds without a null check.
struct SMenuButton {
  const char* part;
  Menu::EButton button;
  Menu::EGroup group;
  EUserEventType event;
  int dialog;        // the argument's dialog id; -1 for none
  bool keepCurrent;  // the menu stays open under the dialog
};

// The kitchen and interior buttons are set again for each screen.
const SMenuButton kMenuButtons[] = {
    {"Button_Close", Menu::Close, Menu::CloseButton, EUserEventType::CloseDialog, -1, true},
    {"Button_Kichen_Upgrades", Menu::Kitchen, Menu::KitchenButton, EUserEventType::ShowDialog,
     EDialogID::KitchenUpgrades, false},
    {"Button_Interior_Upgrades", Menu::Interior, Menu::InteriorButton, EUserEventType::ShowAppState,
     EDialogID::EnvironmentUpgrade, false},
    {"Button_Offers", Menu::Offers, Menu::OffersButton, EUserEventType::ShowDialog, EDialogID::SpecialOffers, true},
    {"Button_Options", Menu::Options, Menu::OptionsButton, EUserEventType::ShowDialog, EDialogID::Options, true},
    {"Button_Achievements", Menu::Achievements, Menu::AchievementsButton, EUserEventType::ShowDialog,
     EDialogID::Achievements, true},
    {"Button_Restaurant_Selection", Menu::Map, Menu::MapButton, EUserEventType::ShowAppState, -1, true},
    {"Button_Play", Menu::Play, Menu::PlayButton, EUserEventType::ShowDialog, EDialogID::LevelSelect, true},
};

// The badges are found by name as well, but they become no elements: each builds its own parts and
// is drawn after the elements.
const std::pair<const char*, Menu::EBadge> kMenuBadges[] = {
    {"Button_Badge_Kichen_Up", Menu::KitchenBadge},
    {"Button_Badge_Interior_Up", Menu::InteriorBadge},
    {"Button_Badge_Offers", Menu::OffersBadge},
    {"Button_Badge_Achievements", Menu::AchievementsBadge},
    {"Button_Badge_Restaurant_Selection", Menu::MapBadge},
};

// A number missing from the list is a fatal error, not "unseen". The caller here takes its numbers
// from the same list, so it always finds them.
bool IsLocationSeen(CGameData& game, int nr)
{
  for (const SLocation& location : game.GetLocations())
    if (location.Nr == nr)
      return location.flag != 0;
  ZARN_FATAL("IsLocationSeen(int iNr), iNr = %d, not found.", nr);
}

} // namespace

CMainMenuDialog::CMainMenuDialog(CGameData* gameData)
  : CGroupedMenuDialog("MainMenu", EDialogID::Menu, kLayoutName, gameData)
{
  // Badges exist from construction on, so counts can be set and GetBadge can dereference before
  // any build.
  for (auto& badge : m_badges)
    badge = std::make_unique<CBadgeIcon>();
}

CMainMenuDialog::~CMainMenuDialog()
{
  Subscribe(false);
  CMainMenuDialog::Clear();
}

// Asking twice for the same state does nothing, so callers need not track it. Without a dispatcher
// the flag stays as it was, and a later call can still succeed. One RemoveHandler call ends both
// registrations.
void CMainMenuDialog::Subscribe(bool subscribe)
{
  Ulmara::CEventDispatcher* dispatcher = m_pOwner ? m_pOwner->GetDispatcher() : m_pDispatcher;
  if (!dispatcher || subscribe == m_bSubscribed)
    return;
  std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
  if (subscribe) {
    dispatcher->AddHandler(this, int(EUserEventType::AchievementClaimed));
    dispatcher->AddHandler(this, int(EUserEventType::UnlockLocation));
  } else {
    dispatcher->RemoveHandler(this);
  }
  m_bSubscribed = subscribe;
}

const CDialogArg* CMainMenuDialog::GetArg(EButton button) const { return m_args[button].get(); }

void CMainMenuDialog::BeforeBuild()
{
  // A badge only ever adds parts: each build starts from empty ones.
  for (auto& badge : m_badges)
    badge = std::make_unique<CBadgeIcon>();
}

void CMainMenuDialog::AfterBuild() { Subscribe(true); }

void CMainMenuDialog::AddButton(EButton which, IObject* object)
{
  const SMenuButton* button = nullptr;
  for (const SMenuButton& entry : kMenuButtons)
    if (entry.button == which)
      button = &entry;
  if (m_pButtons[which]) {
    // The first one keeps its argument.
    Platform::System::LogTagged("MainMenu", "A second \"%s\" is left out", button->part);
    return;
  }
  CDialogArg* arg = nullptr;
  // The argument stays in m_args and the button gets a plain pointer to it, so it must outlive the
  // button.
  if (which != Close) {
    m_args[which] = std::make_unique<CDialogArg>();
    arg = m_args[which].get();
    arg->m_iDialogId = button->dialog;
    arg->m_bFlag = button->keepCurrent;
    if (which == Map) {
      // The map the player last used, as it is now.
      const SAppStateEntry* map = m_pOwner ? m_pOwner->GetSavedSelectionState() : nullptr;
      // Without an owner or a saved selection the state id is -1.
      arg->m_iStateId = map ? map->kind : -1;
    }
  }
  m_pButtons[which] = CreateButton(button->part, object, int(button->event), arg);
}

// A known button becomes one element of its own group and the walk stops there, leaving its
// children to the button. Other containers are only walked through, and what is left becomes
// decoration or an upgrade part.
void CMainMenuDialog::BuildElement(IObject* object, float x, float y, float scaleX, float scaleY,
                                   std::vector<SRenderElement>& elements)
{
  if (!AcceptLayoutObject(object))
    return;
  const std::string part = GetPropertyUIMainMenuScreenPart(object);
  if (IsContainer(object)) {
    for (const SMenuButton& button : kMenuButtons)
      if (part == button.part) {
        elements.emplace_back(object, x, y, scaleX, scaleY, button.group, 0, -1);
        AddButton(button.button, object);
        return;
      }
    // The exit button is left out together with its children.
    if (part == "Button_Exit")
      return;
    for (const auto& [name, badge] : kMenuBadges)
      if (part == name) {
        const Vector2 at = PlaceOf(object, x, y, scaleX, scaleY);
        m_badges[badge]->Build(object, at.x, at.y, scaleX, scaleY);
        return;
      }
    // Children pass unfiltered here because BuildElement applies the layout filter itself on
    // entry.
    BuildChildren(object, x, y, scaleX, scaleY, elements, [](IObject*) { return true; });
    return;
  }
  if (object->GetTypeID() == L::OBJECT_SOUND)
    return;
  // These loose parts get groups of their own so that ApplyScreen can hide them along with their
  // button.
  const int group = part == "Button_Kichen_Upgrades_Part"     ? KitchenPart
                    : part == "Button_Interior_Upgrades_Part" ? InteriorPart
                                                              : Decoration;
  elements.emplace_back(object, x, y, scaleX, scaleY, group, 0, -1);
}

// Decoration and the two part groups have no button and give null, as does a button the layout
// lacks.
CButtonNode* CMainMenuDialog::ButtonOfGroup(int group) const
{
  for (const SMenuButton& button : kMenuButtons)
    if (button.group == group)
      return m_pButtons[button.button];
  return nullptr;
}

void CMainMenuDialog::RenderOverElements()
{
  for (const auto& badge : m_badges)
    badge->Render();
}

// The first button in list order that takes the press ends the search, so of two overlapping
// buttons only one reacts.
bool CMainMenuDialog::OnPointerDown(const Vector2& point)
{
  for (auto* node = m_buttons.head; node; node = node->next)
    if (node->payload && node->payload->OnPointerDown(point))
      return true;
  return false;
}

bool CMainMenuDialog::OnPointerUp(const Vector2& point)
{
  for (auto* node = m_buttons.head; node; node = node->next)
    if (node->payload && node->payload->OnPointerUp(point))
      return true;
  return false;
}

// On the restaurant screen (4) the interior button shows and leads to state 5. On the interior
// screen (5) the kitchen button shows, posts ShowAppState with state 4 and still carries the
// kitchen upgrades' dialog id. Each call sets both buttons in full, so it can be repeated or
// alternated freely. Either button may be missing from the layout.
void CMainMenuDialog::ApplyScreen(int appState)
{
  if (appState != LocationScreen && appState != EnvUpgrades)
    return;
  const bool kitchenScreen = appState == LocationScreen;
  CButtonNode* interior = m_pButtons[Interior];
  CButtonNode* kitchen = m_pButtons[Kitchen];
  if (interior)
    interior->m_iEventId = int(kitchenScreen ? EUserEventType::ShowAppState : EUserEventType::CloseDialog);
  if (m_args[Interior] && kitchenScreen)
    m_args[Interior]->m_iStateId = EnvUpgrades;
  if (kitchen)
    kitchen->m_iEventId = int(kitchenScreen ? EUserEventType::ShowDialog : EUserEventType::ShowAppState);
  // Back on the restaurant screen, the kitchen upgrades open on arrival.
  if (m_args[Kitchen] && !kitchenScreen)
    m_args[Kitchen]->m_iStateId = LocationScreen;
  // A button's looks are spread over its element group, its loose parts, its badge and the button
  // object, and all four must change together.
  for (int group : {InteriorButton, InteriorPart})
    SetGroupVisible(group, kitchenScreen);
  for (int group : {KitchenButton, KitchenPart})
    SetGroupVisible(group, !kitchenScreen);
  m_badges[InteriorBadge]->SetVisible(kitchenScreen);
  m_badges[KitchenBadge]->SetVisible(!kitchenScreen);
  if (interior)
    interior->SetVisible(kitchenScreen);
  if (kitchen)
    kitchen->SetVisible(!kitchenScreen);
}

// The caller must have checked m_pOwner. With access 1 on locations 3 and 4 and only 3 already
// seen, the unseen count is 1 and the full count is 2.
int CMainMenuDialog::CountUnlockableLocations(bool unseenOnly) const
{
  int count = 0;
  if (unseenOnly) {
    for (const SLocation& location : m_pOwner->GetLocations())
      count += location.access == 1 && !IsLocationSeen(*m_pOwner, location.Nr);
    return count;
  }
  const std::list<SLocation>& locations = m_pOwner->GetLocations();
  for (int nr = 1; nr <= m_pOwner->GetHighestLocationNr(); ++nr)
    for (const SLocation& location : locations)
      if (location.Nr == nr) {
        count += location.access == 1;
        // Only the first entry with a given number counts, so a duplicate does not raise the
        // total.
        break;
      }
  return count;
}

// Without a current location save there is nothing to count and the badge gets 0.
int CMainMenuDialog::CountInteriorBadge() const
{
  const SLocationSave* block = m_pOwner ? m_pOwner->GetCurrentLocationSave() : nullptr;
  STimeValue now;
  return block ? CountReadyInteriorUpgrades(*block, now.SetToGameTime()) : 0;
}

void CMainMenuDialog::RefreshInteriorBadge() { m_badges[InteriorBadge]->SetCount(CountInteriorBadge()); }

void CMainMenuDialog::RefreshBadges()
{
  if (!m_pOwner)
    return;
  m_badges[AchievementsBadge]->SetCount(m_pOwner->GetAchievementsMan()->GetUnclaimedCount());
  m_badges[MapBadge]->SetCount(CountUnlockableLocations(true));
  const SLocationSave* block = m_pOwner->GetCurrentLocationSave();
  m_badges[KitchenBadge]->SetCount(block ? CountNewKitchenUpgrades(*block) : 0);
  RefreshInteriorBadge();
}

// The frame that counts adds no time. With dt 0.25 the timer stands at exactly 1.0 after four
// calls, which still waits; the fifth makes it 1.25 and the sixth counts.
void CMainMenuDialog::Update(float dt)
{
  // Interior upgrades finish while the menu is open: counted about once a
  // second, not every frame.
  if (m_fInteriorBadgeTimer <= kInteriorBadgePeriod) {
    m_fInteriorBadgeTimer += dt;
    return;
  }
  RefreshInteriorBadge();
  m_fInteriorBadgeTimer = 0.0f;
}

void CMainMenuDialog::OnEvent(const Ulmara::SEvent* event)
{
  if (!event || !m_pOwner)
    return;
  switch (EUserEventType(event->id)) {
  case EUserEventType::UnlockLocation:
    // An unlock event counts every location that can be unlocked, seen or not, while RefreshBadges
    // counts only the unseen ones.
    m_badges[MapBadge]->SetCount(CountUnlockableLocations(false));
    return;
  case EUserEventType::AchievementClaimed:
    m_badges[AchievementsBadge]->SetCount(m_pOwner->GetAchievementsMan()->GetUnclaimedCount());
    return;
  default:
    return;
  }
}

void CMainMenuDialog::OnShow()
{
  if (CHUD* hud = HUDOf(m_pOwner))
    hud->OnDialogShown(EDialogID::Menu);
  PlaceAtDialogAnchor();
  RefreshBadges();
  // A build leaves the two travelling buttons as the table has them, so the screen must be applied
  // on every show.
  if (m_pOwner)
    ApplyScreen(m_pOwner->m_iCurrentAppStateKind);
}

void CMainMenuDialog::OnClosed()
{
  // The shop keeps the display's buttons as it set them.
  if (CHUD* hud = HUDOf(m_pOwner); hud && !hud->AreButtonsLocked())
    if (CButtonNode* menu = hud->GetButton(ButtonMenu))
      menu->SetState(Available);
  Subscribe(false);
}

void CMainMenuDialog::Clear()
{
  // The base goes first: its buttons point into m_args, so the arguments are freed only
  // afterwards. The badges stay until the next build replaces them.
  CGroupedMenuDialog::Clear();
  for (auto& arg : m_args)
    arg.reset();
  for (CButtonNode*& button : m_pButtons)
    button = nullptr;
}

void CMainMenuDialog::SetOffset(const Vector2& offset)
{
  CGroupedMenuDialog::SetOffset(offset);
  // The badges are not among the base's elements and would stay behind if they were not moved
  // here.
  for (const auto& badge : m_badges)
    badge->SetPosition(offset);
}

} // namespace Ovenfly
