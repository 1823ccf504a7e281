#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Reads the 16-bit PCM WAV files the audio WAV sink writes.
struct WavContents {
  int channels = 0;
  int sampleRate = 0;
  std::vector<int16_t> samples; // interleaved
  size_t Frames() const { return channels ? samples.size() / size_t(channels) : 0; }
  int16_t At(size_t frame, int channel) const { return samples[frame * size_t(channels) + size_t(channel)]; }
};

WavContents ReadWavFile(const std::string& path);
// The loudest sample of each half second from a frame on, all channels; the
// last may be shorter.
std::vector<int> PeaksByHalfSecond(const WavContents& wav, size_t fromFrame = 0);
