/*
 * Runs a promotion pop-up with two buttons, one opening the promoted link and one declining.
 * Building the layout registers objects with a glow helper, finds the main animation and listens
 * for its end. That listener carries the flow: a finished animation either moves on to the idle
 * loop or, after a decline, closes the pop-up. Two buttons of the heads-up display have their
 * states saved and hidden during the build and are put back in OnClosed.
 */
#include "Src/Dialogs/Shop/ovCBPromoPopupDialog.h"

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/HUD/ovHUDButtonStates.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovGlowHelper.h"
#include "Src/Dialogs/Shop/ovPartnerPage.h"
#include "Src/Managers/RVSWrapper/ovOffer.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

// Used both to register the group and to start it, so the two must match.
constexpr const char* kFadeGroup = "FadeGroup";

} // namespace

CCBPromoPopupDialog::CCBPromoPopupDialog(CGameData* gameData)
  : COfferPopupDialog("CloudbistroPopup", EDialogID::CloudbistroPopup, gameData)
{
}

CCBPromoPopupDialog::~CCBPromoPopupDialog() = default;

void CCBPromoPopupDialog::AddLayoutRootObject(IObject* object)
{
  if (!object)
    return;
  // Created with the first object, since Clear drops the helper and a rebuilt layout needs a new
  // one.
  if (!m_pGlow) {
    m_pGlow = std::make_unique<CGlowHelper>();
    m_pGlow->AddFadeGroup(std::make_unique<CGlowHelper::SFadeGroup>(kFadeGroup));
  }
  object->SetVisible(true);
  const char* part = object->GetStringPropertyValue("UI_OfferPopupPart");
  const int kind = object->GetTypeID();
  // Only a layout container becomes a button. Other objects with these names are made visible but
  // go no further, and neither kind reaches the base.
  if (Is(part, "Button_GetNow") || Is(part, "Button_Decline")) {
    const bool getNow = Is(part, "Button_GetNow");
    if (kind == L::OBJECT_LAYOUT2D) {
      m_pGlow->AddDefaultGlow(object, kFadeIntensity);
      if (getNow)
        MakeButton(object, MakeButtonCallback([this] { GetNow(); }), 1);
      else
        MakeButton(object, MakeButtonCallback([this] { Decline(); }), 0);
    }
    return;
  }
  // No return here: the base still has to receive the animation object.
  if (Is(part, "Animation_Main") && kind == L::OBJECT_SPINEANIM)
    m_pMainAnimation = object;
  if (!part && (kind == L::OBJECT_TEXT || kind == L::OBJECT_SPRITE2D))
    m_pGlow->AddDefaultGlow(object, kFadeIntensity);
  COfferPopupDialog::AddLayoutRootObject(object);
}

bool CCBPromoPopupDialog::BuildFromLayout()
{
  m_bDeclining = false;
  if (!COfferPopupDialog::BuildFromLayout())
    return false;
  if (CHUD* hud = HUDOf(m_pOwner)) {
    // Read before hiding, as OnClosed restores these values. While the display is locked its
    // buttons are left untouched.
    m_iSavedAddCoins = ButtonState(*hud, ButtonAddCoins);
    m_iSavedAddGems = ButtonState(*hud, ButtonAddGems);
    if (!hud->AreButtonsLocked()) {
      SetButtonState(*hud, ButtonAddCoins, Hidden);
      SetButtonState(*hud, ButtonAddGems, Hidden);
    }
  }
  if (Ulmara::CSpineAnimation* animation = AnimationOf(m_pMainAnimation)) {
    const Ulmara::FunctionMember<CCBPromoPopupDialog, void, const Ulmara::CSpineAnimation::SEventFunctionParams&>
        listener(this, &CCBPromoPopupDialog::OnMainComplete);
    animation->SetCompleteListener(&listener, nullptr);
  }
  return true;
}

void CCBPromoPopupDialog::OnMainComplete(const Ulmara::CSpineAnimation::SEventFunctionParams&)
{
  // m_bDeclining tells which animation has ended: the closing one, or one that should pass into
  // the looping Idle.
  if (m_bDeclining) {
    m_bDeclining = false;
    Close(false);
    return;
  }
  if (Ulmara::CSpineAnimation* animation = AnimationOf(m_pMainAnimation))
    animation->SetAnimation("Idle", true, 0);
}

// Without an offer, a promotion or a link the condition fails early and the pop-up simply closes;
// a page that fails to open keeps it up.
void CCBPromoPopupDialog::GetNow()
{
  const RVSWrapper::SOffer* offer = GetOffer();
  // The link comes from the backend: only a web page is opened. Offline
  // the pop-up stays under the notice, to be taken up again.
  if (offer && offer->descriptor.AppPromotion.present && !offer->descriptor.AppPromotion.webLink.empty() &&
      !OpenPartnerPage(m_pOwner, offer->descriptor.AppPromotion.webLink, "Promotion"))
    return;
  Close(false);
}

void CCBPromoPopupDialog::Decline()
{
  // A second press while the closing animation plays would start it over.
  if (m_bDeclining)
    return;
  Ulmara::CSpineAnimation* animation = AnimationOf(m_pMainAnimation);
  if (!animation) {
    // Nothing would ever complete; the pop-up goes at once.
    Close(false);
    return;
  }
  // Set before the animation starts, so its completion is taken as the end of the decline and not
  // as a cue for Idle.
  m_bDeclining = true;
  animation->SetAnimation("Stop", false, 0);
  if (m_pGlow)
    m_pGlow->StartFadeGroup(kFadeGroup);
}

void CCBPromoPopupDialog::OnClosed()
{
  CHUD* hud = HUDOf(m_pOwner);
  if (!hud || hud->AreButtonsLocked())
    return;
  SetButtonState(*hud, ButtonAddCoins, m_iSavedAddCoins);
  SetButtonState(*hud, ButtonAddGems, m_iSavedAddGems);
}

void CCBPromoPopupDialog::Update(float dt)
{
  if (m_pGlow)
    m_pGlow->Update(dt);
  COfferPopupDialog::Update(dt);
}

void CCBPromoPopupDialog::Clear()
{
  // The listener calls back into this dialog, so it is removed while m_pMainAnimation can still
  // lead to the animation.
  if (Ulmara::CSpineAnimation* animation = AnimationOf(m_pMainAnimation))
    animation->SetCompleteListener(nullptr, nullptr);
  m_pGlow.reset();
  m_pMainAnimation = nullptr;
  m_bDeclining = false;
  COfferPopupDialog::Clear();
}

} // namespace Ovenfly
