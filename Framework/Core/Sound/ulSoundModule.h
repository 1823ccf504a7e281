#pragma once
#include "Framework/Core/Application/ulModule.h"

namespace Ulmara {

// Sound channels and the audio ticker; filled in with the sound module.
class CSoundModule : public IModule {
public:
  CSoundModule() : IModule("SoundModule", 8, 1) {}
  void Update() override {}
};

inline CSoundModule* g_pSoundModule = nullptr;

} // namespace Ulmara
