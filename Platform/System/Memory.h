#pragma once
#include <cstddef>

namespace Platform::System {

// Blocks of kSeparateBlockBytes and more (textures, files read whole) are
// mapped apart and given back to the system as soon as they are freed. The C
// library would otherwise raise that bound to the largest block freed so far
// and serve later ones from its heaps, whose freed middles stay resident: a
// texture given back would not lower the program's memory. Called once, at
// the start, before the threads.
constexpr size_t kSeparateBlockBytes = 128 * 1024;
void MapLargeBlocksApart();

} // namespace Platform::System
