#pragma once
#include "Platform/Particles/Particles.h"

namespace OvenflyTest {

// An emitter "Spark" emitting for one second from interval 1 at 0.
inline Platform::Particles::FileData SparkFile()
{
  namespace PP = Platform::Particles;
  PP::FileData file;
  file.atlases.push_back({"Spark.png", "Sparks"});
  PP::EmitterDef emitter;
  emitter.name = "Spark";
  emitter.interval1 = 0.0f;
  emitter.interval2 = 1000.0f;
  emitter.updateTime = 10.0f;
  PP::ParticleTypeDef type;
  type.rate = 10.0f;
  type.life = 500.0f;
  emitter.types.push_back(type);
  file.root.emitters.push_back(emitter);
  return file;
}

} // namespace OvenflyTest
