#pragma once
#include <string>
#include <vector>

namespace Ulmara {

// The registry of named resources and groups. This is the group bookkeeping
// the application's state switch needs; the registry itself, loading and the
// asynchronous loader come with the resource manager proper. Every call is
// recorded ("RequestGroup SYSTEM", "LoadRequested", ...) so the switch order
// can be followed.
class CResourceManager {
public:
  static void SetRootPath(const char* path);
  static const std::string& GetRootPath();

  // Group names compare case-insensitively.
  static void RequestGroup(const char* group);
  static void ReleaseGroup(const char* group);
  static bool IsGroupRequested(const char* group);
  static void UnloadUnused();
  // Loads everything requested and not loaded, on the calling thread.
  static void LoadRequested();
  // Hands everything requested and not loaded to the background loader.
  static void QueueRequested();
  // True when the background loader has nothing left to do.
  static bool IsIdle();

  static const std::vector<std::string>& GetCallLog();
  static void ResetForTests();
};

} // namespace Ulmara
