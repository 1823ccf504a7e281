#pragma once
#include "ZarN/VideoMemory/ZVM_Loader.h"

namespace Zarn::VideoMemory {

// Uncompressed Windows bitmaps of 8 (palette), 24 or 32 bits per pixel.
class CDataLoaderBMP : public CDataLoader {
public:
  CDataLoaderBMP() : CDataLoader("BMP") {}
  CData* Load(const char* path, bool mipmapFlag) override;
};

} // namespace Zarn::VideoMemory
