#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Particles/ParticleFile.h"

namespace Tools {

// The bytes of a particle file, written as given (tests make damaged files
// with it too).
std::vector<uint8_t> MakeParticleFile(const Platform::Particles::FileData& file);

// Refuses contents the library would refuse.
bool WriteParticleFile(const std::string& path, const Platform::Particles::FileData& file, std::string& error);

} // namespace Tools
