/*
 * Builds Ogg Vorbis and WAV starting inputs from a short sine tone, in mono and stereo.
 */
#include "Tests/Fuzz/Seeds/SeedList.h"

#include "Tools/Audio/OggVorbisWriter.h"
#include "Tools/Audio/WavWriter.h"

#include <cmath>
#include <cstdio>

namespace {

std::vector<int16_t> Tone(int samples, int channels)
{
  // The count is per channel, so 600 samples in stereo make 1200 values. The peak of 8000 stays
  // well within 16 bits.
  std::vector<int16_t> out(static_cast<size_t>(samples) * channels);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<int16_t>(8000.0 * std::sin(static_cast<double>(i) * 0.05));
  return out;
}

// The encoder writes files; the seed is read back from a scratch file.
Fuzz::Seed OggSeed(int samples, int channels, int sampleRate)
{
  // Both seeds use this one path in turn, which works because TakeFile removes the file.
  const std::string path = Fuzz::ScratchPath("seed.ogg");
  if (!Tools::WriteOggVorbis(path, Tone(samples, channels), channels, sampleRate))
    std::fprintf(stderr, "fuzz_seeds: cannot encode %s\n", path.c_str());
  return Fuzz::TakeFile(path);
}

} // namespace

SR_FUZZ_SEEDS(ogg)
{
  return {OggSeed(2000, 1, 22050), OggSeed(600, 2, 44100)};
}

SR_FUZZ_SEEDS(wav)
{
  Tools::WavWriter mono;
  mono.Format(1, 22050, 16).Data(Tone(300, 1));
  Tools::WavWriter stereo;
  // The LIST chunk comes between format and data, so a reader has to pass over it to find the
  // samples.
  stereo.Format(2, 44100, 16).Chunk("LIST", {'I', 'N', 'F', 'O'}).Data(Tone(200, 2));
  return {mono.Bytes(), stereo.Bytes()};
}
