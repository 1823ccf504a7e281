#include "Tools/Image/DctzWriter.h"

#include "ZarN/VideoMemory/ZVM_DecodeDCTZ.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Tools {

namespace {

// The inverse of the decoder's colour conversion, aiming at the middle of
// each output step since the decoder rounds down.
void ToYCbCr(const uint8_t* rgb, double out[3])
{
  // R = Y + a Cr + r0, G = Y + b Cb + c Cr + g0, B = Y + d Cb + b0
  const double a = 360 / 256.0, r0 = -46121 / 256.0;
  const double b = -88 / 256.0, c = -184 / 256.0, g0 = 34813 / 256.0;
  const double d = 455 / 256.0, b0 = -58294 / 256.0;
  const double R = rgb[0] + 0.5 - r0, G = rgb[1] + 0.5 - g0, B = rgb[2] + 0.5 - b0;
  // Y = R - a Cr; B = R - a Cr + d Cb; G = R - a Cr + b Cb + c Cr
  // => Cb = (B - R + a Cr) / d; G - R = b Cb + (c - a) Cr
  const double cr = (G - R - b * (B - R) / d) / (c - a + b * a / d);
  const double cb = (B - R + a * cr) / d;
  out[0] = R - a * cr;
  out[1] = cb;
  out[2] = cr;
}

struct SPlane {
  int w, h;
  std::vector<double> v;
  double At(int x, int y) const { return v[static_cast<size_t>(y) * w + x]; }
};

// Forward transform and quantisation of the coded blocks of a plane; values
// come out block-major.
std::vector<uint16_t> CodePlane(const SPlane& plane, const float t[64], uint16_t maxValue,
                                const std::vector<uint8_t>& codes, uint8_t bitTest)
{
  const float* bias = Zarn::VideoMemory::GetDctzBiasTable();
  std::vector<uint16_t> out;
  int b = 0;
  for (int by = 0; by < plane.h / 8; ++by)
    for (int bx = 0; bx < plane.w / 8; ++bx, ++b) {
      if (!codes.empty() && !(codes[b] & bitTest))
        continue;
      for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
          double sum = 0;
          for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
              sum += plane.At(bx * 8 + x, by * 8 + y) * std::cos((2 * x + 1) * c * M_PI / 16) *
                     std::cos((2 * y + 1) * r * M_PI / 16);
          const double f = sum / 4 * (r ? 1 : M_SQRT1_2) * (c ? 1 : M_SQRT1_2);
          const double v = std::round((f + bias[r * 8 + c]) / t[r * 8 + c]);
          out.push_back(static_cast<uint16_t>(std::clamp(v, 0.0, static_cast<double>(maxValue))));
        }
    }
  return out;
}

void PutValues(std::vector<uint8_t>& stream, const std::vector<uint16_t>& values, bool wide)
{
  if (wide) {
    for (uint16_t v : values)
      PutU16(stream, v);
    return;
  }
  // Coefficient-major: coefficient 0 of every block, then 1...
  const size_t blocks = values.size() / 64;
  for (size_t j = 0; j < 64; ++j)
    for (size_t n = 0; n < blocks; ++n)
      stream.push_back(static_cast<uint8_t>(values[n * 64 + j]));
}

} // namespace

int DctzBufferSide(int side) { return side <= 8 ? 8 : (side + 15) / 16 * 16; }

std::vector<uint8_t> MakeDctzBody(const SImage& image, const SDctzOptions& o)
{
  if (o.version < 0x100 || o.version > 0x103)
    throw std::invalid_argument("DCTZ versions are 0x100 to 0x103");
  if (image.width <= 0 || image.height <= 0 || image.width > 4096 || image.height > 4096)
    throw std::invalid_argument("DCTZ pictures are 1 to 4096 pixels per side");
  const int w = DctzBufferSide(image.width), h = DctzBufferSide(image.height);
  const int iw = o.version >= 0x101 ? image.width : w;
  const int ih = o.version >= 0x101 ? image.height : h;
  const bool wide = o.version >= 0x103;
  const bool hasAlpha = o.version < 0x102 || o.hasAlpha;
  const bool masked = o.version >= 0x102 && o.hasAlpha;

  // The picture padded by repeating its edges, as planes. Decoded planes
  // round down, so each sample aims at the middle of its step.
  SPlane y{w, h, {}}, cb{w, h, {}}, cr{w, h, {}}, alpha{w, h, {}};
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px) {
      const uint8_t* p = image.At(std::min(px, image.width - 1), std::min(py, image.height - 1));
      double ycc[3];
      ToYCbCr(p, ycc);
      y.v.push_back(ycc[0] + 0.5);
      cb.v.push_back(ycc[1] + 0.5);
      cr.v.push_back(ycc[2] + 0.5);
      alpha.v.push_back(p[3] + 0.5);
    }

  // Chroma samples sit where the decoder puts them back: every second pixel
  // and row of pictures larger than 8, else every one.
  const int cw = w <= 8 ? w : w / 2, ch = h <= 8 ? h : h / 2;
  const int stepX = iw > 8 ? 2 : 1, stepY = ih > 8 ? 2 : 1;
  // The used rows start where the decoder looks for them; the samples in
  // between keep the plain layout's values.
  const int rowStart = Zarn::VideoMemory::DctzChromaRowStart(w, iw, ih, cw, ch);
  const int usedX = iw > 8 ? (iw + 1) / 2 : iw, usedY = ih > 8 ? (ih + 1) / 2 : ih;
  auto subsample = [&](const SPlane& full) {
    SPlane s{cw, ch, {}};
    for (int row = 0; row < ch; ++row)
      for (int k = 0; k < cw; ++k)
        s.v.push_back(full.At(std::min(k * stepX, w - 1), std::min(row * stepY, h - 1)));
    if (rowStart != cw)
      for (int row = 0; row < usedY; ++row)
        for (int k = 0; k < usedX; ++k)
          s.v[size_t(row * rowStart + k)] = full.At(std::min(k * stepX, w - 1), std::min(row * stepY, h - 1));
    return s;
  };

  const int blocks = w * h / 64;
  std::vector<uint8_t> codes;
  if (masked) {
    codes = o.blockCodes;
    if (codes.empty())
      for (int b = 0; b < blocks; ++b) {
        bool allClear = true, allOpaque = true;
        for (int i = 0; i < 64; ++i) {
          const double a = alpha.At(b % (w / 8) * 8 + i % 8, b / (w / 8) * 8 + i / 8) - 0.5;
          allClear &= a == 0;
          allOpaque &= a == 255;
        }
        codes.push_back(allClear ? 0 : allOpaque ? 1 : 2);
      }
    if (static_cast<int>(codes.size()) != blocks)
      throw std::invalid_argument("one mask code per 8 x 8 block");
  }

  const float* s = Zarn::VideoMemory::GetDctzScaleTable();
  auto table = [&](const uint8_t* q, uint8_t scale) {
    std::vector<float> t(64);
    for (int j = 0; j < 64; ++j)
      t[j] = wide ? s[j] * 255.0f / (scale + 255.0f) : static_cast<float>(q[j] + 8) * s[j] * 0.125f;
    return t;
  };
  const uint16_t maxValue = wide ? 65535 : 255;

  std::vector<uint8_t> stream;
  if (!wide) {
    PutBytes(stream, o.q1.data(), 64);
    PutBytes(stream, o.q2.data(), 64);
  }
  if (masked)
    for (int b = 0; b < blocks; b += 4) {
      uint8_t byte = 0;
      for (int i = 0; i < 4 && b + i < blocks; ++i)
        byte |= static_cast<uint8_t>((codes[b + i] & 3) << (2 * i));
      stream.push_back(byte);
    }
  PutValues(stream, CodePlane(y, table(o.q1.data(), o.planeScale[0]).data(), maxValue, codes, 3), wide);
  PutValues(stream, CodePlane(subsample(cb), table(o.q2.data(), o.planeScale[1]).data(), maxValue, {}, 0), wide);
  PutValues(stream, CodePlane(subsample(cr), table(o.q2.data(), o.planeScale[2]).data(), maxValue, {}, 0), wide);
  if (hasAlpha)
    PutValues(stream, CodePlane(alpha, table(o.q1.data(), o.planeScale[3]).data(), maxValue, codes, 2), wide);

  std::vector<uint8_t> out;
  PutU16(out, o.version);
  PutU16(out, static_cast<unsigned>(w));
  PutU16(out, static_cast<unsigned>(h));
  if (o.version >= 0x101) {
    PutU16(out, static_cast<unsigned>(iw));
    PutU16(out, static_cast<unsigned>(ih));
  }
  if (o.version >= 0x102)
    PutU8(out, o.hasAlpha ? 1 : 0);
  if (wide)
    PutBytes(out, o.planeScale, 4);
  const std::vector<uint8_t> packed = Deflate(stream.data(), stream.size());
  PutBytes(out, packed.data(), packed.size());
  return out;
}

std::vector<uint8_t> MakeDctz(const SImage& image, const SDctzOptions& options)
{
  std::vector<uint8_t> out = {'D', 'C', 'T', 'Z'};
  const std::vector<uint8_t> body = MakeDctzBody(image, options);
  PutBytes(out, body.data(), body.size());
  return out;
}

} // namespace Tools
