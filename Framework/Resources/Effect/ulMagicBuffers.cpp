/*
 * Allocates the arrays that particle vertices and indices are written to; the caller sets m_iSize
 * after any Resize and then asks GetData for the address, since Resize frees the old block.
 */
#include "Framework/Resources/Effect/ulMagicBuffers.h"

#include <cstring>

namespace Ulmara::MagicParticles {

void VertexBuffer::Resize(int32_t n)
{
  // Clear zeroes the capacity as well, so it has to run before the new one is stored.
  Clear();
  m_pData = new uint8_t[size_t(n)]();
  m_iCapacity = n;
  m_iPreparedSize = 0;
  m_iPreparedStride = 0;
}

void VertexBuffer::Clear()
{
  delete[] m_pData;
  m_pData = nullptr;
  Buffer::Clear();
}

void* VertexBuffer::GetData(int32_t stride)
{
  // With stride 24 and 96 bytes, four vertices get their constants; later calls skip the loop
  // until the size outgrows 96 or the stride changes.
  if ((m_iPreparedSize < m_iSize || stride != m_iPreparedStride) && stride > 0 && m_pData) {
    m_iPreparedSize = m_iSize;
    m_iPreparedStride = stride;
    const float z = 0.0f, one = 1.0f;
    for (int32_t i = 0, n = m_iSize / stride; i < n; ++i) {
      uint8_t* vertex = m_pData + size_t(i) * size_t(stride);
      if (stride >= 12)
        std::memcpy(vertex + 8, &z, 4);
      if (stride >= 16)
        std::memcpy(vertex + 12, &one, 4);
    }
  }
  return m_pData;
}

void IndexBuffer::Resize(int32_t n)
{
  Clear();
  m_pData = new uint16_t[size_t(n)]();
  m_iCapacity = n;
}

void IndexBuffer::Clear()
{
  delete[] m_pData;
  m_pData = nullptr;
  Buffer::Clear();
}

} // namespace Ulmara::MagicParticles
