#pragma once
#include <vector>

#include "Src/Dialogs/Kit/ovButton.h"

namespace Ovenfly {

// The price of an interior item in coins, gems, both, or its free text. The
// parts come from "UI_PriceButton_Part"; SetPrice chooses them and SetVisible
// shows them.
class CEnvPriceButton : public CButton {
public:
  enum EPart : int {
    CoinsText,
    CoinsTextAlone,
    GemsText,
    GemsTextAlone,
    FreeText,
    GemsIcon,
    GemsIconAlone,
    CoinsIcon,
    CoinsIconAlone,
    PartCount
  };

  CEnvPriceButton() : CButton("EnvPrice", nullptr) {}

  void AddLayoutObject(IObject* object) override;
  void SetVisible(bool visible) override;
  // Chooses the shown parts and writes the numbers; visibility is left to
  // SetVisible.
  void SetPrice(int coins, int gems);

  IObject* m_parts[PartCount] = {}; // not owned
  std::vector<IObject*> m_shown;
};

} // namespace Ovenfly
