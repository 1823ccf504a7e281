#include "Platform/Window/TextBox.h"

#include <SDL2/SDL.h>

namespace Platform::Window {
namespace {

// SDL hands typed text over only while its text input runs; without a video
// subsystem (headless) there is nothing to start.
void RunSdlTextInput(bool run)
{
  if (!SDL_WasInit(SDL_INIT_VIDEO))
    return;
  if (run)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

// Decodes well-formed UTF-8; a malformed byte is skipped.
std::u32string DecodeUtf8(const char* utf8)
{
  std::u32string text;
  for (auto p = reinterpret_cast<const unsigned char*>(utf8); *p;) {
    const unsigned lead = *p;
    const int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) {
      ++p;
      continue;
    }
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    int i = 1;
    for (; i <= extra && (p[i] & 0xC0) == 0x80; ++i)
      code = (code << 6) | (p[i] & 0x3F);
    if (i <= extra) {
      p += i;
      continue;
    }
    text.push_back(code);
    p += extra + 1;
  }
  return text;
}

} // namespace

void TextBox::Show(bool show)
{
  m_shown = show;
  RunSdlTextInput(show);
}

void TextBox::Refocus()
{
  if (m_shown)
    RunSdlTextInput(true);
}

void TextBox::Type(const char* utf8)
{
  if (!m_shown)
    return;
  const std::u32string typed = DecodeUtf8(utf8);
  if (typed.empty())
    return;
  m_text += typed;
  Changed();
}

void TextBox::EraseLast()
{
  if (!m_shown || m_text.empty())
    return;
  m_text.pop_back();
  Changed();
}

void TextBox::Changed()
{
  if (m_changed)
    m_changed(m_text);
}

} // namespace Platform::Window
