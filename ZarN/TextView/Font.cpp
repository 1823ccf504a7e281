/*
 * Formats, queues and measures text for a monospaced font, drawing nothing. Printf hands its
 * formatted buffer to Print, which queues the text at the pen and lets GetTextSize tell how far
 * the pen moves down; Flush counts the queued texts and drops them. The public position and scale
 * fields are the shared state, so they must be set before Print.
 */
#include "ZarN/TextView/Font.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

void CFont::Printf(const char* format, ...)
{
  char buffer[4096];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof(buffer), format, args);
  va_end(args);
  Print(buffer);
}

void CFont::Print(const char* text)
{
  // A null text is queued as an empty one; it measures 0 high, so the pen stays put.
  m_queued.push_back({text ? text : "", m_fPosX, m_fPosY});
  float width = 0.0f, height = 0.0f;
  GetTextSize(text, 0, &width, &height);
  m_fPosY += height;
}

void CFont::Flush(bool)
{
  m_uFlushedTexts += unsigned(m_queued.size());
  m_queued.clear();
}

void CFont::GetTextSize(const char* text, int length, float* width, float* height) const
{
  const size_t count = text ? (length > 0 ? strnlen(text, size_t(length)) : std::strlen(text)) : 0;
  const float advance = m_fLineHeight * 0.5f * m_fScaleX;
  const float lineHeight = m_fLineHeight * m_fSize;
  size_t widest = 0, current = 0, lines = count ? 1 : 0;
  // A newline at the very end opens no further line: with the default fields "ab\ncd\n" is 2 lines
  // of 2 characters, 16 wide and 32 high.
  for (size_t i = 0; i < count; ++i) {
    if (text[i] == '\n') {
      current = 0;
      if (i + 1 < count)
        ++lines;
      continue;
    }
    widest = std::max(widest, ++current);
  }
  if (width)
    *width = float(widest) * advance;
  if (height)
    *height = float(lines) * lineHeight;
}

void CFont::SetGradientColors(uint8_t topR, uint8_t topG, uint8_t topB, uint8_t topA, uint8_t bottomR,
                              uint8_t bottomG, uint8_t bottomB, uint8_t bottomA)
{
  auto level = [](uint8_t byte) { return std::min(float(byte) / 128.0f, 1.0f); };
  const uint8_t top[4] = {topR, topG, topB, topA};
  const uint8_t bottom[4] = {bottomR, bottomG, bottomB, bottomA};
  for (int i = 0; i < 4; ++i) {
    m_afTopColor[i] = level(top[i]);
    m_afBottomColor[i] = level(bottom[i]);
  }
}
