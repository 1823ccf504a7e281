#include <gtest/gtest.h>

#include "Src/Game/ovGeometry.h"

namespace {

using Ovenfly::IsPointInQuad;
using Ulmara::Vector2;

TEST(Geometry, PointsInAQuadFollowItsTwoTriangles)
{
  const Vector2 square[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Turned and moved: (1, 1) (3, 2) (2, 4) (0, 3).
  const Vector2 turned[4] = {{1, 1}, {3, 2}, {2, 4}, {0, 3}};
  const struct {
    const Vector2* quad;
    Vector2 point;
    bool inside;
    const char* what;
  } cases[] = {
      {square, {0.5f, 0.5f}, true, "the diagonal belongs to the first triangle"},
      {square, {0.25f, 0.75f}, true, "second triangle"},
      {square, {0.5f, 0.0f}, true, "edge Q0-Q1"},
      {square, {0.0f, 0.0f}, true, "corner Q0"},
      {square, {1.0f, 0.5f}, false, "edge Q1-Q2"},
      {square, {0.5f, 1.0f}, false, "edge Q2-Q3"},
      {square, {0.0f, 0.5f}, true, "edge Q3-Q0, the second triangle's own"},
      {square, {1.0f, 1.0f}, false, "corner Q2"},
      {square, {-0.01f, 0.5f}, false, "left of it"},
      {square, {0.5f, 1.5f}, false, "above it"},
      {turned, {2.0f, 2.5f}, true, "centre of a turned quad"},
      {turned, {1.0f, 1.5f}, true, "near Q0"},
      {turned, {3.0f, 1.0f}, false, "below Q1"},
      {turned, {0.5f, 1.0f}, false, "outside the edge Q3-Q0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsPointInQuad(c.point, c.quad), c.inside) << c.what;
}

TEST(Geometry, AQuadWithoutAreaHoldsNothing)
{
  const Vector2 point[4] = {{1, 1}, {1, 1}, {1, 1}, {1, 1}};
  const Vector2 line[4] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
  EXPECT_FALSE(IsPointInQuad({1, 1}, point));
  EXPECT_FALSE(IsPointInQuad({1, 1}, line));
  EXPECT_FALSE(IsPointInQuad({0, 0}, line));
}

} // namespace
