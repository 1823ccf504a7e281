#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "ZarN/ZMath.h"

namespace Ulmara {

// The curve record of one path: the data that code moving objects along the
// path starts from. Loading fills the control points and these start values;
// evaluation belongs to that code.
class CSplineCurve {
public:
  // From the path's stored points; two points get their midpoint between
  // them, so every curve has at least three control points.
  void Build(const std::vector<Zarn::V4>& points);

  uint32_t m_controlPointCount = 0;
  std::vector<Zarn::V4> m_controlPoints;
  float m_start = 0.0f;
  float m_weightA = 1.0f;
  float m_weightB = 1.0f;
  float m_end = 0.0f; // control-point count - 1
  float m_work[16] = {};
  bool m_prepared = false;
  std::unique_ptr<CSplineCurve> m_subCurves[3]; // absent after loading
};

// One path of a spline file.
struct SSplinePath {
  std::unique_ptr<CSplineCurve> curve;
  bool closed = false;
  float length = 0.0f;            // sum of the straight segments
  std::vector<Zarn::V4> points;   // a closed path repeats its first point
  uint32_t pointCount = 0;        // the file's count, plus 1 when closed
};

// The paths of a ".spl" file (version 102).
class CSplineSet {
public:
  static constexpr int32_t kVersion = 102;

  // Reads the file; a missing file, another version, a path without points
  // and a short file are fatal.
  void Load(const char* path);

  std::vector<SSplinePath> m_paths;
  uint32_t m_pathCount = 0;
};

} // namespace Ulmara
