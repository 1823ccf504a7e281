#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Framework/Core/Application/ulApplicationState.h"
#include "Framework/Core/Application/ulLogoConfig.h"
#include "Framework/Core/Script/Lua/ulLuaExpose.h"

namespace Ulmara {

// Start-state flags as the start-up scripts name them ("StartStateFlag").
enum EStartStateFlag : unsigned {
  StartFlag_None = 0,
  StartFlag_UnmountVolumes = 1,
  StartFlag_PreloadResources = 2,
  StartFlag_WaitForSave = 4,
  StartFlag_CleanSaveIfNeeded = 8,
};

// The framework's first state: runs the start-up scripts, sets the start-up
// language, waits out the start delay, the logos, background loading and
// saving, then moves on to the first queued state.
class CAS_Start : public IApplicationState {
  ULMARA_LUA_EXPOSE(CAS_Start, "Ulmara::CAS_Start");

  CAS_Start(CApplication* application, CAppConfig* config);
  ~CAS_Start() override;

  void DeclareResources(const char* text) override;
  void OnEnter() override;
  void OnLeave() override;
  void HandleInput(float delta) override;
  void Update(float delta) override;

  // Runs the start-up script, then the external script when enabled. An
  // error in either is logged and start-up goes on.
  void RunStartupScripts();
  // Why the start-up script did not run through (the first error, or that no
  // volume has it); empty when it did or none is set. Whoever supplies the
  // content decides whether the program can go on without it.
  const std::string& GetStartupScriptFailure() const { return m_sStartupScriptFailure; }

  // Operations the start-up scripts call.
  // Runs a script file from the volumes once; a file no volume has runs
  // nothing.
  void ExecuteScript(const char* file);
  void SetStartDelay(float seconds) { m_fStartDelay = seconds; }
  float GetStartDelay() const { return m_fStartDelay; }
  void SetStartupLanguage(const char* code) { m_sStartupLanguage = code ? code : ""; }
  const char* GetStartupLanguage() const { return m_sStartupLanguage.c_str(); }
  void SetStartupState(int stateIndex, const char* text, float duration);
  void ClearStateSequence();
  void AddStateToSequence(int stateIndex, const char* text, float duration);
  void ClearLogos();
  CLogoConfig* AddLogo_Texture(const char* name) { return AddLogo(name, SLogoEntry::Texture); }
  CLogoConfig* AddLogo_TexAnim(const char* name) { return AddLogo(name, SLogoEntry::TexAnim); }
  CLogoConfig* AddLogo_SpineAnim(const char* name) { return AddLogo(name, SLogoEntry::SpineAnim); }
  CLogoConfig* AddLogo_Directory(const char* name) { return AddLogo(name, SLogoEntry::Directory); }
  void SetStartupScript(const char* file) { m_sStartupScript = file ? file : ""; }
  const char* GetStartupScript() const { return m_sStartupScript.c_str(); }
  void SetExternalScript(const char* file) { m_sExternalScript = file ? file : ""; }
  const char* GetExternalScript() const { return m_sExternalScript.c_str(); }
  void SetFlags(unsigned flags) { m_uFlags = flags; }
  unsigned GetFlags() const { return m_uFlags; }

  // The external script is read from outside the packages and runs with the
  // full script libraries, so it runs only when the program was started with
  // an option naming it; this enables it and names the file.
  void EnableExternalScript(const char* file);
  bool IsExternalScriptEnabled() const { return m_bExternalScriptEnabled; }

  // Builds every logo object and queues the resources they show.
  void CreateLogos(int32_t textureGroup);
  // A key press: the current logo is asked to skip, except the last one
  // while loading or saving still runs.
  void SkipLogo();
  // Draws the current logo; the render side calls it while this state runs.
  void RenderLogo();
  // Null when no logo is left.
  CLogoBase* GetCurrentLogo() const;

  void SetPreloadState(IApplicationState* state) { m_pPreloadState = state; }
  IApplicationState* GetPreloadState() const { return m_pPreloadState; }
  const std::vector<SLogoEntry>& GetLogos() const { return m_logos; }
  float GetRemainingDelay() const { return m_fRemainingDelay; }

private:
  CLogoConfig* AddLogo(const char* name, int kind);
  void OnStartupScriptError(const char* text);
  void CleanSaveIfNeeded();
  bool HasCurrentLogo() const { return m_iCurrentLogo >= 0; }
  bool IsLastLogo() const { return m_iCurrentLogo == static_cast<int>(m_logos.size()) - 1; }
  // Loading or saving still runs.
  bool IsWaiting() const;
  // The last logo stays, unskippable, while the work its flags name runs.
  bool HoldsLastLogo() const;
  void UpdateLogo(float delta);

  float m_fStartDelay = 0.0f;
  float m_fRemainingDelay = 0.0f;
  IApplicationState* m_pPreloadState = nullptr;
  std::string m_sStartupLanguage;
  std::vector<SLogoEntry> m_logos;
  int m_iCurrentLogo = -1; // index into m_logos, -1 when none
  std::string m_sStartupScript;
  std::string m_sStartupScriptFailure;
  bool m_bExternalScriptRunning = false;
  std::string m_sExternalScript = "DebugStartup.lua";
  unsigned m_uFlags = StartFlag_None;
  bool m_bFirstUpdate = true;
  bool m_bExternalScriptEnabled = false;
};

} // namespace Ulmara
