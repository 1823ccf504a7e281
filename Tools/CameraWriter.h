#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ZarN/ZMath.h"

// Writer for camera-animation files (".cam").
namespace Tools {

struct SCameraRecord {
  int32_t length = 0;
  std::string name;
  int32_t kind = 1;         // kind 0 stores a target point
  uint32_t a = 0, b = 0;
  float fieldOfView = 0.0f; // radians as stored in the file
  uint32_t c = 0, d = 0;
  float e = 0.0f, f = 0.0f;
  Zarn::V3 target;
  Zarn::Qt rotation{0.0f, 0.0f, 0.0f, 1.0f};
  std::vector<std::array<float, 8>> keys1;
  std::vector<std::array<float, 8>> keys2;
};

// Header text, version, camera count and the records. Version 102 writes a
// zero word before the field of view; 101 writes the field of view alone.
std::vector<uint8_t> MakeCameraFile(const std::vector<SCameraRecord>& cameras, int32_t version = 102,
                                    const std::string& header = "Camera animation");

} // namespace Tools
