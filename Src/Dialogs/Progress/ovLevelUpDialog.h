#pragma once
#include <utility>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Dialogs/Kit/ovFamilyDialogs.h"

namespace Ovenfly {

class CCombinedText;
class CDialogArg;

// One row of the game configuration's "XPLevels" as the level-up dialog
// pays and explains it.
struct SLevelUpBonus {
  int coins = 0;
  int gems = 0;
  // "ButtonNr" and "ButtonInfo" of each "Unlocked".
  std::vector<std::pair<int, std::string>> unlocked;
  // The table's highest "Nr"; unlocks of levels beyond it do not happen.
  int highestLevel = 0;
};
// Read afresh at every show: a level without an entry, or with 0 coins or 0
// gems, pays both amounts of "DefaultLevel" when there is one.
SLevelUpBonus ReadLevelUpBonus(int level);

// The pop-up of a new experience level: pays the level's bonus coins and
// gems and counts them up before handing them to the heads-up display,
// unlocks the restaurants of that level, names what it unlocked with help
// buttons that explain it, and reports the level to the wallet server. With
// several levels pending, OK shows the next one in place once its pictures
// have loaded.
class CLevelUpDialog : public CBaseDialogNode, public ILevelUpDialog {
public:
  static constexpr const char* kLayoutName = "LevelUpXP";
  static constexpr float kCoinCountTime = 2.0f;
  static constexpr float kGemCountTime = 1.0f;
  static constexpr float kTickInterval = 0.2f;
  static constexpr float kHandOverDelay = 1.0f;
  // Element state bits: "Frame", "General", "Unlocked", anything else; and
  // the bit of objects drawn only on a restaurant map.
  enum EState : int { StateOther = 1, StateFrame = 2, StateGeneral = 4, StateUnlocked = 8, StateMap = 1 << 30 };
  // The scripts' table "LevelUp".
  enum EButton : int { ButtonOK = 1, ButtonHelp = 2 };
  static constexpr int kCasino = 9;

  explicit CLevelUpDialog(CGameData* gameData);
  ~CLevelUpDialog() override;

  // The dialog id that opened it; OK leads to the restaurant map after the
  // restaurant-complete dialog. Holds for one showing.
  void SetOpenedFrom(int dialog) { m_iOpenedFrom = dialog; }
  // While counting, the display's balances leave out what is still counted.
  void GetPendingBonus();
  // A level-up seen without a wallet session leaves the cloud sign-in prompt
  // pending; the next restaurant map to be built takes it and opens it.
  void SetCloudSignInPending(bool pending) override { m_bCloudSignInPending = pending; }
  bool IsCloudSignInPending() const { return m_bCloudSignInPending; }
  bool TakeCloudSignInPending() { return std::exchange(m_bCloudSignInPending, false); }

  bool OnPointerDown(const Vector2& point) override;
  bool OnPointerUp(const Vector2& point) override;
  void PublishScriptTable() override;
  void BeforeLoad() override;
  void RequestLayoutResources(bool whole) override;
  void OnClosed() override;
  void Update(float dt) override;
  void Clear() override;
  void SetUIActiveObj(bool enabled, int id) override;
  bool BuildFromLayout() override;
  void OnShow() override;
  void ReleaseLayout() override;

  // What tests read.
  int GetShownLevel() const { return m_iShownLevel; }
  int GetOpenedFrom() const { return m_iOpenedFrom; }
  int GetStateMask() const { return m_iStateMask; }
  int GetUnlockedCount() const { return m_iUnlockedCount; }
  int GetCoinsLeft() const { return m_iCoinsLeft; }
  int GetGemsLeft() const { return m_iGemsLeft; }
  int GetTotalCoins() const { return m_iTotalCoins; }
  int GetTotalGems() const { return m_iTotalGems; }
  bool IsWaitingForNextLevel() const { return m_bWaiting; }
  CButtonNode* GetOkButton() const { return m_pOkButton; }
  CDialogArg* GetOkArg() const { return m_pOkArg.get(); }
  // The help buttons in layout order.
  std::vector<CButtonNode*> GetHelpButtons() const;

private:
  struct SElement {
    IObject* object; // in the loaded layout
    int state;
    int level; // -1: every level
    int frame; // -1: every unlock count
    CButtonNode* button; // the object's button; null for others
  };
  struct SHelpButton {
    CButtonNode* button; // owned by the base's list
    int number;
    int frame;
    std::string info;
  };

  void AddLayoutRootObject(IObject* object) override;
  void Collect(IObject* object, const SElement& inherited);
  void AddButton(IObject* object, const SElement& element, const char* part);
  bool IsShown(const SElement& element) const;
  void ApplyVisibility();
  // Restaurants of the shown level open; answers the last one, 0 for none.
  int UnlockRestaurants(int highestLevel);
  void ShowUnlockText(int restaurant);
  void Pay();
  void CountCoins(float dt);
  void CountGems(float dt);
  void HandOver(float dt);
  // The display's counter counts the total on, its effect plays.
  void GiveToDisplay(bool coins);
  // The totals whose count or hand-over has not finished go to the display now.
  void HandOverNow();
  void ShowCount(const std::vector<IObject*>& texts, int total, int left);
  void RestartEffects(const std::vector<IObject*>& effects);
  // Requests the resources of the level's objects and remembers them.
  void RequestObjects(int level);
  void ReleaseObjects(std::vector<IObject*>& objects);
  void AdvanceToNextLevel();
  void ShowNextLevel();
  int PopPendingLevel();
  void ForgetParts();

  std::unique_ptr<CDialogArg> m_pOkArg;
  CButtonNode* m_pOkButton = nullptr; // owned by the base's list
  std::vector<SHelpButton> m_helpButtons;
  std::vector<SElement> m_elements;
  int m_iStateMask = StateUnlocked;
  int m_iOpenedFrom = 11;
  CCombinedText* m_pUnlockSource = nullptr; // owned by its text object
  // "Unlocked_Text" objects with their frame, in layout order.
  std::vector<std::pair<IObject*, int>> m_unlockTexts;
  std::vector<IObject*> m_levelNames;
  std::vector<IObject*> m_coinTexts;
  std::vector<IObject*> m_gemTexts;
  std::vector<IObject*> m_coinEffects;
  std::vector<IObject*> m_gemEffects;
  std::map<IObject*, float> m_savedTextSizes;
  std::vector<IObject*> m_requested;
  std::vector<IObject*> m_previousRequested;
  int m_iTotalCoins = 0;
  int m_iTotalGems = 0;
  int m_iShownLevel = -1;
  int m_iCoinsLeft = 0;
  int m_iGemsLeft = 0;
  int m_iUnlockedCount = 0;
  float m_fCoinRemainder = 0.0f;
  float m_fCoinRate = 0.0f;
  float m_fGemRemainder = 0.0f;
  float m_fGemRate = 0.0f;
  float m_fCoinTick = 0.0f;
  float m_fCoinHandOver = 0.0f;
  float m_fGemHandOver = 0.0f;
  bool m_bShown = false;
  bool m_bWaiting = false;
  bool m_bCloudSignInPending = false;
  int m_iNextLevel = -1;
  bool m_bLevelReported = false;
  // The display is hidden once per opening, however many levels it shows.
  bool m_bDisplayHidden = false;
};

} // namespace Ovenfly
