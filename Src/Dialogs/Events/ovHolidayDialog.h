#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Sound/ulSoundHandle.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Currency/ovRequest.h"
#include "Src/Dialogs/Kit/ovFamilyDialogs.h"
#include "Src/Dialogs/Kit/ovStagedLayout.h"

namespace Ovenfly {

class CButton;
class CGlowHelper;
class CHolidayReward;

// The present of a gift occasion: once the wallet server has named the
// restaurant and the cupcakes, the dialog waits for a quiet moment, the
// first tap on the present reveals the refill and the second, once the
// present button has faded back in, consumes the occasion and refills.
class CHolidayDialog : public CStagedLayoutDialog, public IHolidayDialog {
public:
  static constexpr const char* kLayoutName = "HolidayDialog";
  // Restaurant 9 has no cupcakes to refill; a reached level from this on
  // makes a restaurant the last choice.
  static constexpr int kNoGiftRestaurant = 9;
  static constexpr int kOutgrownLevel = 40;
  static constexpr int kGetAttempts = 3;
  static constexpr float kFirstStep = 0.0001f;

  enum EClickState : int { Waiting, Revealing, Revealed };

  explicit CHolidayDialog(CGameData* gameData);
  ~CHolidayDialog() override;

  // Asks the wallet server for the occasion when it is a gift still to give
  // and nothing else is under way.
  void RequestOccasion(const char* name) override;
  // The wallet server's answer to "get".
  void OnOccasionAnswer();
  // A restaurant for the gift without the server's choice; -1 when none.
  int PickGiftRestaurant();
  void Consume();
  void ApplyGift(int restaurant, int amount);

  void OnClosed() override;
  void Update(float dt) override;
  void Clear() override;
  bool RequestOpen() override;
  bool BuildFromLayout() override;

  // What tests read.
  const std::string& GetOccasion() const { return m_occasion; }
  const std::string& GetOccasionId() const { return m_occasionId; }
  int GetGiftRestaurant() const { return m_iGiftRestaurant; }
  int GetGiftAmount() const { return m_iGiftAmount; }
  bool IsRequestInFlight() const { return m_bRequestInFlight; }
  int GetClickState() const { return m_iClickState; }
  const std::string& GetCurrentAnimation() const { return m_currentAnimation; }
  CButton* GetPresentButton() const { return m_pPresent; }
  CHolidayReward* GetCard() const { return m_pCard.get(); }
  IObject* GetBackgroundAnimation() const { return m_pBackground; }
  IObject* GetThankYou() const { return m_pThankYou; }
  // The welcome animation's ends, as its listener hears them.
  void OnWelcomeComplete(const Ulmara::CSpineAnimation::SEventFunctionParams& params);
  void OnWelcomeSnow(const Ulmara::CSpineAnimation::SEventFunctionParams& params);
  void OnCandleFire(const Ulmara::CSpineAnimation::SEventFunctionParams& params);

private:
  struct SOccasionGetRequestDelegate : Currency::RequestDelegate {
    explicit SOccasionGetRequestDelegate(CHolidayDialog& d) : dialog(d) {}
    void OnSuccess(Currency::Request*) override { dialog.OnOccasionAnswer(); }
    void OnFailure(Currency::Request*, bool) override { dialog.OnOccasionFailed(); }
    void OnCancelled(Currency::Request*, int) override { dialog.OnOccasionFailed(); }
    CHolidayDialog& dialog;
  };
  struct SSoundEntry {
    IObject* object = nullptr; // the layout's
    Ulmara::SSoundHandle handle;
  };
  enum ESound : int { SoundCake, SoundPresentAppeared, SoundHoliday, kSounds };

  void OnOccasionFailed();
  bool IsPending() const;
  void SetPending(bool pending);
  bool IsConsumed(const std::string& name) const;
  // Unlocked or the first, not restaurant 9, and with its cupcake appliance
  // saved at least at the level.
  bool Qualifies(int restaurant, bool fromFirstLevel) const;
  void RequestStagedObjects(const std::vector<IObject*>& roots) override;
  void Sort(IObject* object);
  void SetHudButtons(bool available);
  void OnPresentClicked();
  void Reveal();
  void OnButtonFaded();
  void OnCardShown();
  void OnCardAppeared();
  void PlaySound(int sound);
  void PlaySpine(IObject* object, const char* name, bool loop);
  void PlaceTitleOnHeader();

  std::string m_occasion;
  std::string m_occasionId;
  int m_iGiftRestaurant = -1;
  int m_iGiftAmount = 0;
  bool m_bRequestInFlight = false;
  int m_iClickState = Waiting;
  bool m_bRevealSeen = false;
  std::string m_currentAnimation;
  bool m_bSnowDone = false;
  bool m_bTitleFollowsHeader = false;
  Vector2 m_titleScale{1.0f, 1.0f};

  CButton* m_pPresent = nullptr; // owned by the base's list
  std::unique_ptr<CGlowHelper> m_pGlow;
  std::unique_ptr<CHolidayReward> m_pCard;
  SSoundEntry m_sounds[kSounds];

  // The layout's objects.
  IObject* m_pRewards = nullptr;
  IObject* m_pBackground = nullptr;
  IObject* m_pTitle = nullptr;
  IObject* m_pTitleText = nullptr;
  IObject* m_pPresentObject = nullptr;
  IObject* m_pPresentText = nullptr;
  IObject* m_pCentralTexture = nullptr;
  IObject* m_pBokeh = nullptr;
  IObject* m_pCelebration = nullptr;
  IObject* m_pThankYou = nullptr;
  IObject* m_pBalloonsLoop = nullptr;
  IObject* m_pBalloons = nullptr;
  IObject* m_pWelcome = nullptr;
  IObject* m_pConfetti = nullptr;
  IObject* m_pCandleFire = nullptr;
  IObject* m_pCake = nullptr;
  std::vector<IObject*> m_infoObjects;
  std::vector<IObject*> m_backgroundEffects;
  std::vector<IObject*> m_centralEffects;

  SOccasionGetRequestDelegate m_getDelegate{*this};
};

} // namespace Ovenfly
