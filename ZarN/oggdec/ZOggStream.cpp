#include "ZarN/oggdec/ZOggStream.h"

#include <algorithm>
#include <cstring>

#include "ZarN/ZFatal.h"
#include "ZarN/oggdec/StbVorbisApi.h"

namespace Zarn {
namespace {

constexpr uint32_t kCapturePattern = 0x5367674F; // "OggS"
constexpr uint8_t kEndOfStream = 4;
constexpr int kFirstWorkingMemory = 1 << 20;
// Headers that still do not open with this much memory are not Vorbis.
constexpr int kMaxWorkingMemory = 64 << 20;

// Opens the library decoder over the header bytes in caller-owned memory.
stb_vorbis* OpenVorbis(const std::vector<uint8_t>& headers, std::vector<char>& memory, int& error)
{
  stb_vorbis_alloc alloc{memory.data(), int(memory.size())};
  int used = 0;
  error = 0;
  return stb_vorbis_open_pushdata(headers.data(), int(headers.size()), &used, &error, &alloc);
}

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
  struct SFree {
    void operator()(COggStream* s) const { s->Free(); }
  };
  std::unique_ptr<COggStream, SFree> stream(new COggStream());
  stream->m_path = path;
  std::unique_ptr<CAudioFile> file = OpenOrFail(stream->m_path);
  const int largestPage = stream->BuildIndex(*file);
  if (stream->m_index.empty())
    ZARN_FATAL("No audio in \"%s\"", path);
  stream->m_inputBufferSize = largestPage;
  stream->ReadStreamInfo(*file);
  return stream.release();
}

int COggStream::BuildIndex(CAudioFile& file)
{
  int largest = 0;
  int previous = -1;
  for (;;) {
    const int p = file.Tell();
    if (previous >= 0)
      largest = std::max(largest, p - previous);
    uint8_t pattern[4];
    if (file.Read(pattern, 4) != 4 || std::memcmp(pattern, "OggS", 4) != 0)
      break;
    previous = p;
    file.ReadU8(); // version
    const uint8_t headerType = file.ReadU8();
    uint8_t fields[20];
    file.MustRead(fields, 20);
    uint64_t granule = 0;
    for (int i = 7; i >= 0; --i)
      granule = granule << 8 | fields[i];
    const uint8_t segments = file.ReadU8();
    uint8_t table[255];
    file.MustRead(table, segments);
    int body = 0;
    for (int i = 0; i < segments; ++i)
      body += table[i];
    file.SeekSet(file.Tell() + body);
    if (granule != 0)
      m_index.push_back({int32_t(p), granule});
    if (headerType & kEndOfStream) {
      largest = std::max(largest, file.Tell() - p);
      break;
    }
  }
  return largest;
}

void COggStream::ReadStreamInfo(CAudioFile& file)
{
  std::vector<uint8_t> headers(size_t(m_index[0].offset));
  file.SeekSet(0);
  file.MustRead(headers.data(), int(headers.size()));
  std::vector<char> memory;
  stb_vorbis* vorbis = nullptr;
  for (int size = kFirstWorkingMemory; !vorbis; size *= 2) {
    if (size > kMaxWorkingMemory)
      ZARN_FATAL("Bad Ogg Vorbis headers in \"%s\"", m_path.c_str());
    memory.assign(size_t(size), 0);
    int error = 0;
    vorbis = OpenVorbis(headers, memory, error);
    if (!vorbis && error != VORBIS_outofmem)
      ZARN_FATAL("Bad Ogg Vorbis headers in \"%s\"", m_path.c_str());
  }
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
  m_sampleRate = int(info.sample_rate);
  m_channels = info.channels;
  // Setup needs its own scratch space, which may exceed what decoding needs.
  m_decoderMemorySize = int(info.setup_memory_required + std::max(info.temp_memory_required, info.setup_temp_memory_required));
  m_inputBufferSize = std::max(m_inputBufferSize, int(info.temp_memory_required));
  stb_vorbis_close(vorbis);
}

COggStream::~COggStream()
{
  while (m_decoders)
    DestroyDecoder(m_decoders);
}

void COggStream::Free() { delete this; }

COggDecoder* COggStream::CreateDecoder()
{
  COggDecoder* decoder = new COggDecoder(*this, OpenOrFail(m_path));
  decoder->m_next = m_decoders;
  m_decoders = decoder;
  if (!decoder->m_next) {
    const size_t end = size_t(m_index.size() > 1 ? m_index[1].offset : m_index[0].offset);
    m_headers.resize(end);
    decoder->m_file->SeekSet(0);
    decoder->m_file->MustRead(m_headers.data(), int(end));
  }
  decoder->Rewind();
  return decoder;
}

void COggStream::DestroyDecoder(COggDecoder* decoder)
{
  COggDecoder** link = &m_decoders;
  while (*link && *link != decoder)
    link = &(*link)->m_next;
  if (!*link)
    ZARN_FATAL("It is not a decoder of this stream");
  *link = decoder->m_next;
  delete decoder;
  if (!m_decoders) {
    m_headers.clear();
    m_headers.shrink_to_fit();
  }
}

// ---- decoder ----

COggDecoder::COggDecoder(COggStream& stream, std::unique_ptr<CAudioFile> file)
    : m_stream(stream), m_file(std::move(file)), m_memory(size_t(stream.m_decoderMemorySize)),
      m_input(size_t(stream.m_inputBufferSize))
{
}

COggDecoder::~COggDecoder()
{
  if (m_vorbis)
    stb_vorbis_close(m_vorbis);
}

void COggDecoder::Rewind()
{
  // A fresh library decoder over the shared headers, in this decoder's own
  // memory. Flushing instead would make the library spend the first page it
  // sees on finding its place and hold back the first half frame.
  if (m_vorbis)
    stb_vorbis_close(m_vorbis);
  int error = 0;
  m_vorbis = OpenVorbis(m_stream.m_headers, m_memory, error);
  if (!m_vorbis)
    ZARN_FATAL("Bad Ogg Vorbis headers in \"%s\"", m_stream.m_path.c_str());
  m_file->SeekSet(m_stream.m_index[0].offset);
  m_filled = m_file->Read(m_input.data(), int(m_input.size()));
  m_consumed = 0;
  m_sampleCounter = 0;
  m_samplesLeft = 0;
  DecodeNextFrame();
}

bool COggDecoder::DecodeNextFrame()
{
  m_samplesLeft = 0;
  for (;;) {
    if (m_filled > m_consumed) {
      int channels = 0;
      int samples = 0;
      float** outputs = nullptr;
      const int used = stb_vorbis_decode_frame_pushdata(m_vorbis, m_input.data() + m_consumed, m_filled - m_consumed,
                                                        &channels, &outputs, &samples);
      m_consumed += used;
      if (samples > 0) {
        m_outputs = outputs;
        m_outputOffset = 0;
        m_samplesLeft = samples;
        return true;
      }
      if (used > 0)
        continue;
    }
    // The library wants more than the buffer holds: keep the rest, read on.
    const int kept = m_filled - m_consumed;
    std::memmove(m_input.data(), m_input.data() + m_consumed, size_t(kept));
    m_filled = kept;
    m_consumed = 0;
    const int room = int(m_input.size()) - m_filled;
    const int got = room > 0 ? m_file->Read(m_input.data() + m_filled, room) : 0;
    if (got <= 0)
      return false;
    m_filled += got;
  }
}

int COggDecoder::Read(short* dst, int samples)
{
  int delivered = 0;
  while (delivered < samples && (m_samplesLeft > 0 || DecodeNextFrame())) {
    const int count = std::min(samples - delivered, m_samplesLeft);
    const float* src = m_outputs[0] + m_outputOffset;
    for (int i = 0; i < count; ++i)
      dst[delivered + i] = short(std::clamp(src[i], -1.0f, 1.0f) * 32767.0f);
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
    if (got == 0) {
      std::fill(dst + delivered, dst + samples, short(0));
      break;
    }
    delivered += got;
  }
  return delivered;
}

} // namespace Zarn
