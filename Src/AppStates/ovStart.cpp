/*
 * Carries the game from its resource lists to a map screen. DeclareResources requests what the
 * start needs, and OnEnter turns the game configuration into map entries with registered states.
 * Update then works as a gate: it waits for the resource loader and the save records, sets the
 * central object up once and switches to the saved map. OnLeave releases the start's XML files and
 * adjusts the font requests. The process-wide g_bAllSavesLoaded carries the save progress from one
 * update to the next.
 */
#include "Src/AppStates/ovStart.h"

#include "Framework/Core/Application/ulApplication.h"
#include "Framework/Core/Application/ulEnvController.h"
#include "Framework/Core/Application/ulModule.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Render/ulRenderModule.h"
#include "Framework/Core/Saves/ulSaveModule.h"
#include "Framework/Text/ulLanguageTags.h"
#include "Platform/System/Log.h"
#include "Src/Dialogs/Kit/ovSpineRenderer.h"
#include "Src/Game/ovGameConfig.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovPendingCalls.h"
#include "Src/Game/ovXmlRead.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Save/ovSaveDataView.h"
#include "Src/Save/ovSaveKeeper.h"
#include "Src/Game/ovNames.h"
#include "ZarN/ZFatal.h"

#include <tinyxml2.h>

namespace Ovenfly {
namespace {

using tinyxml2::XMLElement;

// The game's resource lists, each with the group it joins (none: the list
// only registers its resources).
constexpr std::pair<const char*, const char*> kResourceLists[] = {
    {"Configs/Common.res", "Common"},
    {"Configs/DialogsAll.res", "DialogsAll"},
    {"Configs/LoadingScreen.res", nullptr},
    {"Configs/Characters.res", "Characters"},
    {"Configs/Tutorials.res", "Tutorials"},
    {"Configs/TournamentFlags.res", "TournamentFlags"},
    {"Configs/XMLs.res", "XMLs"},
    {"Configs/LocationResources.res", nullptr},
    {"Configs/ShaderResources.xml", "Shaders"},
};
constexpr const char* kLoadingScreens[] = {"LoadingScreen", "LoadingScreenParadise", "LoadingScreenMountains"};
constexpr const char* kLanguages = "XmlFile:Configs.Languages";
// DeclareResources requests these and OnLeave releases the same list with the same flag, so a name
// added here stays balanced at both ends.
constexpr const char* kStartXmls[] = {kHints, kLanguages, kGameConfig};
constexpr const char* kTitleFont = "Font:GUI.Fonts.DR_Agu_Gold";
// Held from the start on: the tutorials manager reads the screen shade's
// alpha from it when the central object is set up, before the first map's
// background loads could bring it.
constexpr const char* kHelpLayout = "InteractiveHelp";
constexpr const char* kLoadingLayer = "LoadingLayer";

void StartLog(const char* text, const char* name) { Platform::System::LogTagged("Start", "%s %s", text, name); }

} // namespace

// The central object must exist before this state is made: its pointer is copied once here, and
// BuildSelectionMaps and Update use the copy without a null check.
CStart::CStart(Ulmara::CApplication* application, Ulmara::CAppConfig* config, SStartParts parts)
  : CAppState(application, config, StartScreen), m_pGameData(g_pGameData), m_parts(std::move(parts))
{
  using namespace Ulmara::ModuleId;
  for (int module : {Asset, Debug, Input, Render, Save, Sound})
    AddModule(module);
}

void CStart::DeclareResources(const char*)
{
  Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
  for (const auto& [list, group] : kResourceLists)
    manager->AddResourceList(list, group);
  for (const char* name : kLoadingScreens)
    Ulmara::CResourceManager::RequestResource(name, false);
  for (const char* name : kStartXmls)
    Ulmara::CResourceManager::RequestResource(name, true);
  Ulmara::CResourceManager::RequestResource(kHelpLayout, true);
  FindLanguageFonts();
  if (!manager->FindResource(kTitleFont))
    StartLog("no font", kTitleFont);
  InstallSpineRendering(*manager);
}

void CStart::OnEnter()
{
  if (Ulmara::g_pRenderModule)
    Ulmara::g_pRenderModule->GetSceneManager().InsertLayerAfter(kLoadingLayer, Ulmara::CSceneManager::kDefaultLayer);
  BuildSelectionMaps();
  MarkCurrent();
}

// Entries are appended without a look at those already there, so a second call would list every
// named map twice.
void CStart::BuildSelectionMaps()
{
  const XMLElement* root = RequireXmlDocument(kGameConfig)->FirstChildElement();
  const XMLElement* maps = root ? root->FirstChildElement("RestaurantSelectionRequirements") : nullptr;
  Xml::ForEachChild(maps, "RestaurantSelection", [this](const XMLElement* e) {
    const char* name = e->Attribute("Name");
    if (!name) {
      StartLog("a map without a name is left out of", kGameConfig);
      return;
    }
    SSelectionMapEntry map;
    map.name = name;
    // The stored kind is one above what AppStateKindFromName returns: a result of 4 is kept as 5,
    // which readers of the entry must allow for.
    map.kind = AppStateKindFromName(name) + 1;
    map.xpLevel = Xml::Int(e, "XPLevel");
    if (const char* dlc = e->Attribute("DlcName"))
      map.dlcName = dlc;
    Xml::ForEachChild(e, "MusicDlc", [&map](const XMLElement* music) {
      const char* packName = music->Attribute("Name");
      const char* dlc = music->Attribute("DlcExtension");
      const char* file = music->Attribute("FileExtension");
      // A missing or empty attribute drops this pack only; the map and its other packs stay.
      if (!Empty(packName) && !Empty(dlc) && !Empty(file))
        map.musicPacks.push_back({packName, dlc, file});
    });
    // The maker sees the entry with name, kind, level, DLC and music filled in, but with stateId
    // and loading not yet set.
    map.state = m_parts.mapState ? m_parts.mapState(map) : nullptr;
    if (map.state)
      map.stateId = m_pApplication->RegisterState(name, map.state);
    else
      StartLog("no state for the map", name);
    map.loading = m_parts.loadingScreen ? m_parts.loadingScreen() : nullptr;
    // The entry is kept even when no state was made, so code that picks a map has to check stateId
    // first, as Update does.
    m_pGameData->GetAppStateEntries().push_back(std::move(map));
  });
}

void CStart::Update(float dt)
{
  // Deferred calls run on every update, ahead of the checks below, so waiting for resources or
  // saves does not hold them up.
  RunDeferredCalls();
  Ulmara::CSaveModule* module = Ulmara::g_pSaveModule;
  if (!m_pGameData->IsAppActive() || !IsResourceLoaderIdle() || !module)
    return;
  if (!LoadSaveFiles(*module))
    return;
  if (m_bFirstTime) {
    m_bFirstTime = false;
    SetUpOnce(*module);
  }
  if (ILoadingScreen* loading = m_pGameData->GetLoadingScreen())
    loading->Update(dt);
  if (IServerManager* server = m_pGameData->GetServerManager())
    server->Update(dt);
  // A saved screen that is no map of this content starts on the first map.
  const SSelectionMapEntry* saved = m_pGameData->GetSavedSelectionState();
  // Zero counts as a usable state number; only a missing entry or a negative number leads to the
  // fallback map.
  if (!saved || saved->stateId < 0)
    saved = m_pGameData->GetAppStateEntry(RestaurantSelection);
  if (!saved || saved->stateId < 0)
    ZARN_FATAL("No state for the map \"RestaurantSelection\"");
  SwitchTo(saved->stateId);
}

bool CStart::LoadSaveFiles(Ulmara::CSaveModule& module)
{
  if (g_bAllSavesLoaded)
    return true;
  // Starts from true and lets each unfinished record set it back. With one record loaded and the
  // other pending it ends false, so the next update looks again.
  g_bAllSavesLoaded = true;
  for (const char* name : {kSaveDataName, kTutorialsSaveDataName}) {
    Ulmara::SSaveRecord* record = module.FindRecord(name);
    if (!record)
      ZARN_FATAL("Save record \"%s\" not registered", name);
    // A save folder that cannot be written does not keep the game from
    // starting: it plays from the defaults, written again later.
    if (record->loaded || (record->failed && record->writeFailed))
      continue;
    g_bAllSavesLoaded = false;
    // A busy module gets no new request; the record's turn comes on a later update.
    if (!module.IsIdle())
      continue;
    if (record->failed) {
      // A rejected file would be overwritten by the defaults: kept first.
      KeepSaveFilesAside(module, name, "save file rejected; starting from the defaults");
      module.Save(name, 0);
    } else {
      module.Load(name);
    }
  }
  return g_bAllSavesLoaded;
}

void CStart::SetUpOnce(Ulmara::CSaveModule& module)
{
  // LoadSaveFiles has already found both records, so the results are used unchecked. The casts
  // hold only while each name is registered with the matching data type.
  auto* data = static_cast<SSaveData*>(module.FindRecord(kSaveDataName)->data);
  auto* tutorials = static_cast<STutorialsSaveData*>(module.FindRecord(kTutorialsSaveDataName)->data);
  // With saving disabled no records are handed over here, which is why the save data is tested for
  // null below.
  if (module.IsEnabled())
    m_pGameData->SetSaveData(data, tutorials, &module);
  ReadLanguages();
  SSaveData* saved = m_pGameData->GetSaveData();
  if (saved && saved->languageChosen) {
    SelectLanguageFont(saved->language);
    if (Ulmara::CEnvController* environment = m_pGameData->GetEnvController())
      environment->SetLanguage(Ulmara::GetLanguageTag(saved->language));
  } else {
    m_pGameData->DetectAndApplyLanguage();
  }
  m_pGameData->CreateManagers();
  m_pGameData->LoadHints();
  ILoadingScreen* loading = m_pGameData->GetLoadingScreen();
  // The screen's resources are acquired before the load below, so that it can bring them in, and
  // the screen is shown only afterwards.
  if (loading)
    loading->AcquireResources();
  // Parks the fonts the saved language does not need, then loads.
  LoadRequestedResourcesNow();
  if (loading)
    loading->ShowOnLayer(kLoadingLayer);
}

void CStart::ReadLanguages()
{
  const XMLElement* root = RequireXmlDocument(kLanguages)->FirstChildElement();
  Xml::ForEachChild(root, "Language", [this](const XMLElement* e) {
    if (const char* id = e->Attribute("ID"))
      m_pGameData->AddLanguageCode(id);
  });
}

// The global pointer is read here instead of the member, which would still hold the old address
// once the central object is gone. Without save data the language is passed as -1.
void CStart::OnLeave()
{
  FlushPendingFontRequests();
  Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
  for (const char* name : kStartXmls)
    manager->ReleaseResource(name, true);
  // The central object may be gone when the application ends in this state.
  const SSaveData* saved = g_pGameData ? g_pGameData->GetSaveData() : nullptr;
  UpdateLanguageFontRequests(saved ? saved->language : -1);
}

} // namespace Ovenfly
