/*
 * Turns an SVG file into straight RGBA pixels: the file is read into memory, parsed by librsvg,
 * drawn by cairo onto a surface of the document's own size, and converted pixel by pixel. Each
 * failure returns false with a message that names the path, and leaves the caller's image
 * untouched.
 */
#include "Tools/Image/SvgRasterizer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

namespace Tools {

namespace {

// A picture as big as this is a typing error in its source, not art.
constexpr double kMaxSide = 8192;

struct SGObjectUnref {
  void operator()(void* p) const { g_object_unref(p); }
};
struct SSurfaceDestroy {
  void operator()(cairo_surface_t* p) const { cairo_surface_destroy(p); }
};
struct SCairoDestroy {
  void operator()(cairo_t* p) const { cairo_destroy(p); }
};

} // namespace

bool RasterizeSvg(const std::string& path, SImage& image, std::string& error)
{
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // From memory and without a base file: references to other files or URLs
  // cannot resolve.
  GError* gerror = nullptr;
  std::unique_ptr<RsvgHandle, SGObjectUnref> handle(
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &gerror));
  // The error object belongs to the caller, so it is freed once its text is copied.
  if (!handle) {
    error = path + ": " + (gerror ? gerror->message : "not an SVG file");
    if (gerror)
      g_error_free(gerror);
    return false;
  }
  gdouble w = 0, h = 0;
  // Sizes that cannot be given in pixels fail here, as do fractions such as 10.5, so the casts
  // below lose nothing.
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &w, &h) || w < 1 || h < 1 || w > kMaxSide ||
      h > kMaxSide || w != std::floor(w) || h != std::floor(h)) {
    error = path + ": want whole width and height in pixels, 1 to 8192";
    return false;
  }
  const int width = static_cast<int>(w), height = static_cast<int>(h);
  std::unique_ptr<cairo_surface_t, SSurfaceDestroy> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  // Declared after the surface, so it is destroyed before it.
  std::unique_ptr<cairo_t, SCairoDestroy> cr(cairo_create(surface.get()));
  const RsvgRectangle viewport{0, 0, w, h};
  if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &gerror)) {
    error = path + ": " + (gerror ? gerror->message : "cannot render");
    if (gerror)
      g_error_free(gerror);
    return false;
  }
  // Pending drawing must reach the pixel memory before it is read directly.
  cairo_surface_flush(surface.get());
  // Cairo keeps premultiplied ARGB in native words; the writers want straight RGBA.
  image = SImage(width, height);
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < height; ++y) {
    // Rows are stride bytes apart, which may exceed width * 4.
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const uint32_t argb = row[x];
      const unsigned a = argb >> 24;
      uint8_t* px = image.At(x, y);
      for (int c = 0; c < 3; ++c) {
        const unsigned v = (argb >> (16 - 8 * c)) & 0xFF;
        // Undoes the premultiplication with rounding: alpha 128 and stored 64 give (16320 + 64) /
        // 128 = 128. Alpha 0 would divide by zero, so it gives black.
        px[c] = static_cast<uint8_t>(a ? (v * 255 + a / 2) / a : 0);
      }
      px[3] = static_cast<uint8_t>(a);
    }
  }
  return true;
}

} // namespace Tools
