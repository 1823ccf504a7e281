#pragma once
#include "Src/Dialogs/Menu/ovHelpInfoDialog.h"

namespace Ovenfly {

// Tells the player that the network is unavailable: the help notice's
// pattern with one page, where only the root's objects meet the layout
// filter and everything but the OK button is drawn whole.
class CNoInternetDialog : public CHelpInfoDialog {
public:
  static constexpr const char* kLayoutName = "NoInternet";

  explicit CNoInternetDialog(CGameData* gameData);

protected:
  bool FiltersEveryObject() const override { return false; }
  int PageOf(const IObject*) const override { return 0; }
  bool ShowsPage(int) const override { return true; }
};

} // namespace Ovenfly
