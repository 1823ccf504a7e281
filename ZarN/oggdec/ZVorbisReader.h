#pragma once
#include <memory>
#include <vector>

#include "ZarN/ZAudioFile.h"
#include "ZarN/oggdec/ZRateConverter.h"

struct OggVorbis_File;

// Decoded Vorbis blocks from an engine file, by libvorbisfile. Every Ogg
// reader of the engine goes through here, so hostile files meet one decoder.
namespace Zarn {

class CVorbisReader {
public:
  CVorbisReader();
  ~CVorbisReader();
  CVorbisReader(const CVorbisReader&) = delete;
  CVorbisReader& operator=(const CVorbisReader&) = delete;

  // False when the file is not Ogg Vorbis or has a setup header the library
  // would crash on.
  bool Open(std::unique_ptr<CAudioFile> file);
  // Why Open refused the file.
  const char* GetRefusal() const { return m_refusal; }
  // The rate every block comes at: the links' own when they share one, the
  // output's when they differ.
  int GetSampleRate() const { return m_rate; }
  // The first link's channel count; blocks carry its first channel only.
  int GetChannels() const;
  // The next decoded block of the first channel: its sample count, 0 at the
  // end of the stream or on damaged data.
  int Next(const float*& samples);
  // Back to the first sample; false when the file cannot seek there.
  bool Rewind();

private:
  bool DecodersSetUp();
  void ChooseRate();

  std::unique_ptr<CAudioFile> m_file;
  std::unique_ptr<OggVorbis_File> m_vorbis;
  bool m_open = false;
  const char* m_refusal = "Bad Ogg Vorbis headers";
  int m_rate = 0;
  // Links of different rates are converted as they are decoded.
  bool m_converting = false;
  int m_link = -1;
  CRateConverter m_converter;
  std::vector<float> m_converted;
};

// A decoded sample as the engine's 16-bit sample.
inline short ToSample16(float value)
{
  return short((value < -1.0f ? -1.0f : value > 1.0f ? 1.0f : value) * 32767.0f);
}

} // namespace Zarn
