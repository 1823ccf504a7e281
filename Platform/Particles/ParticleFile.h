#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Particles {

// The contents of a particle file (FORMAT.md beside this file). The reader
// fills it, the writer in Tools/ serialises it.

constexpr char kFileMagic[4] = {'S', 'R', 'P', 'T'};
constexpr uint32_t kFileVersion = 1;

// Sixteen-bit indices reach 65536 vertices, four per particle.
constexpr uint32_t kMaxParticlesPerType = 16384;
constexpr int kMaxFolderDepth = 32;

enum class LoopMode : uint8_t { Once = 0, Loop = 1 };
enum class BlendMode : uint8_t { Normal = 0, Additive = 1 };

struct StaticAtlasDef {
  std::string file;   // image file name
  std::string folder; // folder of the image; may be empty
};

struct ParticleTypeDef {
  uint16_t atlas = 0;
  float frame[4] = {0.0f, 0.0f, 1.0f, 1.0f}; // u0, v0, u1, v1; v from the image top
  BlendMode blend = BlendMode::Normal;
  float rate = 10.0f;      // particles per second
  float life = 1000.0f;    // milliseconds
  uint32_t maxParticles = 100;
  float speed = 0.0f;      // units per second
  float speedSpread = 0.0f; // width of the range around speed
  float angle = 0.0f;      // degrees from the emitter's direction
  float angleSpread = 0.0f; // width of the range around angle
  uint8_t colourStart[4] = {255, 255, 255, 255}; // red, green, blue, alpha
  uint8_t colourEnd[4] = {255, 255, 255, 255};
  float sizeStart = 16.0f; // side of the square sprite, in units
  float sizeEnd = 16.0f;
  float spinStart = 0.0f;  // degrees per second
  float spinEnd = 0.0f;
};

struct EmitterDef {
  std::string name;
  uint32_t seed = 1;
  float interval1 = 0.0f; // milliseconds on the emitter's timeline
  float interval2 = 1000.0f;
  LoopMode loop = LoopMode::Once;
  float updateTime = 1000.0f / 60.0f; // milliseconds per step without interpolation
  std::vector<ParticleTypeDef> types;
};

struct FolderDef {
  std::string name; // empty for the root
  std::vector<EmitterDef> emitters;
  std::vector<FolderDef> folders;
};

struct FileData {
  std::vector<StaticAtlasDef> atlases;
  FolderDef root;
};

// Reads and checks a whole file. False with a message for anything that is
// not a well-formed file of this version.
bool ParseParticleFile(const void* data, size_t size, FileData& out, std::string& error);

// The checks the reader makes on a file's contents, for writers to refuse
// what the reader would. Empty when valid.
std::string ValidateParticleFile(const FileData& file);

} // namespace Platform::Particles
