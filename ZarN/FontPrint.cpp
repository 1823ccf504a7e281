// Printing a laid-out text into the font's queues and drawing them.
#include "ZarN/Font.h"

#include "ZarN/VideoMemory/ZVM_Texture.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZMath.h"
#include "ZarN/ZRenderState.h"
#include "ZarN/ZTransform.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace SG = Zarn::SimpleGeometry;

// Turns text into coloured quads that are queued first and drawn later. Print decodes the string,
// breaks it into lines and walks them once, or twice when there is a shadow, filling the font's
// own glyph and image queues and the static line and box queues. Flush then draws what is queued
// and empties the queues, while CreateTextMesh copies it into a heap mesh that DrawTextMesh can
// draw repeatedly until FreeTextMesh releases it. Both routes build pictures with ImageVertices
// and draw through DrawParts. The line and box queues are shared by the fonts, so a flush or mesh
// made by one font also takes the marks another has left there.
CFont::SVertex CFont::s_lineVertices[kMaxSharedVertices];
int CFont::s_nLineVertices = 0;
CFont::SVertex CFont::s_boxVertices[kMaxSharedVertices];
int CFont::s_nBoxVertices = 0;

namespace Zarn {

// A depth rather than a flag, so pairs can nest: after two Begins and one End the mode is still
// on.
void BeginAltTextMode() { ++g_Engine.altTextDepth; }

void EndAltTextMode()
{
  // An End without a Begin leaves the depth at 0, so the next Begin still turns the mode on.
  if (g_Engine.altTextDepth > 0)
    --g_Engine.altTextDepth;
}

bool IsAltTextMode() { return g_Engine.altTextDepth > 0; }

} // namespace Zarn

namespace {

using SVertex = CFont::SVertex;

SVertex MakeVertex(float x, float y, float z, const uint8_t* colour, float u, float v)
{
  return SVertex{x, y, z, colour[0], colour[1], colour[2], colour[3], u, v};
}

void Pack(uint8_t* out, const float* colour) { Zarn::PackColor(out, Zarn::V4{colour[0], colour[1], colour[2], colour[3]}); }

void Lerp(float* out, const float* a, const float* b, float t)
{
  // t is not clamped: 0 gives a, 1 gives b, and 0.25 between 0 and 1 gives 0.25.
  for (int i = 0; i < 4; ++i)
    out[i] = a[i] + (b[i] - a[i]) * t;
}

// A quad (top-left, bottom-left, bottom-right, top-right) into a shared queue;
// answers its first vertex, or -1 when the queue is full.
int AddQuad(SVertex* queue, int& count, float x0, float y0, float x1, float y1, const uint8_t* colour)
{
  // Tested before anything is written, so a quad is queued whole or not at all.
  if (count + 4 > CFont::kMaxSharedVertices)
    return -1;
  // The caller keeps this index to widen the quad later: first + 2 and first + 3 are its
  // right-hand corners.
  const int first = count;
  queue[count++] = MakeVertex(x0, y0, 0, colour, 0, 0);
  queue[count++] = MakeVertex(x0, y1, 0, colour, 0, 0);
  queue[count++] = MakeVertex(x1, y1, 0, colour, 0, 0);
  queue[count++] = MakeVertex(x1, y0, 0, colour, 0, 0);
  return first;
}

// Codes that stand alone, without operands. kColor and kAlpha are left out because a scan must
// also step over the entries that follow them. Whatever is numbered from kStrikeOn to kShow counts
// as a style code.
bool IsStyleCode(uint32_t e)
{
  return e == CFont::kNop || e == CFont::kRestore || (e >= CFont::kStrikeOn && e <= CFont::kShow) ||
         e == CFont::kUnderlineOn || e == CFont::kUnderlineOff;
}

} // namespace

// Starts at the current position and leaves the position at the final pen, so a following Print
// continues from there. Colour codes in the text change the font's colours, and the change
// outlasts the call.
void CFont::Print(const char* text)
{
  uint32_t decoded[kMaxEntries];
  uint32_t prepared[kMaxEntries];
  DecodeText(text, 0, decoded);
  uint32_t* entries = decoded;
  if (m_nJustify == 2) {
    PrepareJustify(decoded, prepared);
    entries = prepared;
  }
  BreakLinesToFit(entries);
  // The bounds start inverted so that the first coordinate taken replaces them.
  m_fLeft = m_fTop = 1000000.0f;
  m_fRight = m_fBottom = -1000000.0f;
  auto takeX = [this](float x) {
    m_fLeft = std::min(m_fLeft, x);
    m_fRight = std::max(m_fRight, x);
  };
  auto takeY = [this](float y) {
    m_fTop = std::min(m_fTop, y);
    m_fBottom = std::max(m_fBottom, y);
  };

  const float s = m_fScaleX;
  const float lineHeight = m_fSize * m_fLineHeight;
  const float lineAdvance = lineHeight + m_fLineSpacing;
  const float thin = SpaceAdvance() * s / 3;
  // Moves what is drawn but not the pen: size 20 with a shift of 0.25 gives -5.
  const float shift = m_bUseBaselineShift ? m_fBaselineShift * -m_fSize : 0.0f;
  const float anchorX = m_fPosX, anchorY = m_fPosY;
  // Glyph sheet positions run to 4 x sheet width across the image, which may fill only part of its
  // texture. With an image 200 wide in a texture 256 wide and a sheet width of 200, position 800
  // maps to u = 200 / 256 = 0.78125. Without a texture or its width, the image is taken to fill
  // it, which also avoids dividing by zero.
  const float uScale = m_pTexture && m_pTexture->textureWidth
                           ? float(m_pTexture->imageWidth) / float(m_pTexture->textureWidth) / (4.0f * m_nSheetWidth)
                           : 1.0f / (4.0f * m_nSheetWidth);
  const float vScale = m_pTexture && m_pTexture->textureHeight
                           ? float(m_pTexture->imageHeight) / float(m_pTexture->textureHeight) / (4.0f * m_nSheetHeight)
                           : 1.0f / (4.0f * m_nSheetHeight);

  // The codes act in both passes: the main pass starts from the colours the
  // text started with, so the shadow pass's changes do not leak into it.
  float startColors[4][4];
  std::memcpy(startColors[0], m_afTopColor, sizeof startColors[0]);
  std::memcpy(startColors[1], m_afBottomColor, sizeof startColors[1]);
  // The saved pair is kept too, since a kRestore ahead of any colour code in the main pass must
  // bring back what was saved before Print.
  std::memcpy(startColors[2], m_afSavedTopColor, sizeof startColors[2]);
  std::memcpy(startColors[3], m_afSavedBottomColor, sizeof startColors[3]);

  // Declared outside the passes because the final position is read from them afterwards; the main
  // pass runs last, so the shadow's offset does not reach it.
  float penX = anchorX, penY = anchorY;
  // The shadow goes first so that its quads precede the text's in the queue and the text is drawn
  // over them.
  for (int pass = m_bShadow ? 0 : 1; pass < 2; ++pass) {
    const bool shadow = pass == 0;
    if (!shadow && m_bShadow) {
      std::memcpy(m_afTopColor, startColors[0], sizeof startColors[0]);
      std::memcpy(m_afBottomColor, startColors[1], sizeof startColors[1]);
      std::memcpy(m_afSavedTopColor, startColors[2], sizeof startColors[2]);
      std::memcpy(m_afSavedBottomColor, startColors[3], sizeof startColors[3]);
    }
    float passTop[4], passBottom[4];
    uint8_t decorationColor[4];
    // Must run after a change to the font's colours, because glyphs and underlines read these
    // copies. In the shadow pass it loads the shadow colour instead, so colour codes do not tint
    // the shadow.
    auto followColors = [&] {
      std::memcpy(passTop, shadow ? m_afShadowColor : m_afTopColor, sizeof passTop);
      std::memcpy(passBottom, shadow ? m_afShadowColor : m_afBottomColor, sizeof passBottom);
      Pack(decorationColor, passBottom);
    };
    followColors();

    const float passX = anchorX + (shadow ? m_fShadowDX : 0.0f);
    penY = anchorY + (shadow ? m_fShadowDY : 0.0f);
    // The block height counts the spacing after the last line too: three lines with an advance of
    // 20 move up by 30 in mode 1 and by 60 in mode 2.
    if (m_nVAlign == 1)
      penY -= float(s_nLines) * lineAdvance * 0.5f;
    else if (m_nVAlign == 2)
      penY -= float(s_nLines) * lineAdvance;
    // Reset for each pass but not for each line, so a style stays on across line breaks.
    bool visible = true, underline = false, strike = false;

    for (int l = 0; l < s_nLines; ++l) {
      const SLine& line = s_lines[l];
      const float K = line.spaceAdvance;
      float lead = 0.0f, trail = 0.0f;
      // Finds the blank margins at the line's ends, so that alignment can follow the visible ink
      // instead of the advances.
      if (!m_bMonospace && line.width > 0.0f) {
        bool first = true;
        uint32_t last = kEnd;
        for (uint32_t i = 0; i < line.count; ++i) {
          const uint32_t e = line.first[i];
          if (e == kColor || e == kAlpha) {
            // Steps over the operands, which could otherwise be taken for glyph indices.
            i += e == kColor ? 3 : 1;
            continue;
          }
          if (IsStyleCode(e))
            continue;
          if (first && e < m_nGlyphs)
            lead = m_pGlyphs[e].xOffset * s;
          first = false;
          last = e;
        }
        if (last < m_nGlyphs) {
          const SGlyph& g = m_pGlyphs[last];
          // The blank after the ink: advance 10, ink width 7 and offset 1 leave 2, before scaling.
          trail = (g.advance - ((g.x1 - g.x0) + g.xOffset)) * s;
        }
      }
      // With passX 100, width 50, lead 1 and trail 3, mode 1 starts the pen at 76. If the width
      // includes both margins, the ink runs from 77 to 123, centred on 100. The default mode
      // starts at 99 and puts the ink at 100.
      penX = m_nHAlign == 1   ? passX - line.width / 2 + (trail - lead) / 2
             : m_nHAlign == 2 ? passX - line.width + trail - lead
                              : passX - lead;
      int underlineSegment = -1, strikeSegment = -1;
      auto endSegments = [&] { underlineSegment = strikeSegment = -1; };
      // Keeps one quad per run of marked glyphs and moves its right edge to the latest glyph.
      // Spaces do not call this, yet they leave the segment open, so the next glyph stretches the
      // mark across the gap while trailing spaces stay unmarked. An open quad keeps the colour it
      // began with. When the queue is full the index stays -1 and the next glyph tries again.
      auto decorate = [&](float x0, float x1) {
        const float y = penY + shift;
        if (underline) {
          if (underlineSegment < 0)
            underlineSegment = AddQuad(s_lineVertices, s_nLineVertices, x0, y + lineHeight * m_fUnderlineTop, x1,
                                       y + lineHeight * m_fUnderlineBottom, decorationColor);
          else
            s_lineVertices[underlineSegment + 2].x = s_lineVertices[underlineSegment + 3].x = x1;
        }
        if (strike && !shadow) {
          if (strikeSegment < 0)
            strikeSegment = AddQuad(s_lineVertices, s_nLineVertices, x0, y + lineHeight * m_fStrikeTop, x1,
                                    y + lineHeight * m_fStrikeBottom, m_uStrikeColor);
          else
            s_lineVertices[strikeSegment + 2].x = s_lineVertices[strikeSegment + 3].x = x1;
        }
      };

      for (uint32_t i = 0; i < line.count; ++i) {
        const uint32_t e = line.first[i];
        // Spaces widen the bounds sideways only. They use the line's own space width, so a glyph
        // with code 32 has to be caught here before the branch for ordinary glyphs.
        if (e == kSpace || e == kNoBreakSpace || e == kStretchBreak || e == kStretchNoBreak ||
            (e < m_nGlyphs && m_pGlyphs[e].code == 32) || e == kNarrowNoBreakSpace) {
          takeX(penX);
          penX += e == kNarrowNoBreakSpace ? thin : K;
          takeX(penX);
        } else if (e < m_nGlyphs) {
          const SGlyph& g = m_pGlyphs[e];
          const float width = g.x1 - g.x0, height = g.y1 - g.y0;
          const float a = m_bMonospace ? m_fMonoAdvance : g.advance;
          // Monospace centres the ink in its cell: a cell of 12 and a width of 8 give 2 on the
          // left, plus the glyph's own offset.
          const float xo = m_bMonospace ? (m_fMonoAdvance - width) / 2 + g.xOffset : g.xOffset;
          const float x0 = penX + s * xo;
          // A clipped glyph is neither queued nor counted in the bounds, but the pen still
          // advances, so the glyphs after it keep their places. One starting at 1780 with an
          // advance of 15 reaches 1795 and is kept.
          if (!m_bClip || (x0 < 2304.0f && x0 + s * a >= 1792.0f)) {
            const float x1 = x0 + width * s;
            const float y0 = g.yOffset * m_fSize + penY + shift;
            const float y1 = (height + g.yOffset) * m_fSize + penY + shift;
            takeX(x0);
            takeX(x1);
            takeY(y0);
            takeY(y1);
            // Hidden glyphs still count in the bounds and take their width.
            if (visible) {
              // The queue fills across Print calls until a flush or a mesh empties it, and a
              // shadow doubles what a text needs.
              if (m_nGlyphVertices + 4 > kMaxGlyphVertices)
                ZARN_FATAL("Too many chars");
              float colour[4];
              uint8_t topColour[4], bottomColour[4];
              // vTop and vBottom place the glyph's edges within the gradient, so a short glyph
              // shows only its own part of the blend.
              Lerp(colour, passTop, passBottom, g.vTop);
              Pack(topColour, colour);
              Lerp(colour, passTop, passBottom, g.vBottom);
              Pack(bottomColour, colour);
              const float u0 = g.x0 * uScale, u1 = g.x1 * uScale, v0 = g.y0 * vScale, v1 = g.y1 * vScale;
              SVertex* out = m_pGlyphVertices.get() + m_nGlyphVertices;
              out[0] = MakeVertex(x0, y0, 1.0f, topColour, u0, v0);
              out[1] = MakeVertex(x0, y1, 1.0f, bottomColour, u0, v1);
              out[2] = MakeVertex(x1, y1, 1.0f, bottomColour, u1, v1);
              out[3] = MakeVertex(x1, y0, 1.0f, topColour, u1, v0);
              m_nGlyphVertices += 4;
              decorate(x0, x1);
            }
          }
          penX += s * a;
        } else if (e == kColor) {
          const uint8_t r = uint8_t(line.first[i + 1]), gr = uint8_t(line.first[i + 2]),
                        b = uint8_t(line.first[i + 3]);
          i += 3;
          // Only one level is saved: a second kColor before a kRestore replaces what the first one
          // saved.
          std::memcpy(m_afSavedTopColor, m_afTopColor, sizeof m_afTopColor);
          std::memcpy(m_afSavedBottomColor, m_afBottomColor, sizeof m_afBottomColor);
          // The code carries no alpha, so the current one is kept, on the scale where 1.0 is 128.
          const uint8_t alpha = uint8_t(m_afBottomColor[3] * 128.0f);
          SetGradientColors(r, gr, b, alpha, r, gr, b, alpha);
          followColors();
        } else if (e == kAlpha) {
          // 64 gives 0.5 and 128 gives 1; larger operands are clamped when stored in the text
          // colours.
          const float alpha = float(line.first[++i] & 0xFF) / 128.0f;
          m_afSavedTopColor[3] = m_afTopColor[3];
          m_afSavedBottomColor[3] = m_afBottomColor[3];
          std::memcpy(m_afBottomColor, m_afTopColor, sizeof m_afTopColor);
          m_afTopColor[3] = m_afBottomColor[3] = std::clamp(alpha, 0.0f, 1.0f);
          followColors();
          if (shadow) {
            // followColors has just reloaded the shadow's own alpha, so the text's alpha is
            // multiplied in here to fade both together: 0.5 with an operand of 64 becomes 0.25.
            // The decoration colour must then be packed again.
            passTop[3] = passBottom[3] = m_afShadowColor[3] * alpha;
            Pack(decorationColor, passBottom);
          }
        } else if (e == kRestore) {
          std::memcpy(m_afTopColor, m_afSavedTopColor, sizeof m_afTopColor);
          std::memcpy(m_afBottomColor, m_afSavedBottomColor, sizeof m_afBottomColor);
          followColors();
        } else if (e == kStrikeOn || e == kUnderlineOn) {
          (e == kStrikeOn ? strike : underline) = true;
        } else if (e == kStrikeOff || e == kUnderlineOff) {
          (e == kStrikeOff ? strike : underline) = false;
          // Without this, an underline switched on again would stretch the old quad over the
          // unmarked text between.
          endSegments();
        } else if (e == kHide) {
          visible = false;
          endSegments();
        } else if (e == kShow) {
          visible = true;
        } else if (e >= kImage && e <= kImage + 0xFF) {
          const SCharImage& image = m_aCharImages[e - kImage];
          // A slot without a texture takes no width at all.
          if (!image.texture)
            continue;
          const float width = ImageWidth(image);
          if (!shadow) {
            const float height = image.flags & image_ByLineHeight ? lineHeight * image.scale
                                                                  : image.scale * float(image.texture->imageHeight);
            const float x0 = penX + std::fabs(lineHeight) * image.offsetX;
            // Centres the picture on the line: height 30 on a line of 20 starts 5 above the pen,
            // before the offsets.
            const float y0 = penY + lineHeight / 2 - height / 2 + image.offsetY * lineHeight + shift;
            takeX(x0);
            takeX(x0 + width);
            takeY(y0);
            takeY(y0 + height);
            // Pictures beyond the limit are dropped but still take their width, as they do in the
            // shadow pass, which queues none.
            if (visible && m_nQueuedImages < kMaxImages)
              m_aQueuedImages[m_nQueuedImages++] = SQueuedImage{uint8_t(e - kImage), x0, y0, x0 + width, y0 + height};
          }
          penX += width;
          endSegments();
        } else if (e == kZeroWidthSpace || e == kWordJoiner || e == kNop || e == kLineFeed ||
                   e == kCarriageReturn) {
          // No mark and no width.
        } else {
          // A character the font has no glyph for: a red box.
          static constexpr uint8_t kRed[4] = {255, 0, 0, 255};
          // When the queue is full the box is left out, but the pen moves on as usual.
          if (!shadow && s_nBoxVertices + 4 <= kMaxSharedVertices) {
            const float x0 = penX + 1, x1 = penX + K - 1, y0 = penY + shift, y1 = penY + shift + lineHeight;
            const SVertex box[4] = {MakeVertex(x0, y0, 0, kRed, 0, 0), MakeVertex(x1, y0, 0, kRed, 0, 0),
                                    MakeVertex(x1, y1, 0, kRed, 0, 0), MakeVertex(x0, y1, 0, kRed, 0, 0)};
            std::copy_n(box, 4, s_boxVertices + s_nBoxVertices);
            s_nBoxVertices += 4;
          }
          penX += K;
          endSegments();
        }
      }
      penY += lineAdvance;
    }
  }
  // No glyph or picture supplied a height, as with blank text, so the bounds collapse to the pen
  // instead of keeping the starting values.
  if (m_fTop == 1000000.0f)
    m_fTop = m_fBottom = penY;
  // The advance is added after the last line too: three lines of 20 from the top at 100 leave y at
  // 160.
  m_fPosX = penX;
  m_fPosY = penY;
}

void CFont::Printf(const char* format, ...)
{
  char buffer[4096];
  va_list args;
  va_start(args, format);
  // Longer results are cut to 4095 characters and stay terminated.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  Print(buffer);
}

// Reads the font's colours when called, at the flush or mesh creation, so a tinted picture takes
// the colours in force then and not those at its place in the text.
void CFont::ImageVertices(const SQueuedImage& image, SVertex* out) const
{
  const SCharImage& source = m_aCharImages[image.index];
  float umax = 1.0f, vmax = 1.0f;
  // The picture may fill only part of its texture, so its far edges use these limits instead of 1.
  if (source.texture)
    source.texture->GetMaxUV(umax, vmax);
  float top[4] = {1, 1, 1, 1}, bottom[4] = {1, 1, 1, 1};
  if (source.flags & image_Tint) {
    std::memcpy(top, m_afTopColor, sizeof top);
    std::memcpy(bottom, m_afBottomColor, sizeof bottom);
  }
  if (source.flags & image_FontAlpha) {
    top[3] = m_afTopColor[3];
    bottom[3] = m_afBottomColor[3];
  }
  uint8_t topColour[4], bottomColour[4];
  Pack(topColour, top);
  Pack(bottomColour, bottom);
  // A triangle strip; the picture's top row (v 0) at the top edge.
  out[0] = MakeVertex(image.x0, image.y0, 0, topColour, 0, 0);
  out[1] = MakeVertex(image.x0, image.y1, 0, bottomColour, 0, vmax);
  out[2] = MakeVertex(image.x1, image.y0, 0, topColour, umax, 0);
  out[3] = MakeVertex(image.x1, image.y1, 0, bottomColour, umax, vmax);
}

// Later parts cover earlier ones: glyphs, then pictures, lines and boxes. It leaves the queues
// alone, which lets a stored mesh be drawn again.
void CFont::DrawParts(const SVertex* glyphs, int glyphCount, const SVertex* images,
                      Zarn::VideoMemory::CTextureBase* const* textures, int imageCount, const SVertex* lines,
                      int lineCount, const SVertex* boxes, int boxCount, bool keepTransform) const
{
  if (m_bApplyRenderState) {
    Zarn::Render::g_RenderState.blendMode = 1;
    Zarn::Render::g_RenderState.blendEnabled = true;
  }
  // Alternate text mode overrides a request to keep the transform.
  if (!keepTransform || Zarn::IsAltTextMode())
    SG::SetTransformMode(1);
  SG::g_State.linear = true;
  SG::g_State.addressU = SG::g_State.addressV = 0;
  SG::g_State.textureDirty = SG::g_State.filterDirty = SG::g_State.addressDirty = true;

  auto draw = [](Zarn::VideoMemory::CTextureBase* texture, int kind, const SVertex* vertices, int count) {
    if (!count)
      return;
    SG::g_State.texture = texture;
    SG::g_State.textureDirty = true;
    SG::Draw(kind, vertices, count);
  };
  draw(m_pTexture, SG::prim_QuadList, glyphs, glyphCount);
  // Pictures are drawn one at a time because each may have its own texture; picture i owns the
  // four vertices from 4 * i.
  for (int i = 0; i < imageCount; ++i)
    if (textures[i])
      draw(textures[i], 3, images + 4 * i, 4);
  draw(nullptr, SG::prim_QuadList, lines, lineCount);
  draw(nullptr, SG::prim_QuadList, boxes, boxCount);
}

void CFont::Flush(bool keepTransform)
{
  if (m_nGlyphVertices || m_nQueuedImages || s_nLineVertices || s_nBoxVertices) {
    SVertex images[kMaxImages * 4];
    Zarn::VideoMemory::CTextureBase* textures[kMaxImages];
    for (int i = 0; i < m_nQueuedImages; ++i) {
      ImageVertices(m_aQueuedImages[i], images + 4 * i);
      textures[i] = m_aCharImages[m_aQueuedImages[i].index].texture;
    }
    DrawParts(m_pGlyphVertices.get(), m_nGlyphVertices, images, textures, m_nQueuedImages, s_lineVertices,
              s_nLineVertices, s_boxVertices, s_nBoxVertices, keepTransform);
  }
  // Print appends to these counts, so without the reset the next flush would draw the same text
  // again.
  m_nGlyphVertices = m_nQueuedImages = 0;
  s_nLineVertices = s_nBoxVertices = 0;
}

// The caller owns the result and gives it back through FreeTextMesh. Vertices are stored in one
// array in the order glyphs, pictures, lines, boxes, with colours already fixed. The picture
// textures are only pointed to, so they must outlive the mesh. The glyph sheet is not recorded, so
// the mesh has to be drawn by a font using the same one.
CFont::STextMesh* CFont::CreateTextMesh()
{
  auto* mesh = new STextMesh{};
  mesh->glyphVertices = uint32_t(m_nGlyphVertices);
  mesh->images = uint32_t(m_nQueuedImages);
  mesh->lineVertices = uint32_t(s_nLineVertices);
  mesh->boxVertices = uint32_t(s_nBoxVertices);
  mesh->vertices = new SVertex[m_nGlyphVertices + 4 * m_nQueuedImages + s_nLineVertices + s_nBoxVertices];
  mesh->textures = new Zarn::VideoMemory::CTextureBase*[m_nQueuedImages];
  SVertex* out = std::copy_n(m_pGlyphVertices.get(), m_nGlyphVertices, mesh->vertices);
  for (int i = 0; i < m_nQueuedImages; ++i) {
    ImageVertices(m_aQueuedImages[i], out);
    out += 4;
    mesh->textures[i] = m_aCharImages[m_aQueuedImages[i].index].texture;
  }
  out = std::copy_n(s_lineVertices, s_nLineVertices, out);
  std::copy_n(s_boxVertices, s_nBoxVertices, out);
  m_nGlyphVertices = m_nQueuedImages = 0;
  s_nLineVertices = s_nBoxVertices = 0;
  return mesh;
}

void CFont::DrawTextMesh(const STextMesh* mesh, bool keepTransform)
{
  // Offsets follow the order CreateTextMesh wrote: with 8 glyph vertices, one picture and 4 line
  // vertices, pictures start at 8, lines at 12 and boxes at 16.
  const SVertex* images = mesh->vertices + mesh->glyphVertices;
  const SVertex* lines = images + 4 * mesh->images;
  DrawParts(mesh->vertices, int(mesh->glyphVertices), images, mesh->textures, int(mesh->images), lines,
            int(mesh->lineVertices), lines + mesh->lineVertices, int(mesh->boxVertices), keepTransform);
}

void CFont::FreeTextMesh(STextMesh* mesh)
{
  if (!mesh)
    return;
  // Frees the array of pointers, not the textures themselves.
  delete[] mesh->textures;
  delete[] mesh->vertices;
  delete mesh;
}

// Rotates about the point (x, y): it is moved to the origin, the turn is made, and it is moved
// back. Scaling x by the aspect before the turn and undoing it afterwards keeps shapes from
// skewing where the two screen axes have different unit lengths. The order of the products
// matters.
void CFont::SetRotation(float x, float y, float angle)
{
  const float aspect = Zarn::g_Engine.screenAspect;
  Zarn::M4 step, matrix;
  Zarn::TranslationM4(matrix, -x, -y, 0);
  Zarn::MulM4(matrix, matrix, Zarn::ScaleM4(step, aspect, 1, 1));
  Zarn::MulM4(matrix, matrix, Zarn::RotationZM4(step, -angle));
  Zarn::MulM4(matrix, matrix, Zarn::ScaleM4(step, 1 / aspect, 1, 1));
  Zarn::MulM4(matrix, matrix, Zarn::TranslationM4(step, x, y, 0));

  Zarn::Render::STransformState& t = Zarn::Render::g_Transform;
  t.world.matrix = matrix;
  t.view.matrix.SetIdentity();
  t.projection.matrix = SG::ScreenMatrix();
  // The matrices were overwritten in place, so the counters must move for anything that compares
  // them to notice the change.
  ++t.world.counter;
  ++t.view.counter;
  ++t.projection.counter;
  // The simple geometry reads the product again at its next draw.
  SG::g_State.matrixDirty = true;
}
