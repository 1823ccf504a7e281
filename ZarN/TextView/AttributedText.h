#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ZarN/TextView/Attribute.h"

namespace Zarn::Text {

class ErrorFactory;

// An opening marker (with an attribute) starts a span at its byte position;
// a closing marker (null handle) ends the innermost open span there.
struct AttributeMarker {
  AttributeRef attribute;
  int32_t position = 0;
};

// UTF-8 text with nested attribute spans. Positions never decrease along the
// markers and never pass the text's end; openings and closings nest like
// brackets. Copies share the attribute objects.
class AttributedText {
public:
  using SegmentFunction = std::function<std::string(const char* begin, const char* end)>;
  using MarkerVisitor = std::function<void(const AttributeRef& attribute)>;
  using CodePointFunction = std::function<uint32_t(uint32_t codePoint)>;

  AttributedText() = default;
  AttributedText(std::string text, std::vector<AttributeMarker> markers);

  void Swap(AttributedText& other);
  void SwapText(std::string& other);

  // Spans the whole text with the attribute, around every other span.
  void ApplyToAll(AttributeRef attribute);
  bool HasTransforms() const;
  // Rewrites every transform span, inner ones first, into a new text; a
  // transform that fails leaves its span marked by an error attribute. With
  // skipDeferred the deferred transforms stay as they are.
  AttributedText ApplyTransforms(bool skipDeferred, void* context, IReplacement* replacements,
                                 const ErrorFactory& errors) const;
  // Replaces each stretch of text between marker positions by what segment
  // makes of it, moving the markers along; visit sees every marker.
  void MapSegments(const SegmentFunction& segment, const MarkerVisitor& visit);
  // MapSegments mapping each character through the function.
  void MapCodePoints(const CodePointFunction& map, const MarkerVisitor& visit);

  std::string text;
  std::vector<AttributeMarker> markers;

private:
  size_t FindClosing(size_t opening) const;
  AttributedText Span(size_t opening, size_t closing) const;
};

} // namespace Zarn::Text
