#pragma once
#include "ZarN/VideoMemory/ZVM_Loader.h"

namespace Zarn::VideoMemory {

// Stand-alone DCTZ files: the "DCTZ" magic, then a DCTZ body.
class CDataLoaderDCTZ : public CDataLoader {
public:
  CDataLoaderDCTZ() : CDataLoader("DCTZ") {}
  CData* Load(const char* path, bool mipmapFlag) override;
};

} // namespace Zarn::VideoMemory
