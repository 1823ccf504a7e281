#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "ZarN/ZThread.h"

namespace Zarn::VideoMemory {
class CTextureBase;
}

// Draws frames on its own thread while the game thread loads, about every
// 16 ms, and only while no other thread holds the render lock. Derived
// screens supply their picture (Draw with custom draw set); the default is a
// cleared screen with three pulsing dots.
class CLoadScreen : public CThread {
public:
  // Things the screen keeps alive until it is destroyed.
  struct SObject {
    virtual ~SObject() = default;
  };

  CLoadScreen();
  // Stops the body first, then releases the textures and frees the objects.
  ~CLoadScreen() override;

  // One step: maybe a frame, then a 16 ms sleep. Always true.
  bool Run() override;

  virtual void Draw() = 0;
  // Runs on the starting thread before the first frame.
  virtual void Prepare() = 0;
  virtual void DrawDefault();

  // What one step would draw with, progress limited to 1 first; false when
  // the render lock is held or the frame cannot begin.
  bool DrawFrame();

  // Released from the texture group when the screen is destroyed.
  std::vector<Zarn::VideoMemory::CTextureBase*> m_textures;
  std::vector<std::unique_ptr<SObject>> m_objects;
  std::atomic<bool> m_bCustomDraw{false};
  uint8_t m_backgroundColor[3] = {0, 0, 0};
  uint8_t m_dotColor[3] = {255, 255, 255};
  int m_iTextureGroup = 0;
  std::atomic<int> m_iFrameCount{0};
  // Set by the owner; at most 1 when a frame draws.
  std::atomic<float> m_fProgress{0.0f};
  float m_fStartTime = 0.0f;
  // Resources the switch is going to load, and how many have loaded.
  std::atomic<int> m_iExpected{0};
  std::atomic<int> m_iLoaded{0};
};

namespace Zarn {

// The running loading screen, or null.
extern std::atomic<CLoadScreen*> g_pLoadScreen;
// Stops and deletes the running loading screen, if any.
void StopLoadScreen();

} // namespace Zarn
