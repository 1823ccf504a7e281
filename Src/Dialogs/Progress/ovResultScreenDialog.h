#pragma once
#include <memory>
#include <string>

#include "Framework/Core/Application/ulEvents.h"
#include "Src/Dialogs/Kit/ovBadgeIcon.h"
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Dialogs/Kit/ovDialogManager.h"
#include "Src/Dialogs/Progress/ovResultCountUp.h"

namespace Ovenfly {

class CCombinedText;
class CDialogArg;
struct SLevelState;

// What the win and lose screens have in common: the five buttons and their
// script ids, the achievements badge, the figure and title texts, paying
// the level's income once at show, the wallet report and the count-up.
class CResultScreenDialog : public CBaseDialogNode, public Ulmara::IEventHandler, public IResultScreen {
public:
  // The ids tutorial scripts pass for the buttons.
  enum EButtonId : int { ButtonAchievements = 1, ButtonContinue = 2, ButtonHelp = 4, ButtonLevelSelect = 8,
                         ButtonReplay = 16 };
  // The wallet's level status.
  enum EReportStatus : int { StatusFinished = 1, StatusCompleted = 2 };

  ~CResultScreenDialog() override;

  void PublishScriptTable() override;
  void Render() override;
  void OnClosed() override;
  void Clear() override;
  void SetOffset(const Vector2& offset) override;
  void SetUIActiveObj(bool enabled, int id) override;
  Vector2 GetElementPosition(int id) override;
  bool BuildFromLayout() override;
  void AddLayoutRootObject(IObject* object) override;
  void OnEvent(const Ulmara::SEvent* event) override;

  // Coins another dialog paid while the screen is open.
  void AddPaidCoins(int amount);
  void AddToTotal(int amount) override { AddPaidCoins(amount); }

  // What tests read.
  const CResultCountUp& GetCountUp() const { return m_countUp; }
  const CBadgeIcon& GetBadge() const { return *m_pBadge; }
  CButtonNode* GetButton(int id) const;
  const CDialogArg* GetContinueArg() const { return m_pContinueArg.get(); }
  bool IsChallenge() const { return m_bChallenge; }

protected:
  CResultScreenDialog(const char* nodeName, int kind, CGameData* gameData, const char* scriptTable,
                      const char* layoutNodeName, bool ownEffectCopies);

  // The screen's own parts; false for the common ones.
  virtual bool AddOwnPart(IObject* object, const std::string& part, const std::string& state) = 0;
  // Whether the help button takes part in the tutorial operations.
  virtual bool IsHelpButtonOffered() const { return true; }
  virtual void ForgetOwnParts() {}

  static SLevelState* LevelOf(CGameData* game);
  // Requests the chosen layout; the challenge state is taken at this point.
  void RequestLayout(const char* name);
  // Balance before = the coin balance; the amount goes into the balance,
  // the save is marked and event 69 tells of it.
  void Pay(int amount);
  void Report(int status, int bonus);
  // Customers lost and served, and the title with the level number.
  void ShowFigures();
  // Puts the phrase with the one number into the text's combined source.
  static void ShowFormatted(CCombinedText* source, IObject* text, int number);
  // The first listed bonus level at or above the highest level reached; 0
  // when there is none or the restaurant's levels are all behind.
  int NextBonusLevel() const;
  static void SetHelpPage(CGameData* game, int page);
  // Counting texts at "0", the offset below the display's bar, the count
  // started with the amounts and the display told of the dialog.
  void StartCountUp(int earnings, int tips, int bonus);
  void ShowBadge();
  CDialogArg& MakeArg(std::unique_ptr<CDialogArg>& slot);

  CResultCountUp m_countUp;
  // Built afresh with each layout, since a badge only ever adds parts.
  std::unique_ptr<CBadgeIcon> m_pBadge = std::make_unique<CBadgeIcon>();
  bool m_bChallenge = false;
  int m_iBalanceBefore = 0;
  std::unique_ptr<CDialogArg> m_pContinueArg;
  std::unique_ptr<CDialogArg> m_pLevelSelectArg;
  std::unique_ptr<CDialogArg> m_pAchievementsArg;
  std::unique_ptr<CDialogArg> m_pHelpArg;
  // Into the loaded layout; Clear forgets them before it is released.
  IObject* m_pTitle = nullptr;
  IObject* m_pLost = nullptr;
  IObject* m_pServed = nullptr;
  IObject* m_pBonusLevel = nullptr;
  IObject* m_pBonusCompleted = nullptr;
  CCombinedText* m_pTitleSource = nullptr;      // owned by its text object
  CCombinedText* m_pBonusLevelSource = nullptr; // owned by its text object

private:
  void AddObject(IObject* object);
  // Buttons by bit of their id, owned by the base's list.
  CButtonNode* m_pButtons[5] = {};
  const char* m_szScriptTable;
  const char* m_szLayoutNodeName;
};

} // namespace Ovenfly
