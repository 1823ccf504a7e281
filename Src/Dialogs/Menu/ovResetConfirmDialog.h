#pragma once
#include <vector>

#include "Src/Dialogs/Menu/ovConfirmationDialog.h"
#include "Src/Dialogs/Kit/ovGroupedMenuDialog.h"

namespace Ovenfly {

// Guards the reset of the whole progress: the player types the three-digit
// code on a ten-key pad; only then is OK available, which asks once more
// through the yes/no confirmation before the reset is requested.
class CResetConfirmDialog : public CGroupedMenuDialog, public CConfirmationDialog::SResultDelegate {
public:
  static constexpr const char* kLayoutName = "ResetConfirm";
  // The code the layout's texts ask the player to type.
  static constexpr int kCode[3] = {4, 7, 1};
  // Element groups of the layout's roles.
  enum EGroup : int {
    Decoration = 0,
    OkButton = 1,
    CloseButton = 2,
    BackButton = 3,
    FirstNumberButton = 10, // + the digit
    FirstDigitText = 21,    // + the position - 1
  };

  explicit CResetConfirmDialog(CGameData* gameData);
  ~CResetConfirmDialog() override;

  bool OnPointerUp(const Vector2& point) override;
  void Clear() override;
  void OnShow() override;
  void OnResult(bool cancelled) override;

  CButtonNode* GetOkButton() const { return m_pOk; }
  CButtonNode* GetCloseButton() const { return m_pClose; }
  CButtonNode* GetBackButton() const { return m_pBack; }
  CButtonNode* GetNumberButton(int digit) const { return digit >= 0 && digit <= 9 ? m_pNumbers[digit] : nullptr; }
  // 1 to 4: the digit the next key fills; 4 when all three are typed.
  int GetEntryPosition() const { return m_iPosition; }
  // -1 before any was typed.
  int GetTypedDigit(int position) const { return m_digits[position - 1]; }

protected:
  void BuildElement(IObject* object, float x, float y, float scaleX, float scaleY,
                    std::vector<SRenderElement>& elements) override;
  CButtonNode* ButtonOfGroup(int group) const override;

private:
  void EnableOk(bool enabled);
  bool IsCodeTyped() const;
  void AddNumberButton(IObject* object, float x, float y, float scaleX, float scaleY,
                       std::vector<SRenderElement>& elements);

  IObject* m_pBackspaceSound = nullptr; // not owned
  int m_digits[3] = {-1, -1, -1};
  CButtonNode* m_pOk = nullptr;    // the buttons are owned by the button list
  CButtonNode* m_pClose = nullptr;
  CButtonNode* m_pNumbers[10] = {};
  CButtonNode* m_pBack = nullptr;
  int m_iPosition = 1;
};

} // namespace Ovenfly
