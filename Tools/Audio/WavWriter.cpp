#include "Tools/Audio/WavWriter.h"

#include "Tools/ByteOut.h"

namespace Tools {
namespace {

void Put(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
  for (int i = 0; i < bytes; ++i)
    out.push_back(uint8_t(value >> (8 * i)));
}

} // namespace

WavWriter& WavWriter::Format(int channels, int sampleRate, int bitsPerSample, int formatTag)
{
  std::vector<uint8_t> fmt;
  const int blockAlign = channels * bitsPerSample / 8;
  Put(fmt, uint32_t(formatTag), 2);
  Put(fmt, uint32_t(channels), 2);
  Put(fmt, uint32_t(sampleRate), 4);
  Put(fmt, uint32_t(sampleRate * blockAlign), 4);
  Put(fmt, uint32_t(blockAlign), 2);
  Put(fmt, uint32_t(bitsPerSample), 2);
  return Chunk("fmt ", fmt);
}

WavWriter& WavWriter::Chunk(const char id[4], const std::vector<uint8_t>& body)
{
  m_chunks.insert(m_chunks.end(), id, id + 4);
  Put(m_chunks, uint32_t(body.size()), 4);
  m_chunks.insert(m_chunks.end(), body.begin(), body.end());
  if (body.size() & 1)
    m_chunks.push_back(0);
  return *this;
}

WavWriter& WavWriter::Data(const std::vector<int16_t>& samples)
{
  std::vector<uint8_t> body;
  for (int16_t s : samples)
    Put(body, uint16_t(s), 2);
  return Chunk("data", body);
}

std::vector<uint8_t> WavWriter::Bytes() const
{
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
  Put(out, uint32_t(4 + m_chunks.size()), 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E'});
  out.insert(out.end(), m_chunks.begin(), m_chunks.end());
  return out;
}

bool WavWriter::Write(const std::string& path) const
{
  std::string error;
  return WriteFileBytes(path, Bytes(), error);
}

} // namespace Tools
