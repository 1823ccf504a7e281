#pragma once
#include "Framework/Core/ulFunction.h"

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Ulmara {

class CLuaTable;

using LuaTextHandler = FunctionBase<void, const char*>;

// The one Lua 5.3 state of the program with its standard libraries, and the
// two replaceable handlers that receive script errors and printed text.
// References, table operations and protected calls work on the current state:
// the last one constructed or run, empty once it has been destroyed.
class CLuaState {
public:
  CLuaState();
  ~CLuaState();
  CLuaState(const CLuaState&) = delete;
  CLuaState& operator=(const CLuaState&) = delete;

  lua_State* GetState() const { return m_pState; }

  // Loads length bytes of text as one chunk under the given name and runs it
  // protected. Only text chunks load: bytecode could break the VM's memory
  // safety, so it is reported like a syntax error. Returns true when an error
  // was reported.
  bool Execute(const char* text, size_t length, const char* chunkName);
  // The same for a NUL-terminated text made in code.
  bool Execute(const char* text, const char* chunkName);

  // The state keeps its own clone; null removes the handler.
  void SetErrorHandler(const LuaTextHandler* handler);
  void SetPrintHandler(const LuaTextHandler* handler);
  bool HasErrorHandler() const { return m_pErrorHandler != nullptr; }
  // The state's own copy, or null; for whoever swaps a handler for a while.
  const LuaTextHandler* GetErrorHandler() const { return m_pErrorHandler.get(); }
  bool HasPrintHandler() const { return m_pPrintHandler != nullptr; }

  // Hand a text to a fresh copy of the handler; false when there is none.
  bool ReportError(const char* text);
  bool ReportPrint(const char* text);

  // The globals table (_G).
  CLuaTable& GetGlobals() { return *m_pGlobals; }

  // Tells states apart over the run: no two states share a serial.
  uint32_t GetSerial() const { return m_uSerial; }

  // A run is a chunk or a call from the program with all that it calls. One
  // that goes past the budget of instructions is ended with an error, so a
  // stuck script cannot hold the program; RanTooLong then tells the error
  // from a script's own until the outermost run ends.
  static constexpr uint64_t kRunInstructionBudget = 50000000;
  void EnterRun();
  void LeaveRun();
  bool RanTooLong() const { return m_bRanTooLong; }
  // From the counting hook.
  void CountHook(lua_State* L);

  void MakeCurrent();
  static CLuaState* GetCurrent();
  // The current state's Lua state, or null.
  static lua_State* GetCurrentLua();

private:
  std::unique_ptr<LuaTextHandler> m_pErrorHandler;
  std::unique_ptr<LuaTextHandler> m_pPrintHandler;
  lua_State* m_pState = nullptr;
  uint32_t m_uSerial;
  std::unique_ptr<CLuaTable> m_pGlobals;
  int m_iRunDepth = 0;
  uint64_t m_uRunHooks = 0;
  bool m_bRanTooLong = false;
};

// Reports a failed run's error: a run ended for its length goes to the log
// and the program goes on; any other goes to the error handler.
void LuaReportRunError(CLuaState& state, const char* text);

// The text of an error value: a string as it is, a number converted in place,
// anything else a fixed placeholder (never null).
const char* LuaErrorText(lua_State* L, int index);

} // namespace Ulmara
