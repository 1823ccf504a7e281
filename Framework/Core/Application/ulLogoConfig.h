#pragma once
#include <cstdint>
#include <string>

namespace Ulmara {

// Settings of one start-up logo. Size and position are in half-screen-height
// units.
class CLogoConfig {
public:
  void CopySettings(const CLogoConfig& other)
  {
    for (int i = 0; i < 4; ++i)
      m_backgroundColor[i] = other.m_backgroundColor[i];
    m_size[0] = other.m_size[0];
    m_size[1] = other.m_size[1];
    m_position[0] = other.m_position[0];
    m_position[1] = other.m_position[1];
    m_fMinTime = other.m_fMinTime;
    m_fShowTime = other.m_fShowTime;
    m_fFadeTime = other.m_fFadeTime;
    m_bAllowCancel = other.m_bAllowCancel;
  }

  uint8_t m_backgroundColor[4] = {255, 255, 255, 255};
  float m_size[2] = {0.59375f, 0.59375f};
  float m_position[2] = {0.0f, 0.014f};
  float m_fMinTime = 0.0f;
  float m_fShowTime = 1.0f;
  float m_fFadeTime = 0.2f;
  bool m_bAllowCancel = true;
  int m_iSelfRef = -1;
};

// One logo of the start state's list, in the order the script added them.
struct SLogoEntry {
  enum : int { Texture = 0, TexAnim = 1, SpineAnim = 2, Directory = 3 };
  std::string path;
  CLogoConfig* config; // owned by the start state
  int kind;
};

} // namespace Ulmara
