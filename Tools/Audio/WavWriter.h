#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Tools {

// A RIFF WAV file built chunk by chunk, so files with extra or odd-sized
// chunks and unusual formats can be made as well as plain ones.
class WavWriter {
public:
  // The fmt chunk of a PCM file (format tag 1 unless given).
  WavWriter& Format(int channels, int sampleRate, int bitsPerSample, int formatTag = 1);
  // Any chunk; an odd-sized one is followed by its pad byte.
  WavWriter& Chunk(const char id[4], const std::vector<uint8_t>& body);
  WavWriter& Data(const std::vector<int16_t>& samples);
  std::vector<uint8_t> Bytes() const;
  bool Write(const std::string& path) const;

private:
  std::vector<uint8_t> m_chunks;
};

} // namespace Tools
