#pragma once
#include <string>

#include "Framework/Core/Script/Lua/ulLuaExpose.h"
#include "Framework/Core/ulValueTypes.h"

namespace Ulmara {

class CLogoBase;

// Settings of one start-up logo, filled by the start-up script. Size and
// position are in half-screen-height units.
class CLogoConfig {
  ULMARA_LUA_EXPOSE(CLogoConfig, "Ulmara::CLogoConfig");

  void SetBackgroundColorN(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
  {
    m_backgroundColor = RGBA(r, g, b, a);
  }
  void SetBackgroundColor(const RGBA& colour) { m_backgroundColor = colour; }
  void SetSize(const Vector2& size) { m_size = size; }
  void SetPosition(const Vector2& position) { m_position = position; }
  void SetMinTime(float seconds) { m_fMinTime = seconds; }
  void SetShowTime(float seconds) { m_fShowTime = seconds; }
  void SetFadeTime(float seconds) { m_fFadeTime = seconds; }
  void SetAllowCancel(bool allow) { m_bAllowCancel = allow; }
  RGBA GetBackgroundColor() const { return m_backgroundColor; }
  Vector2 GetSize() const { return m_size; }
  Vector2 GetPosition() const { return m_position; }
  float GetMinTime() const { return m_fMinTime; }
  float GetShowTime() const { return m_fShowTime; }
  float GetFadeTime() const { return m_fFadeTime; }
  bool GetAllowCancel() const { return m_bAllowCancel; }

  // Everything but the script self-reference; null copies nothing.
  void CopySettings(const CLogoConfig* other);

  RGBA m_backgroundColor{255, 255, 255, 255};
  Vector2 m_size{0.59375f, 0.59375f};
  Vector2 m_position{0.0f, 0.014f};
  float m_fMinTime = 0.0f;
  float m_fShowTime = 1.0f;
  float m_fFadeTime = 0.2f;
  bool m_bAllowCancel = true;
};

// One logo of the start state's list, in the order the script added them.
struct SLogoEntry {
  enum : int { Texture = 0, TexAnim = 1, SpineAnim = 2, Directory = 3 };
  std::string path;
  CLogoConfig* config; // owned by the start state
  int kind;
  CLogoBase* logo = nullptr; // owned by the start state; built on entering it
};

} // namespace Ulmara
