/*
 * Feeds interleaved 16-bit samples through libvorbis and wraps the packets in Ogg pages written to
 * a file. Samples go into the analysis state, come out as blocks, become packets and then pages,
 * and each loop drains its stage before more input is given. The header packets must enter the
 * stream before any audio packet.
 */
#include "Tools/Audio/OggVorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>

namespace Tools {
namespace {

bool WritePage(std::FILE* file, const ogg_page& page)
{
  return std::fwrite(page.header, 1, size_t(page.header_len), file) == size_t(page.header_len) &&
         std::fwrite(page.body, 1, size_t(page.body_len), file) == size_t(page.body_len);
}

} // namespace

bool WriteOggVorbis(const std::string& path, const std::vector<int16_t>& samples, int channels, int sampleRate,
                    float quality, int serialNumber)
{
  if (channels < 1)
    return false;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, sampleRate, quality) != 0) {
    vorbis_info_clear(&info);
    return false;
  }
  // Opened only once the encoder accepts the settings, so refused ones leave an existing file
  // untouched.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    vorbis_info_clear(&info);
    return false;
  }
  // WritePage stands left of && ok in the loops below, so pages are still taken and tried after a
  // failure while ok stays false.
  bool ok = true;
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, serialNumber);
  ogg_page page;
  ogg_packet packet;

  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  // Audio starts on a fresh page.
  while (ogg_stream_flush(&stream, &page) != 0)
    ok = WritePage(file, page) && ok;

  const long frames = long(samples.size()) / channels;
  constexpr long kChunk = 1024;
  // A last pass with n = 0 is part of the loop: 2500 frames go in as 1024, 1024, 452 and 0.
  for (long done = 0; done <= frames;) {
    const long n = std::min(kChunk, frames - done);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, int(n));
      for (long i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c)
          buffer[c][i] = float(samples[size_t((done + i) * channels + c)]) / 32768.0f;
    }
    vorbis_analysis_wrote(&dsp, int(n)); // 0 marks the end
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0)
          ok = WritePage(file, page) && ok;
      }
    }
    if (n == 0)
      break;
    done += n;
  }
  while (ogg_stream_flush(&stream, &page) != 0)
    ok = WritePage(file, page) && ok;

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  // fclose comes first so the file is closed even when ok is false, and its result catches
  // buffered data that could not be written.
  return std::fclose(file) == 0 && ok;
}

} // namespace Tools
