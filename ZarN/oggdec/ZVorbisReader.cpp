#include "ZarN/oggdec/ZVorbisReader.h"

#include <cstdio>

#include "ZarN/ZAudio.h"
#include "ZarN/oggdec/ZVorbisSetupCheck.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace Zarn {
namespace {

// Decoding in blocks of this many samples per channel at most.
constexpr int kBlockSamples = 4096;

size_t ReadCallback(void* dst, size_t size, size_t count, void* source)
{
  CAudioFile& file = *static_cast<CAudioFile*>(source);
  const size_t bytes = size * count;
  if (size == 0 || bytes > size_t(INT32_MAX))
    return 0;
  const int got = file.Read(dst, int(bytes));
  return got > 0 ? size_t(got) / size : 0;
}

int SeekCallback(void* source, ogg_int64_t offset, int whence)
{
  CAudioFile& file = *static_cast<CAudioFile*>(source);
  const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.Tell() : file.GetSize();
  const ogg_int64_t target = base + offset;
  if (target < 0 || target > file.GetSize())
    return -1;
  file.SeekSet(int(target));
  return 0;
}

long TellCallback(void* source) { return static_cast<CAudioFile*>(source)->Tell(); }

} // namespace

CVorbisReader::CVorbisReader() : m_vorbis(std::make_unique<OggVorbis_File>()) {}

CVorbisReader::~CVorbisReader()
{
  if (m_open)
    ov_clear(m_vorbis.get());
}

bool CVorbisReader::Open(std::unique_ptr<CAudioFile> file)
{
  m_file = std::move(file);
  if (HasZeroDimensionCodebook(*m_file))
    return false;
  const ov_callbacks callbacks{ReadCallback, SeekCallback, nullptr, TellCallback};
  // On failure the library has released what it took.
  m_open = ov_open_callbacks(m_file.get(), m_vorbis.get(), nullptr, 0, callbacks) == 0;
  if (m_open && !DecodersSetUp()) {
    ov_clear(m_vorbis.get());
    m_open = false;
  }
  if (!m_open)
    return false;
  // Opened, a chain whose links differ in channels stands past its first
  // link; a damaged one that cannot seek plays from where it stands.
  if (ov_streams(m_vorbis.get()) > 1)
    ov_pcm_seek(m_vorbis.get(), 0);
  ChooseRate();
  return m_open;
}

// A chain plays at one rate: links that differ in rate are each brought to
// the output's, since played at another link's rate they would change speed.
// Links that differ only in channels need nothing: the first channel plays.
void CVorbisReader::ChooseRate()
{
  const long first = ov_info(m_vorbis.get(), 0)->rate;
  m_converting = false;
  for (int link = 1; link < ov_streams(m_vorbis.get()); ++link)
    m_converting = m_converting || ov_info(m_vorbis.get(), link)->rate != first;
  m_rate = m_converting ? kOutputSampleRate : int(first);
  if (m_converting)
    m_converted.resize(kBlockSamples);
}

// The library keeps codebooks it failed to set up half made and decodes with
// them at the next attempt, dividing by zero; such files are refused here.
// Set up once, the codebooks serve every later decoder of the link.
bool CVorbisReader::DecodersSetUp()
{
  for (int link = 0; link < ov_streams(m_vorbis.get()); ++link) {
    vorbis_dsp_state dsp;
    if (vorbis_synthesis_init(&dsp, ov_info(m_vorbis.get(), link)) != 0)
      return false;
    vorbis_dsp_clear(&dsp);
  }
  return true;
}

int CVorbisReader::GetChannels() const { return ov_info(m_vorbis.get(), 0)->channels; }

int CVorbisReader::Next(const float*& samples)
{
  for (;;) {
    if (m_converting) {
      const int count = m_converter.Produce(m_converted.data(), kBlockSamples);
      if (count > 0) {
        samples = m_converted.data();
        return count;
      }
    }
    float** channels = nullptr;
    int link = 0;
    const long count = ov_read_float(m_vorbis.get(), &channels, kBlockSamples, &link);
    // A gap in the data is skipped; anything else ends the stream.
    if (count == OV_HOLE)
      continue;
    if (count <= 0)
      return 0;
    if (!m_converting) {
      samples = channels[0];
      return int(count);
    }
    if (link != m_link) {
      m_link = link;
      m_converter.Start(ov_info(m_vorbis.get(), link)->rate, m_rate);
    }
    m_converter.Feed(channels[0], int(count));
  }
}

bool CVorbisReader::Rewind()
{
  m_link = -1;
  m_converter = CRateConverter();
  return ov_pcm_seek(m_vorbis.get(), 0) == 0;
}

} // namespace Zarn
