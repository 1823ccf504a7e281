#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "ZarN/ZMath.h"

namespace Ulmara {

// One animated camera of a camera-animation file.
struct SSplineCamera {
  char name[50] = {};
  int32_t kind = 0; // kind 0 carries a target point
  uint32_t a = 0, b = 0;
  float fieldOfView = 0.0f; // radians
  uint32_t c = 0, d = 0;
  float e = 0.0f, f = 0.0f;
  Zarn::V3 target;
  Zarn::V4 up; // from the file's rotation; w is 0
  uint32_t keyCount1 = 0;
  uint32_t keyCount2 = 0;
  // The file's eight floats of a key go to elements 0-3 and 5-8; element 4
  // stays 0.
  std::vector<std::array<float, 9>> keys1;
  std::vector<std::array<float, 9>> keys2;
  float timeStep = 0.0f; // length / max(keyCount1, keyCount2)
};

// The cameras of a ".cam" file (versions 101 and 102).
class CCameraSpline {
public:
  static constexpr int32_t kVersion = 102;
  static constexpr int32_t kVersionOldFov = 101;

  // Reads the file; a missing file, another version and a short file are
  // fatal.
  void Load(const char* path);

  float m_length = 0.0f; // the length of the last camera read
  std::vector<std::unique_ptr<SSplineCamera>> m_cameras;
  uint32_t m_cameraCount = 0;
};

} // namespace Ulmara
