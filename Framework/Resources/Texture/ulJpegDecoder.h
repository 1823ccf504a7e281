#pragma once
#include "ZarN/VideoMemory/ZVM_Data.h"

#include <cstddef>

namespace Ulmara {

// Decodes a JPEG held in memory to R, G, B, 255 pixels, top row first. Data
// libjpeg cannot decode is fatal, naming the file.
Zarn::VideoMemory::PixelBuffer DecodeJpeg(const void* data, size_t size, const char* fileName,
                                          int& width, int& height);

} // namespace Ulmara
