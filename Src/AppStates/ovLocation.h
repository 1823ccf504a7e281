#pragma once
#include <memory>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"
#include "Framework/Core/ulValueTypes.h"
#include "Src/AppStates/ovAppState.h"

namespace Ulmara {
class CResourceBase;
class ISceneNode;
} // namespace Ulmara

namespace Ovenfly {

class CGameData;
class CLocationData;

// The restaurant screen between levels, registered as "Location": the
// current restaurant's kitchen without customers, the heads-up display and
// the dialogs over it. It loads the restaurant in stages behind the loading
// screen and keeps the game paused, so nothing in the kitchen runs or takes
// the pointer; the player acts through dialogs and leaves for a level, a
// restaurant map or the interior-upgrade screen.
class CLocation : public CAppState, public Ulmara::IEventHandler {
public:
  // The screen's render layers in drawing order, all after "Default".
  static constexpr const char* kLayers[] = {"TableAndApparatus", "BlurNode", "Dialog", "HUD", "CoinsEffects"};
  // The events the scene set-up registers.
  static constexpr int kEvents[] = {31, 23, 19, 29, 20, 21, 25, 26, 32, 64};

  CLocation(Ulmara::CApplication* application, Ulmara::CAppConfig* config);
  ~CLocation() override;

  void DeclareResources(const char* text) override;
  void OnEnter() override;
  void OnLeave() override;
  void HandleInput(float dt) override;
  void Update(float dt) override;
  void OnEvent(const Ulmara::SEvent* event) override;
  void SetSceneVisible(bool visible) override;

  void SetUpRestaurantScene();
  void BindRestaurantLayout();
  // A restaurant map's kind leaves for that map, 3 for the level, 5 for the
  // interior-upgrade screen; other kinds do nothing.
  void ShowScreen(int kind);

  bool IsLoading() const { return m_bLoading; }
  bool IsLoadingResources() const override { return m_bLoading; }
  int GetLeaveKind() const { return m_iLeaveKind; }
  bool IsPressed() const { return m_bPressed; }

private:
  // One loading stage; false while the frame ends there.
  bool RunLoadingStage();
  void OpenArrivalDialog();
  void RunPendingCommand();

  CGameData* m_pGameData;
  bool m_bLoading = true;
  bool m_bRestaurantRequested = false;
  bool m_bLoaderStarted = false;
  bool m_bRestaurantLoaded = false;
  // 0 to the level, 4 to a restaurant map, 5 to the interior-upgrade screen.
  int m_iLeaveKind = 0;
  float m_fAspectRatio = 1.0f;
  Ulmara::CResourceBase* m_pDebugFont = nullptr;
  bool m_bPressed = false;
  Ulmara::Vector2 m_pressPosition{-99.0f, -99.0f};
  // Scene nodes of the set-up, dropped when the screen is left.
  std::vector<std::unique_ptr<Ulmara::ISceneNode>> m_ownedNodes;
};

} // namespace Ovenfly
