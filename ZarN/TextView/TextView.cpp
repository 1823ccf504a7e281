/*
 * Takes mark-up through parsing, case and replacement transforms, layout and batch building to the
 * screen. SetText fills the source text, UpdateLayout derives the display text and layout from it,
 * BuildRenderData turns the layout into batches, and Draw puts those over the caret or selection.
 * Version counters link the stages: a stage copies the counter of the one before it, so a
 * difference shows that it is out of date.
 */
#include "ZarN/TextView/TextView.h"

#include "ZarN/TextView/AttributedTextParser.h"
#include "ZarN/TextView/ErrorFactory.h"
#include "ZarN/TextView/LayoutBuilder.h"
#include "ZarN/TextView/LayoutGenerator.h"
#include "ZarN/TextView/TextRenderBuilder.h"
#include "ZarN/TextView/TextServices.h"
#include "ZarN/TextView/TransformAttributes.h"

namespace Zarn::Text {

// The first entry points at a member of this object, one reason the view must not be copied.
TextView::TextView() { containers.push_back({&ownContainer, 0, 0}); }

TextView::~TextView()
{
  if (batches)
    ReleaseRenderData();
}

void TextView::SetText(const char* markup)
{
  TextServices& services = *g_pTextServices;
  // GetDisplayText dereferences the error factory without making it, which is why SetText has to
  // come first.
  if (!services.errors)
    services.errors = new ErrorFactory();
  if (!services.parser) {
    services.parser = new AttributedTextParser();
    services.parser->RegisterDefaultTags();
  }
  AttributedText parsed = services.parser->Parse(markup ? markup : "", *services.errors);
  if (parsed.HasTransforms())
    parsed = parsed.ApplyTransforms(true, context, nullptr, *services.errors);
  sourceText = std::move(parsed);
  // Only this counter rises, so the next UpdateLayout makes the display text again. The selection
  // value -1 then puts the caret at the end of the new text.
  ++textVersion;
  selectionStart = selectionEnd = -1;
}

void TextView::SetFrame(float x, float y, float width, float height)
{
  // Fractions are cut off, not rounded: 10.9 becomes 10 and a width of 199.7 becomes 199.
  originX = int32_t(x);
  originY = int32_t(y);
  ownContainer.width = int32_t(uint32_t(width));
  ownContainer.height = int32_t(uint32_t(height));
  // An owner may have put other containers in the list; their places are left alone. The list must
  // not be empty.
  if (containers.front().container == &ownContainer) {
    containers.front().x = originX;
    containers.front().y = originY;
  }
  // The display text stays; the layout must be made again.
  ++textVersion;
  // Raising both counters keeps their difference. Versions 5 and 5 become 6 and 6, so the text is
  // reused, while a pending change at 6 and 5 stays pending at 7 and 6.
  ++displayVersion;
}

AttributedText TextView::GetDisplayText() const
{
  AttributedText text = sourceText;
  // The range check lets -1, no case change, fall through. It relies on Upper being the first and
  // Start the last of the kinds.
  if (caseKind >= CaseAttribute::Upper && caseKind <= CaseAttribute::Start)
    text.ApplyToAll(AttributeRef(new CaseAttribute(CaseAttribute::Kind(caseKind))));
  if (!text.HasTransforms())
    return text;
  return text.ApplyTransforms(false, context, replacements, *g_pTextServices->errors);
}

int32_t TextView::UpdateLayout()
{
  if (textVersion != displayVersion) {
    displayText = GetDisplayText();
    displayVersion = textVersion;
  }
  // Runs one full layout with a fresh builder, so it can be tried twice with different insets.
  // When the glyph cache is full, the output is left untouched.
  const auto layOut = [this](int32_t inset, LayoutResult& out, int32_t& forcedBreaks) {
    LayoutBuilder builder(settings);
    builder.SetWrapInset(inset);
    for (const ContainerEntry& entry : containers)
      builder.AddContainer(entry.container, entry.x, entry.y);
    const int32_t code = LayoutText(builder, displayText, context);
    if (code != kLayoutGlyphCacheFull)
      builder.GetResult(out);
    forcedBreaks = builder.ForcedBreakCount();
    return code;
  };
  LayoutResult laidOut;
  int32_t forced = 0;
  const int32_t result = layOut(0, laidOut, forced);
  // A character alone on the last line (a Japanese word's last kana, say)
  // reads as cut off: the lines wrap a character narrower, when that keeps
  // their number, breaks no further word and gives the last line company.
  if (const int32_t lone = result == kLayoutComplete ? laidOut.LoneLastClusterWidth() : 0; lone > 0) {
    LayoutResult narrower;
    int32_t narrowerForced = 0;
    if (layOut(lone, narrower, narrowerForced) == kLayoutComplete && narrowerForced <= forced &&
        narrower.lines.size() == laidOut.lines.size() && narrower.clusters.size() == laidOut.clusters.size() &&
        narrower.LoneLastClusterWidth() == 0)
      laidOut = std::move(narrower);
  }
  // On a full glyph cache layoutVersion stays behind as well, so the layout still counts as out of
  // date.
  if (result != kLayoutGlyphCacheFull) {
    layout = std::move(laidOut);
    if (selectionStart == -1)
      selectionStart = selectionEnd = int32_t(layout.clusters.size());
    layoutVersion = displayVersion;
  }

  // Equal ends mean a caret, not a selection. It stands before the cluster of that index, so 0 has
  // no cluster to its left and takes its place from the first line.
  if (selectionStart == selectionEnd) {
    if (caretVisible) {
      if (selectionStart == 0) {
        const bool placed = !layout.lines.empty() && !layout.blocks.empty();
        const int32_t top = placed ? layout.blocks[0].top : 0;
        caretBox = placed ? LayoutBounds{layout.lines[0].left, top, 0, layout.lines[0].bottom - top} : LayoutBounds{};
      } else {
        // At the right edge of the cluster before the caret.
        caretBox = layout.GetClusterBox(selectionStart - 1);
        // A cluster at x 40 with width 12 gives a caret at x 52; Draw supplies the visible width.
        caretBox.x += caretBox.width;
        caretBox.width = 0;
      }
    }
    selectionRects.clear();
  } else {
    selectionRects = layout.GetSelectionRects(selectionStart, selectionEnd);
  }
  return result;
}

void TextView::BuildRenderData()
{
  TextRenderBuilder builder(*g_pTextServices->GetRenderResources(), baseStyle);
  builder.Build(layout, context);
  batches = builder.MakeBatches();
  renderVersion = layoutVersion;
}

void TextView::Draw(const M4& transform, uint32_t tint)
{
  TextRenderResources& resources = *g_pTextServices->GetRenderResources();
  // Caret and selection are drawn before the batches so that the glyphs lie on top. The caret is
  // centred on its position by half its width, rounded down: width 1 shifts by 0, width 3 by 1.
  if (selectionRects.empty()) {
    if (caretVisible)
      resources.DrawRect(MultiplyColors(caretColor, tint), transform, float(caretBox.x - int32_t(caretWidth / 2)),
                         float(caretBox.y), float(caretWidth), float(caretBox.height));
  } else {
    for (const LayoutBounds& rect : selectionRects)
      resources.DrawRect(MultiplyColors(selectionColor, tint), transform, float(rect.x), float(rect.y),
                         float(rect.width), float(rect.height));
  }
  if (batches)
    DrawTextBatches(*batches, transform, tint);
}

// Each batch's buffer and draw binding go with it.
void TextView::ReleaseRenderData() { batches.reset(); }

} // namespace Zarn::Text
