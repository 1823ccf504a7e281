#include "Tests/Fuzz/Support/LoadInput.h"

#include "Framework/Core/Sound/ulResourceSound.h"

// WAVE sounds (".wav"), as the resource kind "Sound" loads a whole sound
// that has no Ogg file (streams are Ogg only).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Fuzz::PutFile("input.wav", data, size);
  Fuzz::LoadResource<Ulmara::CResourceSound, Ulmara::CResourceSound::Params>("input");
  return 0;
}
