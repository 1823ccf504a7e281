#pragma once
#include "Tools/Image/Image.h"
#include "ZarN/VideoMemory/ZVM_Data.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Helpers of the image tests: fixtures written to a test folder and read back
// through a disk volume by absolute path.
namespace ZvmTest {

inline void Write(const std::string& path, const std::vector<uint8_t>& bytes)
{
  std::string error;
  if (!Tools::WriteFileBytes(path, bytes, error))
    throw std::runtime_error(error);
}

// A picture whose every pixel differs from its neighbours.
inline Tools::SImage Pattern(int w, int h, bool withAlpha = true)
{
  Tools::SImage image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = image.At(x, y);
      p[0] = static_cast<uint8_t>(x * 37 + y * 11);
      p[1] = static_cast<uint8_t>(x * 5 + y * 71);
      p[2] = static_cast<uint8_t>(x * y + 3);
      p[3] = withAlpha ? static_cast<uint8_t>(255 - x - 2 * y) : 255;
    }
  return image;
}

// The picture's rows as the pixel data holds them (rows storedWidth apart).
inline std::vector<uint8_t> ImageOf(const Zarn::VideoMemory::CDataRGBA& data, bool bottomUp = false)
{
  std::vector<uint8_t> out;
  for (int i = 0; i < data.imageHeight; ++i) {
    const int y = bottomUp ? data.imageHeight - 1 - i : i;
    const uint8_t* row = data.pixels + static_cast<size_t>(y) * data.storedWidth * 4;
    out.insert(out.end(), row, row + data.imageWidth * 4);
  }
  return out;
}

// Largest difference of any byte.
inline int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
  int worst = a.size() == b.size() ? 0 : 256;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    worst = std::max(worst, std::abs(a[i] - b[i]));
  return worst;
}

} // namespace ZvmTest
