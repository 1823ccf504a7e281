#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"
#include "Framework/Core/Sound/ulSoundHandle.h"
#include "Src/Currency/ovCurrencyDelegate.h"
#include "Src/Currency/ovRequest.h"
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Dialogs/Kit/ovFamilyDialogs.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Game/ovGeometry.h"

namespace Ovenfly {

class CEffectDataArray;
class CHUD;
class CSpineDataArray;
class CSpriteDataArray;
class CTextDataArray;

// What the slot machine asks of the wallet client.
class ICasinoWallet {
public:
  virtual ~ICasinoWallet() = default;
  virtual bool IsOnline() = 0;
  virtual bool HasSession() = 0;
  virtual bool HasQueuedCasino() = 0;
  // "casino" with "type" and, for an index of 0 or more, "id".
  virtual void SendCasino(const char* type, int index, Currency::RequestDelegate* delegate) = 0;
  // A field of the stored "casino" answer; empty when none.
  virtual std::string GetAnswer(const char* key) = 0;
  virtual void ClearAnswers() = 0;
  // Registered once the wallet client exists; removed for good by the
  // dialog's destructor, which also makes requests still out forget the
  // request delegate.
  virtual void AddListener(Currency::CurrencyDelegate* listener) = 0;
  virtual void Forget(Currency::CurrencyDelegate* listener, Currency::RequestDelegate* delegate) = 0;
};

// The casino's slot machine: three reels, three spin buttons (each a bet
// with its cost and prizes), five groups of lights running their sequences
// and two blinking message texts. The outcome comes from the wallet server
// when it is online, else from the configured chances; a prize stays pending
// in the save record until its presentation has been shown.
class CSlotMachineDialog : public CBaseDialogNode, public Ulmara::IEventHandler, public ISlotMachineDialog {
public:
  static constexpr const char* kLayoutName = "SlotMachine";
  static constexpr const char* kConfigName = "XmlFile:Configs.SlotMachineLights";
  enum EElement : int { ButtonSpin = 0x20, ButtonClose = 0x100 };
  enum ESymbolType : int { Gem = 0, Coin = 1 };
  enum ERequest : int { NoRequest = 0, GetRequest = 1, ConsumeRequest = 2 };
  enum ELightGroup : int { Blue, Green, Violet, Yellow, Bottom, kLightGroups };
  static constexpr int kReels = 3;
  static constexpr int kIds = 100; // step and sequence ids 1 to 99

  struct SSymbol {
    int type = Coin;
    int subtype = 0;
    bool operator==(const SSymbol&) const = default;
  };

  struct SReelSettings {
    float delay = 0.0f;
    float spinTime = 0.0f;
    float startSpeed = 0.0f;
    float accelerate = 0.0f;
    float endSpeed = 0.0f;
    float maxSpeed = 0.0f;
  };

  // One reel: rows[0] enters the window, rows[1] to rows[3] are visible and
  // rows[2] is the pay line.
  struct SReel {
    enum EState : int { Stopped, Starting, Spinning, Settling };
    CSlotMachineDialog* owner = nullptr; // the dialog that holds the reel
    int index = 0;
    SSymbol rows[4];
    float position = 0.0f;
    float height = 0.3f;
    int state = Stopped;
    float speed = 0.0f;
    float velocity = 0.0f;
    float delayTimer = 0.0f;
    float spinTimer = 0.0f;
    int fed = 0;
    bool startSound = true;
    bool hold = false;
    SReelSettings settings;

    void Start();
    // Back at rest; the settings stay.
    void Stop();
    // Settles from where it stands.
    void Settle() { state = Settling; }
    // The result table's column becomes the visible rows.
    void TakeResult();
    bool ShowsResult() const;
    void Update(float dt);
    void Draw();
  };

  struct SLightChange {
    int group = Bottom;
    int number = 0;
    bool on = false;
  };
  struct SStepEntry {
    float time = 0.0f;
    float timer = 0.0f;
    int step = 0;
  };
  struct SSequence {
    int repeat = 0;
    int counter = 0;
    int next = 0;
    std::vector<SStepEntry> entries;
  };
  // A configured outcome: per reel a symbol, or none for a random one.
  struct SChance {
    float probability = 0.0f;
    std::array<bool, kReels> configured{};
    std::array<SSymbol, kReels> symbols{};
  };
  struct SLight {
    int group = Bottom;
    int number = 0;
    bool on = false;
    int alpha = 0;
    CSpriteDataArray* sprite = nullptr; // in m_root; null for a light without one
  };

  // The wallet client's answers to every "casino" command.
  struct SCasinoRequestDelegate : Currency::RequestDelegate {
    explicit SCasinoRequestDelegate(CSlotMachineDialog& dialog) : dialog(dialog) {}
    void OnSuccess(Currency::Request* request) override;
    void OnFailure(Currency::Request* request, bool willRetry) override;
    void OnCancelled(Currency::Request* request, int reason) override;
    CSlotMachineDialog& dialog;
  };
  // A login asks for an outcome the server may still hold.
  struct SCurrencyDelegate : Currency::CurrencyDelegate {
    explicit SCurrencyDelegate(CSlotMachineDialog& dialog) : dialog(dialog) {}
    void OnLoginSucceeded() override;
    CSlotMachineDialog& dialog;
  };

  // Null makes the wallet the game data's wallet client.
  explicit CSlotMachineDialog(CGameData* gameData, std::unique_ptr<ICasinoWallet> wallet = nullptr);
  ~CSlotMachineDialog() override;

  // Configuration.
  void LoadLightsConfig();
  void ClearConfig();
  // A light of the group with that number; the layout's light sprites add
  // theirs.
  void AddLight(int group, int number, CSpriteDataArray* sprite = nullptr);
  void SetLight(int group, int number, bool on);
  void UpdateLightSequence(float dt);
  void UpdateLightFades(float dt);
  void SwitchToWinSequence();

  // Play.
  void StartSpin(int index);
  void FillOtherRows();
  bool IsGemWinAllowed();
  void HandleCasinoAnswer();
  void HandleCasinoFailure(bool willRetry);
  void QueryPendingCasino();
  void SendConsume();
  void RefreshSpinButtons();
  bool RestorePendingWin();
  void ResetDisplay() override;
  void ShowMessage(const char* text, bool green, int count);
  void StartSpinLoopSound();
  void ShowCoinsWin(int prize, int subtype) { ShowWin(prize, subtype, Coin); }
  void ShowDiamondsWin(int prize, int subtype) { ShowWin(prize, subtype, Gem); }
  void UpdateWinEffects(float dt);
  void RenderWinEffects();
  // Random symbols as the machine draws them.
  static SSymbol RandomSymbol();
  static int RandomSubtypeExcept(int subtype);
  static SSymbol RandomSymbolExcept(const SSymbol& symbol);
  void SetRandomLosingLine();

  // Dialog base.
  void PublishScriptTable() override;
  bool BuildFromLayout() override;
  void OnShow() override;
  void Update(float dt) override;
  void Render() override;
  void Clear() override;
  void OnClosed() override;
  void SetOffset(const Vector2& offset) override;
  bool OnPointerDown(const Vector2& point) override;
  bool OnPointerUp(const Vector2& point) override;
  void SetUIActiveObjNr(bool enabled, int element, int index) override;
  void SetUIActiveObj(bool enabled, int element) override;
  Vector2 GetElementPosition(int) override { return {0.0f, 0.0f}; }
  void OnEvent(const Ulmara::SEvent* event) override;

  // What tests and the game read.
  const SSymbol& Result(int reel, int row) const { return m_result[reel][row]; }
  void SetResult(int reel, int row, const SSymbol& symbol) { m_result[reel][row] = symbol; }
  SReel& GetReel(int reel) { return m_reels[size_t(reel)]; }
  const SReelSettings& GetReelSettings(int reel) const { return m_reels[size_t(reel)].settings; }
  int GetCost(int button) const { return m_costs[button]; }
  // Button 0 to 2, subtype 0 to 2.
  int WinSize(int button, int subtype, int type) const;
  const std::vector<SChance>& GetChances() const { return m_chances; }
  const std::vector<SLightChange>& GetStep(int id) const { return m_steps[size_t(id)]; }
  const SSequence& GetSequence(int id) const { return m_sequences[size_t(id)]; }
  int GetWinSequence() const { return m_iWinSequence; }
  int GetHighestSequence() const { return m_iHighestSequence; }
  int GetCurrentSequence() const { return m_iSequence; }
  int GetCurrentEntry() const { return m_iEntry; }
  const std::vector<SLight>& GetLights() const { return m_lights; }
  bool IsSpinning() const { return m_bSpinning; }
  bool IsAwaitingAnswer() const { return m_bAwaitingAnswer; }
  int GetRequestKind() const { return m_iRequest; }
  int GetSpinIndex() const { return m_iSpinIndex; }
  bool IsPresenting() const { return m_bPresenting; }
  float GetPresentationTime() const { return m_fPresentationTime; }
  const std::string& GetMessage() const { return m_message; }
  bool IsMessageGreen() const { return m_bMessageGreen; }
  int GetBlinkCount() const { return m_iBlinkCount; }
  bool IsMessageVisible() const { return m_bMessageVisible; }
  int GetPendingCoins() const;
  int GetPendingGems() const;
  CButtonNode* GetSpinButton(int index) const { return m_pSpin[index]; }
  CButtonNode* GetBackButton() const { return m_pBack; }
  SCasinoRequestDelegate& GetRequestDelegate() { return m_requestDelegate; }
  SCurrencyDelegate& GetCurrencyDelegate() { return m_currencyDelegate; }

private:
  enum ERole : int { Other, Light, Symbol, PointsText, MessageText, WinPart };
  enum EEffect : int { CoinShowUp, DiamondShowUp, CoinTrail, DiamondTrail, CoinPoints, DiamondPoints, kEffects };
  // One array of the dialog's draw tree with its role.
  struct SPart {
    CRenderDataArray* array; // in m_root
    int role;
  };
  // The win presentation runs on the display's frames, above it.
  class CWinLayer : public IHUDOverlay {
  public:
    explicit CWinLayer(CSlotMachineDialog& dialog) : m_dialog(dialog) {}
    void Update(float dt) override { m_dialog.UpdateWinEffects(dt); }
    void Render() override { m_dialog.RenderWinEffects(); }

  private:
    CSlotMachineDialog& m_dialog;
  };

  CHUD* Hud() const;
  SSaveData* Save() const;
  void Send(int event, Ulmara::CEventArgs* args = nullptr);
  void PlaySound(int id);
  void StopLoopSound();
  bool IsLoopSoundPlaying() const;
  // The main dictionary's phrase "<format with n>"; the id itself when missing.
  std::string Phrase(const char* format, int n) const;
  void SetPending(int coins, int gems);
  void CreditPendingWin();
  void DecideLocalOutcome(int spins);
  void SetPayLine(const SSymbol& symbol);
  void ShowWin(int prize, int subtype, int type);
  void EvaluateSpin();
  void StartSequence(int id);
  bool LastReelStopped() const { return m_reels[kReels - 1].state == SReel::Stopped; }
  bool AnySpinButtonTakes(const Vector2& point);
  void BindObject(IObject* object);
  // Drops what the last build bound.
  void ForgetLayout();
  void StopWinEmitters();
  void UpdateBand();
  void BlinkMessage(float dt);
  void RecheckLoopSound();

  std::unique_ptr<ICasinoWallet> m_pWallet;
  SCasinoRequestDelegate m_requestDelegate{*this};
  SCurrencyDelegate m_currencyDelegate{*this};
  CWinLayer m_winLayer{*this};

  // Configuration.
  std::array<std::vector<SLightChange>, kIds> m_steps;
  std::array<SSequence, kIds> m_sequences;
  int m_iWinSequence = 1;
  int m_iHighestSequence = 0;
  int m_costs[kReels] = {};
  int m_winSizes[kReels][3][2] = {};
  std::vector<SChance> m_chances;
  std::vector<SLight> m_lights;
  int m_iSequence = 0; // 0: no current entry
  int m_iEntry = 0;

  // Play.
  std::array<SReel, kReels> m_reels;
  SSymbol m_result[kReels][3];
  bool m_bSpinning = false;
  bool m_bWinEvaluated = false;
  bool m_bTrailPending = false;
  float m_fTrailTimer = 0.0f;
  bool m_bAwaitingAnswer = false;
  int m_iRequest = NoRequest;
  int m_iSpinIndex = 0;
  bool m_bPresenting = false;
  float m_fPresentationTime = 0.0f;
  int m_iPresentedType = Coin;
  int m_iPresentedSubtype = 0;
  int m_iconAlpha[kReels] = {};
  bool m_bIconsSet = false;
  std::array<bool, kReels> m_showUp{};
  bool m_bNeedsInitialDisplay = true;
  bool m_bLastReelWasStopped = true;

  // Messages.
  std::string m_message;
  bool m_bMessageGreen = true;
  bool m_bBlinking = false;
  bool m_bMessageVisible = false;
  float m_fBlinkTimer = 0.0f;
  float m_fBlinkPeriod = 0.6f;
  int m_iBlinkCount = 0;

  // Sounds.
  Ulmara::SSoundHandle m_loopSound;
  bool m_bLoopSoundPending = true;
  bool m_bRecheckLoopSound = false;

  // Layout.
  CRenderDataArray m_root;
  std::vector<SPart> m_parts;
  CButtonNode* m_pSpin[kReels] = {}; // the base owns the buttons
  CButtonNode* m_pBack = nullptr;
  CButtonNode* m_pPressed = nullptr;
  Vector2 m_reelPositions[kReels] = {};
  SScissorRect m_band;
  IObject* m_pBandObject = nullptr; // not owned, the first reel dummy
  // Symbol sprites by type and subtype; the first symbol part draws the reels.
  CSpriteDataArray* m_pSymbols[2][3] = {};
  CRenderDataArray* m_pPoints = nullptr;
  CTextDataArray* m_pPointsText = nullptr;
  CTextDataArray* m_pOrange = nullptr;
  CTextDataArray* m_pGreen = nullptr;
  CSpineDataArray* m_pWinSpine = nullptr;
  // Each kind's effect objects in layout order; their emitters count one
  // per reel.
  std::array<std::vector<CEffectDataArray*>, kEffects> m_effects;
  std::string m_pointsText;
  bool m_bHandlerAdded = false;
};

} // namespace Ovenfly
