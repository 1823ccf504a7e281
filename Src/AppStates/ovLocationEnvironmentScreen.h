#pragma once
#include <memory>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"
#include "Framework/Core/Render/ulSceneNode.h"
#include "Framework/Core/ulValueTypes.h"
#include "Src/AppStates/ovAppState.h"

namespace Ulmara {
class CLayout2DRenderer;
class CRenderNode;
class CResourceBase;
} // namespace Ulmara

namespace Ovenfly {

class CEnvironmentData;
class CEnvironmentItem;
class CGameData;

// What the screen needs of the interior-upgrade dialog, the strip of buttons
// drawn over the interior; the dialog class derives from it.
class IEnvUpgradeDialog : public Ulmara::CQuickNode::Delegate {
public:
  // The dialog's reference object in scene units.
  struct SReference {
    float width = 0.0f;
    float height = 0.0f;
    float y = 0.0f;
  };
  virtual void Load() = 0;
  // Built from its layout and shown, moved down by the top bar's bottom edge.
  virtual void Open(float topOffset) = 0;
  // Closed and unloaded at once.
  virtual void Close() = 0;
  virtual bool IsUnder(const Ulmara::Vector2& point) = 0;
  virtual bool OnPointerDown(const Ulmara::Vector2& point) = 0;
  virtual bool OnPointerUp(const Ulmara::Vector2& point) = 0;
  virtual SReference GetReference() const = 0;
};

// The interior-upgrade screen, registered as "LocationEnvironment": the
// current restaurant's interior as one wide picture that the player pans
// sideways (drag and fling on touch screens, edge scrolling and the wheel
// with a mouse, a spring back into the soft range, and a move scripts can
// start), selecting an interior item to upgrade it.
class CLocationEnvironmentScreen : public CAppState, public Ulmara::IEventHandler {
public:
  enum EMotion : int { Dragging = 0, Inertia = 1, EdgeScroll = 2, EdgeBrake = 3, SpringBack = 4, Still = 5, AutoMove = 6 };
  // The render layers in drawing order, all after "Default".
  static constexpr const char* kLayers[] = {"EnvUpgrades", "BlurNode", "Dialog", "HUD"};
  static constexpr int kEvents[] = {31, 23, 107, 29, 25, 26, 39, 32, 64, 121};
  static constexpr int kRecentSteps = 5;

  CLocationEnvironmentScreen(Ulmara::CApplication* application, Ulmara::CAppConfig* config);
  ~CLocationEnvironmentScreen() override;

  void DeclareResources(const char* text) override;
  void OnEnter() override;
  // The information frame, when it is the top dialog, shows its item again
  // (only an item of this interior: an older one is gone).
  void RefreshTopInfoFrame();
  void OnLeave() override;
  void HandleInput(float dt) override;
  void Update(float dt) override;
  void OnEvent(const Ulmara::SEvent* event) override;
  void SetSceneVisible(bool visible) override;
  // Items caught in their active phase when the application was left play
  // it again from its start.
  void OnResume() override;

  // Called while the restaurant loader prepares the interior: the layout's
  // objects go to the interior data, then the saved upgrades.
  void CollectEnvItems() override;
  void RestoreEnvUpgrades() override;

  void TouchPress(const Ulmara::Vector2& point);
  void TouchRelease(const Ulmara::Vector2& point, float dt);
  void MousePress(const Ulmara::Vector2& point);
  void MouseRelease(const Ulmara::Vector2& point);
  // A held mouse button moved past a tap's reach pans the interior.
  void DragWithMouse();
  void UpdateMotion(float dt);
  // Moves the camera to the normalized position n (-1 at the right end, 1
  // at the left).
  void StartAutoMove(float target);
  void UpdateEdgeBand();
  void BuildScene();
  // Kinds 3 (level), 4 (restaurant screen), 5 (this screen) and the maps'.
  void SwitchToAppState(int kind);

  // The dialog manager's interior-upgrade dialog unless one is set here.
  void SetUpgradeDialog(IEnvUpgradeDialog* dialog) { m_pUpgradeDialog = dialog; }
  bool IsLoading() const { return m_bLoading; }
  bool IsLoadingResources() const override { return m_bLoading; }

  int m_eMotion = Still;
  int m_iLeaveMode = 0; // 3 to the level, 2 to the restaurant screen, 4 elsewhere
  bool m_bEnvironmentLoaded = false;
  bool m_bMoveTowardLarger = true;
  float m_fEdgeSpeed = 0.0f;
  float m_fEdgeAcceleration = 0.0f;
  bool m_bEdgeAccelerating = false;
  float m_fPreviousEdgeDepth = 0.0f;
  float m_fAutoSpeed = 0.0f;
  bool m_bAutoBraking = false;
  float m_fAutoBrakeAcceleration = -3.0f;
  float m_fAutoAcceleration = 1.0f;
  float m_fAutoTopSpeed = 2.0f;
  float m_fAutoTarget = 0.0f;
  bool m_bPressed = false;
  bool m_bInertia = false;
  float m_fInertiaSpeed = 0.0f;
  float m_fTimeSincePress = 0.0f;
  float m_fWheelTarget = 0.0f;
  float m_fWheelPosition = 0.0f;
  float m_afRecentSteps[kRecentSteps] = {};
  CEnvironmentItem* m_pCandidate = nullptr;
  Ulmara::Vector2 m_pressPosition;
  Ulmara::Vector2 m_previousPointer;
  Ulmara::Vector2 m_currentPointer;
  float m_fEdgeBandWidth = 0.0f;
  float m_fEdgeBandTop = 0.0f;
  float m_fAspectRatio = 1.0f;

private:
  CEnvironmentData* Interior() const;
  IEnvUpgradeDialog* UpgradeDialog() const;
  // Point relative to the camera.
  Ulmara::Vector2 CameraOffset() const;
  // One loading phase; false while the frame ends there.
  void RunLoadingPhase();
  void FinishLoading();
  void GrantBuyMore();
  void MoveAutomatically(float dt);
  void ReturnIntoRange(float dt);
  void ScrollAtEdges(float dt);
  void FollowWheel(float dt);
  void MoveByTouch(float dt);
  // The item under the point for the mouse (selectable and hit), with its
  // hover look brought up to date.
  bool IsUnder(CEnvironmentItem* item, const Ulmara::Vector2& point);
  bool InPanelArea(CEnvironmentItem* item, const Ulmara::Vector2& point) const;
  // A candidate whose panel is not already selected (or that has none).
  static bool SelectsOnTap(const CEnvironmentItem* item);
  // Back to the rest look: hovering and pressed panels shrink back.
  static void ResetPanelLook(CEnvironmentItem* item);
  void Select(CEnvironmentItem* item);
  void Deselect();
  // The player tapped away: a tutorial may keep the item selected.
  void DeselectOnInput();

  CGameData* m_pGameData;
  bool m_bLoading = false;
  bool m_bLayoutRequested = false;
  bool m_bEnvironmentReady = false;
  bool m_bWaitFrameDone = false;
  bool m_bSceneBuilt = false;
  IEnvUpgradeDialog* m_pUpgradeDialog = nullptr; // not owned
  // The list "%02d_EnvUpgrades" requested while loading; released on leaving.
  Ulmara::CResourceBase* m_pInteriorList = nullptr;
  std::unique_ptr<Ulmara::CLayout2DRenderer> m_pLayoutRenderer;
  // Scene nodes of the set-up, dropped when the screen is left.
  std::vector<std::unique_ptr<Ulmara::ISceneNode>> m_ownedNodes;
};

} // namespace Ovenfly
