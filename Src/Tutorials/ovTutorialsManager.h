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

class CGameData;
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

  void RequestHelpLayer();
  void ReleaseHelpLayer();
  bool IsHelpVisible() const;
  bool IsShadeVisible() const;
  void SetShadeShown(bool shown);
  void RecomputeShade();
  // The pieces of the loaded "InteractiveHelp" layout; they are forgotten
  // when its resources are released.
  void BindFrame();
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
