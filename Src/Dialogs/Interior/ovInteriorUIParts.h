/*
 * Declares the factory that gives the interior screen its item panels and its access to the
 * information dialog.
 */
#pragma once
#include "Src/Game/ovInteriorUIParts.h"

namespace Ovenfly {

class CGameData;

// The interior dialogs' parts of the interior screen.
class CInteriorUIParts : public IInteriorUIParts {
public:
  explicit CInteriorUIParts(CGameData* game);
  // Defined in the source file, where CInfoFrameLink is complete; an inline default would fail to
  // compile for users of this header.
  ~CInteriorUIParts() override;

  std::unique_ptr<IItemPanel> MakeItemPanel(const char* nameId, Ulmara::Layout::IObject* object,
                                            CEnvironmentItem* item) override;
  IInteriorInfoFrame* FindInfoFrame() override;
  void OnUpgradeStartedInInfoFrame() override;

private:
  class CInfoFrameLink;
  CGameData* m_pGameData; // not owned
  std::unique_ptr<CInfoFrameLink> m_pInfoFrame;
};

} // namespace Ovenfly
