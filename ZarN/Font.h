#pragma once
#include <cstdint>
#include <memory>

#include "ZarN/SimpleGeometry.h"
#include "ZarN/ZVFS/ZVFS.h"

namespace Zarn::VideoMemory {
class CData;
class CDataRGBA;
class CTexture;
class CTextureBase;
} // namespace Zarn::VideoMemory

namespace Zarn {
// The alternative transform mode of text drawing: while on (calls nest),
// fonts draw with the fixed screen matrix even when asked to keep the
// current transform, so texts printed in font space stay put whatever the
// scene's matrices are.
void BeginAltTextMode();
void EndAltTextMode();
bool IsAltTextMode();
} // namespace Zarn

// The engine's bitmap font: glyph rectangles on one sheet, read from a ".fnt"
// file. Users write the drawing state (position, size, colours, alignment,
// wrapping, shadow) into the public fields, then Print and Flush. Texts are
// UTF-8 with the control bytes the dictionary's bracket tags become.
//
// Font space: the screen is the square 1792..2304 on both axes, y down. Glyph
// metrics are quarter pixels of the sheet.
class CFont {
public:
  using SVertex = Zarn::SimpleGeometry::SVertex;

  static constexpr int kMaxEntries = 3840; // decoded entries, the end entry included
  static constexpr int kMaxLines = 256;
  static constexpr int kMaxGlyphVertices = 65536;
  static constexpr int kMaxImages = 256;
  static constexpr int kMaxSharedVertices = 256; // 64 quads each: decorations, missing-glyph boxes

  // Decoded entries below kCode are glyph indices; the rest are codes.
  enum : uint32_t {
    kCode = 0xFF000000,
    kEnd = 0xFF000000,
    kNop = 0xFF000001,
    kColor = 0xFF000002, // then red, green, blue entries
    kRestore = 0xFF000003,
    kImage = 0xFF000400, // + image index
    kNoBreakSpace = 0xFF000005,
    kStrikeOn = 0xFF000006,
    kStrikeOff = 0xFF000007,
    kHide = 0xFF000008,
    kShow = 0xFF000009,
    kLineFeed = 0xFF00000A,
    kUnderlineOn = 0xFF00000B,
    kUnderlineOff = 0xFF00000C,
    kCarriageReturn = 0xFF00000D,
    kAlpha = 0xFF00000E, // then the alpha entry
    kSpace = 0xFF000020,
    kZeroWidthSpace = 0xFF00200B,
    kNarrowNoBreakSpace = 0xFF00202F,
    kWordJoiner = 0xFF002060,
    kStretchBreak = 0xFF002020,    // justification mode 2
    kStretchNoBreak = 0xFF002005,  // justification mode 2
  };

  enum EBreakClass : int32_t { break_Ordinary, break_Space, break_NotAtEnd, break_NotAtStart };

  struct SGlyph {
    uint32_t code;
    int32_t breakClass;
    float x0, y0, x1, y1; // sheet rectangle
    float xOffset, yOffset;
    float advance;
    float vTop, vBottom; // edges as fractions of the full height
  };

  struct SBucket {
    uint32_t first, count;
  };

  struct SQueuedImage {
    uint8_t index;
    float x0, y0, x1, y1;
  };

  enum ECharImageFlags : uint32_t {
    image_Tint = 1,
    image_ByLineHeight = 2,
    image_Owned = 4, // released from the global texture group when replaced
    image_FontAlpha = 8,
  };

  // The picture shown for code 0x04 and an index byte.
  struct SCharImage {
    uint32_t flags;
    float scale, offsetX, offsetY; // offsets in scaled line heights
    Zarn::VideoMemory::CTexture* texture;
  };

  struct SLine {
    uint32_t* first;
    uint32_t count;
    float width;
    int32_t spaces;
    float spaceAdvance;
    uint8_t hardEnd;
    // Broken after a space that the width leaves out.
    uint8_t spaceUncounted;
  };

  // A laid-out text kept for drawing again: glyphs, images (four vertices
  // each), decorations, boxes.
  struct STextMesh {
    SVertex* vertices;
    Zarn::VideoMemory::CTextureBase** textures;
    uint32_t glyphVertices, images, lineVertices, boxVertices;
  };

  CFont();
  virtual ~CFont();
  CFont(const CFont&) = delete;
  CFont& operator=(const CFont&) = delete;

  // Reads the ".fnt" file and its sheet and resets the drawing state.
  void Load(const char* path, bool generateMipmaps);
  // Makes the sheet texture from the loaded pixels (named by the font's path)
  // in the font's texture group; nothing when the sheet came as a texture.
  void CreateSheetTexture();

  // Bytes / 128, capped at 1, so 128 and above are full intensity.
  void SetGradientColors(uint8_t topR, uint8_t topG, uint8_t topB, uint8_t topA, uint8_t bottomR, uint8_t bottomG,
                         uint8_t bottomB, uint8_t bottomA);
  void SetColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
  // Index 0 is fatal.
  void SetCharImage(uint8_t index, Zarn::VideoMemory::CTexture* texture, uint32_t flags, float scale, float offsetX,
                    float offsetY);
  void ClearCharImage(uint8_t index);

  // Layout. DecodeText writes at most kMaxEntries - 1 entries and the end
  // entry into out and answers how many it wrote before the end entry.
  int DecodeText(const char* text, int length, uint32_t* out) const;
  // Breaks and finishes the lines into the shared line records.
  void BreakLines(uint32_t* entries);
  // BreakLines, shrinking the size first as m_bFitToBox asks; a wrapped text
  // leaves no character alone on its last line where it can help it.
  void BreakLinesToFit(uint32_t* entries);
  void KeepCompanyOnTheLastLine(uint32_t* entries);
  // The width of the last line's only glyph, when it wrapped there alone; 0
  // otherwise.
  float LoneLastGlyphWidth() const;
  void ComputeBounds();
  // Width and height at the current state; a length of 0 measures the whole
  // text. Moves nothing and queues nothing.
  void GetTextSize(const char* text, int length, float* width, float* height);

  // Printing and drawing.
  void Print(const char* text);
  void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Draws and empties the queues; unless keepTransform the simple geometry
  // switches to the screen-space transform.
  void Flush(bool keepTransform);
  STextMesh* CreateTextMesh();
  void DrawTextMesh(const STextMesh* mesh, bool keepTransform);
  static void FreeTextMesh(STextMesh* mesh);
  // Makes following draws in transform mode 0 turn by -angle about (x, y).
  static void SetRotation(float x, float y, float angle);

  // The line records of the last layout, shared by all fonts.
  static SLine s_lines[kMaxLines];
  static int s_nLines;
  // The decoration and missing-glyph queues, shared by all fonts.
  static SVertex s_lineVertices[kMaxSharedVertices];
  static int s_nLineVertices;
  static SVertex s_boxVertices[kMaxSharedVertices];
  static int s_nBoxVertices;

  int32_t m_nTextureGroup = 0;
  char* m_pszName = nullptr; // the path, while the sheet waits to become a texture
  Zarn::VideoMemory::CData* m_pSheetData = nullptr; // an alpha picture unless the sheet came as one in colour
  Zarn::VideoMemory::CTexture* m_pTexture = nullptr;
  uint32_t m_nSheetWidth = 0, m_nSheetHeight = 0;
  bool m_bApplyRenderState = true;

  SQueuedImage m_aQueuedImages[kMaxImages];
  int m_nQueuedImages = 0;
  std::unique_ptr<SVertex[]> m_pGlyphVertices;
  int m_nGlyphVertices = 0;

  std::unique_ptr<SGlyph[]> m_pGlyphs;
  uint32_t m_nGlyphs = 0;
  SBucket m_aBuckets[256] = {};
  uint32_t m_nSpaceGlyph = 0;

  float m_fLineHeight = 0;
  float m_fMonoAdvance = 0;
  float m_afTopColor[4];
  float m_afBottomColor[4];
  float m_afSavedTopColor[4];
  float m_afSavedBottomColor[4];
  uint8_t m_uStrikeColor[4];
  float m_fStrikeTop, m_fStrikeBottom, m_fUnderlineTop, m_fUnderlineBottom;
  float m_fPosX, m_fPosY;
  float m_fScaleX;
  float m_fSize;
  float m_fAspect;
  float m_fLineSpacing;
  float m_fDescentExtra = 0;
  float m_fRightOverhang = 0;
  float m_fLeft, m_fTop, m_fRight, m_fBottom;
  uint8_t m_nHAlign, m_nVAlign;
  uint8_t m_bMonospace;
  float m_fWrapWidth;
  int32_t m_nJustify;
  uint8_t m_bBreakAtSpacesOnly;
  uint8_t m_bClip;
  uint8_t m_bShadow;
  float m_fShadowDX, m_fShadowDY;
  float m_fShadowAlpha;
  float m_afShadowColor[4];
  SCharImage m_aCharImages[256];
  float m_fImageScale;
  float m_fBaselineShift = 0;
  uint8_t m_bUseBaselineShift;
  // Set by labels that break at words: printing shrinks a text whose word is
  // wider than the wrapping width, or whose lines are taller than the fit
  // height (when above 0), until it fits.
  uint8_t m_bFitToBox = 0;
  float m_fFitHeight = 0;

private:
  void ResetDrawingState();
  void ComputeMetrics(uint16_t version);
  float SpaceAdvance() const;
  float ImageWidth(const SCharImage& image) const;
  void PrepareJustify(const uint32_t* in, uint32_t* out) const;
  void FinishLine(SLine& line, float limit) const;
  void ImageVertices(const SQueuedImage& image, SVertex* out) const;
  void DrawParts(const SVertex* glyphs, int glyphCount, const SVertex* images,
                 Zarn::VideoMemory::CTextureBase* const* textures, int imageCount, const SVertex* lines,
                 int lineCount, const SVertex* boxes, int boxCount, bool keepTransform) const;
};
