/*
 * Collects chunks in call order and puts the RIFF header in front only when the bytes are asked
 * for, so the total size is known by then. Format and Data both build a body and pass it to Chunk.
 */
#include "Tools/Audio/WavWriter.h"

#include "Tools/ByteOut.h"

namespace Tools {
WavWriter& WavWriter::Format(int channels, int sampleRate, int bitsPerSample, int formatTag)
{
  ByteOut fmt;
  const int blockAlign = channels * bitsPerSample / 8;
  fmt.U16(uint16_t(formatTag));
  fmt.U16(uint16_t(channels));
  fmt.U32(uint32_t(sampleRate));
  fmt.U32(uint32_t(sampleRate * blockAlign));
  fmt.U16(uint16_t(blockAlign));
  fmt.U16(uint16_t(bitsPerSample));
  return Chunk("fmt ", fmt.Get());
}

WavWriter& WavWriter::Chunk(const char id[4], const std::vector<uint8_t>& body)
{
  ByteOut chunk;
  chunk.Raw(id, 4);
  // The stated size leaves out the pad byte, though the RIFF total counts it.
  chunk.U32(uint32_t(body.size()));
  chunk.Bytes(body);
  if (body.size() & 1)
    chunk.U8(0);
  m_chunks.insert(m_chunks.end(), chunk.Get().begin(), chunk.Get().end());
  return *this;
}

WavWriter& WavWriter::Data(const std::vector<int16_t>& samples)
{
  ByteOut body;
  for (int16_t s : samples)
    body.U16(uint16_t(s));
  return Chunk("data", body.Get());
}

std::vector<uint8_t> WavWriter::Bytes() const
{
  ByteOut out;
  out.Raw("RIFF", 4);
  // 4 is for "WAVE"; the tag and this size field are not counted.
  out.U32(uint32_t(4 + m_chunks.size()));
  out.Raw("WAVE", 4);
  out.Bytes(m_chunks);
  return std::move(out.Get());
}

bool WavWriter::Write(const std::string& path) const
{
  std::string error;
  return WriteFileBytes(path, Bytes(), error);
}

} // namespace Tools
