/*
 * Builds complete bitmap files in memory: 54 bytes of headers, an optional palette, then padded
 * pixel rows. MakeBmp writes 24 and 32-bit pixels itself and sends 8-bit requests through
 * Palettise to MakeBmp8. Both paths share Header and PutRows, which compute the row stride
 * separately and have to agree on it, since the header's sizes are fixed before the rows are
 * written.
 */
#include "Tools/Image/BmpWriter.h"

#include <map>
#include <stdexcept>

namespace Tools {

namespace {

// Header and info header; the palette and rows follow.
std::vector<uint8_t> Header(int width, int height, int bpp, uint32_t paletteEntries, bool topDown)
{
  // Rows round up to a multiple of 4 bytes: 3 pixels at 24 bits take 9 bytes and a stride of 12.
  const uint32_t stride = (static_cast<uint32_t>(width) * bpp / 8 + 3) & ~3u;
  const uint32_t offset = 54 + paletteEntries * 4;
  std::vector<uint8_t> out;
  PutU8(out, 'B');
  PutU8(out, 'M');
  PutU32(out, offset + stride * height);
  PutU32(out, 0);
  PutU32(out, offset);
  PutU32(out, 40);
  PutU32(out, static_cast<uint32_t>(width));
  PutU32(out, static_cast<uint32_t>(topDown ? -height : height));
  PutU16(out, 1);
  PutU16(out, static_cast<unsigned>(bpp));
  PutU32(out, 0);
  PutU32(out, stride * height);
  PutU32(out, 2835);
  PutU32(out, 2835);
  PutU32(out, bpp == 8 ? paletteEntries : 0);
  PutU32(out, 0);
  return out;
}

// Appends the rows in file order; row(y, out) writes image row y's bytes.
template <typename Row>
void PutRows(std::vector<uint8_t>& out, int width, int height, int bpp, bool topDown, Row row)
{
  const size_t rowBytes = static_cast<size_t>(width) * bpp / 8;
  const size_t stride = (rowBytes + 3) & ~size_t(3);
  for (int i = 0; i < height; ++i) {
    const size_t at = out.size();
    // Bottom-up files start with the last image row, so a height of 3 asks for rows 2, 1, 0. The
    // callback must append exactly rowBytes bytes, so that the resize below only adds padding.
    row(topDown ? i : height - 1 - i, out);
    out.resize(at + stride, 0);
  }
}

} // namespace

std::vector<uint8_t> MakeBmp(const SImage& image, int bpp, bool topDown)
{
  if (bpp == 8) {
    std::vector<std::array<uint8_t, 4>> palette;
    std::vector<uint8_t> indices;
    if (!Palettise(image, palette, indices))
      throw std::invalid_argument("more than 256 colours for an 8-bit bitmap");
    return MakeBmp8(image.width, image.height, palette, indices, topDown,
                    static_cast<uint32_t>(palette.size()));
  }
  if (bpp != 24 && bpp != 32)
    throw std::invalid_argument("bitmaps are written with 8, 24 or 32 bits per pixel");
  std::vector<uint8_t> out = Header(image.width, image.height, bpp, 0, topDown);
  PutRows(out, image.width, image.height, bpp, topDown, [&](int y, std::vector<uint8_t>& o) {
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = image.At(x, y);
      const uint8_t bgra[4] = {p[2], p[1], p[0], p[3]};
      PutBytes(o, bgra, static_cast<size_t>(bpp / 8));
    }
  });
  return out;
}

std::vector<uint8_t> MakeBmp8(int width, int height, const std::vector<std::array<uint8_t, 4>>& palette,
                              const std::vector<uint8_t>& indices, bool topDown, uint32_t coloursUsed)
{
  const uint32_t entries = coloursUsed ? coloursUsed : 256;
  std::vector<uint8_t> out = Header(width, height, 8, entries, topDown);
  // The colours-used field: 0 stands for a full palette.
  for (int c = 0; c < 4; ++c)
    out[46 + c] = static_cast<uint8_t>(coloursUsed >> (8 * c));
  // The palette is cut or zero-filled to the entry count the pixel offset was computed from; a
  // different count would shift the rows.
  for (uint32_t i = 0; i < entries; ++i) {
    const std::array<uint8_t, 4> e = i < palette.size() ? palette[i] : std::array<uint8_t, 4>{};
    const uint8_t bgra[4] = {e[2], e[1], e[0], e[3]};
    PutBytes(out, bgra, 4);
  }
  PutRows(out, width, height, 8, topDown, [&](int y, std::vector<uint8_t>& o) {
    PutBytes(o, indices.data() + static_cast<size_t>(y) * width, static_cast<size_t>(width));
  });
  return out;
}

// Colours get indices in order of first appearance. Alpha is part of the key, so two pixels
// differing only in alpha take two entries. On false, palette and indices hold the part gathered
// so far.
bool Palettise(const SImage& image, std::vector<std::array<uint8_t, 4>>& palette,
               std::vector<uint8_t>& indices)
{
  std::map<std::array<uint8_t, 4>, uint8_t> seen;
  palette.clear();
  indices.clear();
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    const std::array<uint8_t, 4> c = {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
    auto it = seen.find(c);
    if (it == seen.end()) {
      // Checked before adding, so the largest index is 255 and fits the byte cast; known colours
      // are still accepted once the palette is full.
      if (palette.size() == 256)
        return false;
      it = seen.emplace(c, static_cast<uint8_t>(palette.size())).first;
      palette.push_back(c);
    }
    indices.push_back(it->second);
  }
  return true;
}

} // namespace Tools
