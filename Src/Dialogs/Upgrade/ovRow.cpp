/*
 * Holds the row base class's shared parts, chiefly the phrase lookup, which falls back to the name
 * id itself when the game, dictionary or text is absent.
 */
#include "Src/Dialogs/Upgrade/ovRow.h"

#include "Src/Dialogs/HUD/ovUpgradesButton.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovGameData.h"

namespace Ovenfly {

CRow::CRow(int kind, CGameData* game) : m_pGame(game), m_iKind(kind) {}

CRow::~CRow() = default;

std::string CRow::PhraseOf(const std::string& nameId) const
{
  const CDictionaryList* dictionary = m_pGame ? m_pGame->GetDictionaryList() : nullptr;
  const char* text = dictionary ? dictionary->GetText(nameId.c_str()) : nullptr;
  return text ? text : nameId;
}

} // namespace Ovenfly
