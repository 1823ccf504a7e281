#pragma once
#include <span>

#include "Framework/Core/Application/ulApplicationEvent.h"
#include "Framework/Core/Application/ulApplicationState.h"
#include "Framework/Core/Application/ulEvents.h"
#include "Src/Dialogs/Kit/ovScreenBlurShaderNode.h"
#include "Src/Game/ovManagers.h"

namespace Ulmara {
class CSceneManager;
}

namespace Ovenfly {

class CLocationData;

// The pending command that means none.
constexpr int kNoCommand = 11;

// The base of every game screen: a framework state with its screen kind
// (EAppStateKind) and the three operations the central object calls on the
// current screen (SetSceneVisible, OnSuspend, OnResume; nothing by default).
//
// Screens never change their scene or switch inside an event call: they store
// a pending command and carry it out at the start of their next update.
class CAppState : public Ulmara::IApplicationState, public IAppStateScreen, public ISceneLayerSwitch {
public:
  // The layers every screen shows the loading screen and interstitials on.
  static constexpr const char* kInterstitialLayer = "InterstitialNode";
  static constexpr const char* kLoadingLayer = "LoadingLayer";

  CAppState(Ulmara::CApplication* application, Ulmara::CAppConfig* config, int kind);
  ~CAppState() override;

  // While the dialogs' blurred capture stands in for the scene, the scene's
  // layers are not drawn.
  void ShowSceneLayers(bool shown) override { SetSceneVisible(shown); }

  int GetKind() const { return m_iKind; }
  void HandleInput(float) override {}

  void SetPendingCommand(int command) { m_iPendingCommand = command; }
  int GetPendingCommand() const { return m_iPendingCommand; }

protected:
  // The pending command, reset to none.
  int TakePendingCommand();
  // Queues the state with that id to stay until it asks to leave, and moves
  // on to it; the application switches after this frame's update.
  void SwitchTo(int stateId);
  // Moves on to the next queued state (with none, the application exits).
  void MoveOn();
  // Every application command of a screen goes through here.
  virtual void PostAppCommand(const Ulmara::CApplicationEvent& command);
  // Marks this screen current in the central object.
  void MarkCurrent();
  // The framework modules the restaurant's screens keep active.
  void AddScreenModules();
  // The handler hears the events until Unsubscribe (once; under the
  // dispatcher's lock).
  void Subscribe(Ulmara::IEventHandler* handler, std::span<const int> events);
  void Unsubscribe();
  // The dialogs' background starts over without a captured picture; the
  // scene shows again if the background had hidden it.
  void ResetDialogBackground();

  // What the kitchen screens share. The current restaurant; null without
  // the real restaurant data.
  static CLocationData* Location();
  // The render module's scene; null without one.
  static Ulmara::CSceneManager* Scene();
  static void SetLayerVisible(const char* name, bool visible);
  // Inserts the layers after "Default", in this drawing order.
  static void InsertLayers(std::span<const char* const> layers);
  // A kitchen screen's layers, hidden, with the loading layer and the
  // interstitials' before it drawn over the last of them.
  static void InsertKitchenLayers(std::span<const char* const> layers);
  // The groups every kitchen screen loads in the background, and the
  // loading screen's resources.
  void DeclareScreenResources();
  // Requests the restaurant's layout list "%02d_Location": its nested lists
  // and its members that are not shared.
  static void RequestRestaurantList(int location);
  // Loads the restaurant's own texts now and adds them to the game's
  // dictionaries, unless they are loaded or missing.
  static void LoadLocationDictionary(int restaurant);
  // The start of a kitchen screen's frame: the queued window calls, then,
  // while the game is active (else false), the loading screen, the music and
  // the queued dialogs.
  bool BeginScreenUpdate(float dt);
  // While the loading screen shows, the frame ends (true); it goes once
  // nothing loads and a dialog is open.
  static bool HoldForLoadingScreen();
  // Once a frame after the screen's own work: the heads-up display, the open
  // dialogs under it, the top dialog and the dialogs' background, and the
  // central object's bookkeeping.
  void UpdateScreenParts(float dt);

  int m_iKind;
  int m_iPendingCommand = kNoCommand;

private:
  Ulmara::IEventHandler* m_pSubscriber = nullptr; // this screen, while subscribed
};

} // namespace Ovenfly
