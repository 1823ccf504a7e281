#include "Framework/Resources/Texture/ulJpegDecoder.h"

#include "Platform/System/Log.h"
#include "ZarN/ZFatal.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace Ulmara {

namespace {

// libjpeg's own handler ends the process; this one jumps back so the error
// goes through the fatal path with the file's name.
struct SErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  char warning[JMSG_LENGTH_MAX]; // the first, or empty
};

void OnJpegError(j_common_ptr cinfo)
{
  auto* err = reinterpret_cast<SErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// Largest side a texture may have.
constexpr size_t kMaxSide = 16384;

// Each 8x8 block of a Huffman-coded picture costs at least one bit, so no
// such file holds more than 512 pixels a byte; past twice that the header
// claims a picture its data cannot hold (a progressive one would be buffered
// whole before its missing scans were noticed). Arithmetic coding, which no
// tool of ours writes, is held to the same bound.
constexpr uint64_t kMaxPixelsPerByte = 1024;

// A warning means damaged data decoded as well as it could be (a cut file
// comes out grey below the cut): the first one is kept for the log.
void OnJpegMessage(j_common_ptr cinfo, int level)
{
  auto* err = reinterpret_cast<SErrorManager*>(cinfo->err);
  if (level < 0 && err->warning[0] == '\0')
    (*cinfo->err->format_message)(cinfo, err->warning);
}

// Keeps no C++ object alive across setjmp, so the jump skips no destructor.
// Returns malloc'd pixels, or null with the error text in err.message.
uint8_t* Decompress(const void* data, size_t size, SErrorManager& err, int& width, int& height)
{
  jpeg_decompress_struct cinfo;
  uint8_t* volatile pixels = nullptr;
  uint8_t* volatile row = nullptr;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnJpegError;
  err.pub.emit_message = OnJpegMessage;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    std::free(pixels);
    std::free(row);
    return nullptr;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, static_cast<const unsigned char*>(data), static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  // Checked before decompression starts: a progressive file has its whole
  // image buffered by then, so a small file claiming a huge picture would
  // cost gigabytes before it could be refused.
  if (cinfo.image_width > kMaxSide || cinfo.image_height > kMaxSide) {
    std::snprintf(err.message, sizeof err.message, "%ux%u is too large", cinfo.image_width, cinfo.image_height);
    jpeg_destroy_decompress(&cinfo);
    return nullptr;
  }
  if (uint64_t{cinfo.image_width} * cinfo.image_height > uint64_t{size} * kMaxPixelsPerByte) {
    std::snprintf(err.message, sizeof err.message, "%ux%u cannot be held in %zu bytes", cinfo.image_width,
                  cinfo.image_height, size);
    jpeg_destroy_decompress(&cinfo);
    return nullptr;
  }
  jpeg_start_decompress(&cinfo);
  const size_t w = cinfo.output_width;
  const size_t h = cinfo.output_height;
  pixels = static_cast<uint8_t*>(std::malloc(w * h * 4 + 1));
  row = static_cast<uint8_t*>(std::malloc(w * 3 + 1));
  if (!pixels || !row) {
    std::snprintf(err.message, sizeof err.message, "out of memory");
    jpeg_destroy_decompress(&cinfo);
    std::free(pixels);
    std::free(row);
    return nullptr;
  }
  while (cinfo.output_scanline < h) {
    uint8_t* out = pixels + static_cast<size_t>(cinfo.output_scanline) * w * 4;
    JSAMPROW rows[1] = {row};
    jpeg_read_scanlines(&cinfo, rows, 1);
    for (size_t x = 0; x < w; ++x) {
      out[x * 4 + 0] = row[x * 3 + 0];
      out[x * 4 + 1] = row[x * 3 + 1];
      out[x * 4 + 2] = row[x * 3 + 2];
      out[x * 4 + 3] = 255;
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  std::free(row);
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return pixels;
}

} // namespace

Zarn::VideoMemory::PixelBuffer DecodeJpeg(const void* data, size_t size, const char* fileName, int& width,
                                          int& height)
{
  SErrorManager err;
  err.message[0] = '\0';
  err.warning[0] = '\0';
  uint8_t* pixels = Decompress(data, size, err, width, height);
  if (!pixels)
    ZARN_FATAL("Error while decompressing %s: %s", fileName, err.message);
  if (err.warning[0] != '\0')
    Platform::System::Log("Warning: %s is damaged: %s\n", fileName, err.warning);
  return Zarn::VideoMemory::PixelBuffer(pixels);
}

} // namespace Ulmara
