#pragma once
#include <memory>

#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Dialogs/Shop/ovOfferPopupDialog.h"

namespace Ovenfly {

class CGlowHelper;

// The promotion pop-up: Get Now opens the promoted app's link, Decline
// plays the main animation out while the rest fades. The heads-up
// display's add-currency buttons hide while it shows.
class CCBPromoPopupDialog : public COfferPopupDialog {
public:
  static constexpr float kFadeIntensity = 0.4333f;

  explicit CCBPromoPopupDialog(CGameData* gameData);
  ~CCBPromoPopupDialog() override;

  void AddLayoutRootObject(IObject* object) override;
  bool BuildFromLayout() override;
  void OnClosed() override;
  void Update(float dt) override;
  void Clear() override;

  bool IsDeclining() const { return m_bDeclining; }
  CGlowHelper* GetGlow() const { return m_pGlow.get(); }

private:
  void GetNow();
  void Decline();
  void OnMainComplete(const Ulmara::CSpineAnimation::SEventFunctionParams& params);

  IObject* m_pMainAnimation = nullptr;
  std::unique_ptr<CGlowHelper> m_pGlow;
  int m_iSavedAddCoins = 1;
  int m_iSavedAddGems = 1;
  bool m_bDeclining = false;
};

} // namespace Ovenfly
