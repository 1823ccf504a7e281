#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"
#include "Framework/Core/Render/ulSceneNode.h"
#include "Framework/Core/ulValueTypes.h"
#include "Framework/Layout/ulUserObject.h"
#include "Src/Currency/ovCurrencyDelegate.h"
#include "Src/Currency/ovRequest.h"
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Dialogs/Kit/ovWalletDialogHost.h"

namespace Ovenfly {

class CButton;
class CRedeemCodeTexture;
class CRedeemPasteButton;
class CShadeNode;

// Lets the player type a promo code into the page's text box and sends it
// to the wallet server; the announced code of the running campaign and its
// look are shown. The server's answers are handled here too: an announced
// code is kept, a won reward is kept until claimed and offered by the
// reward dialog, a refusal is explained by the error dialog.
class CRedeemEnterCodeDialog : public CBaseDialogNode, public Ulmara::IEventHandler, public CWalletHostHolder {
public:
  static constexpr const char* kLayoutName = "RedeemEnterCode";
  static constexpr size_t kMaxCodeLength = 50;
  static constexpr float kCaretPeriod = 0.75f;
  static constexpr float kTapCooldown = 0.35f;
  static constexpr float kKeyboardDebounce = 0.15f;
  static constexpr float kBlinkDelay = 0.5f;
  static constexpr float kBlinkStep = 0.25f;
  static constexpr int kBlinkSteps = 4;
  static constexpr float kAnswerCheck = 1.0f;
  // The text box never stands lower than this, so the keyboard leaves it in sight.
  static constexpr float kLowestBoxY = -0.92f;
  static constexpr const char* kTextBoxNodeName = "TextBoxNode";

  explicit CRedeemEnterCodeDialog(CGameData* gameData);
  ~CRedeemEnterCodeDialog() override;

  // Dialog base.
  bool OnPointerDown(const Vector2& point) override;
  bool OnPointerUp(const Vector2& point) override;
  void AddLayoutRootObject(IObject* object) override;
  bool BuildFromLayout() override;
  void OnShow() override;
  void OnClosed() override;
  void Update(float seconds) override;
  void Clear() override;
  void OnEvent(const Ulmara::SEvent* event) override;

  // Appends text (UTF-8) to the typed code.
  void InsertText(const char* utf8);
  // Sends the typed code unless it is empty or the placeholder.
  void Submit();
  void ShowStoredCode();
  // The current restaurant map shows its redeem button as the words say.
  void UpdateRedeemButton();

  // The wallet server's answers.
  void OnCodesAnswer();
  void OnValidateAnswer();
  void OnValidateFailed(bool willRetry);
  void ShowReward(const std::string& type, const std::string& campaign, int32_t coins, int32_t gems,
                  int32_t restaurant, int32_t upgradeLevel, int32_t itemKind, int32_t itemIndex);

  // What tests read.
  std::string GetCodeText() const;
  bool IsKeyboardActive() const { return m_bKeyboardActive; }
  bool IsWaitingForAnswer() const { return m_bWaiting; }
  bool IsEmpty() const { return m_bEmpty; }
  int GetBlinkStepsLeft() const { return m_iBlinkSteps; }
  CButton* GetOkButton() const { return m_pOk; }
  CButton* GetCloseButton() const { return m_pClose; }
  CButton* GetDeleteButton() const { return m_pDelete; }
  CRedeemPasteButton* GetPasteButton() const { return m_pPaste; }
  IObject* GetCodeObject() const { return m_pCode; }
  IObject* GetTextBox() const { return m_pTextBox; }
  // Null until the layout gave a text box.
  const CRedeemCodeTexture* GetCodeTexture() const { return m_pCodeTexture.get(); }
  // The text box with the delete button and the paste bubble: hidden in the
  // layout, drawn by the substitute in their place, or by "TextBoxNode" over
  // the shade while the keyboard is up.
  const std::vector<IObject*>& GetTextBoxGroup() const { return m_group; }
  Ulmara::CQuickNode* GetTextBoxNode() const { return m_pTextBoxNode.get(); }
  Ulmara::Layout::CUserObject* GetSubstitute() const;

protected:
  void OnWalletHostChanging(IWalletDialogHost& from, IWalletDialogHost& to) override;

private:
  // The request delegates and the wallet listener, each for this dialog.
  struct SValidateDelegate : Currency::RequestDelegate {
    explicit SValidateDelegate(CRedeemEnterCodeDialog& d) : dialog(d) {}
    void OnSuccess(Currency::Request*) override { dialog.OnValidateAnswer(); }
    void OnFailure(Currency::Request*, bool willRetry) override { dialog.OnValidateFailed(willRetry); }
    CRedeemEnterCodeDialog& dialog;
  };
  struct SCodesDelegate : Currency::RequestDelegate {
    explicit SCodesDelegate(CRedeemEnterCodeDialog& d) : dialog(d) {}
    void OnSuccess(Currency::Request*) override { dialog.OnCodesAnswer(); }
    CRedeemEnterCodeDialog& dialog;
  };
  struct SWalletListener : Currency::CurrencyDelegate {
    explicit SWalletListener(CRedeemEnterCodeDialog& d) : dialog(d) {}
    void OnLoginSucceeded() override { dialog.RequestCodesWhenEnabled(); }
    void OnReset() override { dialog.RequestCodesWhenEnabled(); }
    CRedeemEnterCodeDialog& dialog;
  };
  // Draws the text-box group for the node and for the substitute.
  struct TextBoxNodeDelegate : Ulmara::CQuickNode::Delegate, Ulmara::Layout::CUserObject::Delegate {
    explicit TextBoxNodeDelegate(CRedeemEnterCodeDialog& d) : dialog(d) {}
    void Draw() override { dialog.DrawTextBoxGroup(); }
    void Render() override { dialog.DrawTextBoxGroup(); }
    CRedeemEnterCodeDialog& dialog;
  };

  void RequestCodesWhenEnabled();
  void SetBoxText();
  std::string CodeUtf8() const;
  bool IsPlaceholder() const;
  void OnTextChanged(const char* utf8);
  void OpenKeyboard();
  void CloseKeyboard();
  void ApplyKeyboardState();
  void SetCaret(bool shown);
  void PutBackPlaceholder();
  void StartBlink();
  void StepBlink(float seconds);
  void SetTextBoxAlpha(int alpha);
  void HidePaste();
  void ShowPaste();
  void AddHandlers(bool add);
  bool InTextBoxZone(const Vector2& point) const;
  CButton* MakeButton(IObject* object);
  CShadeNode* Shade() const;
  void DrawTextBoxGroup();
  // The group over the shade while the keyboard is up, in its place otherwise.
  void ShowTextBoxOnTop(bool onTop);
  void RepositionGroup();
  void RemoveTextBoxNode();

  SValidateDelegate m_validate{*this};
  SCodesDelegate m_codes{*this};
  SWalletListener m_listener{*this};
  TextBoxNodeDelegate m_textBoxDrawer{*this};

  CButton* m_pOk = nullptr;     // owned by the button list
  CButton* m_pClose = nullptr;  // owned by the button list
  CButton* m_pDelete = nullptr; // owned by the button list
  CRedeemPasteButton* m_pPaste = nullptr; // owned by the button list
  float m_fPasteY = 0.0f;                  // where the layout puts it
  IObject* m_pCode = nullptr;    // the layout's
  IObject* m_pTextBox = nullptr; // the layout's
  float m_fBoxLayoutY = 0.0f;
  std::vector<IObject*> m_group; // the layout's
  std::unique_ptr<Ulmara::CQuickNode> m_pTextBoxNode;
  std::unique_ptr<CRedeemCodeTexture> m_pCodeTexture;
  Ulmara::RGBA m_textColor{255, 255, 255, 255};
  Vector2 m_zoneMin{0.0f, 0.0f};
  Vector2 m_zoneMax{0.0f, 0.0f};
  bool m_bHasZone = false;
  std::map<int, std::vector<IObject*>> m_rewardTypes; // campaign -> the layout's objects

  std::u16string m_code;
  std::u16string m_placeholder;
  bool m_bKeyboardActive = false;
  bool m_bKeyboardRequested = false;
  bool m_bCaretVisible = false;
  bool m_bCaretShown = false;
  bool m_bEmpty = true;
  bool m_bRedrawRequested = false;
  bool m_bSubmitRequested = false;
  bool m_bWaiting = false;
  bool m_bShowChecked = false;
  bool m_bHandlersAdded = false;
  float m_fCaretTimer = kCaretPeriod;
  float m_fCooldown = 0.0f;
  float m_fDebounce = 0.0f; // below 0: nothing to apply
  float m_fBlinkTimer = 0.0f;
  int m_iBlinkSteps = 0;
  float m_fAnswerCheck = 0.0f;
};

} // namespace Ovenfly
