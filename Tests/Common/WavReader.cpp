/*
 * Loads a WAV file with a 44-byte header into interleaved 16-bit samples and reduces such samples
 * to loudness peaks.
 */
#include "Tests/Common/WavReader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

WavContents ReadWavFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  WavContents wav;
  // A file that is missing, too short or laid out differently gives the default WavContents, whose
  // Frames() is 0.
  if (bytes.size() < 44 || std::memcmp(bytes.data() + 8, "WAVEfmt ", 8) != 0)
    return wav;
  auto u16 = [&](size_t at) { return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8; };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  wav.channels = int(u16(22));
  wav.sampleRate = int(u32(24));
  // A length field larger than the rest of the file is cut to the bytes present.
  const size_t dataBytes = std::min<size_t>(u32(40), bytes.size() - 44);
  wav.samples.resize(dataBytes / 2);
  std::memcpy(wav.samples.data(), bytes.data() + 44, wav.samples.size() * 2);
  return wav;
}

std::vector<int> PeaksByHalfSecond(const WavContents& wav, size_t fromFrame)
{
  std::vector<int> peaks;
  // At least 1, since a rate of 0 would leave start standing still and the loop endless.
  const size_t window = std::max<size_t>(size_t(wav.sampleRate) / 2, 1);
  for (size_t start = fromFrame; start < wav.Frames(); start += window) {
    int peak = 0;
    for (size_t i = start; i < std::min(wav.Frames(), start + window); ++i)
      for (int c = 0; c < wav.channels; ++c)
        peak = std::max(peak, std::abs(int(wav.At(i, c))));
    peaks.push_back(peak);
  }
  return peaks;
}
