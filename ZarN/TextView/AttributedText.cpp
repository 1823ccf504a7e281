/*
 * Rewrites text that carries span markers while keeping the markers in step with it.
 * ApplyTransforms builds a new text: it cuts a transform span out with FindClosing and Span,
 * handles the transforms inside it first by calling itself, and joins the results. MapSegments
 * instead replaces the object's own text, and MapCodePoints is built on it. Both ways rely on
 * markers that are ordered by position and nested like brackets, which nothing here checks.
 */
#include "ZarN/TextView/AttributedText.h"

#include "ZarN/TextView/ErrorFactory.h"
#include "ZarN/TextView/Unicode.h"
#include "ZarN/ZFatal.h"

namespace Zarn::Text {
namespace {

const char kTransformFailed[] = "Transformation could not be applied.";

const TransformAttribute* TransformOf(const AttributeRef& attribute)
{
  return attribute ? attribute->Query<TransformAttribute>() : nullptr;
}

bool Transform(const TransformAttribute& transform, AttributedText& span, void* context, IReplacement* replacements)
{
  return replacements ? transform.ApplyTransform(span, context, *replacements) : transform.ApplyTransform(span, context);
}

} // namespace

AttributedText::AttributedText(std::string text, std::vector<AttributeMarker> markers)
    : text(std::move(text)), markers(std::move(markers))
{
}

void AttributedText::Swap(AttributedText& other)
{
  text.swap(other.text);
  markers.swap(other.markers);
}

void AttributedText::SwapText(std::string& other) { text.swap(other); }

// The attribute must not be null: a null handle at the front would read as a closing marker.
void AttributedText::ApplyToAll(AttributeRef attribute)
{
  markers.insert(markers.begin(), AttributeMarker{std::move(attribute), 0});
  markers.push_back(AttributeMarker{AttributeRef(), int32_t(text.size())});
}

bool AttributedText::HasTransforms() const
{
  for (const AttributeMarker& marker : markers)
    if (TransformOf(marker.attribute))
      return true;
  return false;
}

// An opening adds one to the depth and a closing takes one off, so the match is where it falls to
// 0. An opening that is never closed ends at the last marker, which may be the opening itself.
size_t AttributedText::FindClosing(size_t opening) const
{
  int depth = 1;
  for (size_t i = opening + 1; i < markers.size(); ++i) {
    depth += markers[i].attribute ? 1 : -1;
    if (depth == 0)
      return i;
  }
  return markers.size() - 1;
}

// Leaves out the outer pair and counts inner positions from the span's start: in a span from 4 to
// 9, a marker at 6 becomes 2.
AttributedText AttributedText::Span(size_t opening, size_t closing) const
{
  const int32_t begin = markers[opening].position;
  AttributedText span;
  span.text = text.substr(size_t(begin), size_t(markers[closing].position - begin));
  for (size_t i = opening + 1; i < closing; ++i)
    span.markers.push_back(AttributeMarker{markers[i].attribute, markers[i].position - begin});
  return span;
}

AttributedText AttributedText::ApplyTransforms(bool skipDeferred, void* context, IReplacement* replacements,
                                               const ErrorFactory& errors) const
{
  AttributedText out;
  // When the span from 1 to 3 of "abcde" turns into four bytes, shift becomes 4 - 2 = 2 and
  // consumed 3, so a later marker at 5 lands on 7.
  int32_t shift = 0;    // output position minus input position
  int32_t consumed = 0; // input copied to the output so far
  for (size_t i = 0; i < markers.size(); ++i) {
    const AttributeMarker& marker = markers[i];
    out.markers.push_back(AttributeMarker{marker.attribute, marker.position + shift});
    const TransformAttribute* transform = TransformOf(marker.attribute);
    // A skipped deferred transform keeps its marker and the loop goes on into its span, so other
    // transforms inside it still run.
    if (!transform || (skipDeferred && transform->IsDeferred()))
      continue;
    const size_t closing = FindClosing(i);
    AttributedText span = Span(i, closing);
    if (span.HasTransforms()) {
      span = span.ApplyTransforms(skipDeferred, context, replacements, errors);
      if (span.HasTransforms()) {
        // Left as it is around its inside, already transformed: taking the
        // inner markers again here would redo that work once per nesting
        // level, which doubles with each.
        out.text.append(text, size_t(consumed), size_t(marker.position - consumed));
        const int32_t base = marker.position + shift;
        out.text += span.text;
        for (AttributeMarker& inner : span.markers)
          out.markers.push_back(AttributeMarker{std::move(inner.attribute), inner.position + base});
        const int32_t closingPosition = markers[closing].position;
        if (closing > i)
          out.markers.push_back(AttributeMarker{markers[closing].attribute, int32_t(out.text.size())});
        shift += int32_t(span.text.size()) - (closingPosition - marker.position);
        consumed = closingPosition;
        i = closing;
        continue;
      }
    }
    // The rewritten text takes the place of the span, so its opening marker goes; the closing one
    // is passed over by i = closing.
    out.markers.pop_back();
    out.text.append(text, size_t(consumed), size_t(marker.position - consumed));

    AttributeRef errorSpan;
    if (!Transform(*transform, span, context, replacements)) {
      AttributeRef error = errors.MakeError(kTransformFailed);
      if (const TransformAttribute* errorTransform = TransformOf(error)) {
        ZARN_CHECK(Transform(*errorTransform, span, context, replacements), "%s", kTransformFailed);
      } else if (error) {
        // The error's span is closed further down, after the inner markers are copied, so that the
        // nesting holds.
        out.markers.push_back(AttributeMarker{error, int32_t(out.text.size())});
        errorSpan = error;
      }
    }
    // Taken before shift changes: this is where the span's text starts in the output.
    const int32_t base = marker.position + shift;
    out.text += span.text;
    for (AttributeMarker& inner : span.markers)
      out.markers.push_back(AttributeMarker{std::move(inner.attribute), inner.position + base});
    const int32_t closingPosition = markers[closing].position;
    shift += int32_t(span.text.size()) - (closingPosition - marker.position);
    consumed = closingPosition;
    if (errorSpan)
      out.markers.push_back(AttributeMarker{AttributeRef(), int32_t(out.text.size())});
    i = closing;
  }
  out.text.append(text, size_t(consumed), std::string::npos);
  return out;
}

// The text must stay unchanged until the final swap, since start and end point into it. A marker's
// old position is read before the new one is written, and visit runs after the text before the
// marker is mapped and before the text behind it. Empty stretches never reach segment. If segment
// doubles each byte, markers at 1 and 3 of "abcd" move to 2 and 6.
void AttributedText::MapSegments(const SegmentFunction& segment, const MarkerVisitor& visit)
{
  const char* const begin = text.data();
  const char* start = begin;
  std::string result;
  for (AttributeMarker& marker : markers) {
    const char* end = begin + marker.position;
    if (end != start) {
      result += segment(start, end);
      start = end;
    }
    visit(marker.attribute);
    marker.position = int32_t(result.size());
  }
  const char* textEnd = begin + text.size();
  if (start != textEnd)
    result += segment(start, textEnd);
  text.swap(result);
}

void AttributedText::MapCodePoints(const CodePointFunction& map, const MarkerVisitor& visit)
{
  MapSegments(
      [&map](const char* p, const char* end) {
        std::string mapped;
        while (p < end) {
          uint32_t codePoint;
          p += Utf8ReadBounded(p, end, &codePoint);
          char bytes[4];
          mapped.append(bytes, size_t(Utf8Encode(bytes, map(codePoint))));
        }
        return mapped;
      },
      visit);
}

} // namespace Zarn::Text
