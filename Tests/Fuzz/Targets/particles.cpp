#include "Tests/Fuzz/Support/FuzzInput.h"

#include "Platform/Particles/Particles.h"

#include <vector>

namespace PP = Platform::Particles;

// Particle files (".ptc"), opened by the particle library as the effect
// resource hands them over; every emitter of the root folder is loaded,
// started and run for a while, as an effect on screen is.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Fuzz::UntilFatal([&] {
    const int file = PP::Magic_OpenFileInMemory(data, size);
    if (!file)
      return;
    std::vector<int> emitters;
    PP::FindData find{};
    for (const char* name = PP::Magic_FindFirst(file, &find, PP::kFindEmitters); name;
         name = PP::Magic_FindNext(file, &find))
      emitters.push_back(PP::Magic_LoadEmitter(file, name));
    PP::Magic_CloseFile(file);
    for (int emitter : emitters) {
      PP::Magic_EmitterToInterval1(emitter);
      for (double ms : {16.0, 250.0, 1000.0})
        PP::Magic_Update(emitter, ms);
      PP::Magic_UnloadEmitter(emitter);
    }
  });
  return 0;
}
