#pragma once
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"

namespace Ovenfly {

class CButton;

// A yes/no question drawn as its layout lays it out. The asking code installs
// its delegate, then opens the dialog over itself (ShowDialog 73 with the
// keep-current flag); the delegate hears the answer once.
class CConfirmationDialog : public CBaseDialogNode {
public:
  static constexpr const char* kLayoutName = "ConfirmationDialog";

  struct SResultDelegate {
    // False for yes; true for no, and for any close without an answer.
    virtual void OnResult(bool cancelled) = 0;

  protected:
    ~SResultDelegate() = default;
  };

  explicit CConfirmationDialog(CGameData* gameData);
  ~CConfirmationDialog() override;

  bool OnPointerUp(const Vector2& point) override;
  void OnClosed() override;
  void Clear() override;
  void AddLayoutRootObject(IObject* object) override;

  CButton* GetYesButton() const { return m_pYes; }
  CButton* GetNoButton() const { return m_pNo; }

  // Not owned; written by the asking code and forgotten once answered.
  SResultDelegate* resultDelegate = nullptr;

private:
  // The delegate is forgotten before it hears the answer.
  void Answer(bool cancelled);

  CButton* m_pNo = nullptr;  // owned by the button list
  CButton* m_pYes = nullptr; // owned by the button list
};

} // namespace Ovenfly
