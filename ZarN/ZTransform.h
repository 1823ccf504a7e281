#pragma once
#include <cstdint>

#include "ZarN/ZMath.h"

// World, view and projection matrices with lazily recomputed products. Users
// copy a source matrix in and increment its counter.
namespace Zarn::Render {

struct SCountedMatrix {
  M4 matrix;
  int32_t counter = 0;
};

// A product remembers the source counters it was computed from.
struct SMatrixProduct {
  M4 matrix;
  int32_t counter = 0;
  int32_t sourceA = 0;
  int32_t sourceB = 0;
};

struct STransformState {
  SCountedMatrix world, view, projection;
  SMatrixProduct worldView, viewProjection, worldViewProjection;
};

extern STransformState g_Transform;

// Identity everywhere, every counter 1, the products' pairs 0.
void ResetTransforms();
const M4& GetViewProjection(int32_t& counter);
const M4& GetWorldViewProjection();

} // namespace Zarn::Render
