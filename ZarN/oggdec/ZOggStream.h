#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ZarN/ZAudioFile.h"

struct stb_vorbis;

// Ogg Vorbis files decoded while they play. A stream indexes the file's pages
// once and shares the Vorbis headers between its decoders; each decoder reads
// the file on its own and decodes into working memory sized at open time.
namespace Zarn {

class COggStream;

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
  COggDecoder(COggStream& stream, std::unique_ptr<CAudioFile> file);
  bool DecodeNextFrame();

  COggStream& m_stream;
  std::unique_ptr<CAudioFile> m_file;
  stb_vorbis* m_vorbis = nullptr;
  std::vector<char> m_memory;
  float** m_outputs = nullptr;
  int m_outputOffset = 0;
  int m_samplesLeft = 0;
  std::vector<uint8_t> m_input;
  int m_filled = 0;
  int m_consumed = 0;
  uint64_t m_sampleCounter = 0;
  COggDecoder* m_next = nullptr;
};

class COggStream {
public:
  struct SIndexEntry {
    int32_t offset; // of the page's start
    uint64_t granule;
  };

  // Fatal "Failed to open \"%s\"" when the file cannot be opened.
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
  int BuildIndex(CAudioFile& file);
  void ReadStreamInfo(CAudioFile& file);

  std::string m_path;
  std::vector<SIndexEntry> m_index;
  std::vector<uint8_t> m_headers; // while decoders exist
  int m_decoderMemorySize = 0;
  int m_inputBufferSize = 0;
  int m_channels = 0;
  int m_sampleRate = 0;
  COggDecoder* m_decoders = nullptr;
};

} // namespace Zarn
