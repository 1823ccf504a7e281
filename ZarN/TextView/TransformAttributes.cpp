/*
 * Implements the attributes that rewrite text before layout: named replacement, case change and
 * sprites. The Create functions turn a tag's value into an attribute, and ApplyTransform later
 * changes the text it is given in place. A sprite takes two steps: the transform swaps the text
 * for one placeholder character carrying a SpriteInserterAttribute, which looks the sprite up and
 * places it during layout.
 */
#include "ZarN/TextView/TransformAttributes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ZarN/TextView/AttributedText.h"
#include "ZarN/TextView/ErrorFactory.h"
#include "ZarN/TextView/LayoutBuilder.h"
#include "ZarN/TextView/LayoutErrorReporter.h"
#include "ZarN/TextView/ReplacementCache.h"
#include "ZarN/TextView/TextServices.h"
#include "ZarN/TextView/Unicode.h"

namespace Zarn::Text {
namespace {

// The bytes of U+FFFC OBJECT REPLACEMENT CHARACTER, which stands for the
// sprite in the text.
constexpr char kObjectReplacement[] = "\xEF\xBF\xBC";

// Passed to the mapping calls where the characters change but the attribute markers need no work.
void KeepMarker(const AttributeRef& /*attribute*/) {}

bool IsAsciiLetter(uint32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The first ASCII letter of the text and the first after each ".", "!" or
// "?" become capitals; nothing else changes.
void SentenceCase(AttributedText& text)
{
  // Digits, spaces and non-ASCII letters do not use up the start, so "3 apples. ok" becomes "3
  // Apples. Ok". The flag lives outside the lambda and so carries over from one call to the next.
  bool start = true;
  text.MapCodePoints(
      [&start](uint32_t c) {
        if (start && IsAsciiLetter(c)) {
          // Clearing this bit turns 'a' (0x61) into 'A' (0x41) and leaves a capital as it is.
          c &= ~0x20u;
          start = false;
        }
        if (c == '.' || c == '!' || c == '?')
          start = true;
        return c;
      },
      KeepMarker);
}

// Title case at word starts, lower case elsewhere. One segmenter state runs
// over the whole text, so a word cut by a span boundary stays one word.
void StartCase(AttributedText& text)
{
  int state = 0;
  text.MapSegments(
      [&state](const char* p, const char* end) {
        std::string out;
        // WordStep has to see each code point in order, letters or not, to keep its state right.
        // The result is built in a new string because a mapped character can take a different
        // number of bytes than its source.
        while (p < end) {
          uint32_t c;
          const int length = Utf8ReadBounded(p, end, &c);
          const uint32_t mapped = WordStep(state, p, c, length) ? ToTitle(c) : ToLower(c);
          char bytes[4];
          out.append(bytes, size_t(Utf8Encode(bytes, mapped)));
          p += length;
        }
        return out;
      },
      KeepMarker);
}

} // namespace

UseAttribute::UseAttribute(std::string name) : m_name(std::move(name))
{
  RegisterClass<UseAttribute, TransformAttribute>(this);
}

AttributeRef UseAttribute::Create(const char* value, const ErrorFactory& /*errors*/)
{
  // The value becomes a std::string, so it must not be null.
  return AttributeRef(new UseAttribute(value));
}

bool UseAttribute::ApplyTransform(AttributedText& text, void* context, IReplacement& replacements) const
{
  // The caller's replacements win over the shared cache, which the other overload asks. The result
  // is false when neither knows the name.
  return replacements.Lookup(m_name, text) || ApplyTransform(text, context);
}

bool UseAttribute::ApplyTransform(AttributedText& text, void* /*context*/) const
{
  return g_pTextServices->GetReplacements()->Lookup(m_name, text);
}

CaseAttribute::CaseAttribute(Kind kind) : m_kind(kind) { RegisterClass<CaseAttribute, TransformAttribute>(this); }

AttributeRef CaseAttribute::Create(const char* value, const ErrorFactory& errors)
{
  // Names match exactly and in lower case: "upper" is accepted, "Upper" yields the error
  // attribute.
  static const struct {
    const char* name;
    Kind kind;
  } kKinds[] = {{"u", Upper},     {"upper", Upper},         {"uppercase", Upper}, {"l", Lower},
                {"lower", Lower}, {"lowercase", Lower},     {"sentence", Sentence}, {"start", Start}};
  for (const auto& kind : kKinds)
    if (std::strcmp(value, kind.name) == 0)
      return AttributeRef(new CaseAttribute(kind.kind));
  return errors.MakeErrorf("CaseAttribute: Unexpected case: %s", value);
}

bool CaseAttribute::ApplyTransform(AttributedText& text, void* /*context*/) const
{
  switch (m_kind) {
  case Upper:
    text.MapCodePoints(ToUpper, KeepMarker);
    break;
  case Lower:
    text.MapCodePoints(ToLower, KeepMarker);
    break;
  case Sentence:
    SentenceCase(text);
    break;
  case Start:
    StartCase(text);
    break;
  }
  return true;
}

SpriteAttribute::SpriteAttribute(std::string name) : m_name(std::move(name))
{
  RegisterClass<SpriteAttribute, TransformAttribute>(this);
}

AttributeRef SpriteAttribute::Create(const char* value, const ErrorFactory& /*errors*/)
{
  return AttributeRef(new SpriteAttribute(value));
}

bool SpriteAttribute::ApplyTransform(AttributedText& text, void* /*context*/) const
{
  // Three bytes, the array's four less the terminator. Both markers take this offset, the end of
  // the single character.
  const int32_t end = int32_t(sizeof kObjectReplacement - 1);
  AttributedText sprite(kObjectReplacement,
                        {AttributeMarker{AttributeRef(new SpriteInserterAttribute(m_name)), end},
                         AttributeMarker{AttributeRef(), end}});
  // Whatever text stood here is replaced and dies with the local variable.
  text.Swap(sprite);
  return true;
}

} // namespace Zarn::Text

SpriteInserterAttribute::SpriteInserterAttribute(std::string name) : m_name(std::move(name))
{
  Zarn::RegisterClass<SpriteInserterAttribute, Zarn::Text::LayoutAttribute>(this);
}

void SpriteInserterAttribute::ApplyChecked(Zarn::Text::LayoutBuilder& builder, void* /*context*/,
                                           Zarn::Text::LayoutErrorReporter& errors) const
{
  using namespace Zarn::Text;
  const SpriteRegistry* sprites = g_pTextServices->GetSprites();
  // The name is resolved at layout time, so a sprite can be registered after the text was parsed.
  // A negative index means not found: the error is reported and nothing is placed.
  const int32_t index = sprites->Find(m_name);
  if (index < 0) {
    char message[128];
    // A long name is cut to fit the buffer, terminator included.
    std::snprintf(message, sizeof message, "No sprite with name '%s'", m_name.c_str());
    errors.ReportError(message);
    return;
  }
  // As high as the capitals of the font in force, as wide as its aspect.
  static const Zarn::Font::FontMetrics kNoMetrics;
  // Without metrics, default ones stand in, so the sums below need no separate null case.
  const Zarn::Font::FontMetrics* metrics = builder.LastMetrics();
  if (!metrics)
    metrics = &kNoMetrics;
  // The lower bound of 0 keeps a negative height from turning into a huge unsigned number.
  const uint32_t capHeight = uint32_t(std::max(metrics->capTop - metrics->capBottom, 0));
  GlyphPlacement placement;
  placement.kind = kPlacementSprite;
  placement.layer = kLayerGlyph;
  placement.id = index;
  // The fraction is dropped: a capital height of 15 with aspect 1.5 gives 22.5 and so an advance
  // of 22.
  placement.advance = int32_t(uint32_t(float(capHeight) * (*sprites)[index].aspect));
  placement.yOffset = -metrics->capBottom;
  builder.AddPlacement(placement);
}
