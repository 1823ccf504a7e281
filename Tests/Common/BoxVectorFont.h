#pragma once
#include <cstdint>

#include "Tools/Font/VefoWriter.h"

// Every printable ASCII character as a solid box 0.5 em wide and 0.7 em
// tall on the baseline, advancing 0.6 em; the space advances 0.3 em. The
// character named missing is left out, for texts a font cannot print whole.
inline Tools::SVefoFont BoxVectorFont(uint32_t missing = 0)
{
  Tools::SVefoFont font;
  for (uint32_t code = 32; code < 127; ++code) {
    if (code == missing)
      continue;
    Tools::SVefoGlyph g;
    g.code = code;
    g.advance = code == ' ' ? 0.3f : 0.6f;
    if (code != ' ') {
      g.left = 0.05f;
      g.top = 0.7f;
      g.width = 0.5f;
      g.height = 0.7f;
      g.commands = {0, 1, 1, 1, 1};
      g.points = {0, 0, 32767, 0, 32767, 32767, 0, 32767, 0, 0};
    }
    font.glyphs.push_back(g);
  }
  font.fontBox[1] = -0.2f;
  font.fontBox[3] = 0.9f;
  return font;
}
