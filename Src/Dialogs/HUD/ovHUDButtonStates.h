#pragma once
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Game/ovGameData.h"

namespace Ovenfly {

// The heads-up display's buttons as dialogs save, hide and restore them.
inline CHUD* HUDOf(CGameData* gameData) { return gameData ? dynamic_cast<CHUD*>(gameData->GetHUD()) : nullptr; }

// Available for a button the display lacks.
inline int ButtonState(CHUD& hud, unsigned part)
{
  CButtonNode* button = hud.GetButton(part);
  return button ? int(button->m_state) : int(Available);
}

inline void SetButtonState(CHUD& hud, unsigned part, int state)
{
  if (CButtonNode* button = hud.GetButton(part))
    button->SetState(EButtonState(state), true);
}

} // namespace Ovenfly
