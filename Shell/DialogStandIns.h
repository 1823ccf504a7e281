#pragma once
#include <memory>
#include <vector>

#include "Src/Dialogs/ovBaseDialogNode.h"
#include "Src/Dialogs/ovDialogIDs.h"
#include "Src/Game/ovEventArgs.h"

// Until the game has its own main menu and result dialogs, these stand in
// for them with what a player needs to get through a level: the menu plays
// the restaurant's highest level, the menu's second button leads into the
// restaurant's interior and back, and the result screens pay the level's
// income into the balance, show its figures and lead back to the restaurant
// screen. Each
// draws its layout as it stands and gives the buttons it knows their events.
class CDialogStandIn : public Ovenfly::CBaseDialogNode {
public:
  struct SKind;

  // The stand-in for the dialog of that table entry; null when there is none.
  static CDialogStandIn* Make(const Ovenfly::SDialogInfo& info, Ovenfly::CGameData* gameData);

  void AddLayoutRootObject(Ovenfly::IObject* object) override;
  void OnShow() override;
  void Clear() override;

private:
  CDialogStandIn(const SKind& kind, Ovenfly::CGameData* gameData);

  const SKind& m_kind;
  std::vector<Ovenfly::IObject*> m_texts;
  std::vector<std::unique_ptr<Ovenfly::CDialogArg>> m_args;
  Ovenfly::CDialogArg* m_pTravelArg = nullptr; // the interior button's, in m_args
};
