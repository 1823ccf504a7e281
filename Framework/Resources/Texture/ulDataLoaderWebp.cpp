#include "Framework/Resources/Texture/ulDataLoaderWebp.h"

#include "Framework/Resources/Texture/ulImageFile.h"
#include "ZarN/ZFatal.h"

#include <webp/decode.h>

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

} // namespace

Zarn::VideoMemory::CData* CDataLoaderWebp::Load(const char* path, bool mipmapFlag)
{
  const std::vector<uint8_t> file = ReadImageFile(path);
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config))
    ZARN_FATAL("Error while decoding WebP %s: %s", path, "libwebp version mismatch");
  config.output.colorspace = MODE_RGBA;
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
