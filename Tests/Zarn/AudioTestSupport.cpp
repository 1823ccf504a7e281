/*
 * Makes the sound files the audio tests play, mono WAV and chained Ogg Vorbis, and decodes the Ogg
 * chains through libvorbisfile for comparison. That reference uses the engine's own rate converter
 * and 16-bit conversion, so a mismatch points to the decoding and not to the resampling.
 */
#include "Tests/Zarn/AudioTestSupport.h"

#include "Tools/Audio/OggVorbisWriter.h"
#include "Tools/Audio/WavWriter.h"
#include "ZarN/oggdec/ZRateConverter.h"
#include "ZarN/oggdec/ZVorbisReader.h"

#include <fstream>
#include <iterator>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

Zarn::CSound* AudioTest::LoadWavSound(const std::string& name, const std::vector<int16_t>& samples, bool looped,
                                      int sampleRate)
{
  // LoadSound gets the path without an extension; only the written file has .wav added.
  const std::string base = dir + "/" + name;
  EXPECT_TRUE(Tools::WavWriter().Format(1, sampleRate, 16).Data(samples).Write(base + ".wav"));
  return Zarn::LoadSound(base.c_str(), looped);
}

void WriteOggChain(const std::string& path, const std::vector<SOggLink>& links)
{
  std::ofstream out(path, std::ios::binary);
  // Every link needs its own serial number to be a separate logical stream. It also sets the
  // loudness, 17000 for the first link and 18000 for the second.
  int serial = 11;
  for (const SOggLink& link : links) {
    std::vector<int16_t> samples;
    for (int16_t sample : SineTone(link.samples, 441, 6000 + 1000 * serial, link.rate))
      samples.insert(samples.end(), size_t(link.channels), sample);
    const std::string part = path + ".part";
    ASSERT_TRUE(Tools::WriteOggVorbis(part, samples, link.channels, link.rate, 0.5f, serial++));
    std::ifstream in(part, std::ios::binary);
    out << in.rdbuf();
  }
}

std::vector<int16_t> ReferenceOggDecode(const std::string& path, int outputRate)
{
  OggVorbis_File vorbis;
  if (ov_fopen(path.c_str(), &vorbis) != 0)
    return {};
  // Opened, a chain of links of different channel counts stands past its first link.
  ov_pcm_seek(&vorbis, 0);
  std::vector<std::vector<float>> links(size_t(ov_streams(&vorbis)));
  float** channels = nullptr;
  int link = 0;
  // Zero means the end of the file. Negative counts report errors such as gaps and are skipped, so
  // reading goes on after them.
  for (long count; (count = ov_read_float(&vorbis, &channels, 4096, &link)) != 0;)
    if (count > 0)
      links[size_t(link)].insert(links[size_t(link)].end(), channels[0], channels[0] + count);
  std::vector<int16_t> decoded;
  for (size_t i = 0; i < links.size(); ++i) {
    // A fresh converter per link, as rates may differ and no state may carry over.
    Zarn::CRateConverter converter;
    converter.Start(ov_info(&vorbis, int(i))->rate, outputRate);
    converter.Feed(links[i].data(), int(links[i].size()));
    float block[1000];
    for (int n; (n = converter.Produce(block, 1000)) > 0;)
      for (int k = 0; k < n; ++k)
        decoded.push_back(Zarn::ToSample16(block[k]));
  }
  ov_clear(&vorbis);
  return decoded;
}
