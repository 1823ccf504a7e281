#pragma once
#include <vector>

#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/Kit/ovFamilyDialogs.h"
#include "Src/Dialogs/Kit/ovStagedLayout.h"

namespace Ovenfly {

// The notice that a newer version exists: the "needed" one (update only) or
// the "optional" one (update or decline), chosen when it is requested; only
// the chosen group is loaded and shown. Update sends the player to the
// store; the optional notice closes on update or decline, the needed one
// stays.
class CUpdateGameVersionDialog : public CStagedLayoutDialog, public IUpdatesDialog {
public:
  static constexpr const char* kLayoutName = "Updates";
  enum EMode : int { ModeNone = 0, ModeOptional = 1, ModeNeeded = 2 };

  struct SGroup {
    std::vector<CButton*> buttons; // owned by the button list
    std::vector<IObject*> objects; // the layout's
    bool requested = false;
  };

  explicit CUpdateGameVersionDialog(CGameData* gameData);
  ~CUpdateGameVersionDialog() override;

  // Keeps the mode and asks for the dialog to open.
  void Show(int mode) override;

  bool BuildFromLayout() override;
  void Clear() override;

  // What tests read.
  int GetMode() const { return m_iMode; }
  const SGroup& GetNeeded() const { return m_needed; }
  const SGroup& GetOptional() const { return m_optional; }

private:
  // A button of the container's nested layout with the click action, hidden
  // until its group is shown; null for other objects.
  CButton* BuildButton(IObject* container, ButtonCallback* action, int set);
  void RequestStagedObjects(const std::vector<IObject*>& roots) override;
  // The notice a part belongs to, ModeNone for none.
  static int ModeOfPart(const char* part);
  void Sort(IObject* object);
  void OnUpdate();
  void OnDecline();
  SGroup* CurrentGroup();

  SGroup m_needed;
  SGroup m_optional;
  // What was requested, released with the layout even after Clear.
  int m_iMode = ModeNone;
};

} // namespace Ovenfly
