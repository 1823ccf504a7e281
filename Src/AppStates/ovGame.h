#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"
#include "Framework/Core/ulValueTypes.h"
#include "Src/AppStates/ovAppState.h"

namespace Ulmara {
class CSceneManager;
class ISceneNode;
} // namespace Ulmara

namespace Ovenfly {

class CGameData;
class CCoinsEffectsManager;
class CCustomer;
class CCustomerNode;
class CLocationData;
class IApparatus;
class IItemNode;
class COutputItem;
struct SCustomerState;
struct SLevelState;
struct SSaveData;

// The level screen, registered as "Game". Entering shows only the loading
// screen; the level then loads in stages, one per frame, and the scene is set
// up and shown once the restaurant is built. Events store a pending command
// that the next update carries out.
class CGame : public CAppState, public Ulmara::IEventHandler {
public:
  // The level's render layers in drawing order, all after "Default".
  static constexpr const char* kLayers[] = {"GameBackground",     "StandingChars", "CoinsEffects",
                                            "TableAndApparatus",  "ApparatusAnimation", "BlurNode",
                                            "GameDialogsHUD"};
  // The events the scene set-up registers, in order.
  static constexpr int kEvents[] = {31, 28, 23, 25, 26, 54, 18, 52, 53, 55, 19,
                                    29, 20, 21, 32, 63, 108, 17, 70, 69, 121, 64};

  CGame(Ulmara::CApplication* application, Ulmara::CAppConfig* config);
  ~CGame() override;

  void DeclareResources(const char* text) override;
  void OnEnter() override;
  void OnLeave() override;
  void HandleInput(float dt) override;
  void Update(float dt) override;
  void OnEvent(const Ulmara::SEvent* event) override;

  void SetSceneVisible(bool visible) override;
  void OnSuspend() override;
  void KeepApparatusUpgrade(int apparatusId, int level) override;
  SSaveData* GetLevelStartSave() override { return m_pSnapshot.get(); }
  void RevealApparatusUpgrade(const std::string& apparatusName) override;
  // Runs the reveals kept since the last level; a name the restaurant no
  // longer has is dropped.
  void StartPendingReveals();
  const std::vector<std::string>& GetPendingReveals() const { return m_pendingReveals; }

  // Leaves for a selection map (by its screen kind), the restaurant screen
  // (4) or the interior-upgrade screen (5); other kinds do nothing.
  void ShowScreen(int kind);
  void TakeSaveSnapshot();
  void RestoreSaveSnapshot();
  void SetUpLevelScene();
  // Missing files of the current restaurant or level: back to restaurant 1.
  void CheckLevelFiles();
  void BuildKitchenScene();
  // Hands a dragged item back to its appliance.
  void CancelDrag();

  // The level's own steps, in the order of a run.
  void ResetLevel();
  void PrepareLevelStart();
  void UpdateLevelTimer(float dt);
  void UpdateAppliances(float dt);
  void FinishPendingRepairs();
  void FinishLevel();
  // Items still on the appliances' places that are neither cooked nor burned.
  int CountUnfinishedItems() const;
  // Adds to one of the restaurant block's float counters (words 1343 to 1345)
  // when the current restaurant is that one.
  void AddSpecialCounter(int restaurant, int word, float amount);

  // Customers: the schedule by the level clock, spawning, the hand-over
  // between walking and standing nodes, time-up and the end collection.
  void PrepareCustomerSchedule();
  void UpdateCustomers(float dt);
  void TimeUp();
  // A record in state 6, reset; null when every place is in use.
  SCustomerState* PickFreeCustomer(bool fromBack);
  // The first free node of that place (-1: any), reset and taken; fatal
  // when there is none.
  CCustomerNode* GetFreeCustomerMoveNode(int place);
  CCustomerNode* GetFreeCustomerStandNode(int place);
  size_t GetScheduleCursor() const { return m_iScheduleCursor; }
  size_t GetNextCustomer() const { return m_iNextCustomer; }
  const std::vector<int>& GetTableStates() const { return m_tableStates; }
  bool IsCollectionRunning() const { return m_bCollectionRunning; }

  bool IsLoading() const { return m_bLoading; }
  bool IsLoadingResources() const override { return m_bLoading; }
  bool IsLevelStarted() const { return m_bLevelStarted; }
  bool IsSceneShown() const { return m_bSceneShown; }
  int GetLeaveKind() const { return m_iLeaveKind; }
  const SSaveData* GetSaveSnapshot() const { return m_pSnapshot.get(); }
  IItemNode* GetDragNode() const { return m_pDragNode; }
  void SetDragNode(IItemNode* node) { m_pDragNode = node; }
  bool IsDragConsumed() const { return m_bDragConsumed; }

protected:
  // One stage of the level loading; false while the frame ends there.
  bool RunLoadingStage();
  // The restaurant loader's next step; true once the level was started.
  bool AdvanceRestaurantLoader();
  // The restaurant's coin effects; null without the real ones.
  CCoinsEffectsManager* CoinsEffects() const;
  std::vector<IApparatus*> ActiveApparatus() const;
  // Every active appliance re-arms its places' effects where the kitchen now
  // draws them: at level start, once the visuals are refreshed, and after
  // the resolution changed.
  void ResetApplianceItems();
  void UpdateFrame(float dt);
  // Carries out the pending command; true when the frame ends there.
  bool RunPendingCommand();
  void UpdateRunning(float dt);
  // Status 1: the level-start dialog closes once the player started the level.
  void UpdatePaused();
  // Tells the achievements when a dialog pauses the level and when it runs
  // again, so their level clocks stand still meanwhile.
  void ReportPause(bool paused);
  void LeaveLevel();
  void ReplayLevel(bool completed);
  void RequestFastStart();
  bool ContinueFastStart();
  void UpdateEndWarning();
  // The pointer, in the order HandleInput offers it. The tutorial box answers
  // true when it took the press for itself.
  // Escape.
  void GoBack(int status);
  bool HandleTutorialBox(bool pressed, bool released, const Ulmara::Vector2& pressPoint,
                         const Ulmara::Vector2& releasePoint);
  bool IsShadeSettled() const;
  std::vector<CCustomerNode*> BusyStandNodes() const;
  void HandleKitchenMove();
  void HandleKitchenPress(const Ulmara::Vector2& point);
  void HandleKitchenRelease(const Ulmara::Vector2& point);
  // The dragged dish goes to the first hovered waiting customer that takes it.
  void ServeHoveredCustomer();
  void ApplyServingBonuses(CCustomerNode& node, const COutputItem& served, bool wasSatisfied);
  void HandleDialogInput(bool pressed, bool released, const Ulmara::Vector2& pressPoint,
                         const Ulmara::Vector2& releasePoint);
  // The central object's level counters and sounds.
  SLevelState* Level() const;
  void LoadLevelSounds();
  void ReleaseLevelSounds();
  // Customers.
  void SpawnNextCustomer();
  void CheckAllGone();
  // True once the level is over (command 8 set).
  bool CollectTables(float dt);
  bool OnCustomerEvent(int id, void* object);
  void CountLostCustomer();
  // Frees a node without touching the record it carried.
  static void ReleaseNode(CCustomerNode* node);
  bool IsMoveNode(const CCustomerNode* node) const;

  CGameData* m_pGameData;
  IItemNode* m_pDragNode = nullptr;
  bool m_bDragConsumed = false;
  std::unique_ptr<SSaveData> m_pSnapshot;
  // Appliances by name: the restaurant may be rebuilt before the level.
  std::vector<std::string> m_pendingReveals;
  int m_iLeaveKind = 0;
  std::vector<int> m_tableStates;
  float m_fWarningThreshold = 20.0f;
  float m_fFirstCollectionDelay = 3.0f;
  float m_fCollectionInterval = 0.5f;
  // Loading stages.
  bool m_bLoading = false;
  bool m_bRestaurantRequested = false;
  bool m_bLevelLoaderStarted = false;
  bool m_bRestaurantLoaded = false;
  bool m_bRestaurantResourcesReady = false;
  bool m_bSceneSetUp = false;
  bool m_bSceneShown = false;
  bool m_bHandlersRegistered = false;
  bool m_bCollectionRunning = false;
  float m_fCollectionTimer = 0.0f;
  // The schedule: the first entry not yet due and the first due entry not
  // yet spawned (indices into the restaurant's level customers).
  size_t m_iScheduleCursor = 0;
  size_t m_iNextCustomer = 0;
  float m_fScheduleTimer = 0.0f;
  float m_fSpawnCooldown = 0.0f;
  bool m_bAllGone = false;
  bool m_bLevelStarted = false;
  bool m_bStartPending = false;
  bool m_bPauseReported = false;
  bool m_bReplay = false;
  bool m_bWarningShown = false;
  bool m_bWarningSoundPending = false;
  bool m_bCelebrationPending = false;
  bool m_bTimeUp = false;
  Ulmara::Vector2 m_pointer{0.0f, 0.0f};
  float m_fAspectRatio = 1.0f;
  // Scene-owned nodes the set-up adds; deleted when the level is left.
  std::vector<std::unique_ptr<Ulmara::ISceneNode>> m_ownedNodes;
};

} // namespace Ovenfly
