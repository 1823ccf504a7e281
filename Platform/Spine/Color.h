/*
 * Holds a colour as four floats, opaque white by default, and parses it from hex digits.
 */
#pragma once
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace Platform::Spine {

struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

  // "RRGGBBAA" (alpha optional); anything malformed leaves the colour white.
  static Color FromHex(std::string_view hex)
  {
    Color color;
    if (hex.size() != 6 && hex.size() != 8)
      return color;
    // Six digits fill only three channels, so alpha stays 1.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
      char pair[3] = {hex[i * 2], hex[i * 2 + 1], 0};
      // strtol stops quietly at a bad character, so both digits are checked first.
      if (!std::isxdigit(static_cast<unsigned char>(pair[0])) || !std::isxdigit(static_cast<unsigned char>(pair[1])))
        return Color{};
      long value = std::strtol(pair, nullptr, 16);
      // "80" is 128, giving about 0.502.
      channels[i] = static_cast<float>(value) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
  }
};

} // namespace Platform::Spine
