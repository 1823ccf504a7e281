#pragma once
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Saves/ulSaveModule.h"
#include "Framework/Core/Script/ulResourceScript.h"
#include "Framework/Core/Script/ulScriptModule.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Dialogs/Kit/ovShadeNode.h"
#include "Src/Tutorials/ovTutorialsManager.h"
#include "Tests/Ovenfly/GameDataTestSupport.h"
#include "Tests/Common/NullManagers.h"

// A dialog manager whose open dialogs the test sets; the last is on top.
class TutorialsTestDialogs : public FakePart<Ovenfly::NullDialogManager> {
public:
  using FakePart::FakePart;
  int GetTopDialogKind() const override { return open.empty() ? 0 : open.back(); }
  bool IsDialogOpen(int kind) const override { return std::find(open.begin(), open.end(), kind) != open.end(); }
  bool HasOpenDialogs() const override { return !open.empty(); }
  int GetRestaurantInfoLocation() const override { return infoLocation; }
  std::vector<int> open;
  int infoLocation = 0;
};

// A heads-up display slid down by the offset the test sets.
class TutorialsTestHUD : public FakePart<Ovenfly::NullHUD> {
public:
  using FakePart::FakePart;
  float GetDialogOffset() const override { return offset; }
  bool MovedThisUpdate() const override { return moved; }
  float offset = 0.0f;
  bool moved = false;
};

// The restaurant data's level number as the test sets it.
class TutorialsTestLocation : public FakePart<Ovenfly::NullLocationData> {
public:
  using FakePart::FakePart;
  int GetLevelNr() const override { return level; }
  int level = 0;
};

// The real tutorials manager in a central object with a script module whose
// errors are collected. Tutorial scripts are files of the test folder,
// registered as "Scripts.Tutorials.<script>".
class TutorialsTest : public GameDataTest {
protected:
  void SetUp() override
  {
    GameDataTest::SetUp();
    module = std::make_unique<Ulmara::CScriptModule>();
    Ulmara::g_pScriptModule = module.get();
    Ulmara::FunctionMember<TutorialsTest, void, const char*> onError(this, &TutorialsTest::OnScriptError);
    State().SetErrorHandler(&onError);
    State().MakeCurrent();
    saveModule = std::make_unique<Ulmara::CSaveModule>();
  }
  void TearDown() override
  {
    GameDataTest::TearDown();
    Ulmara::g_pScriptModule = nullptr;
    module.reset();
  }

  Ulmara::CLuaState& State() { return module->GetManager().GetState(); }
  void OnScriptError(const char* text) { scriptErrors.emplace_back(text); }

  // A script file and its resource, loaded.
  void AddScript(const std::string& script, const std::string& text)
  {
    std::ofstream(TestDir() + "/" + script + ".lua") << text;
    Ulmara::CResourceManager* resources = Ulmara::CResourceManager::GetInstance();
    Ulmara::CResourceScript::CParams params;
    params.scriptManager = &module->GetManager();
    auto* resource = new Ulmara::CResourceScript(script + ".lua", resources, params);
    resources->AddResource(("Scripts.Tutorials." + script).c_str(), resource);
    // As the game's group of tutorial scripts holds them.
    Ulmara::CResourceManager::Request(resource, false);
    resource->BeginLoad();
    resource->EndLoad();
  }

  // The central object with the manager, initialised over the two
  // configuration files.
  Ovenfly::CTutorialsManager& Ready(const Tools::TutorialsIdXml& ids, const Tools::TutorialsXml& config)
  {
    WriteXml("XmlFile:Configs.TutorialsID", "TutorialsID.xml", Tools::WriteTutorialsIdXml(ids));
    WriteXml("XmlFile:Configs.Tutorials", "Tutorials.xml", Tools::WriteTutorialsXml(config));
    Ovenfly::SGameParts parts = AllParts();
    parts.tutorials = [this](Ovenfly::CGameData& central) -> Ovenfly::ITutorialsManager* {
      return manager = new Ovenfly::CTutorialsManager(&central);
    };
    parts.dialogs = [this](Ovenfly::CGameData&) -> Ovenfly::IDialogManager* {
      return dialogs = new TutorialsTestDialogs(log, "Dialogs");
    };
    parts.screenShade = [](Ovenfly::CGameData&) -> Ovenfly::IGamePart* { return new Ovenfly::CShadeNode(); };
    parts.hud = [this](Ovenfly::CGameData&) -> Ovenfly::IHUD* { return hud = new TutorialsTestHUD(log, "HUD"); };
    parts.locationData = [this](Ovenfly::CGameData&) -> Ovenfly::ILocationData* {
      return location = new TutorialsTestLocation(log, "LocationData");
    };
    AdjustParts(parts);
    Ovenfly::CGameData& central = Make(true, std::move(parts));
    central.SetSaveData(data.get(), tutorials.get(), saveModule.get());
    central.Init();
    return *manager;
  }

  // A fixture's own parts in place of the ones above.
  virtual void AdjustParts(Ovenfly::SGameParts& /*parts*/) {}

  void Send(Ovenfly::EUserEventType id, Ulmara::CEventArgs* args = nullptr) { dispatcher.Send(int(id), args); }
  void SendDialog(Ovenfly::EUserEventType id, int dialog)
  {
    Ovenfly::CDialogArg arg;
    arg.m_iDialogId = dialog;
    Send(id, &arg);
  }

  // A global of the script state as text ("nil" when unset).
  std::string Global(const char* expression)
  {
    lua_State* L = State().GetState();
    const std::string chunk = "return tostring(" + std::string(expression) + ")";
    if (luaL_dostring(L, chunk.c_str()) != LUA_OK) {
      std::string error = lua_tostring(L, -1);
      lua_pop(L, 1);
      return "<error " + error + ">";
    }
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }

  std::unique_ptr<Ulmara::CScriptModule> module;
  std::unique_ptr<Ulmara::CSaveModule> saveModule;
  std::vector<std::string> scriptErrors;
  Ovenfly::CTutorialsManager* manager = nullptr;
  TutorialsTestDialogs* dialogs = nullptr;
  TutorialsTestHUD* hud = nullptr;
  TutorialsTestLocation* location = nullptr;
};
