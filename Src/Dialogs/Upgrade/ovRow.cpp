#include "Src/Dialogs/Upgrade/ovRow.h"

#include "Src/Dialogs/HUD/ovUpgradesButton.h"

namespace Ovenfly {

CRow::CRow(int kind, CGameData* game) : m_pGame(game), m_iKind(kind) {}

CRow::~CRow() = default;

} // namespace Ovenfly
