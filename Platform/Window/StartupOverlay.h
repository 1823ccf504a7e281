#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Window {

// The splash picture the window shows from its opening until the game's
// first frame replaces it.
class StartupOverlay {
public:
  // Reads a BMP picture; false with a log line when it cannot.
  bool Load(const std::string& path);
  // R, G, B, A bytes row by row, as the presenter takes frames.
  const std::vector<uint32_t>& Pixels() const { return m_pixels; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }

private:
  std::vector<uint32_t> m_pixels;
  int m_width = 0, m_height = 0;
};

} // namespace Platform::Window
