/*
 * Turns SDL key codes into virtual-key codes, by arithmetic for letters, digits and F1 to F12, and
 * by a table for the rest.
 */
#include "Platform/Window/VirtualKeys.h"

#include <SDL2/SDL_keycode.h>

namespace Platform::Window {

uint8_t VirtualKeyFromSdl(int32_t key)
{
  // SDL gives letter keys their lowercase character codes, so SDLK_c becomes 'A' + 2, which is 67.
  if (key >= SDLK_a && key <= SDLK_z)
    return static_cast<uint8_t>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<uint8_t>('0' + (key - SDLK_0));
  // These twelve SDL codes are consecutive: F5 gives 112 + 4 = 116. F13 and above fall through to
  // 0.
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return static_cast<uint8_t>(112 + (key - SDLK_F1));
  switch (key) {
  case SDLK_BACKSPACE: return 8;
  case SDLK_TAB: return 9;
  case SDLK_RETURN:
  case SDLK_KP_ENTER: return 13;
  case SDLK_LSHIFT:
  case SDLK_RSHIFT: return 16;
  case SDLK_LCTRL:
  case SDLK_RCTRL: return 17;
  case SDLK_LALT:
  case SDLK_RALT: return 18;
  case SDLK_PAUSE: return 19;
  case SDLK_CAPSLOCK: return 20;
  case SDLK_ESCAPE:
  // The system back button of a phone acts as Escape.
  case SDLK_AC_BACK: return 27;
  case SDLK_SPACE: return 32;
  case SDLK_PAGEUP: return 33;
  case SDLK_PAGEDOWN: return 34;
  case SDLK_END: return 35;
  case SDLK_HOME: return 36;
  case SDLK_LEFT: return 37;
  case SDLK_UP: return 38;
  case SDLK_RIGHT: return 39;
  case SDLK_DOWN: return 40;
  case SDLK_INSERT: return 45;
  case SDLK_DELETE: return 46;
  // Keypad digits are listed one by one because SDL places keypad 0 after keypad 9, so an offset
  // from keypad 0 would fail.
  case SDLK_KP_0: return 96;
  case SDLK_KP_1: return 97;
  case SDLK_KP_2: return 98;
  case SDLK_KP_3: return 99;
  case SDLK_KP_4: return 100;
  case SDLK_KP_5: return 101;
  case SDLK_KP_6: return 102;
  case SDLK_KP_7: return 103;
  case SDLK_KP_8: return 104;
  case SDLK_KP_9: return 105;
  case SDLK_KP_MULTIPLY: return 106;
  case SDLK_KP_PLUS: return 107;
  case SDLK_KP_MINUS: return 109;
  case SDLK_KP_PERIOD: return 110;
  case SDLK_KP_DIVIDE: return 111;
  default: return 0;
  }
}

} // namespace Platform::Window
