#pragma once
#include "ZarN/VideoMemory/ZVM_Loader.h"

namespace Ulmara {

// WebP files through libwebp; pixels handed on bottom row first.
class CDataLoaderWebp : public Zarn::VideoMemory::CDataLoader {
public:
  CDataLoaderWebp() : CDataLoader("WEBP") {}
  Zarn::VideoMemory::CData* Load(const char* path, bool mipmapFlag) override;
};

} // namespace Ulmara
