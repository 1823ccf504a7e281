#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ZarN/ZMath.h"

// Writer for spline files (".spl").
namespace Tools {

struct SSplinePathFile {
  bool closed = false;
  std::vector<Zarn::V3> points;
};

// Label, version, path count and the paths; each point is x, y, z and an
// unused fourth word (written as 0).
std::vector<uint8_t> MakeSplineFile(const std::vector<SSplinePathFile>& paths, int32_t version = 102,
                                    const std::string& label = "Splines");

} // namespace Tools
