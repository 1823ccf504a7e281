#pragma once
#include "Platform/Gfx/Context.h"
#include "Platform/Gfx/GfxTypes.h"
#include "Platform/Gfx/Program.h"
#include "Platform/Gfx/Resources.h"
#include "Platform/System/CriticalSection.h"

#include <atomic>
#include <memory>

namespace Platform::Gfx {

class Presenter;
class SwapChain;

// Creates resources, state objects and shaders. Creation answers null for a
// description the device cannot honour (and logs why).
class Device {
public:
  static constexpr int kMaxTextureSize = 16384;

  // rasterThreads: threads that share large draws; 0 picks one per core (at
  // most 8). The pixels are the same for any number.
  explicit Device(unsigned rasterThreads = 0);
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // initial: one entry per mip level, or null. Immutable textures need it.
  std::shared_ptr<Texture> CreateTexture(const TextureDesc& desc, const SubresourceData* initial);
  // An R8G8B8A8 texture of one level that takes the texels over as its
  // storage (red in the lowest byte) instead of copying them; null, the
  // texels freed, where it is refused. The texels are the top-left
  // storedWidth × storedHeight of the level (0: desc's size), as Texture
  // takes them.
  std::shared_ptr<Texture> CreateTexture(const TextureDesc& desc, OwnedTexels texels, int storedWidth = 0,
                                         int storedHeight = 0);
  // initial: byteWidth bytes, or null for zeros. Immutable buffers need it.
  std::shared_ptr<Buffer> CreateBuffer(const BufferDesc& desc, const void* initial);

  std::shared_ptr<BlendState> CreateBlendState(const BlendDesc& desc);
  std::shared_ptr<DepthStencilState> CreateDepthStencilState(const DepthStencilDesc& desc);
  std::shared_ptr<RasterizerState> CreateRasterizerState(const RasterizerDesc& desc);
  std::shared_ptr<SamplerState> CreateSamplerState(const SamplerDesc& desc);

  // bytes: the contents of a program file naming a registered program.
  std::shared_ptr<VertexShader> CreateVertexShader(const void* bytes, size_t size);
  std::shared_ptr<PixelShader> CreatePixelShader(const void* bytes, size_t size);
  // Every input of the vertex program must be fed by an element; elements
  // the program does not read are ignored.
  std::shared_ptr<InputLayout> CreateInputLayout(const InputElement* elements, int count, const void* vertexShaderBytes,
                                                 size_t size);

  std::unique_ptr<SwapChain> CreateSwapChain(int width, int height, Presenter& presenter);

  Context& ImmediateContext() { return m_context; }

  // The device lock: threads that share the device take it around their use.
  System::CriticalSection& Lock() { return m_lock; }

  // A removed device answers DeviceRemoved to every later present.
  void Remove() { m_removed = true; }
  bool IsRemoved() const { return m_removed; }

private:
  Context m_context;
  System::CriticalSection m_lock;
  std::atomic<bool> m_removed{false};
};

} // namespace Platform::Gfx
