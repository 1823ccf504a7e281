/*
 * Appends each mixed block to a WAV file and then rewrites the header at its start, so the sizes
 * match the data after each write. Open truncates the file and starts the pacer; Write needs the
 * file open.
 */
#include "Platform/Audio/WavSink.h"

#include <cstring>

#include "Platform/Audio/AudioEngine.h"

namespace Platform::Audio {
namespace {

void Put16(unsigned char*& p, uint32_t v)
{
  *p++ = uint8_t(v);
  *p++ = uint8_t(v >> 8);
}

void Put32(unsigned char*& p, uint32_t v)
{
  Put16(p, v & 0xFFFF);
  Put16(p, v >> 16);
}

} // namespace

WavSink::WavSink(std::string path, uint32_t channelMask, std::shared_ptr<StepClock> clock)
    : m_path(std::move(path)), m_channelMask(channelMask), m_pacer(std::move(clock))
{
}

WavSink::~WavSink() { Close(); }

bool WavSink::Open()
{
  // Reopening first releases the earlier handle and stops its pacing.
  Close();
  m_file = std::fopen(m_path.c_str(), "wb");
  if (!m_file)
    return false;
  m_dataBytes = 0;
  WriteHeader();
  m_pacer.Start();
  return true;
}

void WavSink::Close()
{
  if (!m_file)
    return;
  m_pacer.Stop();
  std::fclose(m_file);
  m_file = nullptr;
}

void WavSink::Write(const int16_t* frames, int frameCount)
{
  // Two bytes per sample: 512 stereo frames make 2048 bytes.
  const size_t bytes = size_t(frameCount) * ChannelCountOfMask(m_channelMask) * 2;
  // The file is little-endian, as is every machine this runs on.
  std::fseek(m_file, 0, SEEK_END);
  std::fwrite(frames, 1, bytes, m_file);
  m_dataBytes += uint32_t(bytes);
  WriteHeader();
  m_pacer.Written(frameCount);
}

void WavSink::WriteHeader()
{
  const uint32_t channels = uint32_t(ChannelCountOfMask(m_channelMask));
  unsigned char header[44];
  unsigned char* p = header;
  std::memcpy(p, "RIFF", 4);
  p += 4;
  // The RIFF size leaves out its own first 8 bytes, so 44 - 8 = 36 header bytes count: 2048 data
  // bytes give 2084.
  Put32(p, 36 + m_dataBytes);
  std::memcpy(p, "WAVEfmt ", 8);
  p += 8;
  Put32(p, 16);
  Put16(p, 1);
  Put16(p, channels);
  Put32(p, kSampleRate);
  Put32(p, kSampleRate * channels * 2);
  Put16(p, channels * 2);
  Put16(p, 16);
  std::memcpy(p, "data", 4);
  p += 4;
  Put32(p, m_dataBytes);
  // This leaves the position just behind the header, which is why Write seeks to the end before
  // appending.
  std::fseek(m_file, 0, SEEK_SET);
  std::fwrite(header, 1, sizeof header, m_file);
  std::fflush(m_file);
}

} // namespace Platform::Audio
