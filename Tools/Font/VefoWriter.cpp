/*
 * Serialises a vector font in two stages: MakeVefoBody lays out the plain body and WrapVefo puts a
 * magic, a version and a compressed frame around it. Glyphs are first sorted by code, and a
 * glyph's place in that order becomes its number. The code table, kerning keys, commands, points
 * and metrics all rely on this one order, so it must be settled before anything is written.
 */
#include "Tools/Font/VefoWriter.h"

#include "Tools/ByteOut.h"

#include <zstd.h>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace Tools {

std::vector<uint8_t> MakeVefoBody(const SVefoFont& font)
{
  std::vector<const SVefoGlyph*> glyphs;
  for (const SVefoGlyph& g : font.glyphs) {
    if (g.code > 0xFFFF)
      throw std::invalid_argument("VEFO codes are 16-bit");
    glyphs.push_back(&g);
  }
  std::sort(glyphs.begin(), glyphs.end(), [](const SVefoGlyph* a, const SVefoGlyph* b) { return a->code < b->code; });
  // The map's size before insertion is the next number: codes 65, 66 and 70 become 0, 1 and 2.
  std::map<uint32_t, uint32_t> number;
  for (const SVefoGlyph* g : glyphs)
    if (!number.emplace(g->code, uint32_t(number.size())).second)
      throw std::invalid_argument("a code appears twice");

  std::map<uint32_t, float> kerning;
  for (const SVefoKerning& k : font.kerning) {
    // This check must precede the indexing below, which would otherwise insert an unknown code as
    // number 0.
    if (!number.count(k.first) || !number.count(k.second))
      throw std::invalid_argument("kerning names a code the font lacks");
    // The second glyph sits in the high half: numbers 0 and 1 give key 65536. A repeated pair
    // keeps its last adjustment.
    kerning[number[k.first] + number[k.second] * 65536] = k.adjustment;
  }

  ByteOut out;
  out.U32(uint32_t(glyphs.size()));
  for (const SVefoGlyph* g : glyphs) {
    out.U16(uint16_t(g->code));
    out.U16(uint16_t(number[g->code]));
  }
  out.U32(uint32_t(kerning.size()));
  for (const auto& [key, adjustment] : kerning) {
    out.U32(key);
    out.F32(adjustment);
  }
  std::vector<uint8_t> commands;
  std::vector<int16_t> points;
  for (const SVefoGlyph* g : glyphs) {
    commands.insert(commands.end(), g->commands.begin(), g->commands.end());
    points.insert(points.end(), g->points.begin(), g->points.end());
  }
  out.U32(uint32_t(commands.size()));
  out.Bytes(commands);
  // Rounds up to a multiple of four, so 13 bytes become 16.
  out.PadTo((out.Size() + 3) & ~size_t(3));
  out.U32(uint32_t(points.size() / 2));
  for (int16_t v : points)
    out.U16(uint16_t(v));
  out.U32(uint32_t(glyphs.size()));
  // Running ends: glyphs with 5 and 3 commands store 5 and 8, each starting where the previous one
  // stopped.
  uint32_t commandsEnd = 0, pointsEnd = 0;
  for (const SVefoGlyph* g : glyphs) {
    commandsEnd += uint32_t(g->commands.size());
    pointsEnd += uint32_t(g->points.size() / 2);
    for (float v : {g->left, g->top, g->width / 32767, g->height / 32767, g->advance})
      out.F32(v);
    out.U32(commandsEnd);
    out.U32(pointsEnd);
  }
  for (float v : font.fontBox)
    out.F32(v);
  return out.Get();
}

std::vector<uint8_t> WrapVefo(const std::vector<uint8_t>& body, uint16_t version, bool recordSize)
{
  ByteOut out;
  out.U32(0x4F464556); // "VEFO"
  out.U16(version);
  std::vector<uint8_t> frame(ZSTD_compressBound(body.size()));
  ZSTD_CCtx* context = ZSTD_createCCtx();
  ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, 19);
  ZSTD_CCtx_setParameter(context, ZSTD_c_contentSizeFlag, recordSize ? 1 : 0);
  const size_t packed = ZSTD_compress2(context, frame.data(), frame.size(), body.data(), body.size());
  ZSTD_freeCCtx(context);
  // The context is already freed here, so throwing does not leak it.
  if (ZSTD_isError(packed))
    throw std::runtime_error(ZSTD_getErrorName(packed));
  frame.resize(packed);
  out.Bytes(frame);
  return out.Get();
}

} // namespace Tools
