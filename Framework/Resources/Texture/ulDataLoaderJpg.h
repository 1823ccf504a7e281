#pragma once
#include "ZarN/VideoMemory/ZVM_Loader.h"

namespace Ulmara {

// JPEG files through libjpeg; pixels handed on bottom row first.
class CDataLoaderJpg : public Zarn::VideoMemory::CDataLoader {
public:
  CDataLoaderJpg() : CDataLoader("JPG") {}
  Zarn::VideoMemory::CData* Load(const char* path, bool mipmapFlag) override;
};

} // namespace Ulmara
