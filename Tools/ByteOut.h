#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Little-endian byte building shared by the binary writers.
namespace Tools {

class ByteOut {
public:
  void U8(uint8_t value) { m_bytes.push_back(value); }
  void U16(uint16_t value)
  {
    U8(static_cast<uint8_t>(value));
    U8(static_cast<uint8_t>(value >> 8));
  }
  void U32(uint32_t value)
  {
    for (int i = 0; i < 4; ++i)
      U8(static_cast<uint8_t>(value >> (8 * i)));
  }
  void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
  void F32(float value)
  {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    U32(bits);
  }
  // The text and a zero byte.
  void String(const std::string& text)
  {
    Bytes(text.data(), text.size());
    U8(0);
  }
  // Exactly size bytes, no terminator.
  void Raw(const char* text, size_t size) { Bytes(text, size); }
  void Bytes(const void* data, size_t size)
  {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + size);
  }
  void Bytes(const std::vector<uint8_t>& bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }
  // Zero bytes up to the given size.
  void PadTo(size_t size)
  {
    if (m_bytes.size() < size)
      m_bytes.resize(size, 0);
  }
  // Overwrites four bytes already written.
  void PatchI32(size_t offset, int32_t value)
  {
    for (int i = 0; i < 4; ++i)
      m_bytes[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
  }

  size_t Size() const { return m_bytes.size(); }
  std::vector<uint8_t>& Get() { return m_bytes; }

private:
  std::vector<uint8_t> m_bytes;
};

// Writes the bytes as the whole file; false with a message on failure.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

} // namespace Tools
