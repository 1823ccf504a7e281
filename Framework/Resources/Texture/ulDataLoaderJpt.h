#pragma once
#include "ZarN/VideoMemory/ZVM_Loader.h"

namespace Ulmara {

// The framework's colour-plus-alpha format: a JPEG colour image and an alpha
// channel stored as a zlib stream of raw bytes or as a JPEG.
class CDataLoaderJpt : public Zarn::VideoMemory::CDataLoader {
public:
  CDataLoaderJpt() : CDataLoader("JPT") {}
  Zarn::VideoMemory::CData* Load(const char* path, bool mipmapFlag) override;
};

} // namespace Ulmara
