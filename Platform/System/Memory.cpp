#include "Platform/System/Memory.h"

#include <malloc.h>

namespace Platform::System {

void MapLargeBlocksApart()
{
#if defined(__GLIBC__)
  // A bound set once stays: the library moves it no more.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kSeparateBlockBytes));
#endif
}

} // namespace Platform::System
