#include "Platform/System/Clipboard.h"

#include "Platform/System/Log.h"

#include <SDL2/SDL.h>

#include <mutex>

namespace Platform::System {
namespace {

std::mutex g_clipboardMutex;
std::string g_headlessText;

bool HasDisplay() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

} // namespace

void SetClipboardText(const std::string& text)
{
  if (HasDisplay()) {
    if (SDL_SetClipboardText(text.c_str()) != 0)
      LogTagged("Clipboard", "cannot copy: %s", SDL_GetError());
    return;
  }
  std::lock_guard lock(g_clipboardMutex);
  g_headlessText = text;
}

std::string GetClipboardText()
{
  if (HasDisplay()) {
    char* text = SDL_GetClipboardText();
    std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
  }
  std::lock_guard lock(g_clipboardMutex);
  return g_headlessText;
}

} // namespace Platform::System
