#include "ZarN/VideoMemory/ZVM_Data.h"

#include "ZarN/ZFatal.h"

#include <algorithm>
#include <cstring>

namespace Zarn::VideoMemory {

PixelBuffer AllocPixels(size_t bytes)
{
  void* p = std::calloc(bytes ? bytes : 1, 1);
  if (!p)
    ZARN_FATAL("Out of memory allocating %zu bytes of pixels", bytes);
  return PixelBuffer(static_cast<uint8_t*>(p));
}

int32_t NextPowerOfTwo(int32_t value)
{
  if (value <= 0)
    return value;
  uint32_t p = 1;
  while (p < static_cast<uint32_t>(value))
    p <<= 1;
  if (p > 0x40000000u)
    ZARN_FATAL("Texture size %d is too large", value);
  return static_cast<int32_t>(p);
}

CDataRGBA::CDataRGBA(uint8_t* source, bool takeOwnership, int32_t w, int32_t h,
                     int32_t iw, int32_t ih, uint8_t mip)
{
  PixelBuffer owned(takeOwnership ? source : nullptr);
  if (w < 0 || h < 0 || iw < 0 || ih < 0 || iw > w || ih > h)
    ZARN_FATAL("Bad pixel data size %dx%d (image %dx%d)", w, h, iw, ih);
  format = kFormatRGBA;
  mipmapFlag = mip;
  imageWidth = iw;
  imageHeight = ih;

  const int32_t pw = NextPowerOfTwo(w);
  const int32_t ph = NextPowerOfTwo(h);
  width = storedWidth = pw;
  height = storedHeight = ph;
  if (pw != w || ph != h || !owned) {
    // Either padding or a copy: both give a fresh, owned buffer, holding
    // only what the padding does not repeat. Past the buffer given, the
    // padding is zeros after the picture's repeated edge; a first zero
    // column and row stand for the rest.
    auto kept = [mip](int32_t given, int32_t image, int32_t padded) {
      return mip || given == padded ? padded : std::min(padded, std::max(given + 1, StoredSize(image, false)));
    };
    storedWidth = kept(w, iw, pw);
    storedHeight = kept(h, ih, ph);
    const size_t rowBytes = static_cast<size_t>(storedWidth) * 4;
    PixelBuffer buffer = AllocPixels(rowBytes * static_cast<size_t>(storedHeight));
    for (int32_t y = 0; y < h; ++y)
      std::memcpy(buffer.get() + y * rowBytes, source + static_cast<size_t>(y) * w * 4,
                  static_cast<size_t>(w) * 4);
    owned = std::move(buffer);
  }
  pixels = owned.release();
  RepeatEdges();
}

CDataRGBA::CDataRGBA(PixelBuffer padded, int32_t iw, int32_t ih, uint8_t mip)
{
  if (iw < 0 || ih < 0 || !padded)
    ZARN_FATAL("Bad pixel data size %dx%d", iw, ih);
  format = kFormatRGBA;
  mipmapFlag = mip;
  imageWidth = iw;
  imageHeight = ih;
  width = NextPowerOfTwo(iw);
  height = NextPowerOfTwo(ih);
  storedWidth = StoredSize(iw, mip);
  storedHeight = StoredSize(ih, mip);
  pixels = padded.release();
  RepeatEdges();
}

// Repeat the edges so that filtering at the picture's border does not pull
// in the padding; mipmaps average wider, so they get the whole padding.
void CDataRGBA::RepeatEdges()
{
  const int32_t iw = imageWidth, ih = imageHeight;
  const size_t rowBytes = static_cast<size_t>(storedWidth) * 4;
  uint8_t* p = pixels;
  if (iw > 0 && iw < storedWidth) {
    const int32_t last = mipmapFlag ? storedWidth - 1 : iw;
    for (int32_t y = 0; y < ih; ++y) {
      uint8_t* row = p + y * rowBytes;
      for (int32_t x = iw; x <= last; ++x)
        std::memcpy(row + x * 4, row + (iw - 1) * 4, 4);
    }
  }
  if (ih > 0 && ih < storedHeight) {
    const int32_t last = mipmapFlag ? storedHeight - 1 : ih;
    for (int32_t y = ih; y <= last; ++y)
      std::memcpy(p + y * rowBytes, p + (ih - 1) * rowBytes, rowBytes);
  }
}

void CDataRGBA::MarkPictureOpaque()
{
  // RepeatEdges copied the last column and row once, or over the whole
  // padding for mipmaps.
  opaqueWidth = mipmapFlag ? storedWidth : std::min(storedWidth, imageWidth + 1);
  opaqueHeight = mipmapFlag ? storedHeight : std::min(storedHeight, imageHeight + 1);
  if (imageWidth <= 0 || imageHeight <= 0)
    opaqueWidth = opaqueHeight = 0;
}

PixelBuffer CDataRGBA::TakePixels()
{
  PixelBuffer taken(pixels);
  pixels = nullptr;
  return taken;
}

int32_t StoredSize(int32_t imageSize, bool mipmapFlag)
{
  // A span's last group of eight pixels reads on from the picture's edge:
  // zeros kept for it let the drawing loops read rows straight.
  constexpr int32_t kReadOn = 8;
  const int32_t padded = NextPowerOfTwo(imageSize);
  return mipmapFlag ? padded : std::min(padded, imageSize + 2 + kReadOn);
}

PixelBuffer AllocPaddedPixels(int32_t w, int32_t h, bool mipmapFlag)
{
  return AllocPixels(static_cast<size_t>(StoredSize(w, mipmapFlag)) * static_cast<size_t>(StoredSize(h, mipmapFlag)) *
                     4);
}

CDataRGBA::~CDataRGBA() { std::free(pixels); }

CDataAlpha::CDataAlpha() : CDataAlpha(kSize, kSize, std::unique_ptr<uint8_t[]>(new uint8_t[kSize * kSize]())) {}

CDataAlpha::CDataAlpha(int32_t w, int32_t h, std::unique_ptr<uint8_t[]> bytes) : pixels(std::move(bytes))
{
  format = kFormatAlpha;
  width = imageWidth = w;
  height = imageHeight = h;
}

} // namespace Zarn::VideoMemory
