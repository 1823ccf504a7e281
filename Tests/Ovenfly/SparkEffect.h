#pragma once
#include <memory>
#include <string>

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Resources/Effect/ulResourceEffect.h"
#include "Platform/Particles/Particles.h"
#include "Tools/ParticleWriter.h"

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

// Writes "Spark.ptc" into dir and loads it as a stand-alone effect resource
// (the loader is handed to the resource manager); null when that fails.
inline std::unique_ptr<Ulmara::CResourceEffect> LoadSpark(const std::string& dir)
{
  std::string error;
  if (!Tools::WriteParticleFile(dir + "/Spark.ptc", SparkFile(), error))
    return nullptr;
  auto* loader = new Ulmara::CResourceEffect::CLoader(7);
  Ulmara::CResourceManager::GetInstance()->AddLoader(loader);
  std::unique_ptr<Ulmara::CResourceEffect> resource(
      static_cast<Ulmara::CResourceEffect*>(loader->Create("", "Spark", Ulmara::CResourceEffect::CParams())));
  resource->BeginLoad();
  resource->EndLoad();
  if (!resource->IsLoaded())
    return nullptr;
  return resource;
}

} // namespace OvenflyTest
