#pragma once
#include <memory>
#include <vector>

#include "Src/Dialogs/ovBaseDialogNode.h"
#include "Src/Dialogs/ovDialogIDs.h"
#include "Src/Game/ovEventArgs.h"

// Until the game has its own main menu, this stands in
// for it with what a player needs to get through a level: the menu plays
// the restaurant's highest level and its second button leads into the
// restaurant's interior and back. Each draws its layout as it stands and
// gives the buttons it knows their events.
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
  std::vector<std::unique_ptr<Ovenfly::CDialogArg>> m_args;
  Ovenfly::CDialogArg* m_pTravelArg = nullptr; // the interior button's, in m_args
};
