#include "Platform/System/BusyIndicator.h"

#include "Platform/System/Log.h"

#include <SDL2/SDL.h>

#include <atomic>

namespace Platform::System {
namespace {

std::atomic<bool> g_busy{false};
SDL_Cursor* g_cursor = nullptr; // UI thread only

void ShowWaitCursor(bool busy)
{
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    g_cursor = nullptr; // went with the display
    return;
  }
  SDL_Cursor* cursor = SDL_CreateSystemCursor(busy ? SDL_SYSTEM_CURSOR_WAIT : SDL_SYSTEM_CURSOR_ARROW);
  if (!cursor)
    return;
  SDL_SetCursor(cursor);
  if (g_cursor)
    SDL_FreeCursor(g_cursor);
  g_cursor = cursor;
}

} // namespace

void SetBusyIndicator(bool busy)
{
  if (g_busy.exchange(busy) == busy)
    return;
  LogTagged("Busy", "%s", busy ? "shown" : "hidden");
  ShowWaitCursor(busy);
}

bool IsBusyIndicatorShown() { return g_busy.load(); }

} // namespace Platform::System
