#pragma once
#include "Platform/Particles/Particles.h"
#include "Tools/ParticleWriter.h"

#include <gtest/gtest.h>

namespace ParticleTest {

namespace pp = Platform::Particles;

// One emitter "Line" of one particle type that flies along +x at 100 units
// per second with no spread: ten births a second, each living 500 ms.
inline pp::FileData LineFile()
{
  pp::FileData file;
  file.atlases.push_back({"Sparks.png", "Textures"});
  pp::EmitterDef emitter;
  emitter.name = "Line";
  emitter.interval1 = 0.0f;
  emitter.interval2 = 1000.0f;
  emitter.updateTime = 100.0f;
  pp::ParticleTypeDef type;
  type.rate = 10.0f;
  type.life = 500.0f;
  type.speed = 100.0f;
  type.sizeStart = type.sizeEnd = 10.0f;
  emitter.types.push_back(type);
  file.root.emitters.push_back(emitter);
  return file;
}

inline int Open(const pp::FileData& file)
{
  const std::vector<uint8_t> bytes = Tools::MakeParticleFile(file);
  return pp::Magic_OpenFileInMemory(bytes.data(), bytes.size());
}

// An open file and its first emitter, started with interpolation on; both
// go when the test ends.
class Playing {
public:
  explicit Playing(const pp::FileData& file, const char* name = "Line")
  {
    m_file = Open(file);
    EXPECT_NE(m_file, 0);
    emitter = pp::Magic_LoadEmitter(m_file, name);
    EXPECT_NE(emitter, 0);
    pp::Magic_SetInterpolationMode(emitter, true);
    pp::Magic_EmitterToInterval1(emitter);
  }
  ~Playing()
  {
    pp::Magic_UnloadEmitter(emitter);
    pp::Magic_CloseFile(m_file);
  }
  Playing(const Playing&) = delete;
  Playing& operator=(const Playing&) = delete;

  int emitter = 0;

private:
  int m_file = 0;
};

} // namespace ParticleTest
