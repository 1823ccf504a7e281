#pragma once
#include "Tools/Image/Image.h"

namespace Tools {

// A baseline JPEG of the picture's colour (alpha dropped).
std::vector<uint8_t> EncodeJpeg(const SImage& image, int quality = 90);
// A greyscale JPEG of one channel (0 red ... 3 alpha).
std::vector<uint8_t> EncodeJpegChannel(const SImage& image, int channel, int quality = 90);

// The framework's colour-plus-alpha format: a JPEG of the colour, and the
// alpha either as a zlib stream of raw bytes (zlibAlpha) or as a greyscale
// JPEG. Without headerExtension there is no flags word and the alpha must be
// a JPEG.
struct SJptOptions {
  int quality = 90;
  bool headerExtension = true;
  bool zlibAlpha = true;
};
std::vector<uint8_t> MakeJpt(const SImage& image, const SJptOptions& options = {});

// WebP, lossless or lossy at the given quality.
std::vector<uint8_t> EncodeWebp(const SImage& image, bool lossless, float quality = 90);

} // namespace Tools
