#pragma once
#include <string>
#include <vector>

#include "Framework/Core/Script/Lua/ulLuaExpose.h"

namespace Zarn::VirtualFileSystem::Volume {
class CBase;
}

namespace Ulmara {

// Frame-rate kinds and volume kinds as the start-up scripts name them.
enum EFpsLimit : int { FPS_LIMIT_HIGH = 0, FPS_LIMIT_LOW = 1, FPS_LIMIT_CUSTOM = 2, FPS_LIMIT_NONE = 3 };
enum EMountKind : int { MOUNT_DIR = 0, MOUNT_PKF = 1, MOUNT_PKF_ASYNC = 2 };

// Start-up configuration: filled by the game's start-up and the start-up
// script, read once by the application's Init.
class CAppConfig {
  ULMARA_LUA_EXPOSE(CAppConfig, "Ulmara::CAppConfig");

  struct SVolume {
    std::string path;
    std::string name; // stored, never read
    int kind = MOUNT_DIR;
    Zarn::VirtualFileSystem::Volume::CBase* mounted = nullptr; // not owned
  };

  CAppConfig() = default;
  ~CAppConfig();
  CAppConfig(const CAppConfig&) = delete;
  CAppConfig& operator=(const CAppConfig&) = delete;

  void SetRootPath(const char* path) { m_sRootPath = path ? path : ""; }
  const char* GetRootPath() const { return m_sRootPath.c_str(); }
  void SetFPSLimit(int kind) { m_iFpsLimit = kind; }
  int GetFPSLimit() const { return m_iFpsLimit; }
  void SetCustomFps(float fps) { m_fCustomFps = fps; }
  float GetCustomFps() const { return m_fCustomFps; }
  void SetFullscreen(bool fullscreen) { m_bFullscreen = fullscreen; }
  bool GetFullscreen() const { return m_bFullscreen; }
  void SetSystemPointerFlag(bool shown) { m_bSystemPointer = shown; }
  bool GetSystemPointerFlag() const { return m_bSystemPointer; }
  void SetAspectRatioMin(float ratio) { m_fAspectRatioMin = ratio; }
  float GetAspectRatioMin() const { return m_fAspectRatioMin; }
  void SetAspectRatioMax(float ratio) { m_fAspectRatioMax = ratio; }
  float GetAspectRatioMax() const { return m_fAspectRatioMax; }
  void SetAspectRatioUnlimitedFlag(bool unlimited) { m_bAspectRatioUnlimited = unlimited; }
  bool GetAspectRatioUnlimitedFlag() const { return m_bAspectRatioUnlimited; }

  // Volumes already mounted stay mounted when their records go.
  void ClearVolumes();
  // The same path may be added more than once; no name stores an empty one.
  void AddVolume(int kind, const char* path, const char* name = nullptr);
  std::vector<SVolume*>& GetVolumes() { return m_volumes; }

  void ClearLanguages() { m_languages.clear(); }
  void AddLanguage(const char* code) { m_languages.emplace_back(code ? code : ""); }
  const std::vector<std::string>& GetLanguages() const { return m_languages; }

private:
  std::vector<SVolume*> m_volumes;
  std::vector<std::string> m_languages;
  std::string m_sRootPath;
  int m_iFpsLimit = FPS_LIMIT_NONE;
  float m_fCustomFps = -1.0f;
  bool m_bFullscreen = false;
  bool m_bSystemPointer = false;
  float m_fAspectRatioMin = 1e-6f;
  float m_fAspectRatioMax = 1e6f;
  bool m_bAspectRatioUnlimited = true;
};

} // namespace Ulmara
