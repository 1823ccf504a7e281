#include "Platform/Gfx/HeadlessPresenter.h"

#include "Platform/Gfx/Resources.h"

#include <cstdlib>
#include <cstring>

#include <zlib.h>

namespace {

// The writer's own deflate packs hard and slowly; screenshots are written
// during play, where speed matters more than a few per cent of file size.
unsigned char* DeflateFast(unsigned char* data, int length, int* outLength, int /*quality*/)
{
  uLongf size = compressBound(static_cast<uLong>(length));
  auto* out = static_cast<unsigned char*>(std::malloc(size));
  if (!out || compress2(out, &size, data, static_cast<uLong>(length), Z_BEST_SPEED) != Z_OK) {
    std::free(out);
    return nullptr;
  }
  *outLength = static_cast<int>(size);
  return out;
}

} // namespace

#define STBIW_ZLIB_COMPRESS DeflateFast
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace Platform::Gfx {

void HeadlessPresenter::Present(const Texture& frame)
{
  m_width = frame.Width();
  m_height = frame.Height();
  ++m_frameCount;
  if (!m_keepPixels)
    return;
  m_pixels.resize(static_cast<size_t>(m_width) * m_height * 4);
  std::memcpy(m_pixels.data(), frame.Texels(), m_pixels.size());
}

void HeadlessPresenter::OutputSize(int& width, int& height) const
{
  width = m_outputWidth;
  height = m_outputHeight;
}

bool HeadlessPresenter::WritePng(const std::string& path) const
{
  if (m_pixels.empty())
    return false;
  // The screen shows no alpha, so neither does its picture.
  std::vector<uint8_t> opaque = m_pixels;
  for (size_t i = 3; i < opaque.size(); i += 4)
    opaque[i] = 255;
  return stbi_write_png(path.c_str(), m_width, m_height, 4, opaque.data(), m_width * 4) != 0;
}

} // namespace Platform::Gfx
