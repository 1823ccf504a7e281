#pragma once
#include <cstdint>

namespace Ulmara::MagicParticles {

// A growable array the particle library fills. Buffers only grow: Resize
// drops the contents and is called only when more room is needed.
class Buffer {
public:
  virtual ~Buffer() = default;
  virtual void Resize(int32_t n)
  {
    Clear();
    m_iCapacity = n;
  }
  virtual void Clear()
  {
    m_iCapacity = 0;
    m_iSize = 0;
  }
  virtual void* GetData(int32_t stride)
  {
    (void)stride;
    return nullptr;
  }

  int32_t m_iCapacity = 0;
  int32_t m_iSize = 0;
};

// Vertex bytes. The library writes x and y only, so GetData sets z to 0 and
// the word after it to 1.0f in every vertex whenever the layout is new.
class VertexBuffer : public Buffer {
public:
  ~VertexBuffer() override { Clear(); }
  void Resize(int32_t n) override;
  void Clear() override;
  void* GetData(int32_t stride) override;

  uint8_t* m_pData = nullptr;
  int32_t m_iPreparedSize = 0;
  int32_t m_iPreparedStride = 0;
};

// 16-bit indices; capacity and size count entries.
class IndexBuffer : public Buffer {
public:
  ~IndexBuffer() override { Clear(); }
  void Resize(int32_t n) override;
  void Clear() override;
  void* GetData(int32_t) override { return m_pData; }

  uint16_t* m_pData = nullptr;
};

} // namespace Ulmara::MagicParticles
