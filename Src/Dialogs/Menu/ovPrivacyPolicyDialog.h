#pragma once
#include <array>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Dialogs/Kit/ovWalletDialogHost.h"

namespace Ulmara::Layout {
class CDummyObject;
class CTextObject;
} // namespace Ulmara::Layout

namespace Ovenfly {

class CButton;

// The notice about the maker's terms and privacy policy: drawn whole, kept
// above every other dialog but the wallet's no-internet notice, the
// display's buttons resting while it is open. Taps on the link zones of the
// saved language open the terms page; its OK button closes it. It records
// nothing.
class CPrivacyPolicyDialog : public CBaseDialogNode, public Ulmara::IEventHandler, public CWalletHostHolder {
public:
  static constexpr const char* kLayoutName = "PrivacyPolicy";
  static constexpr int kLanguages = 23;
  static constexpr float kUsualDecoration[2] = {1.09f, 1.21f};
  static constexpr float kKoreanDecoration[2] = {1.06f, 1.13f};

  explicit CPrivacyPolicyDialog(CGameData* gameData);
  ~CPrivacyPolicyDialog() override;

  bool ShowsDialogBelow() override { return true; }
  bool BuildFromLayout() override;
  void AddLayoutRootObject(IObject* object) override;
  bool OnPointerDown(const Vector2& point) override;
  bool OnPointerUp(const Vector2& point) override;
  void OnShow() override;
  void Render() override;
  void Clear() override;
  void OnEvent(const Ulmara::SEvent* event) override;

  // What tests read.
  const std::vector<Ulmara::Layout::CDummyObject*>& GetLinkZones(int language) const { return m_zones[language]; }
  Ulmara::Layout::CTextObject* GetTermsText() const { return m_pTerms; }
  CButton* GetOkButton() const { return m_pOk; }
  float GetDecoration(int which) const { return m_decoration[which]; }

private:
  std::array<std::vector<Ulmara::Layout::CDummyObject*>, kLanguages> m_zones; // the layout's
  Ulmara::Layout::CTextObject* m_pTerms = nullptr;                            // the layout's
  CButton* m_pOk = nullptr;                                                   // owned by the button list
  float m_decoration[2] = {kUsualDecoration[0], kUsualDecoration[1]};
};

} // namespace Ovenfly
