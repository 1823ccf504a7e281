#include "Framework/Resources/Texture/ulDataLoaderWebp.h"

#include "Framework/Resources/Texture/ulImageFile.h"
#include "ZarN/ZFatal.h"

#include <webp/decode.h>

namespace Ulmara {

Zarn::VideoMemory::CData* CDataLoaderWebp::Load(const char* path, bool mipmapFlag)
{
  const std::vector<uint8_t> file = ReadImageFile(path);
  int w = 0, h = 0;
  uint8_t* decoded = WebPDecodeRGBA(file.data(), file.size(), &w, &h);
  if (!decoded)
    ZARN_FATAL("Error while decoding WebP %s", path);
  FlipRows(decoded, w, h);
  // The pixels come from libwebp's allocator, so they are copied.
  struct SWebpFree {
    ~SWebpFree() { WebPFree(p); }
    uint8_t* p;
  } release{decoded};
  return new Zarn::VideoMemory::CDataRGBA(decoded, false, w, h, w, h, mipmapFlag);
}

} // namespace Ulmara
