#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

// The fuzz targets linked into one replay program: each target's entry
// point is renamed at build time so that they can live side by side.
namespace Fuzz {

struct SReplayTarget {
  const char* name;
  int (*run)(const uint8_t* data, size_t size);
};

// Written by the build from the targets' folder.
std::span<const SReplayTarget> ReplayTargets();

} // namespace Fuzz
