#include "ZarN/oggdec/ZVorbisReader.h"

#include <cstdio>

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
  if (m_open && (!DecodersSetUp() || !LinksAlike())) {
    ov_clear(m_vorbis.get());
    m_open = false;
  }
  return m_open;
}

// A chained file is played at one rate with one channel layout: parts that
// differ would play at the wrong speed, so such a file is refused.
bool CVorbisReader::LinksAlike()
{
  const vorbis_info* first = ov_info(m_vorbis.get(), 0);
  for (int link = 1; link < ov_streams(m_vorbis.get()); ++link) {
    const vorbis_info* info = ov_info(m_vorbis.get(), link);
    if (info->rate != first->rate || info->channels != first->channels) {
      m_refusal = "Chained parts differ in sample rate or channels";
      AudioWarning("%s: chained part %d is %ld Hz with %d channels, the first %ld Hz with %d; refused\n",
          m_file->GetPath().c_str(), link + 1, info->rate, info->channels, first->rate, first->channels);
      return false;
    }
  }
  return true;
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

int CVorbisReader::GetSampleRate() const { return int(ov_info(m_vorbis.get(), -1)->rate); }

int CVorbisReader::GetChannels() const { return ov_info(m_vorbis.get(), -1)->channels; }

int CVorbisReader::Next(float**& channels)
{
  for (;;) {
    int link = 0;
    const long samples = ov_read_float(m_vorbis.get(), &channels, kBlockSamples, &link);
    if (samples > 0)
      return int(samples);
    // A gap in the data is skipped; anything else ends the stream.
    if (samples != OV_HOLE)
      return 0;
  }
}

bool CVorbisReader::Rewind() { return ov_pcm_seek(m_vorbis.get(), 0) == 0; }

} // namespace Zarn
