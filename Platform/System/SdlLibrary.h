#pragma once
// SDL2 is opened at the first call that needs it (a window, a sound device),
// not linked: a headless run never maps it and the dozens of libraries it
// brings. The SDL functions the program calls are defined in SdlLibrary.cpp
// and forward to the library's; without the library each fails as SDL
// reports a failure, and SDL_GetError says why.
#include <SDL2/SDL.h>

namespace Platform::System {

// The library's function of that name, the library opened at the first
// call; null when the library or the function cannot be loaded.
void* SdlFunction(const char* name);
// Whether the library has been opened (nothing of it can be running
// otherwise).
bool SdlLoaded();
// Whether opening it failed.
bool SdlMissing();

} // namespace Platform::System

// Defines the SDL function `name` as forwarding to the library's, answering
// `failed` without it.
#define SR_SDL_FUNCTION(ret, name, params, args, failed)                                                     \
  extern "C" ret name params                                                                                 \
  {                                                                                                          \
    static const auto real = reinterpret_cast<ret(*) params>(::Platform::System::SdlFunction(#name));       \
    return real ? real args : failed;                                                                        \
  }
#define SR_SDL_PROCEDURE(name, params, args)                                                                 \
  extern "C" void name params                                                                                \
  {                                                                                                          \
    static const auto real = reinterpret_cast<void(*) params>(::Platform::System::SdlFunction(#name));      \
    if (real)                                                                                                \
      real args;                                                                                             \
  }
