#pragma once
#include <cstdint>

#include "Framework/Core/ulFunction.h"
#include "Platform/Particles/Particles.h"
#include "ZarN/ZMath.h"

namespace Zarn::VideoMemory {
class CTextureBase;
}

namespace Ulmara::MagicParticles {

class CEffectFile;
class CEmitter;
class IndexBuffer;
class VertexBuffer;

// Handed to an emitter event callback.
struct SEmitterEventCall {
  CEmitter* emitter;
  uintptr_t userData;
  const Platform::Particles::Event* event;
};
using EmitterEventCallback = FunctionBase<void, SEmitterEventCall*>;

// The texture and addressing particles are drawn with, as the library's
// render states last set them. Drawing lends them to the engine's simple
// geometry and gives its own settings back afterwards.
struct SParticleShader {
  Zarn::VideoMemory::CTextureBase* texture = nullptr;
  bool repeatU = false;
  bool repeatV = false;
};
SParticleShader& ParticleShader();

// One array the library fills: its description, its number and where it goes.
struct SRenderArray {
  Platform::Particles::RenderArrayData data;
  int32_t number;
  void* buffer;
  int32_t offset;
  int32_t stride;
};

// One particle emitter taken from an effect file, driven on the game thread.
// Pausing, resuming and killing are done on m_iState by its users (pause
// 1 -> 3, resume 3 -> 1, kill: 0 and Magic_Stop); they also set the colour
// factors and the view matrix, then call UpdateMatrix.
class CEmitter {
public:
  enum EState : int32_t { kStopped = 0, kPlaying = 1, kStopping = 2, kPaused = 3 };
  static constexpr int kEventTypes = 6;
  static constexpr int kMaxRenderArrays = 40;

  CEmitter(int32_t handle, CEffectFile* owner);
  ~CEmitter();
  CEmitter(const CEmitter&) = delete;
  CEmitter& operator=(const CEmitter&) = delete;

  static void Destroy(CEmitter* emitter) { delete emitter; }

  // A library copy with the same owner and fresh colour, state and matrices;
  // null when the library refuses. lock: under the owner's lock.
  CEmitter* Duplicate(bool lock);

  // dt in seconds. Stopped and paused emitters are left alone.
  void Update(float dt);
  // Draws the live particles; the number drawn (0 when nothing was drawn).
  int32_t Render();

  void Play();
  void Stop();
  void Restart();

  // In framework units (1 is half the reference height).
  void SetPosition(const Zarn::V2& point, bool mode);
  // Radians; rotate also turns the live particles.
  void SetDirection(float angle, bool rotate);
  void SetLoopMode(int loop);
  // Seconds from interval 1 to interval 2.
  float GetDuration() const;
  // 0 at interval 1, 1 at interval 2.
  float GetProgress() const;

  // Takes a clone of the callback (null clears it).
  void SetEventCallback(int type, const EmitterEventCallback* callback, uintptr_t userData);
  // Combined matrix = file matrix x view matrix.
  void UpdateMatrix();

  int32_t m_iHandle;
  float m_fColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  int32_t m_iState = kStopped;
  CEffectFile* m_pOwner;
  EmitterEventCallback* m_pCallbacks[kEventTypes] = {};
  uintptr_t m_userData[kEventTypes] = {};
  int32_t m_iRenderArrayCount = 0;
  SRenderArray m_renderArrays[kMaxRenderArrays] = {};
  VertexBuffer* m_pVertexBuffer;
  IndexBuffer* m_pIndexBuffer;
  Zarn::M4 m_viewMatrix;
  Zarn::M4 m_combinedMatrix;

private:
  bool Prepare(Platform::Particles::RenderingInfo& info, int32_t& vertexCount);
  void ApplyRenderState(const Platform::Particles::RenderState& state);
};

} // namespace Ulmara::MagicParticles
