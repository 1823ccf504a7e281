#pragma once
#include "Tools/ByteOut.h"
#include "Tools/Font/FntWriter.h"
#include "ZarN/Font.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A font of solid boxes for tests: every glyph is 6 x 8 sheet pixels (24 x
// 32 quarter pixels) of full coverage in an 8 x 8 cell and advances 8 pixels;
// the space (code 32) has no rectangle. The line height is 32.
inline Tools::SFntFile MakeBoxFont(const std::u32string& codes, uint16_t version = 0x202)
{
  Tools::SFntFile font;
  font.version = version;
  font.lineHeight = 32;
  font.sheetWidth = 128;
  font.sheetHeight = int((codes.size() + 15) / 16) * 8;
  font.coverage.assign(size_t(font.sheetWidth) * font.sheetHeight, 0);
  for (size_t i = 0; i < codes.size(); ++i) {
    Tools::SFntGlyph glyph;
    glyph.code = codes[i];
    glyph.advance = 32;
    if (codes[i] != 32) {
      const int cellX = int(i % 16) * 8, cellY = int(i / 16) * 8;
      glyph.x = float(cellX * 4);
      glyph.y = float(cellY * 4);
      glyph.width = 24;
      glyph.height = 32;
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 6; ++x)
          font.coverage[size_t(cellY + y) * font.sheetWidth + cellX + x] = 15;
    }
    font.glyphs.push_back(glyph);
  }
  return font;
}

// The box font of the printable ASCII characters.
inline Tools::SFntFile AsciiBoxFont()
{
  std::u32string codes;
  for (char32_t c = 32; c < 127; ++c)
    codes += c;
  return MakeBoxFont(codes);
}

// Writes the font as dir/name and answers the path.
inline std::string WriteFont(const std::string& dir, const std::string& name, const Tools::SFntFile& font)
{
  const std::string path = dir + "/" + name;
  std::string error;
  EXPECT_TRUE(Tools::WriteFileBytes(path, Tools::MakeFnt(font), error)) << error;
  return path;
}

// The ASCII box font written into dir and loaded by its path in the file
// system (the sheet becomes a texture when the engine draws).
inline std::unique_ptr<CFont> LoadBoxFont(const std::string& dir, const std::string& path, bool withTexture)
{
  WriteFont(dir, "Box.fnt", AsciiBoxFont());
  auto font = std::make_unique<CFont>();
  font->Load(path.c_str(), false);
  if (withTexture)
    font->CreateSheetTexture();
  return font;
}
