#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"
#include "Src/Dialogs/Kit/ovBadgeIcon.h"
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Dialogs/Kit/ovFamilyDialogs.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovReturnRewards.h"

namespace Ovenfly {

class CEffectDataArray;
class CSpineDataArray;
class CSpriteDataArray;
class CTextDataArray;
struct SLocationSave;
struct SSpineElement;
struct STextElement;

// A restaurant's front page before entering it: level results by stars, six
// statistics bars, task, kitchen and interior completion, the restaurant's
// own values, its daily income with countdown and claim, badges of pending
// upgrades and, while a challenge is offered, the challenge part. Its
// buttons lead into the restaurant, to its kitchen or interior, or to help.
class CRestaurantInfoDialog : public CBaseDialogNode, public Ulmara::IEventHandler, public ILocationDialog {
public:
  static constexpr const char* kLayoutName = "Statistics";
  // Element ids, also the values the scripts know them by.
  enum EElement : int {
    ButtonClose = 1,
    ButtonClaim = 4,
    ButtonPlay = 0x100000,
    ButtonHelp = 0x200000,
    ButtonKitchen = 0x400000,
    ButtonInterior = 0x800000,
  };
  enum EIncomeState : int { Running = 1, Finished = 2, NoIncome = 4 };
  static constexpr int kBars = 6;

  // A bar whose middle part fills from the left under its scissor.
  struct SStatsBar {
    SScissorRect clip;
    CSpriteDataArray* top = nullptr;    // owned
    CSpriteDataArray* middle = nullptr; // owned
    CSpriteDataArray* bottom = nullptr; // owned
    float fraction = 0.0f;
    // Never below 0; a full bar may overflow its frame as the figures do.
    void SetFraction(float value);
    void Render();
    void Clear();
  };

  // Applies the wallet server's answer to a claim report.
  class GeneratingCoinsDelegate : public IRequestDelegate {
  public:
    explicit GeneratingCoinsDelegate(CGameData* gameData) : m_pGameData(gameData) {}
    void OnSuccess() override;

  private:
    CGameData* m_pGameData; // not owned
  };

  explicit CRestaurantInfoDialog(CGameData* gameData);
  ~CRestaurantInfoDialog() override;

  // The restaurant the next showing is for; the map that opens the dialog
  // loads its phrases.
  void SetLocation(int restaurant) override;
  int GetLocation() const override { return m_iLocation; }

  // Figures of the restaurant shown, from its save block and files.
  void ComputeStatistics();
  void SetupIncomeAndTasks();
  void FormatSpecialValues();
  void RefreshIncomeState();
  // The claim button's effect.
  void Claim();
  // What a button of that id does once released over it; false for an id
  // that is no button.
  bool Activate(int element);

  // Dialog base.
  void PublishScriptTable() override;
  bool BuildFromLayout() override;
  void OnShow() override;
  void Update(float dt) override;
  void Render() override;
  void Clear() override;
  void OnClosed() override;
  void SetOffset(const Vector2& offset) override;
  bool OnPointerUp(const Vector2& point) override;
  void SetUIActiveObj(bool enabled, int element) override;
  Vector2 GetElementPosition(int element) override;
  void OnEvent(const Ulmara::SEvent* event) override;

  // What tests and the tutorial functions read.
  int GetStarCount(int stars) const { return m_iStars[stars - 1]; }
  int GetLockedLevels() const { return m_iLocked; }
  int GetDailyIncome() const { return m_iDailyIncome; }
  int GetClaimAmount() const { return m_iClaimAmount; }
  int GetIncomeState() const { return m_eIncomeState; }
  bool IsClaimable() const { return m_bClaimable; }
  float GetTasksPercent() const { return m_fTasks; }
  float GetKitchenPercent() const { return m_fKitchen; }
  float GetInteriorPercent() const { return m_fInterior; }
  const std::string& GetSpecialText(int index) const { return m_specialTexts[index]; }
  const std::string& GetTimeLeftText() const { return m_timeLeftText; }
  float GetBarFraction(int bar) const { return m_bars[bar].fraction; }
  SStatsBar& GetBar(int bar) { return m_bars[bar]; }
  CButtonNode* GetButton(int element) const;
  const CBadgeIcon& GetKitchenBadge() const { return *m_pKitchenBadge; }
  const CBadgeIcon& GetInteriorBadge() const { return *m_pInteriorBadge; }
  GeneratingCoinsDelegate& GetGeneratingCoinsDelegate() { return *m_generatingCoins; }

private:
  // What an object of the layout is to the dialog.
  enum ERole : int {
    Other,
    Stars3Count,
    Stars2Count,
    Stars1Count,
    LockedCount,
    Special1,
    Special2,
    Special3,
    DailyIncome,
    TimeLeft,
    TasksPercent,
    KitchenPercent,
    InteriorPercent,
    TakeMoneyTitle,
    RestaurantPart,
    ClaimEffect,
    PuzzleCount,
    ChallengeCoins,
    ChallengeGems,
    ClockText,
  };
  // One object the dialog draws itself, with its role and filters.
  struct SPart {
    CRenderDataArray* array; // in m_root
    int role;
    int incomeMask;
    int place; // "PlaceNR", -1 without
    // "UI_ChallengePart": -1 without, else shown while the challenge part is
    // (1) or while it is not (0); "UI_ChallengePuzzlePart", -1 without.
    int challenge = -1;
    int puzzlePiece = -1;
  };
  // The claim effect's emitters run on the display's frames so that the
  // close can wait for them.
  class CClaimLayer : public IHUDOverlay {
  public:
    explicit CClaimLayer(CRestaurantInfoDialog& dialog) : m_dialog(dialog) {}
    void Update(float dt) override;
    void Render() override;

  private:
    CRestaurantInfoDialog& m_dialog;
  };

  SLocationSave* Block() const;
  CHUD* Hud() const;
  IChallengeManager* Challenges() const;
  bool ChallengeShown() const;
  void BindObject(IObject* object);
  void BuildStatsBar(SStatsBar& bar, IObject* container);
  void BindButton(int element, const char* name, IObject* object);
  // The texts' elements take the dialog's current texts.
  void ApplyTexts();
  void SetClockText();
  // The challenge part's objects shown or hidden by the challenge manager's
  // flag, the puzzle pieces of the levels not yet played hidden, and its
  // texts written.
  void ShowChallengePart();
  void PoseSpines();
  void RunIncomeCountdown();
  void RefreshBadges();
  bool AnyClaimEmitterRunning() const;
  void GoToRestaurant(int appState, int arrivalDialog, int levelSelectCloseEvent);
  void Send(int event, Ulmara::CEventArgs* args = nullptr);

  int m_iLocation = 1;
  int m_iLastLocation = 0;
  int m_iStars[3] = {};
  int m_iLocked = 0;
  int m_iLevelCount = 0;
  int m_iTaskCount = 0;
  int m_iIgnoredTasks = 0;
  float m_fTasks = 0.0f;
  float m_fKitchen = 0.0f;
  float m_fInterior = 0.0f;
  float m_fSpecials[3] = {};
  int m_iDailyIncome = 0;
  int m_iClaimAmount = 0;
  int m_iIncomePeriod = 0;
  float m_fStarBonus = 0.2f;
  int m_eIncomeState = NoIncome;
  bool m_bClaimable = false;
  bool m_bChallengeLoaded = false;
  float m_fClockTick = 0.0f;
  bool m_bRelayout = false;
  bool m_bHandlerAdded = false;
  std::string m_countTexts[4];
  std::string m_specialTexts[3];
  std::string m_incomeText;
  std::string m_timeLeftText;
  std::string m_percentTexts[3];

  std::array<SStatsBar, kBars> m_bars;
  // Made anew by each clear: their parts belong to the layout it lets go of.
  std::unique_ptr<CBadgeIcon> m_pKitchenBadge = std::make_unique<CBadgeIcon>();
  std::unique_ptr<CBadgeIcon> m_pInteriorBadge = std::make_unique<CBadgeIcon>();
  CRenderDataArray m_root;
  std::vector<SPart> m_parts;
  CEffectDataArray* m_pClaimEffect = nullptr; // in m_root
  SSpineElement* m_pStarSpines[4] = {};
  SSpineElement* m_pPies[3] = {};
  SSpineElement* m_pTimeBar = nullptr;
  CButtonNode* m_pClose = nullptr; // the base owns the buttons
  CButtonNode* m_pTakeMoney = nullptr;
  CButtonNode* m_pPlay = nullptr;
  CButtonNode* m_pKitchen = nullptr;
  CButtonNode* m_pInterior = nullptr;
  CButtonNode* m_pHelp = nullptr;
  CClaimLayer m_claimLayer{*this};
  // Shared with the server manager, which holds it weakly: an answer may
  // come after the dialog is gone.
  std::shared_ptr<GeneratingCoinsDelegate> m_generatingCoins;
};

} // namespace Ovenfly
