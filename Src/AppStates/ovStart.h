#pragma once
#include <functional>

#include "Src/AppStates/ovAppState.h"

namespace Ulmara {
class CSaveModule;
}

namespace Ovenfly {

class CGameData;
struct SSelectionMapEntry;

// What the start state makes for each restaurant map: the map's state and
// its loading screen. An empty maker makes nothing (no loading screen; a map
// without a state is not registered).
struct SStartParts {
  std::function<Ulmara::IApplicationState*(const SSelectionMapEntry& map)> mapState;
  std::function<ILoadingScreen*()> loadingScreen;
};

// The game's first state, after the framework's start state: registers the
// game's resource lists, builds one state per restaurant map of the game
// configuration, reads both save files (writing the defaults where there is
// no usable one), sets the central object up once and switches to the
// screen the save record names. It never runs again after that switch.
class CStart : public CAppState {
public:
  CStart(Ulmara::CApplication* application, Ulmara::CAppConfig* config, SStartParts parts = {});

  void DeclareResources(const char* text) override;
  void OnEnter() override;
  void OnLeave() override;
  void Update(float dt) override;

  // Appends one entry per "RestaurantSelection" of the game configuration's
  // "RestaurantSelectionRequirements" to the central object's maps.
  void BuildSelectionMaps();

  bool IsFirstTime() const { return m_bFirstTime; }

  // Gives the central object the language codes of "Languages.xml".
  void ReadLanguages();

private:
  // True once both save records are loaded or written.
  bool LoadSaveFiles(Ulmara::CSaveModule& module);
  void SetUpOnce(Ulmara::CSaveModule& module);

  CGameData* m_pGameData;
  SStartParts m_parts;
  bool m_bFirstTime = true;
};

// Set once every save record of the run is loaded; process-wide.
inline bool g_bAllSavesLoaded = false;

} // namespace Ovenfly
