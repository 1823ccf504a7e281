/*
 * Creates GPU buffers and recycles the dynamic vertex buffers used for short-lived geometry. A
 * buffer is acquired mapped, filled by the caller, unmapped by its first draw or its release, and
 * reused by a later acquire of the same size class. The pool's lock guards only the free lists;
 * mapping and drawing go through the shared device context outside it.
 */
#include "ZarN/ZBuffers.h"

#include "Platform/Gfx/Device.h"
#include "Platform/System/CriticalSection.h"
#include "ZarN/ZRenderDevice.h"

#include <cstring>
#include <vector>

namespace Zarn {

namespace Gfx = Platform::Gfx;

namespace {

// Class 32 is the highest a 32-bit byte count can give, so the index runs from 0 to 32.
constexpr int kSizeClasses = 33;

struct SPool {
  Platform::System::CriticalSection lock;
  std::vector<std::unique_ptr<STransientBuffer>> free[kSizeClasses];
};

SPool& Pool()
{
  static SPool pool;
  return pool;
}

void Unmap(STransientBuffer* buffer)
{
  // A draw has already unmapped the buffer when release calls this again, and one buffer may be
  // drawn several times.
  if (buffer->unmapped)
    return;
  g_Device.context->Unmap(*buffer->buffer);
  buffer->unmapped = true;
  buffer->mapped = nullptr;
}

} // namespace

std::shared_ptr<Gfx::Buffer> CreateBuffer(uint32_t bindFlags, Gfx::Usage usage, const void* data, uint32_t size)
{
  Gfx::Device* device = GetRenderDevice();
  if (!device)
    return nullptr;
  Gfx::BufferDesc desc;
  // 20 bytes become 32; initial data is then padded with 12 zero bytes.
  desc.byteWidth = (size + 15) / 16 * 16;
  desc.usage = usage;
  desc.bindFlags = bindFlags;
  if (!data || desc.byteWidth == size)
    return device->CreateBuffer(desc, data);
  // The initial data covers only the caller's bytes.
  std::vector<uint8_t> padded(desc.byteWidth, 0);
  std::memcpy(padded.data(), data, size);
  return device->CreateBuffer(desc, padded.data());
}

// Counts the bits of bytes - 1, so exact powers of two keep their own class: 128 gives 7, 129
// gives 8. The test for 0 prevents a wrap to class 32.
int TransientSizeClass(uint32_t bytes)
{
  int sizeClass = 0;
  for (uint32_t v = bytes > 1 ? bytes - 1 : 0; v; v >>= 1)
    ++sizeClass;
  return sizeClass < 6 ? 6 : sizeClass;
}

STransientBuffer* AcquireTransientBuffer(int vertexCount)
{
  const uint32_t bytes = 24u * uint32_t(vertexCount);
  const int sizeClass = TransientSizeClass(bytes);
  std::unique_ptr<STransientBuffer> buffer;
  {
    SPool& pool = Pool();
    Platform::System::CriticalSectionLock lock(pool.lock);
    auto& list = pool.free[sizeClass];
    if (!list.empty()) {
      buffer = std::move(list.back());
      list.pop_back();
    }
  }
  if (!buffer) {
    buffer = std::make_unique<STransientBuffer>();
    buffer->sizeClass = sizeClass;
    buffer->buffer = CreateBuffer(Gfx::BindVertexBuffer, Gfx::Usage::Dynamic, nullptr, 1u << sizeClass);
  }
  buffer->vertexCount = vertexCount;
  Gfx::MappedSubresource mapped;
  g_Device.context->Map(*buffer->buffer, Gfx::MapMode::WriteDiscard, mapped);
  buffer->mapped = mapped.data;
  buffer->unmapped = false;
  // The caller owns the raw pointer until ReleaseTransientBuffer takes it back into a unique_ptr.
  return buffer.release();
}

void ReleaseTransientBuffer(STransientBuffer* buffer)
{
  // Must come before the buffer is listed: from then on another thread can take it and map it.
  Unmap(buffer);
  SPool& pool = Pool();
  Platform::System::CriticalSectionLock lock(pool.lock);
  pool.free[buffer->sizeClass].emplace_back(buffer);
}

void DrawTransient(int primitive, const CShaderProgram::SVertexLayout& layout, STransientBuffer* buffer, int count)
{
  Unmap(buffer);
  CShaderProgram* program = g_pCurrentProgram;
  if (!program)
    return;
  program->Upload();
  Gfx::Context& context = *g_Device.context;
  context.SetTopology(TopologyOf(primitive));
  context.SetInputLayout(layout.layout);
  context.SetVertexBuffer(buffer->buffer, uint32_t(layout.stride), 0);
  context.Draw(uint32_t(count), 0);
}

void DrawTransientIndexed(const CShaderProgram::SVertexLayout& layout, STransientBuffer* buffer,
                          const std::shared_ptr<Gfx::Buffer>& indices, int indexSize, int count)
{
  Unmap(buffer);
  if (!g_pCurrentProgram)
    return;
  g_pCurrentProgram->DrawBuffers(prim_TriangleList, layout, buffer->buffer, layout.stride, indices,
                                 indexSize == 2 ? Gfx::Format::R16_UINT : Gfx::Format::R32_UINT, count);
}

// Buffers still held by callers are not in the lists; they survive this and join the pool on
// release.
void ReleaseTransientPool()
{
  SPool& pool = Pool();
  Platform::System::CriticalSectionLock lock(pool.lock);
  for (auto& list : pool.free)
    list.clear();
}

int CountFreeTransientBuffers(int sizeClass)
{
  SPool& pool = Pool();
  Platform::System::CriticalSectionLock lock(pool.lock);
  return int(pool.free[sizeClass].size());
}

} // namespace Zarn
