/*
 * Builds the pause menu from its layout and runs it while a level is paused. One table ties each
 * layout part to its button, element group, event and dialog id, and building, button lookup and
 * clicks all work from it. A click that leaves the level is also reported to the wallet. Showing
 * the dialog hides the HUD and closing it brings the HUD back, while the first update pauses the
 * music and the game sounds.
 */
#include "Src/Dialogs/Menu/ovPauseDialog.h"

#include <string>

#include "Platform/System/Log.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/HUD/ovHUDButtonStates.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovUserEvents.h"

namespace Ovenfly {

namespace {

using Pause = CPauseDialog;

struct SPauseButton {
  const char* part;
  Pause::EButton button;
  Pause::EGroup group;
  EUserEventType event;
  int dialog; // the argument's dialog id; -1 for none
};

// Rows must stay in the order of EButton, because AddButton uses the button's number as the row
// index.
const SPauseButton kPauseButtons[] = {
    {"ButtonResume", Pause::Resume, Pause::ResumeButton, EUserEventType::CloseDialog, -1},
    // The level restarts on the event alone; tutorial scripts read the dialog.
    {"ButtonRestart", Pause::Restart, Pause::RestartButton, EUserEventType::RestartIncompletedLevel,
     EDialogID::KitchenUpgrades},
    {"ButtonOptions", Pause::Options, Pause::OptionsButton, EUserEventType::ShowDialog, EDialogID::Options},
    {"ButtonRestaurantSelection", Pause::Map, Pause::MapButton, EUserEventType::ShowAppState, -1},
};

// The sound group the game's own sounds play in.
constexpr int kGameSoundGroup = 0;

} // namespace

CPauseDialog::CPauseDialog(CGameData* gameData) : CGroupedMenuDialog("Pause", EDialogID::Pause, kLayoutName, gameData)
{
}

CPauseDialog::~CPauseDialog() { CPauseDialog::Clear(); }

void CPauseDialog::AddButton(EButton which, IObject* object)
{
  const SPauseButton& button = kPauseButtons[which];
  if (m_pButtons[which]) {
    // The first one keeps its argument.
    Platform::System::LogTagged("Pause", "A second \"%s\" is left out", button.part);
    return;
  }
  CDialogArg* arg = nullptr;
  // The button is handed a plain pointer, so the argument is kept in m_args for as long as the
  // button may use it.
  if (which != Resume) {
    m_args[which] = std::make_unique<CDialogArg>();
    arg = m_args[which].get();
    arg->m_iDialogId = button.dialog;
    if (which == Map) {
      // The map the player last used, as it is at this build.
      const SAppStateEntry* map = m_pOwner ? m_pOwner->GetSavedSelectionState() : nullptr;
      // The id -1 stands for no saved map, also when there is no game data.
      arg->m_iStateId = map ? map->kind : -1;
    }
  }
  m_pButtons[which] = CreateButton(button.part, object, int(button.event), arg);
}

void CPauseDialog::BuildElement(IObject* object, float x, float y, float scaleX, float scaleY,
                                std::vector<SRenderElement>& elements)
{
  if (!AcceptLayoutObject(object))
    return;
  // A plain picture or text is drawn in group 0 and has no button.
  if (!IsContainer(object)) {
    elements.emplace_back(object, x, y, scaleX, scaleY, 0, 0, -1);
    return;
  }
  const std::string part = GetPropertyUIPauseMenuScreenPart(object);
  for (const SPauseButton& button : kPauseButtons)
    if (part == button.part) {
      // The element carries the button's group, which is how ButtonOfGroup finds the button for it
      // later. The button's children aren't walked here.
      elements.emplace_back(object, x, y, scaleX, scaleY, button.group, 0, -1);
      AddButton(button.button, object);
      return;
    }
  // The pause menu offers no way out of the game.
  if (part == "ButtonExit")
    return;
  BuildChildren(object, x, y, scaleX, scaleY, elements, [](IObject*) { return true; });
}

CButtonNode* CPauseDialog::ButtonOfGroup(int group) const
{
  // Group 0 matches no row and gives null; so does a button that the layout didn't contain.
  for (const SPauseButton& button : kPauseButtons)
    if (button.group == group)
      return m_pButtons[button.button];
  return nullptr;
}

bool CPauseDialog::OnPointerUp(const Vector2& point)
{
  for (auto* node = m_buttons.head; node; node = node->next) {
    CButtonNode* button = node->payload;
    // Known before the button's event runs, which may clear the dialog;
    // restart and map leave the level unfinished.
    const bool leaves = button && (button == m_pButtons[Restart] || button == m_pButtons[Map]);
    // After a handled click the loop must not go on: the event may have cleared the list, and
    // node->next would then be read from a freed node.
    if (button && button->OnPointerUp(point)) {
      if (leaves && m_pOwner)
        if (CCurrencyManager* wallet = m_pOwner->GetCurrencyManager()) {
          const IChallengeManager* challenges = m_pOwner->GetChallengeManager();
          // The first argument is 1 during an active challenge and 0 otherwise, also when there is
          // no challenge manager.
          wallet->ReportLevelState(challenges && challenges->IsChallengeActive() ? 1 : 0, 0, 0);
          wallet->RefreshServerState(false);
        }
      return true;
    }
  }
  return false;
}

void CPauseDialog::Update(float)
{
  // Once per opening, however often the dialog is shown meanwhile.
  ISoundLoader* loader = m_pOwner ? m_pOwner->GetSoundLoader() : nullptr;
  // The paused music doubles as the mark that this step is done, so later frames return here.
  if (!loader || loader->IsMusicPaused())
    return;
  loader->PauseSoundGroup(kGameSoundGroup);
  loader->SetMusicPaused(true);
}

void CPauseDialog::OnShow()
{
  PlaceAtDialogAnchor();
  if (CHUD* hud = HUDOf(m_pOwner))
    hud->SetHiddenByDialog(true);
}

void CPauseDialog::OnClosed()
{
  if (CHUD* hud = HUDOf(m_pOwner))
    hud->SetHiddenByDialog(false);
  if (m_pOwner)
    m_pOwner->m_bPausePending = false;
}

void CPauseDialog::Clear()
{
  // The base goes first because its buttons were given raw pointers to the arguments freed below.
  // The button pointers are then reset, since the list that owned them has been cleared.
  CGroupedMenuDialog::Clear();
  for (auto& arg : m_args)
    arg.reset();
  for (CButtonNode*& button : m_pButtons)
    button = nullptr;
}

} // namespace Ovenfly
