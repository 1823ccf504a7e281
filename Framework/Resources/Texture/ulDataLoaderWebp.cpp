#include "Framework/Resources/Texture/ulDataLoaderWebp.h"

#include "Framework/Resources/Texture/ulImageFile.h"
#include "ZarN/ZFatal.h"

#include <webp/decode.h>

#include <cstdint>

namespace Ulmara {
namespace {

const char* WebpStatusText(VP8StatusCode status)
{
  switch (status) {
  case VP8_STATUS_OUT_OF_MEMORY: return "out of memory";
  case VP8_STATUS_INVALID_PARAM: return "invalid parameter";
  case VP8_STATUS_BITSTREAM_ERROR: return "bitstream error";
  case VP8_STATUS_UNSUPPORTED_FEATURE: return "unsupported feature";
  case VP8_STATUS_SUSPENDED: return "suspended";
  case VP8_STATUS_USER_ABORT: return "aborted";
  case VP8_STATUS_NOT_ENOUGH_DATA: return "not enough data";
  default: return "unknown error";
  }
}

// Either coding can spend next to nothing on a flat picture (a lossless one
// whose codes each hold a single symbol spends no bit at all on a pixel), so
// no bytes-per-pixel bound holds for small pictures. Past a few megapixels
// the file must hold at least the bytes the JPEG bound asks; without that a
// few bytes could claim a 16383 x 16383 picture and a gigabyte to decode.
constexpr uint64_t kPixelsFreeOfTheBound = uint64_t{1} << 22;
constexpr uint64_t kMaxPixelsPerByte = 1024;

} // namespace

Zarn::VideoMemory::CData* CDataLoaderWebp::Load(const char* path, bool mipmapFlag)
{
  const std::vector<uint8_t> file = ReadImageFile(path);
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config))
    ZARN_FATAL("Error while decoding WebP %s: %s", path, "libwebp version mismatch");
  config.output.colorspace = MODE_RGBA;
  if (WebPGetFeatures(file.data(), file.size(), &config.input) == VP8_STATUS_OK) {
    const uint64_t pixels = uint64_t(config.input.width) * uint64_t(config.input.height);
    if (pixels > kPixelsFreeOfTheBound && pixels > uint64_t(file.size()) * kMaxPixelsPerByte)
      ZARN_FATAL("Error while decoding WebP %s: %dx%d cannot be held in %zu bytes", path, config.input.width,
                 config.input.height, file.size());
  }
  const VP8StatusCode status = WebPDecode(file.data(), file.size(), &config);
  // The pixels come from libwebp's allocator, so they are copied.
  struct SWebpFree {
    ~SWebpFree() { WebPFreeDecBuffer(buffer); }
    WebPDecBuffer* buffer;
  } release{&config.output};
  if (status != VP8_STATUS_OK)
    ZARN_FATAL("Error while decoding WebP %s: %s", path, WebpStatusText(status));
  const int w = config.output.width, h = config.output.height;
  uint8_t* decoded = config.output.u.RGBA.rgba;
  FlipRows(decoded, w, h);
  return new Zarn::VideoMemory::CDataRGBA(decoded, false, w, h, w, h, mipmapFlag);
}

} // namespace Ulmara
