#pragma once
#include <memory>
#include <string>

#include "Framework/Core/Script/Lua/ulLuaExpose.h"
#include "Framework/Core/Script/ulScriptModule.h"
#include "Platform/System/Log.h"
#include "Tests/Common/LogLines.h"
#include "Src/Tutorials/ovTutorialsManager.h"

// Scripts calling the tutorials manager: the manager is the global `tm`.
// Run answers the error a chunk raised ("" when none), Value the text of an
// expression.
class TutorialScriptLua {
public:
  // With a script module of its own when none is given.
  explicit TutorialScriptLua(Ovenfly::CTutorialsManager* manager, lua_State* state = nullptr)
  {
    if (!state) {
      m_module = std::make_unique<Ulmara::CScriptModule>();
      m_previous = Ulmara::g_pScriptModule;
      Ulmara::g_pScriptModule = m_module.get();
      m_module->GetManager().GetState().MakeCurrent();
      state = m_module->GetManager().GetState().GetState();
    }
    L = state;
    Ulmara::PushToLua(L, manager);
    lua_setglobal(L, "tm");
  }
  ~TutorialScriptLua()
  {
    if (m_module)
      Ulmara::g_pScriptModule = m_previous;
  }

  std::string Run(const std::string& chunk)
  {
    if (luaL_loadstring(L, chunk.c_str()) == LUA_OK && lua_pcall(L, 0, 0, 0) == LUA_OK)
      return "";
    std::string error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
    lua_pop(L, 1);
    return error;
  }
  std::string Value(const std::string& expression)
  {
    const std::string error = Run("tutorial_script_value = tostring(" + expression + ")");
    if (!error.empty())
      return "<error " + error + ">";
    lua_getglobal(L, "tutorial_script_value");
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }

  lua_State* L;

private:
  std::unique_ptr<Ulmara::CScriptModule> m_module;
  Ulmara::CScriptModule* m_previous = nullptr;
};

// The log's lines go to LogLines() while it lives.
class TutorialScriptLog {
public:
  TutorialScriptLog()
  {
    LogLines().clear();
    Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
  }
  ~TutorialScriptLog() { Platform::System::SetLogSink(nullptr); }
  TutorialScriptLog(const TutorialScriptLog&) = delete;
  TutorialScriptLog& operator=(const TutorialScriptLog&) = delete;
};
