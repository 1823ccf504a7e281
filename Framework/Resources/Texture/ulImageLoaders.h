#pragma once
#include "Framework/Resources/Texture/ulDataLoaderJpg.h"
#include "Framework/Resources/Texture/ulDataLoaderJpt.h"
#include "Framework/Resources/Texture/ulDataLoaderWebp.h"

namespace Ulmara {

// The framework's image loaders, registered for as long as this lives (the
// asset module holds one). Members register in declaration order, so lookups
// ask WebP, JPT and JPEG before the engine's own loaders.
struct SImageLoaders {
  CDataLoaderJpg jpg;
  CDataLoaderJpt jpt;
  CDataLoaderWebp webp;
};

} // namespace Ulmara
