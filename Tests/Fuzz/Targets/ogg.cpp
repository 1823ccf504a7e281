#include "Tests/Fuzz/Support/LoadInput.h"

#include "Framework/Core/Sound/ulResourceSound.h"

// Ogg Vorbis sounds (".ogg"), as the resource kind "Sound" loads them: whole, and opened as a
// stream.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Fuzz::PutFile("input.ogg", data, size);
  using Sound = Ulmara::CResourceSound;
  for (bool streamed : {false, true}) {
    Sound::Params params;
    params.streamed = streamed;
    Fuzz::LoadResource<Sound, Sound::Params>("input", params);
  }
  return 0;
}
