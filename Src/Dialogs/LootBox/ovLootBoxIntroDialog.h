#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"
#include "Framework/Core/Sound/ulSoundHandle.h"
#include "Framework/Layout/ulUserObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Framework/Resources/Spine/ulSpineHost.h"
#include "Framework/Text/ulImageBinder.h"
#include "Src/Currency/ovCurrencyDelegate.h"
#include "Src/Currency/ovRequest.h"
#include "Src/Dialogs/Kit/ovPieLoading.h"
#include "Src/Dialogs/Kit/ovStagedLayout.h"
#include "Src/Dialogs/Kit/ovWalletDialogHost.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Rewards/ovRewardsHelper.h"
#include "Src/TextObject/ovTextObjectWithIconRenderer.h"

class CFont;

namespace Ulmara {
class CResourceBase;
}

namespace Platform::Spine {
class RegionAttachment;
class Slot;
} // namespace Platform::Spine

namespace Ovenfly {

class CButton;
class CGlowHelper;
class CLootBoxLevelUpHandler;
class CRewardsLayout;

// The loot-box screen: a prize wheel with the price and Unlock, the box
// popping up and opening, one card per reward, and back for another box.
// The wallet server says whether a bought box waits; the store sells one
// when none does.
class CLootBoxIntroDialog : public CStagedLayoutDialog,
                            public Ulmara::IEventHandler,
                            public ILootBoxDialog,
                            public CWalletHostHolder {
public:
  static constexpr const char* kLayoutName = "LootBoxIntro";
  static constexpr const char* kOfferId = "Lootbox";
  static constexpr const char* kPriceProduct = "sr_special_offer_hd";
  static constexpr int kGetAttempts = 3;
  static constexpr float kOfflineDelay = 1.0f;
  static constexpr float kGemsCreditedAt = 0.6f;

  enum EPhase : int { Idle, Intro, Loading, Participation, Revealed, Returning };
  enum EButtonSlot : int { CloseButton, UnlockButton, TryAgainButton, HelpButton, kButtonSlots };
  enum ETextList : int { YouCanFind, Guaranteed, YouWin, Price, Conversion, MysteryBox, Rewards, GemsAmount,
                         kTextLists };
  // By the wheel's icon index.
  enum EIcon : int { IconApparatus, IconLocation, IconGems, IconCupcakesRefill, IconAutomaticMachine, kIcons };
  enum ESound : int { SoundGems, SoundJump, SoundOpen, kSounds };
  // What loads with the intro, with the wheel, for the box and for the reveal.
  enum EResourceGroup : int { IntroGroup, WheelGroup, ParticipationGroup, RevealGroup, kResourceGroups };
  static constexpr const char* kGemsIcon = Ulmara::ImageBinder::kGemsIcon;

  // Objects whose resources are requested and given back together, with
  // resources no object names.
  struct SResourceGroup {
    std::vector<IObject*> objects; // the layout's
    std::vector<Ulmara::CResourceBase*> extras;
    bool loaded = false;
  };

  // The prize wheel: ten item frames, each drawing the icon of its kind of
  // prize, turning with the wheel's Spine animation; two frames carry gem
  // amounts. Everything is drawn clipped to the wheel's frame.
  class CWheel {
  public:
    static constexpr int kFrames = 10;
    static constexpr int kStartPosition = 9;
    // The kind of prize of each frame.
    static constexpr std::array<int, kFrames> kFrameKinds{1, 3, 5, 6, 7, 2, 4, 5, 6, 7};

    // Draws one object through its own renderer within the clip.
    class UserObjDelegate : public Ulmara::Layout::CUserObject::Delegate {
    public:
      explicit UserObjDelegate(Ulmara::Layout::IObject* drawn) : m_pDrawn(drawn) {}
      virtual ~UserObjDelegate() = default;
      void OnTick(Ulmara::Layout::CUserObject::STickParams* params) override;
      void Render() override;
      SScissorRect clip;

    protected:
      Ulmara::Layout::IObject* m_pDrawn; // the layout's
    };

    // A gem amount riding on its frame.
    struct SGemsText {
      Platform::Spine::Slot* slot = nullptr; // the skeleton's
      Ulmara::Layout::IObject* clone = nullptr; // owned through the container until the wheel goes
      Ulmara::Layout::IObject* wheel = nullptr;
      std::string text;
      float distance = -1.0f;
      float angle = -1.0f;
      float baseFontSize = -1.0f;
      float baseSlotScale = -1.0f;
    };

    class GemsTextUserObjDelegate : public UserObjDelegate {
    public:
      explicit GemsTextUserObjDelegate(SGemsText& record) : UserObjDelegate(record.clone), m_record(record) {}
      void OnTick(Ulmara::Layout::CUserObject::STickParams* params) override;

    private:
      SGemsText& m_record;
    };

    using Callback = std::function<void()>;
    using FadeAdder = std::function<void(Ulmara::Layout::IObject*, const char* group, float alpha)>;

    CWheel(Ulmara::Layout::IObject* wheel, const std::array<Ulmara::Layout::IObject*, kIcons>& icons,
           Ulmara::Layout::IObject* gemsText, Ulmara::Layout::IObjectRenderer* textRenderer, Callback jump,
           const FadeAdder& addToFade);
    ~CWheel();
    CWheel(const CWheel&) = delete;
    CWheel& operator=(const CWheel&) = delete;

    void SetVisible(bool visible);
    void SetFrameIcon(int frame, Ulmara::Layout::IObject* icon);
    // The clip rectangle is taken once, from the first placement.
    void UpdateClip(Ulmara::Layout::IObject* root);
    // After the screen size changed: the same area in the new pixels.
    void RefreshClip();
    void OnNewLoot(const Ulmara::CSpineAnimation::SEventFunctionParams& params);
    void Tick(float dt);

    int GetPrizeKind() const { return kFrameKinds[size_t(m_iPrizePosition)]; }
    int GetPrizePosition() const { return m_iPrizePosition; }
    void SetPrizePosition(int position) { m_iPrizePosition = position; }
    void SetClipFrame(Ulmara::Layout::IObject* frame) { m_pClipFrame = frame; }
    const std::vector<std::unique_ptr<SGemsText>>& GetGemsTexts() const { return m_gemsTexts; }
    const std::vector<Ulmara::Layout::CUserObject*>& GetUserObjects() const { return m_userObjects; }
    const std::vector<std::unique_ptr<UserObjDelegate>>& GetDelegates() const { return m_delegates; }
    Platform::Spine::RegionAttachment* GetFrameAttachment(int frame) const { return m_frames[size_t(frame)].attachment; }
    bool IsClipDone() const { return m_bClipDone; }

  private:
    struct SFrame {
      Platform::Spine::RegionAttachment* attachment = nullptr; // the skeleton's; owns the region copies
      Ulmara::SSpineAtlasPage texture;                         // the page copy's host record
    };

    Ulmara::CSpineAnimation* Animation() const;
    void AddUserObject(Ulmara::Layout::IObject* after, int position, const std::string& name,
                       std::unique_ptr<UserObjDelegate> delegate);

    Ulmara::Layout::IObject* m_pWheel;
    std::array<Ulmara::Layout::IObject*, kIcons> m_icons;
    std::array<SFrame, kFrames> m_frames;
    std::map<int, int> m_kindMap;
    int m_iPrizePosition = kStartPosition;
    Callback m_jump;
    std::vector<std::unique_ptr<SGemsText>> m_gemsTexts;
    std::vector<Ulmara::Layout::CUserObject*> m_userObjects; // owned until the wheel goes
    std::vector<std::unique_ptr<UserObjDelegate>> m_delegates;
    Ulmara::Layout::IObject* m_pClipFrame = nullptr;
    bool m_bClipDone = false;
  };

  // The box: pops up while growing to 1.6 times its size, opens, bursts and
  // hands over to the reveal.
  class CLootBox {
  public:
    static constexpr float kGrowth = 1.6f;
    using Callback = std::function<void()>;

    CLootBox(Ulmara::Layout::IObject* box, Callback reveal, Callback openEffects);
    ~CLootBox();
    CLootBox(const CLootBox&) = delete;
    CLootBox& operator=(const CLootBox&) = delete;

    // Queues "popup"; its start begins the growth.
    void StartPopup();
    void OnPopupStart(const Ulmara::CSpineAnimation::SEventFunctionParams& params);
    void OnPopupComplete(const Ulmara::CSpineAnimation::SEventFunctionParams& params);
    void UpdateScale();
    void ResetScale();

    bool IsScaling() const { return m_bScaling; }
    Vector2 GetBaseScale() const { return m_baseScale; }

  private:
    void OnOpenComplete(const Ulmara::CSpineAnimation::SEventFunctionParams& params);
    void OnExplosion(const Ulmara::CSpineAnimation::SEventFunctionParams& params);
    Ulmara::CSpineAnimation* Animation() const;
    void SetScale(const Vector2& scale);

    Ulmara::Layout::IObject* m_pBox; // the layout's
    Vector2 m_baseScale{1.0f, 1.0f};
    Vector2 m_targetScale{kGrowth, kGrowth};
    bool m_bScaling = false;
    Callback m_reveal;
    Callback m_openEffects;
  };

  // The waiting pie while a box is asked for or bought. Told to finish, it
  // turns faster and at the end of its turn runs what waited for it.
  class CPieLoadingControl : public CPieLoading::Delegate {
  public:
    enum EAction : int { NoAction, PurchaseAction, OpenAction };
    static constexpr float kFinishSpeed = 3.0f;

    explicit CPieLoadingControl(CLootBoxIntroDialog& dialog) : m_dialog(dialog) { m_pie.SetDelegate(this); }
    ~CPieLoadingControl() override { m_pie.SetDelegate(nullptr); }
    CPieLoadingControl(const CPieLoadingControl&) = delete;
    CPieLoadingControl& operator=(const CPieLoadingControl&) = delete;

    void Show();
    void Hide();
    // Only while shown.
    void Finish(int action);
    // Hidden at once, the action forgotten.
    void Stop();
    void Update(float dt);
    // Noted only: the pie's own listener is running.
    void OnPieCycle() override { m_bCycleEnded = true; }

    bool IsShown() const { return m_pie.IsShown(); }
    bool IsFinishing() const { return m_bFinishing; }
    int GetPendingAction() const { return m_iAction; }
    CPieLoading& GetPie() { return m_pie; }

  private:
    void SetPhaseButtons(int state);

    CLootBoxIntroDialog& m_dialog;
    CPieLoading m_pie{false};
    int m_iAction = NoAction;
    bool m_bFinishing = false;
    bool m_bCycleEnded = false;
  };

  explicit CLootBoxIntroDialog(CGameData* gameData);
  ~CLootBoxIntroDialog() override;

  // Ulmara::IEventHandler
  void OnEvent(const Ulmara::SEvent* event) override;
  // ILootBoxDialog
  void ClearWalletBusy() override { m_cmDelegate.busy = false; }
  void GiveUpWaiting() override;

  bool OnPointerDown(const Vector2& point) override;
  void OnClosed() override;
  void Update(float dt) override;
  void Clear() override;
  void SetOffset(const Vector2& offset) override;
  bool BuildFromLayout() override;
  void OnShow() override;
  void ReleaseLayout() override;

  // Asks the wallet server whether a bought box waits.
  void RequestState(int attempts, bool forced, bool hideButtons);
  void OnGetAnswer();
  void OnGetFailed(Currency::Request* request, bool willRetry);
  void OnGetCancelled(Currency::Request* request, int reason);
  void OnUnlock();
  void StartPurchase();
  void OpenBox();
  void OnTryAgain();
  void OnClose();
  void OnHelp();
  void ShowPrizeText();
  void OnWheelJump();
  void PlayOpenEffects();
  void OnBoxOpened();
  void OnCardsDone();

  // Tests put their own wallet in; not owned, null returns to the game's.
  void SetLootboxWallet(ILootboxWallet* wallet);
  ILootboxWallet& GetLootboxWallet() const { return *m_pLootboxWallet; }

  // What tests read.
  int GetPhase() const { return m_iPhase; }
  CRewardsHelper& GetRewardsHelper() const { return *m_pHelper; }
  CRewardsLayout* GetRewardsLayout() const { return m_pRewardsLayout.get(); }
  CWheel* GetWheel() const { return m_pWheel.get(); }
  CLootBox* GetBox() const { return m_pBox.get(); }
  CPieLoadingControl* GetPieControl() const { return m_pPie.get(); }
  bool IsPieShown() const { return m_pPie && m_pPie->IsShown(); }
  bool IsPieHiddenByDialog() const { return m_bPieHiddenByDialog; }
  CButton* GetButton(int slot) const { return m_buttonSlots[size_t(slot)].button; }
  const std::vector<IObject*>& GetTextList(int list) const { return m_textLists[size_t(list)]; }
  CTextObjectWithIconRenderer& GetIconRenderer() { return m_iconRenderer; }
  const std::string& GetProductId() const { return m_productId; }
  bool IsRequestInFlight() const { return m_bRequestInFlight; }
  bool IsWaitingToBuy() const { return m_bWaitingToBuy; }
  bool IsNoBoxWaiting() const { return m_bNoBoxWaiting; }
  bool IsOpeningPending() const { return m_bOpeningPending; }
  bool IsWarningNeeded() const { return m_bWarningNeeded; }
  bool AreGemEffectsRunning() const { return m_bGemEffectsRunning; }
  bool AreGemsCounted() const { return m_bGemsCounted; }
  int GetFailedAttempts() const { return m_iFailedAttempts; }
  float GetOfflineTimer() const { return m_fOfflineTimer; }
  bool IsWalletBusy() const { return m_cmDelegate.busy; }
  IObject* GetObject(const char* name) const;
  const std::vector<IObject*>& GetGemEffects() const { return m_gemEffects; }
  const SResourceGroup& GetResourceGroup(int group) const { return m_groups[size_t(group)]; }
  const Ulmara::ImageBinder* GetImageBinder() const { return m_pImageBinder.get(); }

protected:
  void OnWalletHostChanging(IWalletDialogHost& from, IWalletDialogHost& to) override;

private:
  struct SLootboxGetRequestDelegate : Currency::RequestDelegate {
    explicit SLootboxGetRequestDelegate(CLootBoxIntroDialog& d) : dialog(d) {}
    void OnSuccess(Currency::Request*) override { dialog.OnGetAnswer(); }
    void OnFailure(Currency::Request* request, bool willRetry) override { dialog.OnGetFailed(request, willRetry); }
    void OnCancelled(Currency::Request* request, int reason) override { dialog.OnGetCancelled(request, reason); }
    CLootBoxIntroDialog& dialog;
  };
  struct SCMDelegate : Currency::CurrencyDelegate {
    explicit SCMDelegate(CLootBoxIntroDialog& d) : dialog(d) {}
    void OnLoginSucceeded() override;
    void OnLoginFailed(int32_t status) override;
    void OnGetAnswer(Currency::GetRequest* data) override;
    void OnPurchaseFinished(int coins, int gems, int kind, int result) override;
    void OnAnswersArrived() override;
    void RunDeferredOpening();
    CLootBoxIntroDialog& dialog;
    bool busy = false;
    bool deferredOpening = false;
  };
  struct SButtonSlot {
    CButton* button = nullptr; // owned by the base's list
    IObject* object = nullptr; // the layout's
    IObject* title = nullptr;  // the layout's
  };

  void RequestStagedObjects(const std::vector<IObject*>& roots) override;
  void AddToGroup(int group, IObject* object);
  void LoadGroup(int group);
  void ReleaseGroup(int group);
  void BindGemsIcon();
  void UnbindGemsIcon();
  std::vector<CFont*> GemsIconFonts() const;
  void BindIntro(IObject* object);
  void BindParticipation(IObject* object);
  void BindButton(int slot, IObject* object);
  void BindRewards(IObject* container);
  void MakeGlow();
  void EnterIntro();
  void BeginOpening();
  void StartParticipation();
  void Reveal();
  void CreditGems();
  void EndReveal();
  void ReturnToIntro();
  void ShowErrorDialog();
  void ShowNoInternet();
  bool CheckGiveUp(int attempt);
  bool IsOnline() const;
  bool IsLootboxOffered() const;
  void SetHudButtons(bool available);
  void SetButtonState(int slot, int state);
  void ShowButton(int slot, bool shown);
  void SetTextList(int list, const std::string& text);
  void ShowTextList(int list, bool shown);
  void ShowIntroTexts(bool shown);
  void PlaySound(int sound);
  void StartFade(const char* group);
  void OnIntroFaded();
  void OnYouWinFaded();
  void OnCloseFaded();
  void OnTryAgainFaded();
  bool IsLoaderIdle() const;
  void ShowPieAndWait();
  void OnOtherDialog(const Ulmara::SEvent& event);

  std::unique_ptr<ILootboxWallet> m_pOwnLootboxWallet;
  ILootboxWallet* m_pLootboxWallet; // not owned
  std::unique_ptr<CRewardsHelper> m_pHelper;
  std::unique_ptr<CLootBoxLevelUpHandler> m_pLevelUp;
  CTextObjectWithIconRenderer m_iconRenderer;
  SLootboxGetRequestDelegate m_getDelegate{*this};
  SCMDelegate m_cmDelegate{*this};

  std::unique_ptr<CRewardsLayout> m_pRewardsLayout;
  std::unique_ptr<CWheel> m_pWheel;
  std::unique_ptr<CLootBox> m_pBox;
  std::unique_ptr<CGlowHelper> m_pGlow;
  std::unique_ptr<CPieLoadingControl> m_pPie;
  std::unique_ptr<Ulmara::ImageBinder> m_pImageBinder;
  std::array<SResourceGroup, kResourceGroups> m_groups;

  std::map<std::string, IObject*> m_objects; // the layout's, by bound name
  std::array<IObject*, kIcons> m_icons{};
  std::array<SButtonSlot, kButtonSlots> m_buttonSlots{};
  std::array<std::vector<IObject*>, kTextLists> m_textLists;
  std::vector<IObject*> m_gemEffects;     // the layout's
  std::vector<IObject*> m_rewardsSlots;   // the "Rewards" containers
  std::array<IObject*, kSounds> m_sounds{};
  std::array<Ulmara::SSoundHandle, kSounds> m_soundHandles{};
  Vector2 m_tapZone[4]{};

  std::string m_productId;
  int m_iPhase = Idle;
  bool m_bRequestInFlight = false;
  bool m_bWaitingToBuy = false;
  bool m_bNoBoxWaiting = false;
  bool m_bOpeningPending = false;
  bool m_bRequestAfterAnswers = false;
  bool m_bTransition = false;
  bool m_bGemEffectsRunning = false;
  bool m_bGemsCounted = false;
  bool m_bWarningNeeded = false;
  bool m_bRevealDue = false;
  bool m_bPieHiddenByDialog = false;
  int m_iFailedAttempts = 0;
  float m_fOfflineTimer = 0.0f;
};

} // namespace Ovenfly
