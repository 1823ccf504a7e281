#pragma once
#include <cstdint>
#include <memory>

#include "Platform/Gfx/GfxTypes.h"
#include "ZarN/ZShaderProgram.h"

namespace Platform::Gfx {
class Buffer;
}

// Buffer creation, and the pool of transient vertex buffers that simple
// geometry fills every frame.
namespace Zarn {

// size is rounded up to a multiple of 16; dynamic buffers are CPU-writable.
// Null on failure.
std::shared_ptr<Platform::Gfx::Buffer> CreateBuffer(uint32_t bindFlags, Platform::Gfx::Usage usage,
                                                    const void* data, uint32_t size);

// A pooled dynamic vertex buffer of 2^sizeClass bytes, mapped for writing.
struct STransientBuffer {
  std::shared_ptr<Platform::Gfx::Buffer> buffer;
  int stride = 24;
  int vertexCount = 0;
  int sizeClass = 0;
  void* mapped = nullptr;
  bool unmapped = false;
};

// The power-of-two class for a byte count: floor(log2(bytes - 1)) + 1, at least 6.
int TransientSizeClass(uint32_t bytes);

// The caller writes vertexCount vertices of 24 bytes at mapped.
STransientBuffer* AcquireTransientBuffer(int vertexCount);
void ReleaseTransientBuffer(STransientBuffer* buffer);
// Draws with the current program.
void DrawTransient(int primitive, const CShaderProgram::SVertexLayout& layout, STransientBuffer* buffer, int count);
void DrawTransientIndexed(const CShaderProgram::SVertexLayout& layout, STransientBuffer* buffer,
                          const std::shared_ptr<Platform::Gfx::Buffer>& indices, int indexSize, int count);
// Frees every pooled buffer (device release).
void ReleaseTransientPool();
// Pooled buffers of a class that are free right now; for tests.
int CountFreeTransientBuffers(int sizeClass);

} // namespace Zarn
