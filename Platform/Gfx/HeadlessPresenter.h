#pragma once
#include "Platform/Gfx/Presenter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Gfx {

// Presents nowhere: keeps a copy of the last frame, which can be written as PNG.
class HeadlessPresenter : public Presenter {
public:
  explicit HeadlessPresenter(int outputWidth = 1920, int outputHeight = 1080)
      : m_outputWidth(outputWidth), m_outputHeight(outputHeight) {}

  void Present(const Texture& frame) override;
  void OutputSize(int& width, int& height) const override;

  // Off: frames are only counted, their pixels not copied (a run that never
  // reads them should not pay a full-frame copy per frame).
  void KeepPixels(bool keep)
  {
    m_keepPixels = keep;
    if (!keep)
      m_pixels.clear();
  }

  int FrameCount() const { return m_frameCount; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // The last frame, R, G, B, A bytes row by row; empty before the first and
  // while pixels are not kept.
  const std::vector<uint8_t>& Pixels() const { return m_pixels; }
  // Opaque, as the screen shows it. False when no frame was presented yet or
  // the file cannot be written.
  bool WritePng(const std::string& path) const;

private:
  int m_outputWidth, m_outputHeight;
  bool m_keepPixels = true;
  int m_frameCount = 0;
  int m_width = 0, m_height = 0;
  std::vector<uint8_t> m_pixels;
};

} // namespace Platform::Gfx
