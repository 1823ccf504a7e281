#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ZarN/ZAudioFile.h"


// Ogg Vorbis files decoded while they play. A stream indexes the file's pages
// once and checks the Vorbis headers; each decoder reads the file on its own.
namespace Zarn {

class COggStream;
class CVorbisReader;

class COggDecoder {
public:
  ~COggDecoder();
  COggDecoder(const COggDecoder&) = delete;
  COggDecoder& operator=(const COggDecoder&) = delete;

  // Back to the first audio sample.
  void Rewind();
  // Samples of the first channel; fewer than asked only at the end.
  int Read(short* dst, int samples);
  // Starts again from the beginning at the end when loop is set. A stream
  // that yields nothing after a rewind ends there, the rest filled with silence.
  int ReadLooped(short* dst, int samples, bool loop);
  uint64_t GetSampleCounter() const { return m_sampleCounter; }

private:
  friend class COggStream;
  explicit COggDecoder(const COggStream& stream);
  bool DecodeNextFrame();

  std::unique_ptr<CVorbisReader> m_reader;
  const float* m_samples = nullptr; // the reader's current block
  int m_outputOffset = 0;
  int m_samplesLeft = 0;
  bool m_ended = false;
  uint64_t m_sampleCounter = 0;
  COggDecoder* m_next = nullptr;
};

class COggStream {
public:
  struct SIndexEntry {
    int32_t offset; // of the page's start
    uint64_t granule;
  };

  // Fatal "Failed to open \"%s\"" when the file cannot be opened. Null,
  // with a warning in the log, when it holds no audio or its Vorbis headers
  // do not decode.
  static COggStream* Open(const char* path);
  void Free();

  COggDecoder* CreateDecoder();
  // Fatal "It is not a decoder of this stream" for another stream's decoder.
  void DestroyDecoder(COggDecoder* decoder);

  int GetSampleRate() const { return m_sampleRate; }
  int GetChannels() const { return m_channels; }
  const std::vector<SIndexEntry>& GetIndex() const { return m_index; }
  const std::string& GetPath() const { return m_path; }

private:
  friend class COggDecoder;
  COggStream() = default;
  ~COggStream();
  void BuildIndex(CAudioFile& file);
  // A reader over a new handle of the file; fatal when it is not Ogg Vorbis.
  std::unique_ptr<CVorbisReader> OpenReader() const;

  std::string m_path;
  std::vector<SIndexEntry> m_index;
  int m_channels = 0;
  int m_sampleRate = 0;
  COggDecoder* m_decoders = nullptr;
};

} // namespace Zarn
