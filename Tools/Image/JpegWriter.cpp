/*
 * Encodes pictures as JPEG, WebP and a JPT container through libjpeg, libwebp and zlib. Both JPEG
 * entry points repack the RGBA pixels into tight rows and pass them to Compress. MakeJpt joins a
 * colour JPEG with a separate alpha stream, encoding both first because its header stores their
 * sizes. The WebP path shares none of these steps.
 */
#include "Tools/Image/JpegWriter.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>
#include <webp/encode.h>

namespace Tools {

namespace {

// rows holds width x components bytes per row, top row first.
std::vector<uint8_t> Compress(const std::vector<uint8_t>& rows, int width, int height, int components,
                              int quality)
{
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Starting from a null buffer makes libjpeg allocate the output itself. buffer and size are
  // final only after jpeg_finish_compress, and jpeg_destroy_compress does not release the memory,
  // hence the free below.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = components;
  cinfo.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
  // The defaults depend on in_color_space and reset the quantisation tables, so this call goes
  // after the colour space and before the quality.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rows.data() + static_cast<size_t>(cinfo.next_scanline) * width * components);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<uint8_t> out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

} // namespace

std::vector<uint8_t> EncodeJpeg(const SImage& image, int quality)
{
  std::vector<uint8_t> rgb;
  for (size_t i = 0; i < image.rgba.size(); i += 4)
    rgb.insert(rgb.end(), image.rgba.begin() + i, image.rgba.begin() + i + 3);
  return Compress(rgb, image.width, image.height, 3, quality);
}

std::vector<uint8_t> EncodeJpegChannel(const SImage& image, int channel, int quality)
{
  std::vector<uint8_t> grey;
  for (size_t i = 0; i < image.rgba.size(); i += 4)
    grey.push_back(image.rgba[i + channel]);
  return Compress(grey, image.width, image.height, 1, quality);
}

std::vector<uint8_t> MakeJpt(const SImage& image, const SJptOptions& o)
{
  if (!o.headerExtension && o.zlibAlpha)
    throw std::invalid_argument("a JPT without the header extension has JPEG alpha");
  const std::vector<uint8_t> colour = EncodeJpeg(image, o.quality);
  std::vector<uint8_t> alpha;
  if (o.zlibAlpha) {
    std::vector<uint8_t> raw;
    for (size_t i = 3; i < image.rgba.size(); i += 4)
      raw.push_back(image.rgba[i]);
    alpha = Deflate(raw.data(), raw.size());
  } else {
    alpha = EncodeJpegChannel(image, 3, o.quality);
  }
  // The tag, two 16-bit and four 32-bit fields make 24 bytes; the extension adds one more 32-bit
  // field. With it, 1000 bytes of colour data put alpha at 1028.
  const uint32_t header = o.headerExtension ? 28 : 24;
  std::vector<uint8_t> out = {'J', 'P', 'T', ' '};
  PutU16(out, 1);
  PutU16(out, o.headerExtension ? 1 : 0);
  PutU32(out, header);
  PutU32(out, static_cast<uint32_t>(colour.size()));
  PutU32(out, header + static_cast<uint32_t>(colour.size()));
  PutU32(out, static_cast<uint32_t>(alpha.size()));
  if (o.headerExtension)
    PutU32(out, o.zlibAlpha ? 1 : 0);
  PutBytes(out, colour.data(), colour.size());
  PutBytes(out, alpha.data(), alpha.size());
  return out;
}

std::vector<uint8_t> EncodeWebp(const SImage& image, bool lossless, float quality)
{
  WebPConfig config;
  WebPPicture picture;
  if (!WebPConfigInit(&config) || !WebPPictureInit(&picture))
    throw std::runtime_error("libwebp version mismatch");
  config.lossless = lossless ? 1 : 0;
  config.quality = quality;
  // Lossless means every pixel, the colour under zero alpha included.
  config.exact = lossless ? 1 : 0;
  // use_argb and the size must be set before the import, which reads them to choose and allocate
  // the pixel buffer.
  picture.use_argb = 1;
  picture.width = image.width;
  picture.height = image.height;
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  const bool ok = WebPPictureImportRGBA(&picture, image.rgba.data(), image.width * 4) &&
                  WebPEncode(&config, &picture);
  // Both libwebp buffers are released before ok is tested, so a failed encode throws without
  // leaking them. The output is copied before the writer is cleared, because clearing frees it.
  WebPPictureFree(&picture);
  std::vector<uint8_t> out(writer.mem, writer.mem + writer.size);
  WebPMemoryWriterClear(&writer);
  if (!ok)
    throw std::runtime_error("WebP encoding failed");
  return out;
}

} // namespace Tools
