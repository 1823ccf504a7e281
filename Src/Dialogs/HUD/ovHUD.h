#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"
#include "Framework/Core/Render/ulSceneNode.h"
#include "Framework/Core/ulList.h"
#include "Src/Dialogs/Kit/ovRenderDataArray.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovManagers.h"

namespace Ulmara {
class CResourceBase;
class CEventDispatcher;
namespace Layout {
class CPlainText;
}
namespace MagicParticles {
class CEmitter;
}
} // namespace Ulmara

namespace Ovenfly {

class CButtonNode;
class CGameData;
struct SEffectElement;
struct SLevelState;
struct SSpineElement;
struct STextElement;

// Element flags of the heads-up display's layout roles. The four button bits
// are also the scripts' table "HUD".
enum EHUDPart : int {
  ButtonMenu = 2,
  ButtonTasks = 4,
  XP_FillBar = 0x20,
  ButtonAddCoins = 128,
  ButtonAddGems = 256,
  Effect_Star = 0x200,
  Coins_FillBar = 0x400,
  Text_Count = 0x800,
  Badge_1_Digit = 0x1000,
  Badge_2_Digit = 0x2000,
  Effect_CoinsUsed = 0x4000,
  Effect_CoinsGet = 0x8000,
  Effect_DiamondsUsed = 0x10000,
  Effect_PointsOverflow = 0x20000,
  Spine_Timer = 0x40000,
  Effect_XP_Bar = 0x80000,
  Effect_CoinsEarned = 0x200000,
  Effect_DiamondsEarned = 0x400000,
};

// What the display steps and draws for a dialog built elsewhere (the slot
// machine's overlay, the restaurant information's effect layer).
class IHUDOverlay {
public:
  virtual ~IHUDOverlay() = default;
  virtual void Update(float dt) = 0;
  virtual void Render() = 0;
};

// The special-offer machine dialog, whose flight effect the display runs.
class IHUDFlightOwner {
public:
  virtual ~IHUDFlightOwner() = default;
  virtual bool IsFlightEffectActive() const = 0;
  // The effect stopped: the dialog clears its flag and marks it finished.
  virtual void OnFlightEffectFinished() = 0;
};

// The heads-up display over every game screen: balances, XP level and bar,
// the menu, task and add-currency buttons, and in a level the coin bar with
// its stars, the timer and the customers to come. A view: states, dialogs
// and scripts call its setters, and it follows eleven game events. Built
// once from the layout "HUD"; without it there are no parts and no buttons.
class CHUD : public Ulmara::CQuickNode::Delegate, public Ulmara::IEventHandler, public IHUD {
public:
  // Part mask bits.
  static constexpr uint32_t kPartGeneral = 1, kPartGame = 2, kPartMenu = 4;
  static constexpr uint32_t kBadgeBits = Text_Count | Badge_1_Digit | Badge_2_Digit;
  static constexpr float kDropOffset = 0.158f;
  static constexpr float kMapOffset = -0.34f;
  static constexpr float kSlideDistance = 0.4f;

  explicit CHUD(CGameData* gameData);
  ~CHUD() override;
  CHUD(const CHUD&) = delete;
  CHUD& operator=(const CHUD&) = delete;

  // Screen, update, input and events.
  void Draw() override { Render(); }
  void Render();
  void OnEvent(const Ulmara::SEvent* event) override;
  void Update(float dt);
  bool OnPointerDown(const Vector2& point) override;
  bool OnPointerUp(const Vector2& point) override;
  void OnPointerMove(const Vector2& point) override;
  void SetScreenMode(int screen, bool force);
  void OnDialogShown(int dialog);
  void RefreshForTopDialog() override;
  void SetHiddenByDialog(bool hide);
  void SetTaskButtonEnabled(bool enabled, bool force);
  void SetTaskCount(uint32_t count) override;
  void SetButtonActive(bool active, unsigned part) override;
  void SetScriptText(const char* text) override { m_debugText = text ? text : ""; }
  Vector2 GetButtonPosition(unsigned part);
  void SetCoins(uint32_t coins) override;
  void SetGems(uint32_t gems) override;
  void SetCustomersRemaining(int count) override;
  void RefreshBalances() override;
  void SetPosition(const Vector2& offset);
  void RewindTimer();
  // The level drives the timer: dt at the timer's speed.
  void AdvanceTimer(float dt);
  float GetLevelTimerDuration() const override;
  void SetLevelTimerSpeed(float speed) override;
  float GetLevelTimerSpeed() const { return m_fLevelTimerSpeed; }
  // The shop dialog locks the buttons while it is open.
  void SetButtonsLocked(bool locked) { m_bButtonsLocked = locked; }
  bool AreButtonsLocked() const { return m_bButtonsLocked; }

  // Coin bar and stars.
  float GetCoinBarFill(uint32_t coins) const;
  void PlaceStarMarkers(uint32_t t1, uint32_t t2, uint32_t t3);
  // A full table's coins were taken: counts the oldest queued total.
  void OnTableCoinsCollected() override;
  void QueueCoinTotal(uint32_t total) override { m_coinQueue.push_front(total); }
  bool IsCountingCoins() const override;
  bool IsCountingExperience() const override { return m_xp.animating; }
  void ResetLevelDisplay();
  void ResetStar(int index);
  void SetLevelCoins(int coins);

  // XP bar.
  void RefreshXPBar() override;
  void AnimateXPGain();
  void StopXPBarEffect() override;
  void RestartXPEffect() override;
  void ReleaseXPBar();
  void SetXPLevel(int level, int target) override;
  void SetXPText(int xp) override;
  void SetXPTextFromRatio(float ratio);
  int GetLevel() const override { return m_iShownLevel; }

  // Balance count-downs: the balance was credited, the text counts up to it.
  void StartCoinCountDown(int amount);
  void StartGemCountDown(int amount);
  void SetCoinCountDownMaxStep(int step) { m_coinCountDown.maxStep = step; }
  int GetCoinCountDownMaxStep() const { return m_coinCountDown.maxStep; }
  void SetGemCountDownMaxStep(int step) { m_gemCountDown.maxStep = step; }
  void SetCoinCountDownRate(float rate) { m_coinCountDown.rate = rate; }
  float GetCoinCountDownRate() const { return m_coinCountDown.rate; }
  // While a claimed reward's coins count: the top buttons disabled and the
  // task badge hidden.
  void ShowCountingLook();

  // Effects.
  void PlaySpendEffects(bool coins, bool gems);
  void PlayEarnEffects(bool coins, bool gems) override;
  void SelectOccasionEffect() override;
  void PlayOccasionEffect();
  // The flight slots dialogs fill (null empties a slot).
  void SetUpgradeFlightEffect(SEffectElement* element) { m_pUpgradeFlight = element; }
  void SetInfoFrameFlightEffect(SEffectElement* element) { m_pInfoFrameFlight = element; }
  SEffectElement* GetInfoFrameFlightEffect() const { return m_pInfoFrameFlight; }
  void SetSpecialOfferFlightEffect(IObject* effect, IHUDFlightOwner* owner)
  {
    m_pSpecialOfferFlight = effect;
    m_pSpecialOfferOwner = owner;
  }
  void SetSlotMachineOverlay(IHUDOverlay* overlay) { m_pSlotMachineOverlay = overlay; }
  void SetRestaurantInfoLayer(IHUDOverlay* layer) { m_pRestaurantInfoLayer = layer; }

  float GetDialogOffset() const override { return kDropOffset + m_fReferenceOffset; }
  bool MovedThisUpdate() const override { return m_bMovingThisUpdate; }

  // What tests and callers read.
  uint32_t GetPartMask() const { return m_partMask; }
  uint32_t GetBadgeMask() const { return m_badgeMask; }
  float GetHorizontalOffset() const { return m_fHorizontalOffset; }
  float GetSlideOffset() const { return m_fSlideOffset; }
  int GetHideCounter() const { return m_iHideCounter; }
  float GetCoinFill() const { return m_coinBar.fill; }
  bool IsCoinBarAnimating() const { return m_coinBar.animating; }
  float GetShownXPRatio() const { return m_xp.shownRatio; }
  bool IsXPAnimating() const { return m_xp.animating; }
  bool IsXPHeld() const { return m_xp.held; }
  bool IsStarReached(int index) const { return m_bStarReached[index]; }
  const SScissorRect& GetCoinClip() const { return m_coinClip; }
  const SScissorRect& GetXPClip() const { return m_xpClip; }
  CButtonNode* GetButton(unsigned part) const;
  CDialogArg& GetMenuArg() { return m_menuArg; }
  const Ulmara::CList<CRenderDataArray*>& GetPart(uint32_t bit) const;
  const Ulmara::CList<CRenderDataArray*>& GetBadgePart() const { return m_badgePart; }
  // The text of a text role ("Text_Coins"...); empty when absent.
  std::string GetRoleText(const char* role) const;
  int GetPendingCoins() const { return m_coinCountDown.pending; }
  int GetPendingGems() const { return m_gemCountDown.pending; }
  SSpineElement* GetTimer() const { return m_pTimer; }
  Ulmara::MagicParticles::CEmitter* GetEmitter(EHUDPart role, bool menuPart) const;
  Ulmara::MagicParticles::CEmitter* GetStarEmitter(int index) const;
  // The effect PlayOccasionEffect restarts.
  SEffectElement* GetOccasionEffect() const { return m_pOccasionEffect ? m_pOccasionEffect : m_pNoOccasionEffect; }

  std::string m_debugText; // set by the tutorial scripts, never drawn

private:
  struct SCountDown {
    bool active = false;
    int pending = 0;
    int maxStep = 100;
    float rate;
    float minRate;
  };
  struct SCoinBar {
    int direction = 1;
    bool animating = false;
    float fill = 0.0f;
    float start = 0.0f;
    float delta = 0.0f;
    float displacement = 0.0f;
  };
  struct SXPAnimation {
    int levelsPassed = 0;
    bool animating = false;
    bool held = false;
    float tickTimer = 0.0f;
    float shownRatio = 0.0f;
    float start = 0.0f;
    float delta = 0.0f;
    float elapsed = 0.0f;
  };
  // A text role with its own text source.
  struct STextRole {
    const char* role;
    IObject* object = nullptr; // not owned
    Ulmara::Layout::CPlainText* source = nullptr; // owned by its object
  };
  enum ETextRole : int { TextCoins, TextGems, TextCustomers, TextLevelCoins, TextXP, TextXPLevel, kTextRoles };

  // Build.
  void Build(Ulmara::CResourceBase* layout);
  void CollectElement(IObject* object, float x, float y, float sx, float sy, std::vector<SRenderElement>& list,
                      uint32_t part);
  void CollectContainer(IObject* object, float x, float y, float sx, float sy, std::vector<SRenderElement>& list,
                        uint32_t part);
  void CollectRole(IObject* object, const char* role, int flags, int& index);
  CButtonNode* CreateButton(IObject* container, int part, CDialogArg& arg);
  void BuildPartArrays(const std::vector<SRenderElement>& elements, Ulmara::CList<CRenderDataArray*>& arrays);
  CRenderDataArray* CreatePartArray(const std::vector<SRenderElement>& run);
  void FindReferences();

  // Screen modes, dialogs and sliding.
  void HideTaskButton();
  bool Unlocked(bool force) const { return !m_bButtonsLocked || force; }
  void SetMenuState(int state);
  void PlaceForTopDialog();
  void StartSlide();
  void UpdateSlide(float dt);
  // The screen behind a newly opened dialog is yet to be captured.
  bool IsScreenCaptureDue() const;
  void SetTextsDrawn(bool drawn);
  void RefreshGeometry();
  void ForEachArray(void (*f)(CRenderDataArray*));
  int TopDialogKind() const;
  bool IsOnMapScreen() const;
  int CurrentScreen() const;
  void ApplyClipOffsets();
  void SetSpritesDrawnInPlace();
  void SetSpritesDrawnAtOffset();
  bool IsDialogOpen(int kind) const;
  INotificationManager* Notifications() const;

  // Texts.
  void SetRoleText(ETextRole role, const char* text);
  void DropTextLayout(IObject* object);

  // Bars, count-downs, effects.
  SLevelState* Level() const;
  void OnCoinsLost();
  void UpdateCoinBar(float dt);
  void FinishCoinBar();
  void UpdateStars(float dt);
  void UpdateXP(float dt);
  void UpdateFlightEffects(float dt);
  Ulmara::MagicParticles::CEmitter* SpecialOfferEmitter() const;
  void UpdateCountDown(SCountDown& countDown, float dt, ETextRole role, uint32_t balance);
  void StartCountDown(SCountDown& countDown, int amount);
  void UpdateEffects(float dt);
  void PlaySound(unsigned id);
  // The experience the level after this one needs.
  int NextLevelXP(int level) const;
  void Missing(const char* what) const;

  CGameData* m_pGameData; // not owned
  Ulmara::CResourceBase* m_pLayout = nullptr; // requested while the display lives
  Ulmara::CEventDispatcher* m_pDispatcher = nullptr;
  SEffectElement* m_pUpgradeFlight = nullptr;       // not owned
  SEffectElement* m_pInfoFrameFlight = nullptr;     // not owned
  IObject* m_pSpecialOfferFlight = nullptr;         // not owned
  IHUDFlightOwner* m_pSpecialOfferOwner = nullptr;  // not owned
  IHUDOverlay* m_pSlotMachineOverlay = nullptr;     // not owned
  IHUDOverlay* m_pRestaurantInfoLayer = nullptr;    // not owned
  bool m_bBuilt = false;
  bool m_bButtonsLocked = false;
  bool m_bBadgeShown = false;
  bool m_bMovingThisUpdate = false;
  bool m_bSettled = false;
  float m_fHorizontalOffset = 0.0f;
  // The display's scale on the screen it was built for: below 1 on a screen
  // narrower than 16:9, so that the top bar keeps both its ends on screen.
  float m_fFitScale = 1.0f;
  float m_fSlideDistance = 0.0f;
  float m_fSlideOffset = 0.0f;
  float m_fSlideProgress = 0.0f;
  float m_fSlideSpeed = 2.2f;
  float m_fReferenceOffset = -0.07f;
  uint32_t m_partMask = 0;
  uint32_t m_badgeMask = 0;
  int m_iSlideDirection = 0;
  int m_iHideCounter = 0;
  int m_iMenuEvent = 0; // ShowDialog, or ShowAppState after a level's end

  SCoinBar m_coinBar;
  SXPAnimation m_xp;
  int m_iShownLevel = 1;
  int m_iShownTarget = 0;
  SCountDown m_coinCountDown{.rate = 100.0f, .minRate = 100.0f};
  SCountDown m_gemCountDown{.rate = 50.0f, .minRate = 20.0f};

  CButtonNode* m_pAddCoins = nullptr; // owned
  CButtonNode* m_pAddGems = nullptr;  // owned
  CButtonNode* m_pMenu = nullptr;     // owned
  CButtonNode* m_pTask = nullptr;     // owned
  CDialogArg m_addCoinsArg, m_addGemsArg, m_menuArg, m_taskArg;
  std::vector<CButtonNode*> m_generalButtons; // menu, task
  std::vector<CButtonNode*> m_menuButtons;    // add coins, add gems

  SScissorRect m_coinClip, m_xpClip;
  IObject* m_pCoinBounds = nullptr; // not owned
  IObject* m_pXPBounds = nullptr;   // not owned
  bool m_bStarReached[3] = {false, false, false};
  SEffectElement* m_stars[3] = {};
  SEffectElement* m_overflows[3] = {};
  SSpineElement* m_pTimer = nullptr;
  float m_fLevelTimerSpeed = 1.0f;
  std::vector<IObject*> m_occasionObjects;        // "Effect_Confetti", in layout order
  std::vector<SEffectElement*> m_occasionEffects; // drawn by the display, not their array
  SEffectElement* m_pOccasionEffect = nullptr;
  SEffectElement* m_pNoOccasionEffect = nullptr;
  std::list<uint32_t> m_coinQueue; // newest first

  Ulmara::CList<CRenderDataArray*> m_badgePart, m_gamePart, m_generalPart, m_menuPart; // owned
  STextRole m_texts[kTextRoles] = {{"Text_Coins"},
                                   {"Text_Gems"},
                                   {"Text_Customers_Remaining"},
                                   {"Text_Level_Target_Coins"},
                                   {"Text_XP"},
                                   {"Text_XPLevel"}};
  std::vector<IObject*> m_textObjects;
  STextElement* m_pBadgeCount = nullptr;

  // Emitters of the effect roles; null when the layout has none.
  Ulmara::MagicParticles::CEmitter* m_pCoinsGet = nullptr;
  Ulmara::MagicParticles::CEmitter* m_pGameCoinsUsed = nullptr;
  Ulmara::MagicParticles::CEmitter* m_pMenuCoinsUsed = nullptr;
  Ulmara::MagicParticles::CEmitter* m_pDiamondsUsed = nullptr;
  Ulmara::MagicParticles::CEmitter* m_pXPBar = nullptr;
  Ulmara::MagicParticles::CEmitter* m_pCoinsEarned = nullptr;
  Ulmara::MagicParticles::CEmitter* m_pDiamondsEarned = nullptr;
};

} // namespace Ovenfly
