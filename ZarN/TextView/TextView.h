#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "ZarN/TextView/AttributedText.h"
#include "ZarN/TextView/LayoutResult.h"
#include "ZarN/TextView/LayoutSettings.h"
#include "ZarN/TextView/StyleSettings.h"
#include "ZarN/TextView/TextContainer.h"
#include "ZarN/TextView/TextRenderResources.h"

namespace Zarn::Text {

class IReplacement;

// A complete block of mark-up text: parse, transform, lay out, build render
// data, draw; with a caret and a selection over the laid-out clusters.
// Owners write the settings, base style, case kind and context directly and
// raise textVersion and displayVersion together when they do. Render data
// exists from BuildRenderData to ReleaseRenderData; its absence tells the
// owner to lay out and build again before drawing. SetText comes first.
// Game thread only.
class TextView {
public:
  struct ContainerEntry {
    IContainer* container; // not owned
    int32_t x, y;
  };

  TextView();
  ~TextView();
  TextView(const TextView&) = delete;
  TextView& operator=(const TextView&) = delete;

  // Null is the empty text. Clears the selection.
  void SetText(const char* markup);
  // Pixels; the own container takes the size and the origin.
  void SetFrame(float x, float y, float width, float height);
  // The source text in the case kind, with every transform applied.
  AttributedText GetDisplayText() const;
  // Answers the layout generator's code; a full glyph cache keeps the
  // previous layout. Places the caret or the selection rectangles.
  int32_t UpdateLayout();
  // Only while there is no render data.
  void BuildRenderData();
  // Pixels through the transform onto the current target, tinted.
  void Draw(const M4& transform, uint32_t tint);
  void ReleaseRenderData();
  bool HasRenderData() const { return batches != nullptr; }

  AttributedText sourceText;
  AttributedText displayText;
  LayoutResult layout;
  std::unique_ptr<TextRenderBatches> batches;
  LayoutSettings settings;
  StyleSettings baseStyle;
  RectContainer ownContainer;
  int32_t originX = 0, originY = 0;
  std::vector<ContainerEntry> containers;
  LayoutBounds caretBox;
  std::vector<LayoutBounds> selectionRects;
  IReplacement* replacements = nullptr; // not owned
  int32_t caseKind = -1;                // -1 none, else a CaseAttribute::Kind
  int32_t selectionStart = -1, selectionEnd = -1;
  uint32_t caretWidth = 1;
  uint32_t caretColor = 0xFF000000;     // opaque black
  uint32_t selectionColor = 0xFFFF0000; // opaque blue
  bool caretVisible = false;
  int32_t textVersion = 0, displayVersion = 0, layoutVersion = 0, renderVersion = 0;
  void* context = nullptr; // handed to every attribute
};

} // namespace Zarn::Text
