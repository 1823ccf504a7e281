#pragma once
#include "Framework/Core/ulString.h"

#include <cstdint>
#include <memory>

namespace Ulmara {

class CLuaState;

// One script text and the state it runs in. A script runs once; running it
// again takes force. Loading again replaces the text and allows one more run.
class CScript {
public:
  CScript() = default;
  virtual ~CScript() = default;
  CScript(const CScript&) = delete;
  CScript& operator=(const CScript&) = delete;

  // Through the virtual file system; false (nothing read) when no volume has
  // the path. A short read is fatal.
  bool Load(const char* path);
  // The compressed form stored as path + ".z"; false when no volume has it.
  // A length the data cannot hold or a broken stream is fatal.
  bool LoadZipped(const char* path);
  // A plain file outside the volumes; false when it cannot be opened.
  bool LoadFromFile(const char* path);

  // Runs the text in the script's state (made current) unless it ran already
  // and force is not set. Errors go to the state's error handler; the script
  // counts as run either way.
  void Execute(bool force);

  void SetState(CLuaState* state) { m_pState = state; }
  CLuaState* GetState() const { return m_pState; }

  const char* GetName() const { return m_sName.c_str(); }
  const char* GetFileName() const { return m_sFileName.c_str(); }
  // The plain file's path when it came from one, else the name.
  const char* GetChunkName() const;
  // Null before a load.
  const char* GetText() const { return m_pText.get(); }
  // The text's length plus its terminating NUL; 0 before a load.
  uint32_t GetTextSize() const { return m_uTextSize; }
  bool IsExecuted() const { return m_bExecuted; }
  void SetExecuted(bool executed) { m_bExecuted = executed; }

private:
  // Takes a buffer of size + 1 bytes whose first size bytes are the text.
  void SetText(std::unique_ptr<char[]> text, uint32_t size);

  CLuaState* m_pState = nullptr; // not owned
  CString m_sName;
  CString m_sFileName;
  std::unique_ptr<char[]> m_pText;
  uint32_t m_uTextSize = 0;
  bool m_bExecuted = false;
};

} // namespace Ulmara
