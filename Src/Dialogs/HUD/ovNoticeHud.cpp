/*
 * Switches the display's buttons off and on around a notice, reaching the display through the game
 * data; without a game or a display both calls do nothing.
 */
#include "Src/Dialogs/HUD/ovNoticeHud.h"

#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Game/ovGameData.h"

namespace Ovenfly {

namespace {

void SetButtonStates(CHUD& hud, EButtonState state)
{
  if (hud.AreButtonsLocked())
    return;
  for (unsigned part : {ButtonAddCoins, ButtonAddGems, ButtonMenu})
    if (CButtonNode* button = hud.GetButton(part))
      button->SetState(state);
}

CHUD* HudOf(CGameData* game) { return game ? dynamic_cast<CHUD*>(game->GetHUD()) : nullptr; }

} // namespace

void RestHudButtons(CGameData* game)
{
  if (CHUD* hud = HudOf(game)) {
    SetButtonStates(*hud, Disabled);
    hud->SetTaskButtonEnabled(false, false);
  }
}

void WakeHudButtons(CGameData* game)
{
  if (CHUD* hud = HudOf(game)) {
    // The three buttons become Available whatever they were before; no earlier state is kept.
    SetButtonStates(*hud, Available);
    hud->SetTaskButtonEnabled(true, false);
  }
}

} // namespace Ovenfly
