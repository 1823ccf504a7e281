/*
 * Reads a JPEG file whole, decodes it to four bytes a pixel and reverses its rows for the engine.
 */
#include "Framework/Resources/Texture/ulDataLoaderJpg.h"

#include "Framework/Resources/Texture/ulImageFile.h"
#include "Framework/Resources/Texture/ulJpegDecoder.h"
#include "ZarN/ZFatal.h"

namespace Ulmara {

Zarn::VideoMemory::CData* CDataLoaderJpg::Load(const char* path, bool mipmapFlag)
{
  const std::vector<uint8_t> file = ReadImageFile(path);
  if (file.empty())
    ZARN_FATAL("File \"%s\" is empty!", path);
  int w = 0, h = 0;
  Zarn::VideoMemory::PixelBuffer pixels = DecodeJpeg(file.data(), file.size(), path, w, h);
  FlipRows(pixels.get(), w, h);
  // The data object takes over the decoder's buffer, so the pixels are not copied.
  return new Zarn::VideoMemory::CDataRGBA(pixels.release(), true, w, h, w, h, mipmapFlag);
}

} // namespace Ulmara
