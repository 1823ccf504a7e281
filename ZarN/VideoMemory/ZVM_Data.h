#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

// Pixel data handed from image loaders to texture creation.
namespace Zarn::VideoMemory {

enum EDataFormat : int32_t {
  kFormatRGBA = 0,
  kFormatDXTN = 5,
  kFormatAlpha = 8,
};

class CData {
public:
  virtual ~CData() = default;

  int32_t format = kFormatRGBA;
  // Size of the buffer: the size the texture will have.
  int32_t width = 0;
  int32_t height = 0;
  // Size of the picture inside the buffer, anchored at the top-left.
  int32_t imageWidth = 0;
  int32_t imageHeight = 0;
  // Mipmaps were asked for; also widens the edge fill of padded buffers.
  uint8_t mipmapFlag = 0;
};

// Owned pixel buffers are malloc'd, so loaders can hand over what they
// decoded without a copy.
struct SFreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
using PixelBuffer = std::unique_ptr<uint8_t[], SFreeDeleter>;
// Zeroed; fatal when the memory cannot be had.
PixelBuffer AllocPixels(size_t bytes);

// 32-bit pixels, R, G, B, A in memory order, rows top to bottom, packed.
class CDataRGBA : public CData {
public:
  // Sizes that are not powers of two are raised to the next one and the
  // picture's right and bottom edges are repeated into the padding, of which
  // only what the stored part does not repeat is held (as StoredSize keeps
  // it, and at least the buffer given). Without takeOwnership the pixels are
  // copied; with it they must be malloc'd.
  CDataRGBA(uint8_t* pixels, bool takeOwnership, int32_t width, int32_t height,
            int32_t imageWidth, int32_t imageHeight, uint8_t mipmapFlag);
  // Pixels a loader decoded straight into a buffer of AllocPaddedPixels
  // (rows StoredSize apart): taken as they are, only the edges repeated.
  CDataRGBA(PixelBuffer padded, int32_t imageWidth, int32_t imageHeight, uint8_t mipmapFlag);
  ~CDataRGBA() override;
  CDataRGBA(const CDataRGBA&) = delete;
  CDataRGBA& operator=(const CDataRGBA&) = delete;

  // Hands the pixels over (a texture takes them as its storage).
  PixelBuffer TakePixels();
  // For pixels decoded into a buffer of AllocPaddedPixels: the loader found
  // every pixel of the picture opaque as it decoded it, so the picture and
  // its repeated edge are the opaque part of the stored texels (the zeros
  // beyond are not) and the texture need not search its texels for it.
  void MarkPictureOpaque();

  uint8_t* pixels = nullptr;
  // The pixels held: the top-left storedWidth × storedHeight of the buffer,
  // rows storedWidth apart. Every pixel past the last stored column or row
  // is that column's or row's, so the padding needs no memory.
  int32_t storedWidth = 0;
  int32_t storedHeight = 0;
  // The opaque part of the stored texels, from their top-left; 0 when not
  // known.
  int32_t opaqueWidth = 0;
  int32_t opaqueHeight = 0;

private:
  void RepeatEdges();
};

// The pixels kept along a side of a picture padded to a power of two: the
// picture, its repeated edge and a few zeros beyond, which the rest of the
// padding repeats. Mipmaps average the whole padding, so they keep it all.
int32_t StoredSize(int32_t imageSize, bool mipmapFlag);

// Zeroed room for a width × height picture at the sizes CDataRGBA keeps,
// rows StoredSize(width, mipmapFlag) pixels apart.
PixelBuffer AllocPaddedPixels(int32_t width, int32_t height, bool mipmapFlag);

// One byte per pixel, always 512 x 512 and zeroed: the glyph cache's page.
class CDataAlpha : public CData {
public:
  static constexpr int32_t kSize = 512;
  CDataAlpha(); // kSize square, cleared
  // A picture of the size given, rows packed.
  CDataAlpha(int32_t width, int32_t height, std::unique_ptr<uint8_t[]> pixels);

  std::unique_ptr<uint8_t[]> pixels;
};

// The next power of two at or above value; zero counts as one already.
int32_t NextPowerOfTwo(int32_t value);

} // namespace Zarn::VideoMemory
