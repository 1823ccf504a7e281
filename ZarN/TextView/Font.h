#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The engine bitmap font as its users see it: they write the drawing state
// (position, size, colours, wrapping) into the public fields, then Print and
// Flush. Glyph sheets, line layout and glyph drawing come with the font
// loader; until then Print keeps the texts it was given (with the position
// they were printed at), Flush only empties that queue and GetTextSize
// measures as a monospaced font whose advance is half its line height.
class CFont {
public:
  struct SQueuedText {
    std::string text;
    float x, y;
  };

  virtual ~CFont() = default;

  // Formats into a 4,096-byte buffer (longer output is cut) and prints.
  void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Queues the text at the pen and moves the pen below it.
  void Print(const char* text);
  // Draws and empties the queue; unless keepTransform the simple geometry
  // switches to the screen-space transform.
  void Flush(bool keepTransform);
  // Width and height in 4096-unit screen space at the current scale; a
  // length of 0 measures the whole text.
  void GetTextSize(const char* text, int length, float* width, float* height) const;
  // Bytes / 128, capped at 1, so 128 and above are full intensity.
  void SetGradientColors(uint8_t topR, uint8_t topG, uint8_t topB, uint8_t topA, uint8_t bottomR, uint8_t bottomG,
                         uint8_t bottomB, uint8_t bottomA);

  // Text scale = wanted size / base size.
  float m_fBaseSize = 64.0f;
  // Vertical scale (screen units per quarter pixel); m_fScaleX = m_fSize * m_fAspect.
  float m_fSize = 0.25f;
  float m_fScaleX = 0.25f;
  float m_fAspect = 1.0666667f;
  // Line advance in quarter pixels.
  float m_fLineHeight = 64.0f;
  // The text anchor and running pen, 4096-unit screen space.
  float m_fPosX = 1792.0f;
  float m_fPosY = 1920.0f;
  float m_fWrapWidth = 65536.0f;
  uint8_t m_aStyleFlags[2] = {0, 0};
  float m_afTopColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float m_afBottomColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // Screen-overlay settings the debug texts switch on while they draw.
  float m_fOverlayScale = 1.0f;
  float m_fOverlayDepth = 1.0f;
  uint8_t m_bOverlay = 0;

  std::vector<SQueuedText> m_queued;
  // Texts drawn by Flush so far (for inspection until glyphs are drawn).
  unsigned m_uFlushedTexts = 0;
};
