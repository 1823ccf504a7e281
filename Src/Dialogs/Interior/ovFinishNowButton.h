#pragma once
#include "Src/Dialogs/Kit/ovButton.h"

namespace Ovenfly {

// The coin and gem cost of finishing an interior upgrade at once, in the
// texts "UI_FinishNowButtonPart" names.
class CFinishNowButton : public CButton {
public:
  explicit CFinishNowButton(IObject* container);

  void AddLayoutObject(IObject* object) override;
  void SetCoinsText(int coins);
  void SetGemsText(int gems);

  IObject* m_pCoinsText = nullptr; // not owned
  IObject* m_pGemsText = nullptr;  // not owned
};

} // namespace Ovenfly
