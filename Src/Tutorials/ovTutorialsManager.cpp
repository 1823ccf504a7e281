/*
 * Reads the list of tutorials from XML, keeps the scripts that fit the current screen loaded, and
 * runs one tutorial at a time. LoadConfig has to come first: it fills m_lstTutorials, whose
 * entries refer to script files by index, and the Load methods then choose among those entries.
 * StartTutorial records the name, has SetTutorialRunning turn it into the index m_iRunning, and
 * calls the script. FinishTutorial and StopTutorial undo that state, and only the former announces
 * it. Since m_iRunning is a position in m_lstTutorials, that list must keep its order while a
 * tutorial runs.
 */
#include "Src/Tutorials/ovTutorialsManager.h"

#include <tinyxml2.h>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Core/Script/Lua/ulLuaFunctionInl.h"
#include "Framework/Core/Script/ulScriptModule.h"
#include "Platform/System/Log.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovRefillCupcakesPanel.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Game/ovXmlRead.h"

namespace Ovenfly {

CTutorialsManager::CTutorialsManager(CGameData* gameData) : m_pGameData(gameData)
{
  m_hints.push_back(std::make_unique<STutorialHint>("SwipeAnimation", "Arrow_Anim"));
  m_hints.push_back(std::make_unique<STutorialHint>("SwirlAnimation", "Swirl_Anim"));
}

// The handler goes first, so no event reaches a manager that is being taken apart. StopTutorial is
// used because FinishTutorial would send an event.
CTutorialsManager::~CTutorialsManager()
{
  if (Ulmara::CEventDispatcher* dispatcher = m_pGameData ? m_pGameData->GetDispatcher() : nullptr)
    dispatcher->RemoveHandler(this);
  if (IsTutorialRunning())
    StopTutorial();
  UnloadScripts();
}

// Entries are appended, so this is meant to run once per manager. A file with no root or another
// root name adds nothing.
void CTutorialsManager::LoadConfig()
{
  WithXmlFile("XmlFile:Configs.TutorialsID", [this](const tinyxml2::XMLElement* root) {
    if (!root || std::string(root->Name()) != "TutorialsID")
      return;
    Xml::ForEachChild(root, "Tutorial", [this](const tinyxml2::XMLElement* element) {
      m_htTutorialIDs.Insert(Xml::Text(element, "Name").c_str(), Xml::Int(element, "ID"));
    });
  });
  WithXmlFile("XmlFile:Configs.Tutorials", [this](const tinyxml2::XMLElement* root) {
    if (!root || std::string(root->Name()) != "Tutorials")
      return;
    // The nesting in the file gives the two numbers. A tutorial at the root gets 0 and 0, one
    // directly in location 3 gets 3 and 0, and one in level 5 of that location gets 3 and 5.
    // Tutorials directly in a location get 0 as MaxXpLevel.
    auto add = [this](const tinyxml2::XMLElement* element, int location, int level, bool withXp) {
      AddTutorial(Xml::Text(element, "Name").c_str(), Xml::Text(element, "Script").c_str(), location, level,
                  withXp ? Xml::Int(element, "MaxXpLevel") : 0);
    };
    Xml::ForEachChild(root, "Tutorial", [&](const tinyxml2::XMLElement* element) { add(element, 0, 0, true); });
    Xml::ForEachChild(root, "Location", [&](const tinyxml2::XMLElement* location) {
      const int nr = Xml::Int(location, "Nr");
      Xml::ForEachChild(location, "Tutorial", [&](const tinyxml2::XMLElement* e) { add(e, nr, 0, false); });
      Xml::ForEachChild(location, "Level", [&](const tinyxml2::XMLElement* level) {
        const int levelNr = Xml::Int(level, "Nr");
        Xml::ForEachChild(level, "Tutorial", [&](const tinyxml2::XMLElement* e) { add(e, nr, levelNr, true); });
      });
    });
  });
}

void CTutorialsManager::AddTutorial(const char* name, const char* script, int location, int level, int maxXpLevel)
{
  m_lstTutorials.emplace_back(name, location, level, maxXpLevel, GetScriptFile(script));
}

// Tutorials that name the same script share one file entry, and so its loaded flag. An index stays
// right when the list grows, which a pointer might not.
size_t CTutorialsManager::GetScriptFile(const std::string& script)
{
  for (size_t i = 0; i < m_lstScriptFiles.size(); ++i)
    if (m_lstScriptFiles[i].script == script)
      return i;
  m_lstScriptFiles.push_back({false, "Scripts.Tutorials." + script, script});
  return m_lstScriptFiles.size() - 1;
}

int CTutorialsManager::GetTutorialID(const char* name) const
{
  const auto* entry = m_htTutorialIDs.Find(name);
  return entry ? entry->value : -1;
}

CTutorialScript* CTutorialsManager::FindTutorial(const char* name)
{
  CTutorialScript* found = nullptr;
  // The loop runs to the end, so the last of several equal names wins. SetTutorialRunning picks
  // the same one.
  for (CTutorialScript& entry : m_lstTutorials)
    if (name && entry.name == name)
      found = &entry;
  return found;
}

// Loading.

void CTutorialsManager::UnloadScript(CTutorialScript& entry) { FileOf(entry).loaded = false; }

void CTutorialsManager::RunScriptFile(STutorialScriptFile& file, bool force)
{
  // A script whose resource has not loaded yet is tried again at the next
  // loading of its tutorials; asking for it now would log it as missing.
  const Ulmara::CResourceBase* resource = FindResource(file.resourceName.c_str());
  // The checks run from left to right, so the script module is used only once it is known to
  // exist. A failed run also leaves the file marked as not loaded.
  file.loaded = resource && resource->IsLoaded() && Ulmara::g_pScriptModule &&
                Ulmara::g_pScriptModule->GetManager().RunScriptResource(file.resourceName.c_str(), force);
}

void CTutorialsManager::LoadScript(CTutorialScript& entry, bool force)
{
  if (IsTutorialCompleted(entry.name.c_str())) {
    entry.completed = true;
    return;
  }
  entry.completed = false;
  RunScriptFile(FileOf(entry), force);
}

// Covers chooses the entries to unload, and filter chooses which of them load again. In location
// 2, LoadLocationTutorials unloads the tutorials of every location but loads only those of
// location 2. A running tutorial that is covered is finished on the way.
template <class Covers, class Filter>
void CTutorialsManager::LoadTutorials(bool hideHints, bool force, Covers covers, Filter filter)
{
  CloseTutorialBox();
  if (hideHints)
    HideHints();
  for (size_t i = 0; i < m_lstTutorials.size(); ++i) {
    CTutorialScript& entry = m_lstTutorials[i];
    if (!covers(entry))
      continue;
    UnloadScript(entry);
    if (m_iRunning == int(i))
      FinishTutorial();
    if (filter(entry))
      LoadScript(entry, force);
  }
}

void CTutorialsManager::LoadAllTutorials(bool force)
{
  auto all = [](const CTutorialScript&) { return true; };
  LoadTutorials(false, force, all, all);
}

void CTutorialsManager::LoadGeneralTutorials()
{
  auto general = [](const CTutorialScript& entry) { return entry.kind == ETutorialKind::General; };
  LoadTutorials(true, false, general, general);
}

void CTutorialsManager::LoadLocationTutorials()
{
  const int location = m_pGameData ? m_pGameData->m_iCurrentLocation : 0;
  auto covers = [](const CTutorialScript& entry) { return entry.kind == ETutorialKind::Location; };
  LoadTutorials(true, false, covers, [location](const CTutorialScript& entry) {
    return location > 0 && entry.level == 0 && entry.location == location;
  });
}

// Without game data the location is 0, so the test for open stops before it uses the null pointer.
void CTutorialsManager::LoadLevelTutorials()
{
  const int location = m_pGameData ? m_pGameData->m_iCurrentLocation : 0;
  const int level = m_pGameData ? m_pGameData->GetCurrentLevelNr() : 0;
  // A level that already has a result replays without its tutorials.
  const bool open = location > 0 && level > 0 && m_pGameData->GetLevelResult(level) == 0;
  auto covers = [](const CTutorialScript& entry) { return entry.kind == ETutorialKind::Level; };
  LoadTutorials(true, true, covers, [=](const CTutorialScript& entry) {
    return open && entry.location == location && entry.level == level;
  });
}

void CTutorialsManager::UnloadScripts()
{
  for (CTutorialScript& entry : m_lstTutorials)
    UnloadScript(entry);
}

// Brings the saved completions and the entries' flags together in both directions. A completion
// known only to the save ends and unloads the tutorial; one known only to the entry is passed to
// SetTutorialCompleted.
void CTutorialsManager::SyncCompletedTutorials()
{
  for (size_t i = 0; i < m_lstTutorials.size(); ++i) {
    CTutorialScript& entry = m_lstTutorials[i];
    const bool saved = IsTutorialCompleted(entry.name.c_str());
    if (saved && !entry.completed) {
      UnloadScript(entry);
      // Completed first, so that its own finishing event is not offered to it.
      entry.completed = true;
      if (m_iRunning == int(i)) {
        CloseTutorialBox();
        HideHints();
        FinishTutorial();
      }
    } else if (!saved && entry.completed) {
      SetTutorialCompleted(entry.name.c_str());
    }
  }
}

// Running.

void CTutorialsManager::StartTutorial(const char* name)
{
  // The name must be set first, because SetTutorialRunning looks the tutorial up by it.
  m_szCurrentTutorial = name ? name : "";
  const bool found = PushScriptFunction(m_szCurrentTutorial, "StartTutorial");
  SetTutorialRunning(true);
  if (!found)
    return;
  lua_State* L = Ulmara::CLuaState::GetCurrentLua();
  Ulmara::PushToLua(L, this);
  Ulmara::LuaProtectedCall(1);
}

// Switching off stops without an event. Switching on the tutorial that already runs changes
// nothing.
void CTutorialsManager::SetTutorialRunning(bool running)
{
  if (!running) {
    if (IsTutorialRunning())
      StopTutorial();
    return;
  }
  if (m_szCurrentTutorial.empty() || (m_iRunning >= 0 && m_lstTutorials[size_t(m_iRunning)].name == m_szCurrentTutorial))
    return;
  // A tutorial explains the kitchen from its refill button, not the panel.
  if (CLocationData* location = Location(); location && location->m_pRefillPanel &&
                                            location->m_pRefillPanel->IsShown()) {
    location->m_pRefillPanel->SetShown(false);
    location->SetRefillButtonVisible(true);
  }
  for (size_t i = 0; i < m_lstTutorials.size(); ++i) {
    if (m_lstTutorials[i].name != m_szCurrentTutorial)
      continue;
    m_iRunning = int(i);
    if (!m_bHelpLayerShown)
      RequestHelpLayer();
  }
}

void CTutorialsManager::FinishTutorial()
{
  if (!IsTutorialRunning())
    return;
  // Stopping comes before the event, so a handler that starts another tutorial does not have it
  // cleared by this one's clean-up.
  StopTutorial();
  if (Ulmara::CEventDispatcher* dispatcher = m_pGameData ? m_pGameData->GetDispatcher() : nullptr)
    dispatcher->Send(int(EUserEventType::TutorialFinished));
}

void CTutorialsManager::StopTutorial()
{
  if (m_bHelpLayerShown)
    ReleaseHelpLayer();
  CloseTutorialBox();
  HideHints();
  // Runs the script file again so that its top-level assignments start over. This needs
  // m_iRunning, so the index is reset afterwards.
  if (m_iRunning >= 0)
    RunScriptFile(FileOf(m_lstTutorials[size_t(m_iRunning)]), true);
  m_iRunning = -1;
  m_szCurrentTutorial.clear();
}

void CTutorialsManager::ForceEnd()
{
  if (!IsTutorialRunning())
    return;
  if (GetRunning()->name == "SelectLocation") {
    SaveAsCompletedTutorial();
    SetTutorialCompleted("SelectLocation");
  }
  Update(0.0f);
  CloseTutorialBox();
  // If the update has already ended the tutorial, this returns without a second event.
  FinishTutorial();
}

void CTutorialsManager::OnLevelFinished()
{
  CloseTutorialBox();
  HideHints();
  // This already finishes a running level tutorial, with its event. The check below stops one of
  // another kind, without an event.
  LoadLevelTutorials();
  if (!m_szCurrentTutorial.empty() && IsTutorialRunning())
    StopTutorial();
  // A tutorial may have left the refill button inactive.
  if (CLocationData* location = Location(); location && location->m_pRefillButton)
    location->m_pRefillButton->AsButtonNode()->m_bInputEnabled = true;
  m_bCloseOnTap = m_bBoxPressed = m_bFollowHud = false;
  m_fAutoCloseTime = m_fBoxTime = 0.0f;
  // Whatever a tutorial froze runs again.
  ResumeAllApparatus();
  SetLevelTimeRunning(true);
  SetAllCustomersPaused(false);
  PreventAllApparatusBurning(false);
}

void CTutorialsManager::RestartScreenTutorials()
{
  // The level-start record that a restart goes back to holds the
  // completions of the run, so a finished tutorial stays unloaded; one that
  // was still running ends, and its script starts over with the level.
  LoadLevelTutorials();
}

void CTutorialsManager::HideHints()
{
  for (auto& hint : m_hints)
    hint->Hide();
}

} // namespace Ovenfly
