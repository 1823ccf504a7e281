#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Script/Lua/ulLuaExpose.h"
#include "Framework/Core/ulHashTable.h"
#include "Framework/Core/ulValueTypes.h"
#include "Src/Game/ovManagers.h"
#include "Src/Tutorials/ovTutorialFrame.h"
#include "Src/Tutorials/ovTutorialHint.h"
#include "Src/Tutorials/ovTutorialScript.h"

namespace Ulmara {
class CSpineAnimation;
}

namespace Ovenfly {

class CBaseDialogNode;
class CEnvironmentItem;
class CGameData;
class CLocationData;
class CRestaurantSelection;
class CShadeNode;
class IBaseArgInterface;

// Decides which tutorial scripts are live, hands them the game's events, lets
// one of them run, and remembers completions in the save tables. It also owns
// the tutorial box, its frame and the gesture hints that a running script
// shows.
class CTutorialsManager : public ITutorialsManager {
  ULMARA_LUA_EXPOSE(CTutorialsManager, "Ovenfly::CTutorialsManager");

public:
  // Where a box stands relative to its point, in compass order from North.
  static constexpr int kDirections = 8;
  // Four middles and four corners of each kind.
  static constexpr int kShadePieces = 12;
  // Box rectangle and screen bounds: smallest x, smallest y, largest x, largest y.
  struct SRect {
    float x0, y0, x1, y1;
    bool Inside(const SRect& outer) const { return x0 >= outer.x0 && y0 >= outer.y0 && x1 <= outer.x1 && y1 <= outer.y1; }
  };
  struct SPlacement {
    Vector2 center;
    int direction; // -1 without pointer
  };

  explicit CTutorialsManager(CGameData* gameData);
  ~CTutorialsManager() override;

  void OnEvent(const Ulmara::SEvent* event) override;

  void LoadConfig() override;
  void LoadAllTutorials(bool force) override;
  void LoadGeneralTutorials() override;
  void LoadLocationTutorials() override;
  void LoadLevelTutorials() override;
  void UnloadScripts() override;
  void SyncCompletedTutorials() override;

  void StartTutorial(const char* name);
  void SetTutorialRunning(bool running);
  void FinishTutorial();
  void StopTutorial() override;
  void SaveAsCompletedTutorial();
  // The kitchen-upgrade dialog's rows for a tutorial: selecting and sliding
  // act only while that dialog is on top; deselecting acts whether it is
  // open or not.
  void SelectKitchenUpgradesRow(const char* row);
  void SlideToKitchenUpgradeRow(const char* row);
  void DeselectKitchenUpgradeRow();
  void SetTutorialCompleted(const char* name);
  bool IsTutorialCompleted(const char* name) const;
  bool IsTutorialRunning() const override { return m_iRunning >= 0 && !m_bSuspended; }
  bool HasUnfinishedTutorial() const override { return IsTutorialRunning(); }
  bool IsBlocking() const override { return IsTutorialRunning(); }
  bool IsPaused() const override { return m_bSuspended; }
  void ClearPaused() override { m_bSuspended = false; }
  void StartTutorialDelay(float seconds) { m_fStartDelay = seconds; }
  // The wallet client reset the game's interface.
  void ForceEnd() override;
  void OnLevelFinished() override;
  void RestartScreenTutorials() override;

  // The interactive help.
  void CreateInteractiveHelp() override;
  bool CloseTutorialBox();
  void Update(float dt) override;
  bool OnPointerDown(const Vector2& point) override;
  void OnPointerUp(const Vector2& point) override;
  bool IsInstantShade() const override { return m_bShadeShownBeforeClose; }
  Ulmara::ISceneNode* GetTutorialNode() override { return m_pBoxNode.get(); }
  // Both hint nodes, in order, into the layer of the current scene.
  void AddAnimationNodes(const char* layer) override;
  int GetTopDialogID() const;

  // Fitting and placing the box.
  static std::array<Vector2, kDirections> BoxAnchors(const Vector2& size);
  // For the script's arrow argument: 1 to 8 a fixed side, -1 centred without
  // pointer, anything else the first side whose box fits the screen.
  static SPlacement PlaceBox(int arrow, const Vector2& point, const Vector2& size, const SRect& screen);
  // The girl shows when her reference point for the orientation fits.
  static bool GirlFits(bool normal, const Vector2& right, const Vector2& left, float aspect);
  // The text's size in layout units when wrapped at a width (0: at every
  // opportunity).
  using Measure = std::function<Vector2(float wrapWidth)>;
  struct STextFit {
    float wrap;
    Vector2 size;
  };
  // The wrap width whose text comes nearest the text area's shape.
  static STextFit ChooseWrap(float aspect, const Measure& measure);
  // Fits the box to the text (a phrase id when translating) and places it
  // for the request in m_vBoxPos and m_nBoxArrowArg.
  void FitBox(const char* text, bool translate, bool normal);
  // The girl when she fits (on her side, or on either), and the pointer.
  void ShowPointerAndGirl(bool eitherSide);

  // The script methods. Queries (Is..., Get...) never change the game.
  bool IsApparatusAutomaticSwitchedON(const char* name) const;
  bool IsAppstateRestaurantSelection(int stateId) const;
  bool IsChallengeActive() const;
  bool IsDialogActive() const;
  // Only restaurant 1 has the TV of the tutorials.
  bool IsEnvItemTVUpgraded() const;
  bool IsFirstLevelCompleted() const;
  bool IsInfoFrameTVOpened() const;
  bool IsLevelUpPending() const;
  bool IsLimitedDishUnlocked() const;
  bool IsLoadingTournamentLevels() const { return false; }
  bool IsLocationIncomeCompleted(int location) const;
  bool IsSpecialOfferMachineActive(int location) const;
  bool IsTournamentParticipationAvailable() const { return false; }
  bool IsRestaurantButtonVisible(int button) const;
  // -1 when no dialog is open.
  int GetActiveDialogID() const;
  int GetAchievementsCount() const;
  int GetApparatusUpgradeLevel(const char* name) const;
  int GetClaimedAchievementsCount() const;
  // The current restaurant's, or outside one the restaurant information's.
  int GetCompletedKitchenUpgradesCount() const;
  int GetCurrentStateID() const;
  float GetRestaurantScrollPosition() const;
  // "" for a state no map has.
  const char* GetRestaurantSelectionName(int stateId) const;
  const char* GetLanguage() const;
  int GetLocationNr() const;
  int GetPlayerXPLevel() const;
  int GetRestaurantInfoLocNr() const;
  float GetScreenAspect() const;
  int GetTasksClaimedCount() const;
  int GetTasksCompletedCount() const;
  int GetUnlockedLocCount() const;
  // Null without a dictionary that has the phrase.
  const char* GetPhrase(const char* phrase) const;
  int GetRequiredLevelForTournament() const { return -1; }

  // Interface control, positions and scrolling.
  void SetUIActive(bool active);
  void SetUIDialogActive(bool active, int dialog);
  void SetUIDialogActiveObj(bool active, int dialog, int object);
  void SetUIDialogActiveObjNr(bool active, int dialog, int object, int number);
  void SetUIActiveHUD(bool active);
  void SetUIActiveHUDObj(bool active, int part);
  void SetUIActiveGame(bool active);
  void SetUIActiveGameObj(bool active, int kind);
  void SetUIActiveLocations(bool active);
  void SetUIActiveLocationsObj(bool active, int kind);
  void SetUIActiveLocationsObjNr(bool active, int kind, int number);
  void SetUIInfoBottomActiveObj(bool active, const char* button, const char* item, int place);
  void DisableCupcakes(bool disabled);
  void Print(const char* text);
  Vector2 GetUIPositionDialog(int dialog, int object) const;
  Vector2 GetUIPositionHUD(int part) const;
  Vector2 GetUIPositionGame(int kind) const;
  Vector2 GetUIPositionRestaurantSelection(int kind) const;
  // (0, 0) with a log line for an appliance the restaurant lacks.
  Vector2 GetApparatusPos(const char* apparatus, const char* part, int place) const;
  // A table of the appliance, or nil; nil with a log line for an appliance
  // the restaurant lacks.
  Ulmara::CLuaRef GetApparatusInfo(const char* apparatus, const char* info) const;
  Vector2 GetCustomerPos(const char* object, int place) const;
  Vector2 GetEnvItemPos(const char* item, int place) const;
  Vector2 GetVector() const { return {0.0f, 0.0f}; }
  void MoveRestaurantScrollTo(Vector2 target);
  void SetRestaurantScrollEnabled(bool enabled);
  void SetRestaurantScrollSpeed(float factor);
  void SetEnvScrollEnable(bool enabled);
  void EnvironmentAutoMove(float target);

  // Kitchen, customers, interior items and the level timer.
  void SuspendAllApparatus();
  void ResumeAllApparatus();
  // A name no active appliance has reaches every active appliance.
  void SuspendApparatus(const char* name);
  void ResumeApparatus(const char* name);
  void SetApparatusActivePlace(bool active, const char* name, int place);
  void SuspendApparatusBase(const char* name);
  void SuspendApparatusOutput(const char* name, int place);
  void SetApparatusPartPaused(const char* name, const char* part, int place, bool paused);
  void PreventAllApparatusBurning(bool prevent);
  void PreventApparatusBurning(const char* name, bool prevent);
  void SetCustomCookingTime(bool enabled, float seconds);
  void SetElapsedCookingTime(float seconds, int place);
  void HandleNewAnimationDuration(const char* name, float seconds);
  void ResetAnimationDurations();
  void PlaceDishInApparatus(const char* apparatus, const char* dish, int place);
  void SetAllCustomersPaused(bool paused);
  void SetAllCustomersAcceptsDishes(bool accepts);
  void SetCustomerPaused(bool paused, int place);
  void SetCustomerAcceptsDishes(bool accepts, int place);
  void SuspendAllEnvItems();
  void ResumeAllEnvItems();
  void ResumeEnvItem(const char* item, int place);
  void AllowDeselect(bool allowed, const char* item, int place);
  void SetLevelTimeRunning(bool running);

  // The box, the shade and the hints as a script asks for them.
  bool ShowTutorialBox(Vector2 pos, const char* phrase, int arrow, bool closeOnTap, bool onDialog);
  bool ShowTutorialBox_Flipped(Vector2 pos, const char* phrase, int arrow, bool closeOnTap, bool onDialog);
  bool ShowTutorialBoxWithFormattedText(Vector2 pos, const char* phrase, const char* text, int arrow,
                                        bool closeOnTap, bool onDialog);
  void AutoClose(float seconds);
  void SetTutorialMoveableByAd(bool move);
  void Shade();
  void ShadeBySize(float width, float height, float x, float y, bool round);
  void ShowSwipeAnimation(Vector2 pos, Vector2 scale, const char* animation);
  void HideSwipeAnimation();
  void ShowSwirlAnimation(Vector2 pos, Vector2 scale, const char* animation);
  void HideSwirlAnimation();

  // What tests and the script methods read.
  const std::vector<CTutorialScript>& GetTutorials() const { return m_lstTutorials; }
  const std::vector<STutorialScriptFile>& GetScriptFiles() const { return m_lstScriptFiles; }
  // -1 for a name the id file lacks.
  int GetTutorialID(const char* name) const;
  const CTutorialScript* GetRunning() const { return m_iRunning >= 0 ? &m_lstTutorials[size_t(m_iRunning)] : nullptr; }
  STutorialHint& GetHint(size_t index) { return *m_hints[index]; }
  STutorialFrame& GetFrame() { return m_frame; }
  CShadeNode* GetShade() const;

  std::string m_szCurrentTutorial;
  float m_fStartDelay = 0.0f;
  bool m_bSuspended = false;
  bool m_bHelpLayerShown = false;

  // Box state.
  bool m_bBoxOnDialog = false;
  bool m_bCloseOnTap = false;
  bool m_bBoxPressed = false;
  bool m_bFollowHud = false;
  bool m_bBoxShown = false;
  bool m_bShadeShown = false;
  bool m_bShadeShownBeforeClose = false;
  bool m_bSavedBoxVisible = false;
  bool m_bSavedShadeVisible = false;
  bool m_bNormalOrientation = true;
  float m_fTextAspect = 1.0f;
  float m_fAutoCloseTime = 0.0f;
  float m_fBoxTime = 0.0f;
  Vector2 m_vTextAreaSize{0.0f, 0.0f};
  SRect m_rcScreen{-1.0f, -1.0f, 1.0f, 1.0f};
  int m_nArrowDirection = -1;
  int m_nBoxDialogID = 0;
  // The script's request and the fitted box.
  Vector2 m_vBoxPos{0.0f, 0.0f};
  std::string m_szBoxPhrase;
  int m_nBoxArrowArg = -1;
  Vector2 m_vBoxSize{0.0f, 0.0f};
  SRect m_rcBox{0.0f, 0.0f, 0.0f, 0.0f};
  Vector2 m_vBoxCenter{0.0f, 0.0f};
  // The shade's hole as the last script request set it: none darkens all.
  bool m_bShadeNoHole = true;

private:
  STutorialScriptFile& FileOf(const CTutorialScript& entry) { return m_lstScriptFiles[entry.file]; }
  size_t GetScriptFile(const std::string& script);
  void AddTutorial(const char* name, const char* script, int location, int level, int maxXpLevel);
  // One loading operation: the covered entries unload, and those that pass
  // the filter load again.
  template <class Covers, class Filter>
  void LoadTutorials(bool hideHints, bool force, Covers covers, Filter filter);
  void UnloadScript(CTutorialScript& entry);
  void LoadScript(CTutorialScript& entry, bool force);
  void RunScriptFile(STutorialScriptFile& file, bool force);
  // The last entry of the name; null when none has it.
  CTutorialScript* FindTutorial(const char* name);
  void MarkCompletedInSave(const char* name);
  void HideHints();

  // Forwarding events to the scripts.
  bool IsBlockingDialog(int kind) const;
  bool IsWalletDialogOnTop() const;
  bool CloudDialogOpen() const;
  void FollowDialogs(const Ulmara::SEvent* event);
  void SuspendForDialogs(const Ulmara::SEvent* event);
  void OfferEvent(const Ulmara::SEvent* event);
  // "Tutorials"[name].function, pushed when it is a function; false (logged)
  // when the table or the function is missing.
  bool PushScriptFunction(const std::string& name, const char* function) const;
  void CallHandleEvent(const std::string& name, const Ulmara::SEvent* event);

  // The box as the three Show methods share it: the request, the fitted
  // text, the girl and the pointer.
  void ShowBox(Vector2 pos, const char* text, bool translate, int arrow, bool closeOnTap, bool onDialog,
               bool normal);
  // The current restaurant's data; null without a real one.
  CLocationData* Location() const;
  // The restaurant map that is the current screen; null elsewhere.
  CRestaurantSelection* CurrentMap() const;
  // The first dialog of that kind, when its layout is loaded.
  CBaseDialogNode* LoadedDialog(int kind) const;
  // Every interior item of that name at that place (any place for -1).
  void ForEachEnvItem(const char* item, int place, const std::function<void(CEnvironmentItem&)>& f) const;

  void RequestHelpLayer();
  void ReleaseHelpLayer();
  bool IsHelpVisible() const;
  bool IsShadeVisible() const;
  void SetShadeShown(bool shown);
  void RecomputeShade();
  // The pieces of the loaded "InteractiveHelp" layout; they are forgotten
  // when its resources are released.
  void BindFrame();
  void BindShade();
  Ulmara::CSpineAnimation* GirlAnimation() const;
  void RelayoutBox();

  CGameData* m_pGameData;
  std::vector<CTutorialScript> m_lstTutorials;
  std::vector<STutorialScriptFile> m_lstScriptFiles;
  Ulmara::CHashTable<int, 256> m_htTutorialIDs;
  int m_iRunning = -1; // index into m_lstTutorials
  std::unique_ptr<CLayout2DNode> m_pBoxNode;
  std::vector<std::unique_ptr<STutorialHint>> m_hints;
  bool m_bHintsRequested = false;
  bool m_bHintsBound = false;
  STutorialFrame m_frame;
};

} // namespace Ovenfly
