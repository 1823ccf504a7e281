#pragma once
#include <functional>

#include "Framework/Core/ulList.h"
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovManagers.h"

namespace Ovenfly {

class CBaseDialogNode;
class CDialogRenderer;
class CGameData;

// What the manager asks of dialogs whose classes build elsewhere; a dialog
// class answers by deriving from the interface.
class IResultScreen {
public:
  // Adds to the running total and shows the base value plus the total.
  virtual void AddToTotal(int amount) = 0;

protected:
  ~IResultScreen() = default;
};
class IInfoFrame {
public:
  virtual void SetInfoValue(int value) = 0;

protected:
  ~IInfoFrame() = default;
};
// The level-select dialog: what its close button sends (25 back to the map,
// 23 only closing it); its list's clip rectangle after a resolution change.
class ILevelSelectDialog {
public:
  virtual void SetCloseEvent(int event) = 0;
  virtual void UpdateClipRect() = 0;

protected:
  ~ILevelSelectDialog() = default;
};
// The screens' call on a resolution change: the level list clips anew.
void UpdateLevelListClip(IDialogManager* dialogs);
// The help pages, named by the layout property "UI_HelpInfoDialog"; objects
// of AnyPage (any other value, or none) are drawn with every page.
enum EHelpInfoPage : int {
  Dialog_Xp_Require = 0,
  Dialog_Bonus = 1,
  Dialog_No_Bonus = 2,
  Dialog_Next_Bonus = 3,
  Dialog_Earnings = 4,
  Dialog_Unlock_Casino = 5,
  Dialog_Unlock_Location = 6,
  AnyPage = 7,
};
// The help dialog: the page it opens on.
class IHelpDialog {
public:
  virtual void SetPage(int page) = 0;

protected:
  ~IHelpDialog() = default;
};
// The offers side, which the registry hands in: its pop-up delegate joins
// the wallet's and the backend's listeners once the dialogs are built, the
// store lists its products once the offers are known, and the pop-up flow's
// entrance pass.
class IOfferHooks {
public:
  virtual ~IOfferHooks() = default;
  virtual void OnDialogsBuilt(CGameData* gameData) = 0;
  virtual void Update() = 0;
  virtual void RunPopupFlow() = 0;
};

// Owns every dialog: builds all of them once, opens, queues and closes them,
// keeps the closing ones until their close has finished, pauses the game
// while dialogs are open and announces opened and closed dialogs (events 89
// and 112). The open stack is the renderer's. Game thread only.
class CDialogManager : public IDialogManager {
public:
  // Makes the dialog of one table entry.
  using DialogMaker = std::function<CBaseDialogNode*(const SDialogInfo& info, CGameData* gameData)>;

  // Builds the dialogs in construction order, then the renderer. The maker
  // (the registry's for the game's own classes) makes each entry's dialog;
  // an entry it leaves null, and every entry without a maker, is a plain
  // dialog base with its id and node name over the layout registered under
  // the node name.
  explicit CDialogManager(CGameData* gameData, IOfferHooks* offers = nullptr, const DialogMaker& maker = {});
  ~CDialogManager() override;

  void ShowDialog(int kind, bool overlay, int info) override;
  void CloseTopDialog() override;
  bool CloseDialog(int kind, bool process) override;
  void CloseAllDialogs(bool release, bool process) override;
  CBaseDialogNode* FindDialog(int kind) override;
  CBaseDialogNode* FindDialogByName(const char* name);
  void BringDialogToFront(int kind);
  void Update() override;
  bool ProcessClosingDialogs(bool sendEvent);
  void OpenDialogNow(CBaseDialogNode* dialog);
  void DestroyAllDialogs() override;
  void AddToResultScreens(int amount) override;

  CBaseDialogNode* GetTaskListDialog() override { return m_pTaskList; }
  bool IsDialogOpen(int kind) const override;
  bool IsTopDialog(int kind) const override;
  bool HasOpenDialogs() const override;
  int GetTopDialogKind() const override;
  void OnTopDialogPointerMove(const Vector2& point) override;
  bool OnTopDialogPointerDown(const Vector2& point) override;
  bool OnTopDialogPointerUp(const Vector2& point) override;
  bool GoBack() override;
  // The dialog asks to open itself (RequestOpen); false without one.
  bool TryOpen(int kind) override;
  void OnTimerEnded(int kind) override;
  // Every dialog's buttons.
  void SetButtonsActive(bool active) override;
  void RegisterButtonTables() override;
  void SetRestaurantInfoLocation(int location) override;
  void ResetSlotMachineDialog() override;
  void TryShowHolidayDailyBonus() override;
  void RefreshHolidayOccasion(const char* occasion) override;
  void TryOpenHoliday() override;
  void RefreshMerchandise() override;
  // The offer pop-up delegate's entrance pass.
  void RunOfferPopupFlow() override;
  void ResetProgressFlags() override;
  // The renderer lays its dialogs out for every resolution alike, so no
  // change of it needs the screen's layers shown again.
  bool MarkResolutionChanged() override { return false; }
  void ShowUpdates(int mode) override;
  // The restaurant-map dialogs' setters.
  void SetUnlockLocation(int location) override;
  int GetUnlockLocation() const override;
  void ShowComingSoon(bool forMap) override;
  void SetUnlockMapName(const char* name) override;
  int GetRestaurantInfoLocation() const override;
  void SuspendTopDialog() override;
  void ResumeTopDialog() override;
  bool SuspendBlur() override;
  void EndSliderDrag() override;
  float GetShadeFade() const override;
  float GetShadeTargetFade() const override;
  void SetShadeTargetFade(float fade) override;

  CDialogRenderer* GetRenderer() const { return m_pRenderer; }
  const Ulmara::CList<CBaseDialogNode*>& GetAllDialogs() const { return m_allDialogs; }
  const Ulmara::CList<CBaseDialogNode*>& GetLoadingQueue() const { return m_loadingQueue; }
  // The renderer's.
  Ulmara::CList<CBaseDialogNode*>& GetOpenStack();
  Ulmara::CList<CBaseDialogNode*>& GetClosingList();

  // The dialogs other code reaches through the manager.
  CBaseDialogNode* m_pChallengeStart = nullptr;
  CBaseDialogNode* m_pEnvironmentUpgrade = nullptr;
  CBaseDialogNode* m_pInfoFrame = nullptr;
  CBaseDialogNode* m_pMainMenu = nullptr;
  CBaseDialogNode* m_pLevelStart = nullptr;
  CBaseDialogNode* m_pLoseScreen = nullptr;
  CBaseDialogNode* m_pTaskList = nullptr;
  CBaseDialogNode* m_pKitchenUpgrades = nullptr;
  CBaseDialogNode* m_pWinScreen = nullptr;
  CBaseDialogNode* m_pLevelSelect = nullptr;
  CBaseDialogNode* m_pSpecialOffers = nullptr;
  CBaseDialogNode* m_pRestaurantInfo = nullptr;
  CBaseDialogNode* m_pTaskListHelp = nullptr;
  CBaseDialogNode* m_pOptions = nullptr;
  CBaseDialogNode* m_pLevelUp = nullptr;
  CBaseDialogNode* m_pSpecialOfferMachine = nullptr;
  CBaseDialogNode* m_pUnlockRestaurant = nullptr;
  CBaseDialogNode* m_pUnlockRestaurantSelection = nullptr;
  CBaseDialogNode* m_pSlotMachine = nullptr;

private:
  // The top open dialog once it is loaded; null otherwise.
  CBaseDialogNode* GetReadyTopDialog() const;
  void StoreReference(CBaseDialogNode* dialog);
  // Marked to release its resources, moved from the open stack to the
  // closing list.
  void StartClosing(CBaseDialogNode* dialog);
  // OnClosed, Clear, the font requests flushed, Unload.
  void Finish(CBaseDialogNode* dialog);
  // The first step's load and, for two-step dialogs, the second's.
  void LoadNow(CBaseDialogNode* dialog);
  void LoadSecondStep(CBaseDialogNode* dialog, bool background);
  void SendDialogEvent(int id, int kind, int appState);
  void RefreshHud();
  void ResumeWhenNothingOpen();
  int& GameStatus();

  CGameData* m_pGameData; // not owned
  Ulmara::CList<CBaseDialogNode*> m_allDialogs; // owned
  Ulmara::CList<CBaseDialogNode*> m_loadingQueue;
  CDialogRenderer* m_pRenderer; // owned
  IOfferHooks* m_pOffers;       // not owned
  int m_iNoStatus = 0;          // stands in while there is no game data
};

} // namespace Ovenfly
