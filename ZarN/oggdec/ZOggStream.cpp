/*
 * Plays an Ogg file in pieces. Opening a stream scans the file's pages into an index and tries a
 * reader once to learn the rate and channels. Each decoder then opens the file again with a reader
 * of its own, so decoders of one stream keep separate positions. The stream links its decoders in
 * a list and destroys those left when it goes.
 */
#include "ZarN/oggdec/ZOggStream.h"

#include <algorithm>
#include <cstring>

#include "ZarN/ZFatal.h"
#include "ZarN/oggdec/ZVorbisReader.h"

namespace Zarn {
namespace {

// Bit of an Ogg page's header type byte that marks the last page.
constexpr uint8_t kEndOfStream = 4;

std::unique_ptr<CAudioFile> OpenOrFail(const std::string& path)
{
  std::unique_ptr<CAudioFile> file = OpenAudioFile(path.c_str());
  if (!file)
    ZARN_FATAL("Failed to open \"%s\"", path.c_str());
  return file;
}

} // namespace

// ---- stream ----

COggStream* COggStream::Open(const char* path)
{
  // Lets the early returns below release the half-built stream through Free.
  struct SFree {
    void operator()(COggStream* s) const { s->Free(); }
  };
  std::unique_ptr<COggStream, SFree> stream(new COggStream());
  stream->m_path = path;
  stream->BuildIndex(*OpenOrFail(stream->m_path));
  // Content that does not decode plays nothing; it never ends the game.
  if (stream->m_index.empty()) {
    AudioWarning("No audio in \"%s\"\n", path);
    return nullptr;
  }
  // This reader only proves that the file decodes and is then dropped, which is why OpenReader may
  // treat a refusal as fatal.
  const auto reader = std::make_unique<CVorbisReader>();
  if (!reader->Open(OpenOrFail(stream->m_path))) {
    AudioWarning("%s in \"%s\"\n", reader->GetRefusal(), path);
    return nullptr;
  }
  stream->m_sampleRate = reader->GetSampleRate();
  stream->m_channels = reader->GetChannels();
  return stream.release();
}

void COggStream::BuildIndex(CAudioFile& file)
{
  // A page cut short by the end of the file ends the index: a truncated file
  // plays the pages before it.
  const auto readWhole = [&file](void* dst, int size) { return file.Read(dst, size) == size; };
  for (;;) {
    // A page is a 27-byte header, a table of segment sizes and the body. The position of its first
    // byte goes into the index.
    const int p = file.Tell();
    uint8_t head[27];
    if (!readWhole(head, 4) || std::memcmp(head, "OggS", 4) != 0 || !readWhole(head + 4, 23))
      break;
    const uint8_t headerType = head[5];
    // The granule position is stored little-endian in bytes 6 to 13.
    uint64_t granule = 0;
    for (int i = 7; i >= 0; --i)
      granule = granule << 8 | head[6 + i];
    const uint8_t segments = head[26];
    uint8_t table[255];
    if (!readWhole(table, segments))
      break;
    // The body is as long as its segments together, at most 255 * 255 = 65,025 bytes.
    int body = 0;
    for (int i = 0; i < segments; ++i)
      body += table[i];
    file.SeekSet(file.Tell() + body);
    // Pages with granule position 0, such as those of the Vorbis headers, are left out.
    if (granule != 0)
      m_index.push_back({int32_t(p), granule});
    if (headerType & kEndOfStream)
      break;
  }
}

std::unique_ptr<CVorbisReader> COggStream::OpenReader() const
{
  auto reader = std::make_unique<CVorbisReader>();
  if (!reader->Open(OpenOrFail(m_path)))
    ZARN_FATAL("%s in \"%s\"", reader->GetRefusal(), m_path.c_str());
  return reader;
}

COggStream::~COggStream()
{
  // DestroyDecoder moves the head on, so the loop ends with an empty list.
  while (m_decoders)
    DestroyDecoder(m_decoders);
}

void COggStream::Free() { delete this; }

COggDecoder* COggStream::CreateDecoder()
{
  COggDecoder* decoder = new COggDecoder(*this);
  decoder->m_next = m_decoders;
  m_decoders = decoder;
  // Decodes the first block, so a new decoder has samples ready unless the file has none.
  decoder->Rewind();
  return decoder;
}

void COggStream::DestroyDecoder(COggDecoder* decoder)
{
  // Walks the links rather than the decoders, so removing the first needs no special case.
  COggDecoder** link = &m_decoders;
  while (*link && *link != decoder)
    link = &(*link)->m_next;
  if (!*link)
    ZARN_FATAL("It is not a decoder of this stream");
  *link = decoder->m_next;
  delete decoder;
}

// ---- decoder ----

COggDecoder::COggDecoder(const COggStream& stream) : m_reader(stream.OpenReader()) {}

COggDecoder::~COggDecoder() = default;

void COggDecoder::Rewind()
{
  m_sampleCounter = 0;
  m_samplesLeft = 0;
  // A file that cannot seek back to its start has nothing more to play.
  m_ended = !m_reader->Rewind();
  DecodeNextFrame();
}

bool COggDecoder::DecodeNextFrame()
{
  m_outputOffset = 0;
  // Once ended, the reader is not asked again until Rewind clears the flag.
  m_samplesLeft = m_ended ? 0 : m_reader->Next(m_samples);
  m_ended = m_samplesLeft == 0;
  return !m_ended;
}

int COggDecoder::Read(short* dst, int samples)
{
  int delivered = 0;
  // What a call leaves of a block serves the next one: 600 samples taken from a block of 1024
  // leave 424 at offset 600. Fewer than asked for are delivered only at the end of the stream.
  while (delivered < samples && (m_samplesLeft > 0 || DecodeNextFrame())) {
    const int count = std::min(samples - delivered, m_samplesLeft);
    const float* src = m_samples + m_outputOffset;
    for (int i = 0; i < count; ++i)
      dst[delivered + i] = ToSample16(src[i]);
    m_outputOffset += count;
    m_samplesLeft -= count;
    m_sampleCounter += uint64_t(count);
    delivered += count;
  }
  return delivered;
}

int COggDecoder::ReadLooped(short* dst, int samples, bool loop)
{
  int delivered = Read(dst, samples);
  while (delivered < samples && loop) {
    Rewind();
    const int got = Read(dst + delivered, samples - delivered);
    // Nothing even after a rewind means that further rounds would loop forever, so the rest
    // becomes silence, which the returned count leaves out.
    if (got == 0) {
      std::fill(dst + delivered, dst + samples, short(0));
      break;
    }
    delivered += got;
  }
  return delivered;
}

} // namespace Zarn
