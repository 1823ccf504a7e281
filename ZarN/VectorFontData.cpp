/*
 * Loads a compressed vector font and draws its glyphs as coverage bitmaps. Load checks the header,
 * decompresses the rest into one buffer and has ParseBody point the section tables into it, so the
 * tables live as long as that buffer. FindGlyph and FindKerning search the sorted tables behind
 * small caches; the record number from FindGlyph then selects the record for Glyph and
 * RasteriseGlyph. The drawing code relies on the ranges ParseBody has checked.
 */
#include "ZarN/VectorFontData.h"

#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <zstd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace VFS = Zarn::VirtualFileSystem;

namespace Zarn::Font {
namespace {

// Searches n sorted entries for key: bisection down to two candidates.
template <class Entry, class KeyOf> int32_t Search(const Entry* entries, uint32_t n, uint32_t key, KeyOf keyOf)
{
  // The entries must ascend by key. With more than two candidates mid lies strictly between lo and
  // hi, so each pass shrinks the range; the last two are compared after the loop. Among equal
  // keys, whichever is met first wins.
  if (n == 0)
    return -1;
  int64_t lo = 0, hi = int64_t(n) - 1;
  while (hi > lo + 1) {
    const int64_t mid = (lo + hi + 1) / 2;
    const uint32_t k = keyOf(entries[mid]);
    if (k == key)
      return int32_t(mid);
    if (key < k)
      hi = mid;
    else
      lo = mid;
  }
  if (keyOf(entries[lo]) == key)
    return int32_t(lo);
  if (keyOf(entries[hi]) == key)
    return int32_t(hi);
  return -1;
}

// Em values of any real font are a few units; these bounds keep every pixel
// value a broken file could give inside int.
bool IsSaneEm(float v) { return v >= -64 && v <= 64; }

struct FPoint {
  float x, y;
};

// Decompresses one frame that records its size, growing the output only as
// data comes, so a frame claiming a huge size costs what it really holds.
std::unique_ptr<uint8_t[]> Decompress(const std::vector<uint8_t>& packed, size_t* size, const char* path)
{
  const unsigned long long claimed = ZSTD_getFrameContentSize(packed.data(), packed.size());
  if (claimed == ZSTD_CONTENTSIZE_UNKNOWN || claimed == ZSTD_CONTENTSIZE_ERROR || claimed > 0x7FFFFFFF)
    ZARN_FATAL("Error decompressing %s\n%s", path, "the frame does not record its size");
  // The first buffer is bounded by the input, not by the claim: 1000 packed bytes start with at
  // most 73536.
  std::vector<uint8_t> out(std::min<size_t>(size_t(claimed), packed.size() * 8 + 65536));
  ZSTD_DStream* stream = ZSTD_createDStream();
  ZSTD_inBuffer in{packed.data(), packed.size(), 0};
  ZSTD_outBuffer dst{out.data(), out.size(), 0};
  size_t result = 1;
  while (result != 0) {
    if (dst.pos == dst.size) {
      if (out.size() >= claimed)
        break;
      out.resize(std::min<size_t>(size_t(claimed), out.size() * 2));
      // resize may move the storage, so the output descriptor is rebuilt with its position kept.
      dst = ZSTD_outBuffer{out.data(), out.size(), dst.pos};
    }
    const size_t before = in.pos + dst.pos;
    result = ZSTD_decompressStream(stream, &dst, &in);
    // A frame cut short leaves no input and moves neither position; without this test the loop
    // would never end.
    if (ZSTD_isError(result) || (result != 0 && before == in.pos + dst.pos && in.pos == in.size))
      break;
  }
  ZSTD_freeDStream(stream);
  if (ZSTD_isError(result))
    ZARN_FATAL("Error decompressing %s\n%s", path, ZSTD_getErrorName(result));
  // Zero means the frame was finished. Input after the end of the frame is not looked at.
  if (result != 0 || dst.pos != claimed)
    ZARN_FATAL("Error decompressing %s\n%s", path, "the frame does not hold its recorded size");
  auto body = std::make_unique<uint8_t[]>(dst.pos ? dst.pos : 1);
  std::memcpy(body.get(), out.data(), dst.pos);
  *size = dst.pos;
  return body;
}

} // namespace

VectorFontData::VectorFontData()
{
  std::fill(std::begin(m_codeCache), std::end(m_codeCache), -1);
  std::fill(std::begin(m_kerningCache), std::end(m_kerningCache), -1);
}

VectorFontData::~VectorFontData() = default;

VectorFontData& VectorFontData::Load(const char* path)
{
  // The cached numbers index the old tables and are used without a range check, so they must go
  // before new tables come in.
  std::fill(std::begin(m_codeCache), std::end(m_codeCache), -1);
  std::fill(std::begin(m_kerningCache), std::end(m_kerningCache), -1);
  std::vector<uint8_t> packed;
  {
    VFS::CFile* file = VFS::Open(path);
    if (!file)
      ZARN_FATAL("Failed to open \"%s\"", path);
    VFS::CScopedFile closer(file);
    if (uint32_t(file->ReadInt32()) != kMagic)
      ZARN_FATAL("\"%s\": Not a VEFO", path);
    const uint16_t version = uint16_t(file->ReadInt16());
    if (version != kVersion)
      ZARN_FATAL("\"%s\": Unsupported version 0x%X", path, unsigned(version));
    // What follows the six header bytes is the compressed frame. The max keeps a negative
    // difference from turning into a huge size_t.
    packed.resize(size_t(std::max(0, file->GetSize() - file->Tell())));
    file->Read(packed.data(), int(packed.size()), true);
  }
  // Replaces the buffer the section pointers refer to, so ParseBody must run next, and records
  // obtained before this Load must no longer be used.
  m_body = Decompress(packed, &m_bodySize, path);
  ParseBody(path);
  return *this;
}

// Walks the sections, checking every count against what the body holds.
void VectorFontData::ParseBody(const char* path)
{
  size_t at = 0;
  auto take = [&](uint64_t bytes) -> const uint8_t* {
    // Compared with what is left instead of adding to the offset, so a huge count cannot wrap
    // around; at never exceeds m_bodySize.
    if (bytes > m_bodySize - at)
      ZARN_FATAL("\"%s\": Broken VEFO body", path);
    const uint8_t* start = m_body.get() + at;
    at += size_t(bytes);
    return start;
  };
  auto count = [&]() {
    uint32_t n;
    std::memcpy(&n, take(4), 4);
    return n;
  };
  m_nCodes = count();
  m_codes = reinterpret_cast<const CodeMapEntry*>(take(uint64_t(m_nCodes) * sizeof(CodeMapEntry)));
  m_nKernings = count();
  m_kernings = reinterpret_cast<const KerningEntry*>(take(uint64_t(m_nKernings) * sizeof(KerningEntry)));
  m_nCommands = count();
  // The command bytes are padded to a multiple of four, which keeps the next count aligned: 5
  // commands occupy 8 bytes.
  m_commands = take((uint64_t(m_nCommands) + 3) & ~uint64_t(3));
  m_nPoints = count();
  m_points = reinterpret_cast<const Point*>(take(uint64_t(m_nPoints) * sizeof(Point)));
  m_nGlyphs = count();
  m_glyphs = reinterpret_cast<const GlyphRecord*>(take(uint64_t(m_nGlyphs) * sizeof(GlyphRecord)));
  std::memcpy(fontBox, take(sizeof fontBox), sizeof fontBox);

  // Code-map glyph numbers are record numbers; the records' ranges must stay
  // inside their sections; sizes must give bitmaps of sane sizes.
  if (m_nCodes > m_nGlyphs || !std::all_of(std::begin(fontBox), std::end(fontBox), IsSaneEm))
    ZARN_FATAL("\"%s\": Broken VEFO body", path);
  // A record stores only where its ranges end; they begin at the previous record's ends. Command
  // ends of 4, 4, 9 leave glyph 1 empty and give glyph 2 commands 4 to 8, so the ends may never
  // decrease.
  uint32_t commands = 0, points = 0;
  for (uint32_t i = 0; i < m_nGlyphs; ++i) {
    const GlyphRecord& g = m_glyphs[i];
    const float values[] = {g.left, g.top, g.advance};
    // The size tests are written negated so that NaN fails them too.
    if (!std::all_of(std::begin(values), std::end(values), IsSaneEm) || g.commandsEnd < commands || g.commandsEnd > m_nCommands || g.pointsEnd < points ||
        g.pointsEnd > m_nPoints || !(g.width >= 0 && g.width * 32767 <= 64) || !(g.height >= 0 && g.height * 32767 <= 64))
      ZARN_FATAL("\"%s\": Broken VEFO body", path);
    commands = g.commandsEnd;
    points = g.pointsEnd;
  }
}

int32_t VectorFontData::FindGlyph(uint32_t codePoint)
{
  // The slot is the low byte, so U+0041 and U+0141 share one and the stored code point must be
  // compared. Lookups write the cache, so calls on one object must not overlap. Failed searches
  // are not remembered.
  int32_t& cached = m_codeCache[codePoint & 0xFF];
  if (cached >= 0 && m_codes[cached].codePoint == codePoint)
    return cached;
  const int32_t found = Search(m_codes, m_nCodes, codePoint, [](const CodeMapEntry& e) { return uint32_t(e.codePoint); });
  if (found >= 0)
    cached = found;
  return found;
}

const VectorFontData::KerningEntry* VectorFontData::FindKerning(uint32_t first, uint32_t second)
{
  if (m_nKernings == 0)
    return nullptr;
  // The second glyph is the high half of the key: first 3 and second 5 give 5 * 65536 + 3 =
  // 327683, cached in slot 5 * 16 + 3 = 83.
  const uint32_t key = first + second * 65536;
  int32_t& cached = m_kerningCache[(second & 15) * 16 + (first & 15)];
  if (cached >= 0 && m_kernings[cached].key == key)
    return &m_kernings[cached];
  const int32_t found = Search(m_kernings, m_nKernings, key, [](const KerningEntry& e) { return e.key; });
  if (found < 0)
    return nullptr;
  cached = found;
  return &m_kernings[found];
}

const VectorFontData::GlyphRecord* VectorFontData::Glyph(int32_t glyph) const
{
  return glyph >= 0 && uint32_t(glyph) < m_nGlyphs ? &m_glyphs[glyph] : nullptr;
}

// The stored size times 32767 is the size in ems. An em size of 0.52 at scale 20 is 10.4 pixels
// and gives 12; the added pixel leaves room for the outline's fractional shift.
int VectorFontData::BitmapSide(float storedSize, float scale)
{
  return int(std::ceil(storedSize * 32767.0f * scale + 1.0f));
}

// The buffer needs pitch bytes for each row, and pitch must be at least the bitmap width. An
// unknown glyph leaves the buffer untouched; later failures leave the bitmap area zeroed.
bool VectorFontData::RasteriseGlyph(float s, int32_t glyph, uint8_t* buffer, int32_t pitch)
{
  const GlyphRecord* g = Glyph(glyph);
  if (!g)
    return false;
  const int w = BitmapSide(g->width, s), h = BitmapSide(g->height, s);
  for (int row = 0; row < h; ++row)
    std::memset(buffer + ptrdiff_t(row) * pitch, 0, size_t(w));

  // Flatten the outline: curves become eight points each.
  const float fx = s * g->left - std::floor(s * g->left);
  // The caller places the bitmap at whole pixels, so the fraction goes into the outline: a scaled
  // left of 3.25 means a bitmap at 3 and a shift of 0.25.
  const float fy = std::ceil(s * g->top) - s * g->top;
  const float sx = g->width * s, sy = g->height * s;
  FPoint points[kMaxPoints];
  int contourEnds[kMaxContours + 1]; // contour i runs from contourEnds[i - 1] (or 0) to contourEnds[i]
  int nPoints = 0, nContours = 0;
  const uint32_t firstCommand = glyph ? m_glyphs[glyph - 1].commandsEnd : 0;
  uint32_t nextPoint = glyph ? m_glyphs[glyph - 1].pointsEnd : 0;
  auto takePoint = [&](FPoint& p) {
    if (nextPoint >= g->pointsEnd)
      return false;
    const Point& q = m_points[nextPoint++];
    // Stored y grows upward and rows grow downward, so a y of 32767 lands at the top of the
    // bitmap.
    p = FPoint{float(q.x) * sx + fx, float(32767 - q.y) * sy + fy};
    return true;
  };
  auto add = [&](FPoint p) {
    if (nPoints == kMaxPoints)
      return false;
    points[nPoints++] = p;
    return true;
  };
  bool fits = true;
  for (uint32_t c = firstCommand; fits && c < g->commandsEnd; ++c) {
    FPoint p1, c1, c2;
    const FPoint p0 = nPoints ? points[nPoints - 1] : FPoint{0, 0};
    switch (m_commands[c]) {
    case kMoveTo:
      // A move ends the contour before it; the first move has none to end.
      if (nPoints) {
        if (nContours == kMaxContours)
          fits = false;
        else
          contourEnds[nContours++] = nPoints;
      }
      fits = fits && takePoint(p1) && add(p1);
      break;
    case kLineTo:
      fits = takePoint(p1) && add(p1);
      break;
    case kQuadTo:
      fits = takePoint(c1) && takePoint(p1);
      // Starts at 1 because p0 is already in the list; at i = 8 the curve reaches p1.
      for (int i = 1; fits && i <= 8; ++i) {
        const float t = float(i) / 8, u = 1 - t;
        fits = add(FPoint{u * u * p0.x + 2 * t * u * c1.x + t * t * p1.x, u * u * p0.y + 2 * t * u * c1.y + t * t * p1.y});
      }
      break;
    case kCubicTo:
      fits = takePoint(c1) && takePoint(c2) && takePoint(p1);
      for (int i = 1; fits && i <= 8; ++i) {
        const float t = float(i) / 8, u = 1 - t;
        fits = add(FPoint{u * u * u * p0.x + 3 * t * u * u * c1.x + 3 * t * t * u * c2.x + t * t * t * p1.x,
                          u * u * u * p0.y + 3 * t * u * u * c1.y + 3 * t * t * u * c2.y + t * t * t * p1.y});
      }
      break;
    // Other command bytes are skipped and consume no points.
    default:
      break;
    }
  }
  if (!fits)
    return false;
  // No move follows the last contour, so it is closed off here.
  if (nPoints) {
    if (nContours == kMaxContours)
      return false;
    contourEnds[nContours++] = nPoints;
  }

  // Even-odd fill of 4 sub-scanlines a row, 4 sub-columns a pixel, counted
  // in the buffer itself; spans are kept inside the bitmap whatever the
  // points say.
  const int limit = 4 * w;
  for (int k = 0; k < 4 * h; ++k) {
    const float y = float(k) / 4;
    int crossings[kMaxCrossings];
    int nCrossings = 0;
    for (int c = 0, start = 0; c < nContours; start = contourEnds[c++]) {
      // Only consecutive points form edges. Nothing joins the last point to the first, so an
      // outline has to return to its start itself.
      for (int i = start + 1; i < contourEnds[c]; ++i) {
        const FPoint a = points[i - 1], b = points[i];
        // The lower y counts and the upper does not, so a vertex shared by two edges going the
        // same way is crossed once. Skipping level edges also avoids a division by zero below.
        if (a.y == b.y || y < std::min(a.y, b.y) || y >= std::max(a.y, b.y))
          continue;
        if (nCrossings == kMaxCrossings) {
          // Earlier sub-scanlines have already left counts in the buffer, so they are wiped before
          // failing.
          for (int r = 0; r < h; ++r)
            std::memset(buffer + ptrdiff_t(r) * pitch, 0, size_t(w));
          return false;
        }
        // The crossing in quarter pixels, plus a half for rounding: x = 2.3 gives 9.7 and so 9. It
        // is clamped while still a float, since the cast is undefined outside int.
        const float X = (b.x - a.x) * 4 * (y - a.y) / (b.y - a.y) + 4 * a.x + 0.5f;
        const int x = int(std::clamp(X, -1.0f, float(limit)));
        // Insertion keeps the crossings ascending, which the pairing below needs.
        int* at = std::upper_bound(crossings, crossings + nCrossings, x);
        std::move_backward(at, crossings + nCrossings, crossings + nCrossings + 1);
        *at = x;
        ++nCrossings;
      }
    }
    uint8_t* row = buffer + ptrdiff_t(k / 4) * pitch;
    // Even-odd rule: the fill lies between crossings 0 and 1, 2 and 3, and so on; an unpaired last
    // one is ignored.
    for (int i = 0; i + 1 < nCrossings; i += 2) {
      const int x0 = std::clamp(crossings[i], 0, limit), x1 = std::clamp(crossings[i + 1], 0, limit);
      if (x0 >= x1)
        continue;
      // A span from 5 to 14 adds 3 to pixel 1, 4 to pixel 2 and 2 to pixel 3, together its 9
      // sub-columns.
      const int p0 = x0 / 4, q0 = x0 % 4, p1 = x1 / 4, q1 = x1 % 4;
      if (p0 == p1) {
        row[p0] = uint8_t(row[p0] + q1 - q0);
        continue;
      }
      row[p0] = uint8_t(row[p0] + 4 - q0);
      for (int p = p0 + 1; p < p1; ++p)
        row[p] = uint8_t(row[p] + 4);
      // A span reaching the right edge has p1 == w, one past the row, and nothing left to add
      // there.
      if (p1 < w)
        row[p1] = uint8_t(row[p1] + q1);
    }
  }
  // A fully covered pixel has counted 4 * 4 = 16, and 16 * 16 would not fit a byte, so it becomes
  // 255; half coverage, 8, becomes 128.
  for (int row = 0; row < h; ++row)
    for (uint8_t* p = buffer + ptrdiff_t(row) * pitch; p < buffer + ptrdiff_t(row) * pitch + w; ++p)
      *p = uint8_t(*p >= 16 ? 255 : *p * 16);
  return true;
}

} // namespace Zarn::Font
