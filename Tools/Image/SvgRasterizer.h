#pragma once
#include <string>

#include "Tools/Image/Image.h"

namespace Tools {

// Renders an SVG file at its own width and height in pixels (the size the
// picture is drawn at on a 1280x720 screen). Nothing outside the file is
// loaded, so the content build never reaches for other files or the network.
bool RasterizeSvg(const std::string& path, SImage& image, std::string& error);

} // namespace Tools
