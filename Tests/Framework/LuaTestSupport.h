#pragma once
#include "Framework/Core/Script/Lua/ulLuaFunctionInl.h"
#include "Framework/Core/Script/Lua/ulLuaState.h"
#include "Framework/Core/Script/ulScriptManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The error a bound method raises for an argument of the wrong type, as a
// chunk named "test" reports it.
inline std::string Mismatch(int parameter, const char* kind)
{
  return "Lua parameter mismatch: parameter number " + std::to_string(parameter) + ", expected of type \"" + kind +
         "\" (in test)";
}

// A script manager whose errors and printed text are collected instead of
// being fatal or dropped. Fixtures that are no LuaFixture hold one and call
// Start and Stop themselves.
class LuaRunner {
public:
  void Start()
  {
    m_pManager = std::make_unique<Ulmara::CScriptManager>();
    Ulmara::FunctionMember<LuaRunner, void, const char*> onError(this, &LuaRunner::OnError);
    Ulmara::FunctionMember<LuaRunner, void, const char*> onPrint(this, &LuaRunner::OnPrint);
    State().SetErrorHandler(&onError);
    State().SetPrintHandler(&onPrint);
  }

  void Stop() { m_pManager.reset(); }

  Ulmara::CLuaState& State() { return m_pManager->GetState(); }
  lua_State* L() { return State().GetState(); }

  // Runs a chunk named "test"; true when it ran without error.
  bool Run(const std::string& code) { return !State().Execute(code.c_str(), "test"); }

  // Runs "return <expression>" and gives its tostring.
  std::string Eval(const std::string& expression)
  {
    errors.clear();
    if (!Run("result = tostring(" + expression + ")"))
      return "<error: " + (errors.empty() ? std::string() : errors.back()) + ">";
    lua_getglobal(L(), "result");
    std::string text = lua_tostring(L(), -1);
    lua_pop(L(), 1);
    return text;
  }

  template <class C>
  void SetGlobal(const char* name, C* object)
  {
    Ulmara::PushToLua<C>(L(), object);
    lua_setglobal(L(), name);
  }

  // The last error text, or "" when none was reported.
  std::string LastError() const { return errors.empty() ? std::string() : errors.back(); }

  void OnError(const char* text) { errors.emplace_back(text); }
  void OnPrint(const char* text) { prints.emplace_back(text); }

  std::unique_ptr<Ulmara::CScriptManager> m_pManager;
  std::vector<std::string> errors;
  std::vector<std::string> prints;
};

class LuaFixture : public ::testing::Test, public LuaRunner {
protected:
  using LuaRunner::Run; // not the test's own Run
  void SetUp() override { Start(); }
  void TearDown() override { Stop(); }
};
