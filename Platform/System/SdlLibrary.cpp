/*
 * Opens the SDL2 shared library on demand and defines SDL functions that forward into it. A
 * forwarder's first call looks up its target through SdlFunction, which has OpenSdl open the
 * library, and keeps the pointer in a function-local static. SDL_WasInit and SDL_GetError are
 * written out by hand because they ask SdlLoaded first and so leave an unopened library alone. The
 * handle and the failure flag are set once, in OpenSdl, and nothing here closes the library, so
 * the kept pointers stay valid.
 */
#include "Platform/System/SdlLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace Platform::System {
namespace {

// Atomic because SdlLoaded and SdlMissing read these two without passing through the call_once in
// OpenSdl, possibly while another thread is opening the library.
std::atomic<void*> g_sdlLibrary{nullptr};
std::atomic<bool> g_sdlMissing{false};

void* OpenSdl()
{
  static std::once_flag opened;
  // Threads that arrive during the opening wait until it is done. A failed dlopen also uses up the
  // one attempt, so the library is not tried again in this process.
  std::call_once(opened, [] {
    // RTLD_NOW resolves the library's function references here, so one that cannot be resolved
    // fails the opening instead of a later call. RTLD_LOCAL keeps its symbols out of the lookups
    // of objects loaded afterwards.
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    g_sdlMissing = library == nullptr;
    g_sdlLibrary = library;
  });
  return g_sdlLibrary;
}

} // namespace

void* SdlFunction(const char* name)
{
  void* library = OpenSdl();
  // Looking up through the handle searches the library and its dependencies, not the program. That
  // matters because the program defines functions of the same names, and a global lookup could
  // find the forwarder itself, which would then call itself without end.
  return library ? dlsym(library, name) : nullptr;
}

// Stays false until OpenSdl has succeeded; asking does not trigger the opening.
bool SdlLoaded() { return g_sdlLibrary.load() != nullptr; }

// False has two meanings: the library is open, or nothing has tried to open it yet.
bool SdlMissing() { return g_sdlMissing; }

} // namespace Platform::System

using Platform::System::SdlLoaded;

// Asking what was started, or why something failed, never opens the
// library: before it is open nothing was started and nothing of it failed.
extern "C" Uint32 SDL_WasInit(Uint32 flags)
{
  if (!SdlLoaded())
    return 0;
  // Reached only with the library open, so SdlFunction merely looks the name up here. The static
  // is filled on the first such call and reused afterwards.
  static const auto real = reinterpret_cast<Uint32 (*)(Uint32)>(Platform::System::SdlFunction("SDL_WasInit"));
  return real ? real(flags) : 0;
}

extern "C" const char* SDL_GetError(void)
{
  // With no library there is no SDL error text to fetch, so a failed opening gets a fixed message
  // and an opening not yet tried gets an empty string, never null.
  if (!SdlLoaded())
    return Platform::System::SdlMissing() ? "libSDL2-2.0.so.0 cannot be loaded" : "";
  static const auto real = reinterpret_cast<const char* (*)()>(Platform::System::SdlFunction("SDL_GetError"));
  return real ? real() : "";
}

// SDL's failures: -1 for a status, null for an object, 0 for a device.
SR_SDL_PROCEDURE(SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev))
SR_SDL_FUNCTION(SDL_Surface*, SDL_ConvertSurfaceFormat, (SDL_Surface * src, Uint32 pixel_format, Uint32 flags),
                (src, pixel_format, flags), nullptr)
SR_SDL_FUNCTION(SDL_Renderer*, SDL_CreateRenderer, (SDL_Window * window, int index, Uint32 flags),
                (window, index, flags), nullptr)
SR_SDL_FUNCTION(SDL_Cursor*, SDL_CreateSystemCursor, (SDL_SystemCursor id), (id), nullptr)
SR_SDL_FUNCTION(SDL_Texture*, SDL_CreateTexture, (SDL_Renderer * renderer, Uint32 format, int access, int w, int h),
                (renderer, format, access, w, h), nullptr)
SR_SDL_FUNCTION(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
                (title, x, y, w, h, flags), nullptr)
SR_SDL_PROCEDURE(SDL_Delay, (Uint32 ms), (ms))
SR_SDL_PROCEDURE(SDL_DestroyRenderer, (SDL_Renderer * renderer), (renderer))
SR_SDL_PROCEDURE(SDL_DestroyTexture, (SDL_Texture * texture), (texture))
SR_SDL_PROCEDURE(SDL_DestroyWindow, (SDL_Window * window), (window))
SR_SDL_PROCEDURE(SDL_FreeCursor, (SDL_Cursor * cursor), (cursor))
SR_SDL_PROCEDURE(SDL_FreeSurface, (SDL_Surface * surface), (surface))
SR_SDL_FUNCTION(char*, SDL_GetClipboardText, (void), (), nullptr)
SR_SDL_FUNCTION(int, SDL_GetDesktopDisplayMode, (int displayIndex, SDL_DisplayMode* mode), (displayIndex, mode), -1)
SR_SDL_FUNCTION(SDL_DisplayOrientation, SDL_GetDisplayOrientation, (int displayIndex), (displayIndex),
                SDL_ORIENTATION_UNKNOWN)
SR_SDL_FUNCTION(Uint32, SDL_GetQueuedAudioSize, (SDL_AudioDeviceID dev), (dev), 0)
SR_SDL_FUNCTION(int, SDL_GetWindowDisplayIndex, (SDL_Window * window), (window), -1)
SR_SDL_FUNCTION(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window), 0)
SR_SDL_PROCEDURE(SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
SR_SDL_FUNCTION(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
SR_SDL_FUNCTION(SDL_Surface*, SDL_LoadBMP_RW, (SDL_RWops * src, int freesrc), (src, freesrc), nullptr)
SR_SDL_FUNCTION(int, SDL_LockSurface, (SDL_Surface * surface), (surface), -1)
SR_SDL_FUNCTION(SDL_AudioDeviceID, SDL_OpenAudioDevice,
                (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
                 int allowed_changes),
                (device, iscapture, desired, obtained, allowed_changes), 0)
SR_SDL_PROCEDURE(SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on))
SR_SDL_FUNCTION(int, SDL_PollEvent, (SDL_Event * event), (event), 0)
SR_SDL_FUNCTION(int, SDL_QueueAudio, (SDL_AudioDeviceID dev, const void* data, Uint32 len), (dev, data, len), -1)
SR_SDL_PROCEDURE(SDL_QuitSubSystem, (Uint32 flags), (flags))
SR_SDL_FUNCTION(int, SDL_RenderClear, (SDL_Renderer * renderer), (renderer), -1)
SR_SDL_FUNCTION(int, SDL_RenderCopy,
                (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Rect* srcrect, const SDL_Rect* dstrect),
                (renderer, texture, srcrect, dstrect), -1)
SR_SDL_PROCEDURE(SDL_RenderPresent, (SDL_Renderer * renderer), (renderer))
SR_SDL_FUNCTION(SDL_RWops*, SDL_RWFromFile, (const char* file, const char* mode), (file, mode), nullptr)
SR_SDL_FUNCTION(int, SDL_SetClipboardText, (const char* text), (text), -1)
SR_SDL_PROCEDURE(SDL_SetCursor, (SDL_Cursor * cursor), (cursor))
SR_SDL_FUNCTION(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), SDL_FALSE)
SR_SDL_PROCEDURE(SDL_SetWindowMinimumSize, (SDL_Window * window, int min_w, int min_h), (window, min_w, min_h))
SR_SDL_PROCEDURE(SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))
SR_SDL_FUNCTION(int, SDL_ShowMessageBox, (const SDL_MessageBoxData* messageboxdata, int* buttonid),
                (messageboxdata, buttonid), -1)
SR_SDL_PROCEDURE(SDL_StartTextInput, (void), ())
SR_SDL_PROCEDURE(SDL_StopTextInput, (void), ())
SR_SDL_PROCEDURE(SDL_UnlockSurface, (SDL_Surface * surface), (surface))
SR_SDL_FUNCTION(int, SDL_UpdateTexture, (SDL_Texture * texture, const SDL_Rect* rect, const void* pixels, int pitch),
                (texture, rect, pixels, pitch), -1)
SR_SDL_PROCEDURE(SDL_free, (void* mem), (mem))
