#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "ZarN/TextView/AttributedText.h"
#include "ZarN/TextView/GlyphCache.h"
#include "ZarN/TextView/LayoutErrorReporter.h"
#include "ZarN/TextView/TextServices.h"
#include "ZarN/TextView/Utf8Cursor.h"

namespace Zarn::Text {

class LayoutBuilder;

constexpr int32_t kLayoutComplete = 0;
constexpr int32_t kLayoutNoRoom = 1;
constexpr int32_t kLayoutGlyphCacheFull = 2;

// Lays the attributed text out into the builder, which already holds its
// containers; the attribute context goes to every attribute. Answers one of
// the codes above; without room the lines so far stand.
int32_t LayoutText(LayoutBuilder& builder, const AttributedText& text, void* context);

// "U+" and at least four upper-case hexadecimal digits, in one static
// buffer that the next call overwrites.
const char* FormatCodePoint(uint32_t codePoint);

// Walks an attributed text character by character and drives the builder:
// attributes at their markers, the font of the settings in force, glyphs
// with their outlines and shadows, cluster ends, kerning and line breaks. A
// problem is laid out in place as the error factory's attribute, through a
// nested generator that reports nothing itself. Lives for one run; the text
// services must exist.
class LayoutGenerator : public LayoutErrorReporter {
public:
  LayoutGenerator(LayoutBuilder& builder, const AttributedText& text, void* context, bool nested);
  ~LayoutGenerator() override = default;
  LayoutGenerator(const LayoutGenerator&) = delete;
  LayoutGenerator& operator=(const LayoutGenerator&) = delete;

  // Lays out up to the next marker and applies the markers there; false
  // when the run is over.
  bool Step();
  bool ReportError(const char* message) override;
  int32_t Result() const { return m_result; }

private:
  static constexpr int kNoOutline = -2;

  void SelectFont();
  void SyncMetrics();
  void UpdateRunEnd();
  bool CharLoop();
  bool ProcessChar(uint32_t codePoint);
  bool ProcessBasicChar(uint32_t codePoint);
  bool ProcessSpriteChar(uint32_t codePoint);
  bool ReportCharacter(const char* format);
  bool RenderForCache(int glyphIndex, Font::GlyphBitmap& bitmap);
  int CachedGlyph(int glyphIndex);
  int CachedOutline(int glyphIndex);
  int CachedSpriteGlyph(int glyphIndex);
  bool AddShadows(int glyphIndex, int32_t advance);
  bool InsertSprite();
  bool OpenAttribute(const AttributeMarker& marker);
  bool CloseAttribute();

  LayoutBuilder& m_builder;
  TextServices& m_services;
  Font::GlyphCache& m_glyphCache;
  SpriteGlyphRegistry& m_spriteGlyphs;
  FontMetricsCache& m_metricsCache;
  FontRegistry& m_fonts;
  std::vector<AttributeMarker> m_open; // innermost last
  const AttributedText& m_text;
  Utf8Cursor m_cursor;
  size_t m_nextMarker = 0;
  const char* m_runEnd = nullptr;
  void* m_context;
  Font::IFont* m_font = nullptr;
  Font::IBasicFont* m_basic = nullptr;
  Font::ISpriteFont* m_sprite = nullptr;
  Font::GlyphKey m_glyphKey;
  std::pair<int32_t, int32_t> m_metricsKey;
  Font::FontMetrics m_metrics;
  int m_lineBreakState = 0;
  int m_graphemeState = 0;
  int32_t m_result = kLayoutComplete;
  bool m_nested;
  bool m_applying = false;
};

} // namespace Zarn::Text
