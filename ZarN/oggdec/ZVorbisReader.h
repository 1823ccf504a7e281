#pragma once
#include <memory>

#include "ZarN/ZAudioFile.h"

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

  // False when the file is not Ogg Vorbis, has a setup header the library
  // would crash on, or chains parts of different rates or channel counts.
  bool Open(std::unique_ptr<CAudioFile> file);
  // Why Open refused the file.
  const char* GetRefusal() const { return m_refusal; }
  int GetSampleRate() const;
  int GetChannels() const;
  // The next decoded block: samples per channel, with one float array per
  // channel in channels; 0 at the end of the stream or on damaged data.
  int Next(float**& channels);
  // Back to the first sample; false when the file cannot seek there.
  bool Rewind();

private:
  bool DecodersSetUp();
  bool LinksAlike();

  std::unique_ptr<CAudioFile> m_file;
  std::unique_ptr<OggVorbis_File> m_vorbis;
  bool m_open = false;
  const char* m_refusal = "Bad Ogg Vorbis headers";
};

// A decoded sample as the engine's 16-bit sample.
inline short ToSample16(float value)
{
  return short((value < -1.0f ? -1.0f : value > 1.0f ? 1.0f : value) * 32767.0f);
}

} // namespace Zarn
