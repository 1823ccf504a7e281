/*
 * Feeds a text to the layout builder one character at a time and keeps a result code for the run.
 * LayoutText repeats Step, which runs CharLoop up to the next marker and then opens or closes the
 * attributes there. Those change the builder's top settings, from which SelectFont refreshes the
 * font and the glyph key the rendering methods share. Glyphs are found in a cache or rendered into
 * it and reach the builder ahead of the cluster end and line break that follow them. Problems go
 * through ReportError, and m_result then decides whether the run goes on.
 */
#include "ZarN/TextView/LayoutGenerator.h"

#include <cstdio>

#include "ZarN/TextView/ErrorFactory.h"
#include "ZarN/TextView/GlyphBitmapOps.h"
#include "ZarN/TextView/LayoutBuilder.h"
#include "ZarN/TextView/Unicode.h"
#include "ZarN/ZFatal.h"

namespace Zarn::Text {
namespace {

constexpr uint32_t kObjectReplacement = 0xFFFC;
constexpr uint32_t kLastCodePoint = 0x10FFFF;
// Characters of these categories draw nothing and take no room, but CharLoop still steps the break
// states over them, so a line feed can end a line.
constexpr uint32_t kSkippedCategories =
    kCategoryControl | kCategoryFormat | kCategorySurrogate | kCategoryPrivateUse | kCategoryUnassigned;
// Both formats take a byte count, a pointer and the code point's text, in the order
// ReportCharacter passes them.
constexpr const char* kNoGlyph = "No glyph for character %.*s (%s) found\n";
constexpr const char* kGlyphFailed = "Couldn't get glyph for character %.*s (%s)";

TextServices& Services()
{
  ZARN_CHECK(g_pTextServices, "Text layout without text services");
  return *g_pTextServices;
}

} // namespace

int32_t LayoutText(LayoutBuilder& builder, const AttributedText& text, void* context)
{
  LayoutGenerator generator(builder, text, context, false);
  while (generator.Step()) {
  }
  return generator.Result();
}

const char* FormatCodePoint(uint32_t codePoint)
{
  // Sixteen bytes hold "U+", up to eight digits and the terminator: 0x41 gives U+0041, 0x1F600
  // gives U+1F600.
  static char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", codePoint);
  return buffer;
}

// The text is held by reference and the cursor points into its characters, so it must outlive the
// generator unchanged. The break states are stepped here for the first character, as CharLoop
// steps them only after an advance.
LayoutGenerator::LayoutGenerator(LayoutBuilder& builder, const AttributedText& text, void* context, bool nested)
    : m_builder(builder), m_services(Services()), m_glyphCache(*m_services.GetGlyphCache()),
      m_spriteGlyphs(*m_services.GetGlyphs()), m_metricsCache(*m_services.GetFontMetricsCache()),
      m_fonts(*m_services.GetFonts()), m_text(text), m_cursor(text.text.c_str()), m_context(context),
      m_nested(nested)
{
  UpdateRunEnd();
  SelectFont();
  LineBreakStep(m_lineBreakState, m_cursor.position, 0, 0);
  GraphemeStep(m_graphemeState, m_cursor.position, 0, 0);
}

void LayoutGenerator::UpdateRunEnd()
{
  // A marker at position 0 gives an empty first run, so its attribute is applied before any
  // character is laid out. A position past the text's end is cut to the end.
  const std::string& text = m_text.text;
  m_runEnd = text.c_str() + (m_nextMarker < m_text.markers.size()
                                 ? std::min(size_t(m_text.markers[m_nextMarker].position), text.size())
                                 : text.size());
}

// An id out of range or a slot without a font counts as a font without
// either feature: its characters take no room.
void LayoutGenerator::SelectFont()
{
  const LayoutSettings& settings = m_builder.TopSettings();
  const int32_t id = settings.font;
  m_font = id >= 0 && id < m_fonts.Size() ? m_fonts[id] : nullptr;
  m_basic = m_font ? m_font->Query<Font::IBasicFont>() : nullptr;
  m_sprite = m_font ? m_font->Query<Font::ISpriteFont>() : nullptr;
  // Font and size stay in the key until the next selection; the glyph methods fill in just the
  // index, outline width and blur radii.
  m_glyphKey.fontId = id;
  m_glyphKey.size = int32_t(settings.size);
  m_metricsKey = {id, int32_t(settings.size)};
  SyncMetrics();
}

void LayoutGenerator::SyncMetrics()
{
  // A nested generator adds no metrics of its own: its text stands in the line under the metrics
  // already in force.
  if (m_nested) {
    if (const Font::FontMetrics* last = m_builder.LastMetrics())
      m_metrics = *last;
    return;
  }
  // The size is set even when the metrics are cached, because RenderGlyph takes no size and draws
  // at the font's current one.
  if (m_basic)
    m_basic->SetSize(uint32_t(m_glyphKey.size));
  if (m_basic || m_sprite) {
    const int32_t cached = m_metricsCache.Find(m_metricsKey);
    if (cached >= 0) {
      m_metrics = m_metricsCache[cached];
    } else {
      m_metrics = Font::FontMetrics();
      if (m_basic)
        m_basic->GetMetrics(m_metrics);
      else
        m_sprite->GetMetrics(m_metrics, uint32_t(m_glyphKey.size));
      m_metricsCache.Add(m_metricsKey, m_metrics);
    }
  }
  m_builder.AddLineMetrics(m_metrics);
}

bool LayoutGenerator::Step()
{
  if (!CharLoop() || !m_builder.HasContainer())
    return false;
  const std::vector<AttributeMarker>& markers = m_text.markers;
  if (m_nextMarker >= markers.size()) {
    m_builder.FinishCluster(); // the end marker
    return false;
  }
  // Several markers can share a position. Each is applied, and the font selected again if needed,
  // before the next one is looked at.
  do {
    const AttributeMarker& marker = markers[m_nextMarker];
    const bool changed = marker.attribute ? OpenAttribute(marker) : CloseAttribute();
    if (!m_builder.HasContainer())
      return false;
    if (changed)
      SelectFont();
    ++m_nextMarker;
    UpdateRunEnd();
  } while (m_nextMarker < markers.size() && m_text.text.c_str() + markers[m_nextMarker].position == m_cursor.position);
  // If the text ends at these markers, no later pass closes the last cluster, so it is finished
  // here.
  const bool more = m_cursor.Current() != 0;
  if (!more)
    m_builder.FinishCluster();
  return more;
}

bool LayoutGenerator::CharLoop()
{
  while (m_cursor.position < m_runEnd) {
    if (!ProcessChar(m_cursor.Current()))
      return false;
    m_cursor.Advance();
    const uint32_t next = m_cursor.Current();
    // The boundary lies before the next character, so the cluster must be finished first: a
    // mandatory break below uses ClusterCount as the start of the new line.
    if (GraphemeStep(m_graphemeState, m_cursor.position, next, m_cursor.sequenceLength))
      m_builder.FinishCluster();
    // At the run's end the next character may belong to another font, so no kerning is asked for.
    // The replacement glyph is used as in ProcessBasicChar, to kern against the glyph that will be
    // drawn.
    if (m_basic && m_cursor.position != m_runEnd) {
      int glyph = m_basic->GetGlyphIndex(next);
      if (glyph == -1)
        glyph = m_basic->GetGlyphIndex(kReplacementCharacter);
      const int x = m_basic->GetKerning(m_glyphKey.glyphIndex, glyph).first;
      if (x != 0)
        m_builder.Kern(x);
    }
    bool room = true;
    switch (LineBreakStep(m_lineBreakState, m_cursor.position, next, m_cursor.sequenceLength)) {
    case kLineBreakMandatory:
      room = m_builder.MakeRoom();
      if (room)
        m_builder.BreakLine(m_builder.ClusterCount(), false);
      break;
    case kLineBreakAllowed:
      room = m_builder.AddBreakOpportunity();
      break;
    default:
      break;
    }
    if (!room) {
      m_result = kLayoutNoRoom;
      return false;
    }
  }
  return true;
}

bool LayoutGenerator::ProcessChar(uint32_t codePoint)
{
  if (codePoint > kLastCodePoint || (GetGeneralCategory(codePoint) & kSkippedCategories))
    return true;
  // When no sprite is inserted, the character goes on to the font like any other.
  if (codePoint == kObjectReplacement && InsertSprite())
    return true;
  if (m_basic)
    return ProcessBasicChar(codePoint);
  if (m_sprite)
    return ProcessSpriteChar(codePoint);
  return true;
}

bool LayoutGenerator::ProcessBasicChar(uint32_t codePoint)
{
  int glyphIndex = m_basic->GetGlyphIndex(codePoint);
  if (glyphIndex == -1)
    glyphIndex = m_basic->GetGlyphIndex(kReplacementCharacter);
  if (glyphIndex == -1)
    return ReportCharacter(kNoGlyph);
  m_glyphKey.glyphIndex = glyphIndex;
  // CachedOutline leaves its width in the key, so it is cleared before the plain glyph is looked
  // up.
  m_glyphKey.outlineWidth = 0;
  const int glyph = CachedGlyph(glyphIndex);
  // The glyph is missing either way; m_result tells a reported character, which is skipped, from a
  // condition that ends the run.
  if (glyph == -1)
    return m_result == kLayoutComplete;
  const int outline = CachedOutline(glyphIndex);
  if (outline == -1)
    return m_result == kLayoutComplete;
  const int32_t advance = m_glyphCache.entries[size_t(glyph)].advance;
  // A space needs its glyph just for the advance; it gets no placement, outline or shadow.
  if (codePoint == ' ') {
    m_builder.AddSpace(advance);
    return true;
  }
  if (!m_builder.TopSettings().shadows.empty() && !AddShadows(glyphIndex, advance))
    return false;
  const bool isMark = GetGeneralCategory(codePoint) == kCategoryNonspacingMark;
  if (outline != kNoOutline)
    m_builder.AddGlyph(advance, outline, kLayerOutline, isMark, 0, 0);
  m_builder.AddGlyph(advance, glyph, kLayerGlyph, isMark, 0, 0);
  return true;
}

bool LayoutGenerator::ProcessSpriteChar(uint32_t codePoint)
{
  const int glyphIndex = m_sprite->GetGlyphIndex(codePoint);
  if (glyphIndex == -1)
    return ReportCharacter(kNoGlyph);
  m_glyphKey.glyphIndex = glyphIndex;
  m_glyphKey.outlineWidth = 0;
  const int glyph = CachedSpriteGlyph(glyphIndex);
  if (glyph == -1)
    return m_result == kLayoutComplete;
  const int32_t advance = m_spriteGlyphs[glyph].advance;
  if (codePoint == ' ')
    m_builder.AddSpace(advance);
  else
    m_builder.AddPlacement({kPlacementSpriteGlyph, kLayerGlyph, glyph, advance, 0, 0, 1});
  return true;
}

// Reports the character at the cursor with its bytes and code point.
bool LayoutGenerator::ReportCharacter(const char* format)
{
  char message[256];
  // The precision limits the output to the character's own bytes, since the text runs on behind
  // it. For é that is two bytes, followed by U+00E9.
  std::snprintf(message, sizeof message, format, int(m_cursor.sequenceLength), m_cursor.position,
                FormatCodePoint(m_cursor.codePoint));
  return ReportError(message);
}

int LayoutGenerator::CachedGlyph(int glyphIndex)
{
  const int found = m_glyphCache.Find(m_glyphKey);
  if (found != -1)
    return found;
  Font::GlyphBitmap bitmap;
  if (!RenderForCache(glyphIndex, bitmap))
    return -1;
  const int inserted = m_glyphCache.Insert(m_glyphKey, bitmap);
  if (inserted == -1)
    m_result = kLayoutGlyphCacheFull;
  return inserted;
}

// A glyph larger than the atlas is refused by the font before its bitmap is
// made, with the size left in the bitmap: it could never be cached, as with
// a full atlas, so it ends the run the same way instead of being reported.
bool LayoutGenerator::RenderForCache(int glyphIndex, Font::GlyphBitmap& bitmap)
{
  if (m_basic->RenderGlyph(glyphIndex, bitmap))
    return true;
  if (bitmap.width > Font::GlyphCache::kSize || bitmap.height > Font::GlyphCache::kSize)
    m_result = kLayoutGlyphCacheFull;
  else
    ReportCharacter(kGlyphFailed);
  return false;
}

int LayoutGenerator::CachedOutline(int glyphIndex)
{
  const uint32_t width = m_builder.TopSettings().outlineWidth;
  if (width == 0 || !m_basic->SupportsOutline())
    return kNoOutline;
  // The width is part of the key, so an outline and its plain glyph are separate cache entries.
  m_glyphKey.outlineWidth = int32_t(width);
  const int found = m_glyphCache.Find(m_glyphKey);
  if (found != -1)
    return found;
  Font::GlyphBitmap bitmap;
  if (!m_basic->RenderGlyphOutline(glyphIndex, bitmap, int(width)))
    return -1;
  return m_glyphCache.Insert(m_glyphKey, bitmap);
}

int LayoutGenerator::CachedSpriteGlyph(int glyphIndex)
{
  const int32_t found = m_spriteGlyphs.Find(m_glyphKey);
  if (found != -1)
    return found;
  Font::GlyphSprite sprite;
  if (!m_sprite->GetGlyphSprite(glyphIndex, uint32_t(m_glyphKey.size), sprite)) {
    ReportCharacter(kGlyphFailed);
    return -1;
  }
  return m_spriteGlyphs.Add(m_glyphKey, sprite);
}

bool LayoutGenerator::AddShadows(int glyphIndex, int32_t advance)
{
  const std::vector<LayoutShadow>& shadows = m_builder.TopSettings().shadows;
  // The radii belong to the shadow keys only, however this ends.
  struct ClearRadii {
    Font::GlyphKey& key;
    ~ClearRadii() { key.blurRadii.clear(); }
  } clearRadii{m_glyphKey};
  for (size_t i = 0; i < shadows.size(); ++i) {
    m_glyphKey.outlineWidth = 0;
    // The set sorts the radii and drops duplicates, so 5, 2, 2 and 2, 5 give the same key and the
    // loop below sees them ascending.
    m_glyphKey.blurRadii = std::set<int32_t>(shadows[i].radii.begin(), shadows[i].radii.end());
    int shadow = m_glyphCache.Find(m_glyphKey);
    if (shadow == -1) {
      Font::GlyphBitmap working;
      // A report may push settings and move the stack that the shadows reference points into, so
      // this returns without touching it again.
      if (!RenderForCache(glyphIndex, working))
        return m_result == kLayoutComplete;
      Font::GlyphBitmap accumulated;
      int32_t previous = 0;
      for (const int32_t radius : m_glyphKey.blurRadii) {
        // The blur builds up in the working bitmap: radii 0, 2 and 5 merge the sharp glyph, then a
        // blur by 2, then that one blurred by 3 more.
        if (radius != previous) {
          working = Font::BlurGlyphBitmap(working, radius - previous);
          previous = radius;
        }
        Font::MergeGlyphBitmaps(accumulated, working);
      }
      shadow = m_glyphCache.Insert(m_glyphKey, accumulated);
      if (shadow == -1) {
        m_result = kLayoutGlyphCacheFull;
        return false;
      }
    }
    m_builder.AddPlacement({kPlacementGlyph, kLayerFirstShadow + int32_t(i), shadow, advance, shadows[i].x,
                            shadows[i].y, 1});
  }
  return true;
}

// The sprite transform leaves U+FFFC followed by the inserter's empty span.
bool LayoutGenerator::InsertSprite()
{
  // U+FFFC takes three bytes in UTF-8, so this asks for a marker directly behind it. The marker is
  // not consumed here: Step opens it afterwards, which lets its closing marker find a partner.
  if (m_cursor.position + 3 != m_runEnd || m_nextMarker >= m_text.markers.size())
    return false;
  const AttributeRef& attribute = m_text.markers[m_nextMarker].attribute;
  const LayoutAttribute* inserter = attribute ? attribute->Query<LayoutAttribute>() : nullptr;
  if (!inserter)
    return false;
  inserter->ApplyChecked(m_builder, m_context, *this);
  if (!m_builder.HasContainer()) {
    m_result = kLayoutNoRoom;
    return false;
  }
  return true;
}

bool LayoutGenerator::OpenAttribute(const AttributeMarker& marker)
{
  Attribute& attribute = *marker.attribute.Get();
  bool changed = false;
  if (attribute.Query<StyleSettingsAttribute>())
    m_builder.AddStyleChange(marker.attribute);
  if (const LayoutSettingsAttribute* settings = attribute.Query<LayoutSettingsAttribute>()) {
    // The attribute works on a pushed copy, so closing it brings the outer settings back.
    m_builder.PushSettings();
    m_applying = true;
    settings->ApplyChecked(m_builder.TopSettings(), m_context, *this);
    // A report during the call already selected the font again.
    changed = m_applying;
    m_applying = false;
  }
  // Attributes of neither kind are pushed too, because a closing marker names no attribute and
  // ends the innermost open one.
  m_open.push_back(marker);
  return changed;
}

bool LayoutGenerator::CloseAttribute()
{
  if (m_open.empty())
    return false;
  const Attribute& attribute = *m_open.back().attribute.Get();
  bool changed = false;
  if (attribute.Query<StyleSettingsAttribute>())
    m_builder.EndStyleChange();
  if (attribute.Query<LayoutSettingsAttribute>()) {
    m_builder.PopSettings();
    changed = true;
  }
  // Popped last, since the entry holds the reference through which the attribute is used above.
  m_open.pop_back();
  return changed;
}

bool LayoutGenerator::ReportError(const char* message)
{
  // Answering true lets the nested run skip the faulty piece, and stops an error text from raising
  // errors without end.
  if (m_nested)
    return true;
  // The attribute may have changed the font before reporting, so the font is selected now and the
  // error appears in the settings reached so far. Clearing the flag tells OpenAttribute this was
  // done.
  if (m_applying) {
    m_applying = false;
    SelectFont();
  }
  ZARN_CHECK(m_services.errors, "Layout error without an error factory: %s", message);
  const ErrorFactory& errors = *m_services.errors;
  const AttributeRef error = errors.MakeError(message);
  if (const TransformAttribute* transform = error->Query<TransformAttribute>()) {
    AttributedText text;
    if (transform->ApplyTransform(text, m_context)) {
      if (text.HasTransforms())
        text = text.ApplyTransforms(false, m_context, nullptr, errors);
      LayoutGenerator nested(m_builder, text, m_context, true);
      while (nested.Step()) {
      }
      // A nested run that was cut short ends the outer one with the same code; a complete one
      // leaves m_result alone.
      if (nested.Result() != kLayoutComplete)
        m_result = nested.Result();
    }
  } else {
    // An error that is no transform is opened and closed at once, as an empty span at the cursor.
    const int32_t position = int32_t(m_cursor.position - m_text.text.c_str());
    if (OpenAttribute({error, position}))
      SelectFont();
    if (CloseAttribute())
      SelectFont();
  }
  return m_result == kLayoutComplete;
}

} // namespace Zarn::Text
