#pragma once
#include <memory>
#include <vector>

#include "Src/Dialogs/Kit/ovGroupedMenuDialog.h"

namespace Ovenfly {

class CDialogArg;

// The menu over a paused level: resume, restart, options and the restaurant
// map. Leaving the level by restart or map tells the wallet server so; the
// game sounds stay paused while it is open.
class CPauseDialog : public CGroupedMenuDialog {
public:
  static constexpr const char* kLayoutName = "PauseMenu";
  // Element groups of the buttons; everything else is group 0.
  enum EGroup : int { ResumeButton = 1, RestartButton = 2, OptionsButton = 4, MapButton = 8 };
  enum EButton : int { Resume, Restart, Options, Map, kButtonCount };

  explicit CPauseDialog(CGameData* gameData);
  ~CPauseDialog() override;

  bool OnPointerUp(const Vector2& point) override;
  void OnShow() override;
  void OnClosed() override;
  void Update(float dt) override;
  void Clear() override;

  CButtonNode* GetButton(EButton button) const { return m_pButtons[button]; }
  const CDialogArg* GetArg(EButton button) const { return m_args[button].get(); }

protected:
  void BuildElement(IObject* object, float x, float y, float scaleX, float scaleY,
                    std::vector<SRenderElement>& elements) override;
  CButtonNode* ButtonOfGroup(int group) const override;

private:
  void AddButton(EButton which, IObject* object);

  CButtonNode* m_pButtons[kButtonCount] = {}; // owned by the button list
  // Resume posts no argument: its slot stays empty.
  std::unique_ptr<CDialogArg> m_args[kButtonCount];
};

} // namespace Ovenfly
