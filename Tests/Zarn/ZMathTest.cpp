/*
 * Checks the engine's matrix, quaternion, colour and number conversion helpers against values
 * worked out by hand. Most tests walk a table of labelled cases and compare with a small
 * tolerance. Functions that write to an output argument and return it are also checked for
 * returning that very object, and several outputs are filled with junk first to show that they are
 * fully written. Points are row vectors, so in a product the left matrix acts first.
 */
#include "ZarN/ZMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

const float kPi = 3.14159265358979f;
// Both the sine and the cosine of 45 degrees, the half angle that a quaternion for a 90 degree
// turn stores.
const float kHalfSqrt2 = 0.70710678f;
const float kSin22 = 0.38268343f; // sin(pi / 8)
const float kCos22 = 0.92387953f; // cos(pi / 8)

using Rows = float[4][4];

// The tolerance is absolute, so it suits the small numbers used here; products with entries in the
// thousands would need a wider one, as float steps there exceed 1e-6.
void ExpectMatrixNear(const Zarn::M4& actual, const Rows& expected, const std::string& label)
{
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_NEAR(actual.m[i][j], expected[i][j], 1e-6f) << label << " at [" << i << "][" << j << "]";
}

Zarn::M4 FromRows(const Rows& rows)
{
  Zarn::M4 out;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      out.m[i][j] = rows[i][j];
  return out;
}

// A point as a row vector (x, y, z, 1) multiplied from the left.
Zarn::V3 TransformPoint(const Zarn::V3& p, const Zarn::M4& m)
{
  const float v[4] = {p.x, p.y, p.z, 1.0f};
  float r[4] = {};
  for (int j = 0; j < 4; ++j)
    for (int k = 0; k < 4; ++k)
      r[j] += v[k] * m.m[k][j];
  // Division by the fourth component needs it to be non-zero. The matrices used here have (0, 0,
  // 0, 1) as their last column, so it is 1.
  return {r[0] / r[3], r[1] / r[3], r[2] / r[3]};
}

struct BuilderCase {
  std::string label;
  // Returns a reference so that the test can compare addresses. The lambdas must spell out the M4&
  // return type, because a deduced one would drop the reference and return a copy.
  std::function<Zarn::M4&(Zarn::M4&)> build;
  Rows expected;
};

TEST(EngineMath, MatrixBuildersGiveHandComputedRows)
{
  // The two rotation builders turn in opposite directions: for 90 degrees about +z, RotationZM4
  // has 1 at [0][1] and RotationAxisM4 has -1. Replacing one with the other needs the angle
  // negated. In the zero axis case 0.5 is cos(60 degrees).
  const std::vector<BuilderCase> cases = {
      {"identity", [](Zarn::M4& m) -> Zarn::M4& { return m.SetIdentity(); },
       {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
      {"translation", [](Zarn::M4& m) -> Zarn::M4& { return Zarn::TranslationM4(m, 1, -2, 3); },
       {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, -2, 3, 1}}},
      {"scale", [](Zarn::M4& m) -> Zarn::M4& { return Zarn::ScaleM4(m, 2, 3, 4); },
       {{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 4, 0}, {0, 0, 0, 1}}},
      {"rotation z 90", [](Zarn::M4& m) -> Zarn::M4& { return Zarn::RotationZM4(m, kPi / 2); },
       {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
      {"rotation z 30", [](Zarn::M4& m) -> Zarn::M4& { return Zarn::RotationZM4(m, kPi / 6); },
       {{0.8660254f, 0.5f, 0, 0}, {-0.5f, 0.8660254f, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
      // The axis is normalised first: (0, 0, 2) is +z.
      {"axis +z 90", [](Zarn::M4& m) -> Zarn::M4& { return Zarn::RotationAxisM4(m, 0, 0, 2, kPi / 2); },
       {{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
      {"axis +x 90", [](Zarn::M4& m) -> Zarn::M4& { return Zarn::RotationAxisM4(m, 1, 0, 0, kPi / 2); },
       {{1, 0, 0, 0}, {0, 0, -1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}}},
      {"axis +y 90", [](Zarn::M4& m) -> Zarn::M4& { return Zarn::RotationAxisM4(m, 0, 3, 0, kPi / 2); },
       {{0, 0, 1, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 0, 1}}},
      // A third of a turn about the diagonal permutes the axes.
      {"axis diagonal 120", [](Zarn::M4& m) -> Zarn::M4& { return Zarn::RotationAxisM4(m, 1, 1, 1, 2 * kPi / 3); },
       {{0, 0, 1, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}}},
      // A zero axis stays zero: only c on the diagonal remains.
      {"zero axis", [](Zarn::M4& m) -> Zarn::M4& { return Zarn::RotationAxisM4(m, 0, 0, 0, kPi / 3); },
       {{0.5f, 0, 0, 0}, {0, 0.5f, 0, 0}, {0, 0, 0.5f, 0}, {0, 0, 0, 1}}},
      // Too short to normalise: used as it is, so t x x is negligible and s x (1e-5) tiny.
      {"short axis", [](Zarn::M4& m) -> Zarn::M4& { return Zarn::RotationAxisM4(m, 0, 0, 1e-5f, kPi / 2); },
       {{0, -1e-5f, 0, 0}, {1e-5f, 0, 0, 0}, {0, 0, 1e-10f, 0}, {0, 0, 0, 1}}},
  };
  for (const BuilderCase& c : cases) {
    // Start from garbage so every element must be written.
    Zarn::M4 m;
    for (auto& row : m.m)
      for (float& e : row)
        e = 7.0f;
    Zarn::M4& result = c.build(m);
    EXPECT_EQ(&result, &m) << c.label;
    ExpectMatrixNear(m, c.expected, c.label);
  }
}

// The first row of ab is (1, 2, 3, 4) times the columns of b: 1 + 4 = 5, 3 + 4 = 7, 2 + 4 = 6 and
// 4. MulM4BA swaps its operands, so MulM4BA(out, b, a) is a x b. Since ab and ba differ, a mix-up
// of the order shows.
TEST(EngineMath, ProductsMultiplyRowsByColumnsWhateverTheArgumentOrder)
{
  const Rows aRows = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
  const Rows bRows = {{1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}, {1, 1, 1, 1}};
  const Rows ab = {{5, 7, 6, 4}, {13, 15, 14, 8}, {21, 23, 22, 12}, {29, 31, 30, 16}};
  const Rows ba = {{1, 2, 3, 4}, {9, 10, 11, 12}, {5, 6, 7, 8}, {28, 32, 36, 40}};
  const Zarn::M4 a = FromRows(aRows);
  const Zarn::M4 b = FromRows(bRows);

  struct ProductCase {
    std::string label;
    std::function<Zarn::M4&(Zarn::M4&)> multiply;
    // Refers to ab or ba above, which outlive the table.
    const Rows& expected;
  };
  const std::vector<ProductCase> cases = {
      {"MulM4 a b", [&](Zarn::M4& out) -> Zarn::M4& { return Zarn::MulM4(out, a, b); }, ab},
      {"MulM4 b a", [&](Zarn::M4& out) -> Zarn::M4& { return Zarn::MulM4(out, b, a); }, ba},
      {"MulM4BA b a", [&](Zarn::M4& out) -> Zarn::M4& { return Zarn::MulM4BA(out, b, a); }, ab},
      {"MulM4BA a b", [&](Zarn::M4& out) -> Zarn::M4& { return Zarn::MulM4BA(out, a, b); }, ba},
      {"a.Multiply b", [&](Zarn::M4& out) -> Zarn::M4& { return a.Multiply(out, b); }, ab},
      {"b.Multiply a", [&](Zarn::M4& out) -> Zarn::M4& { return b.Multiply(out, a); }, ba},
  };
  for (const ProductCase& c : cases) {
    Zarn::M4 out;
    Zarn::M4& result = c.multiply(out);
    EXPECT_EQ(&result, &out) << c.label;
    ExpectMatrixNear(out, c.expected, c.label);
  }
}

// The product must be complete before it is stored. Written straight into a, element [0][1] would
// become 7, and [0][2], which needs the old 2 from there, would come out as 7 + 4 = 11 instead of
// 6.
TEST(EngineMath, ProductIntoOneOfItsOperandsIsStillTheProduct)
{
  const Rows aRows = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
  const Rows bRows = {{1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}, {1, 1, 1, 1}};
  const Rows ab = {{5, 7, 6, 4}, {13, 15, 14, 8}, {21, 23, 22, 12}, {29, 31, 30, 16}};

  Zarn::M4 a = FromRows(aRows);
  Zarn::MulM4(a, a, FromRows(bRows));
  ExpectMatrixNear(a, ab, "into a");

  Zarn::M4 b = FromRows(bRows);
  Zarn::MulM4(b, FromRows(aRows), b);
  ExpectMatrixNear(b, ab, "into b");
}

TEST(EngineMath, RowVectorsApplyTheLeftFactorFirst)
{
  // t and tmp are scratch matrices used again by several cases. That works because PointCase holds
  // its matrix by value, so push_back keeps a copy before the next case overwrites them.
  Zarn::M4 t, r, s, back, forth, tmp;
  Zarn::RotationZM4(r, kPi / 2);
  Zarn::ScaleM4(s, 2, 3, 4);
  Zarn::TranslationM4(back, -1, -1, 0);
  Zarn::TranslationM4(forth, 1, 1, 0);

  struct PointCase {
    std::string label;
    Zarn::M4 matrix;
    Zarn::V3 in;
    Zarn::V3 expected;
  };
  std::vector<PointCase> cases;
  cases.push_back({"translate", Zarn::TranslationM4(t, 1, 2, 3), {1, 1, 1}, {2, 3, 4}});
  cases.push_back({"rotate z turns +x to +y", r, {1, 0, 0}, {0, 1, 0}});
  // (1,0,0) moved to (2,0,0), then turned to (0,2,0).
  cases.push_back({"translate then rotate", Zarn::MulM4(tmp, Zarn::TranslationM4(t, 1, 0, 0), r), {1, 0, 0}, {0, 2, 0}});
  // (1,0,0) turned to (0,1,0), then moved to (1,1,0).
  cases.push_back({"rotate then translate", Zarn::MulM4(tmp, r, Zarn::TranslationM4(t, 1, 0, 0)), {1, 0, 0}, {1, 1, 0}});
  cases.push_back({"scale then translate", Zarn::MulM4(tmp, s, Zarn::TranslationM4(t, 1, 1, 1)), {1, 1, 1}, {3, 4, 5}});
  // Turning about the point (1, 1): (2, 1) goes to (1, 2).
  Zarn::M4 aboutPoint;
  // Move the centre to the origin, turn, move back: (2, 1) goes to (1, 0), then (0, 1), then (1,
  // 2). The inner product lands in tmp, which is then the left operand of the outer one.
  Zarn::MulM4(aboutPoint, Zarn::MulM4(tmp, back, r), forth);
  cases.push_back({"rotate about a point", aboutPoint, {2, 1, 5}, {1, 2, 5}});

  for (const PointCase& c : cases) {
    const Zarn::V3 p = TransformPoint(c.in, c.matrix);
    EXPECT_NEAR(p.x, c.expected.x, 1e-6f) << c.label;
    EXPECT_NEAR(p.y, c.expected.y, 1e-6f) << c.label;
    EXPECT_NEAR(p.z, c.expected.z, 1e-6f) << c.label;
  }
}

// A quaternion and its negative are the same rotation, so a negative dot product means that the
// blend has to flip one side to take the short way. Half of a 90 degree turn is 45 degrees, stored
// as the sine and cosine of 22.5. Note the argument order: start, t, output, end.
TEST(EngineMath, SlerpFollowsTheShortArcAndNormalises)
{
  const Zarn::Qt identity{0, 0, 0, 1};
  const Zarn::Qt quarterZ{0, 0, kHalfSqrt2, kHalfSqrt2};        // 90 degrees about z
  const Zarn::Qt quarterZFlipped{0, 0, -kHalfSqrt2, -kHalfSqrt2}; // the same turn, other sign
  const Zarn::Qt diagonal{0.5f, 0.5f, 0.5f, 0.5f};
  const Zarn::Qt diagonalFlipped{-0.5f, -0.5f, -0.5f, -0.5f};

  struct SlerpCase {
    std::string label;
    Zarn::Qt a;
    float t;
    Zarn::Qt b;
    Zarn::Qt expected;
  };
  // For the opposite pair the plain blend at a quarter gives 0.75 x 0.5 - 0.25 x 0.5 = 0.125 x 2 =
  // 0.25 in each component, a length of 0.5, which normalises back to 0.5 each. Half way the sum
  // is zero, has no direction and stays zero.
  const std::vector<SlerpCase> cases = {
      {"start", identity, 0.0f, quarterZ, identity},
      {"end", identity, 1.0f, quarterZ, quarterZ},
      {"half way is 45 degrees", identity, 0.5f, quarterZ, {0, 0, kSin22, kCos22}},
      // Negative dot: a's weight is negated, so the result lies on b's side.
      {"half way, negative dot", identity, 0.5f, quarterZFlipped, {0, 0, -kSin22, -kCos22}},
      {"end, negative dot", identity, 1.0f, quarterZFlipped, quarterZFlipped},
      {"start, negative dot gives the negated a", identity, 0.0f, quarterZFlipped, {0, 0, 0, -1}},
      {"long a is normalised", {0, 0, 0, 2}, 0.0f, {0, 0, 1, 0}, identity},
      // Nearly parallel: linear blend (0, 0, 0.0005, 0.99999975), then normalised.
      {"nearly parallel", identity, 0.5f, {0, 0, 0.001f, 0.9999995f}, {0, 0, 0.0005f, 1.0f}},
      // Opposite quaternions take the linear branch without sign correction.
      {"opposite, half way is zero", diagonal, 0.5f, diagonalFlipped, {0, 0, 0, 0}},
      {"opposite, quarter way shrinks then normalises", diagonal, 0.25f, diagonalFlipped, diagonal},
  };
  for (const SlerpCase& c : cases) {
    Zarn::Qt out{9, 9, 9, 9};
    Zarn::Qt& result = Zarn::SlerpQt(c.a, c.t, out, c.b);
    EXPECT_EQ(&result, &out) << c.label;
    EXPECT_NEAR(out.x, c.expected.x, 1e-6f) << c.label;
    EXPECT_NEAR(out.y, c.expected.y, 1e-6f) << c.label;
    EXPECT_NEAR(out.z, c.expected.z, 1e-6f) << c.label;
    EXPECT_NEAR(out.w, c.expected.w, 1e-6f) << c.label;
  }
}

// The start is also the output here, so its components must be read before the first one is
// written.
TEST(EngineMath, SlerpMayWriteOverItsStart)
{
  // Blending a target towards a sample writes the target in place.
  Zarn::Qt target{0, 0, 0, 1};
  Zarn::SlerpQt(target, 0.5f, target, Zarn::Qt{0, 0, kHalfSqrt2, kHalfSqrt2});
  EXPECT_NEAR(target.z, kSin22, 1e-6f);
  EXPECT_NEAR(target.w, kCos22, 1e-6f);
}

// Covers both ends of the valid range, -1 and 1, where the result must reach pi and 0, and a
// negative value between them.
TEST(EngineMath, AcosOfKnownCosines)
{
  const struct {
    float x, expected;
  } cases[] = {{1.0f, 0.0f}, {0.5f, kPi / 3}, {0.0f, kPi / 2}, {-kHalfSqrt2, 3 * kPi / 4}, {-1.0f, kPi}};
  for (const auto& c : cases)
    EXPECT_NEAR(Zarn::Acos(c.x), c.expected, 1e-6f) << "acos " << c.x;
}

// A channel is limited to 0..1, multiplied by 255 and cut, not rounded: 0.5 gives 127.5 and so
// 127, 0.996 gives 253.98 and so 253. Not-a-number becomes 0, while the infinities go to the
// nearer end.
TEST(EngineMath, PackColorClampsScalesAndTruncates)
{
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* label;
    Zarn::V4 colour;
    uint8_t expected[4];
  } cases[] = {
      {"clamped and half truncated", {1.2f, -0.5f, 0.5f, 1.0f}, {255, 0, 127, 255}},
      {"in range", {0.0f, 0.2f, 0.999f, 0.004f}, {0, 51, 254, 1}},
      {"just below a step", {0.0039f, 0.996f, 1.0f, 0.0f}, {0, 253, 255, 0}},
      {"not a number and infinities", {nan, inf, -inf, nan}, {0, 255, 0, 0}},
  };
  for (const auto& c : cases) {
    uint8_t out[4] = {9, 9, 9, 9};
    EXPECT_EQ(Zarn::PackColor(out, c.colour), out) << c.label;
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(out[i], c.expected[i]) << c.label << " channel " << i;
  }
}

TEST(EngineMath, UnpackColorScalesBytesToUnits)
{
  const uint8_t bytes[4] = {255, 0, 128, 1};
  Zarn::V4 out;
  EXPECT_EQ(&Zarn::UnpackColor(bytes, out), &out);
  EXPECT_NEAR(out.x, 1.0f, 1e-6f);
  EXPECT_EQ(out.y, 0.0f);
  EXPECT_NEAR(out.z, 128.0f / 255.0f, 1e-6f);
  EXPECT_NEAR(out.w, 1.0f / 255.0f, 1e-9f);
}

// Because packing cuts off the fraction, a byte whose unpacked value times 255 fell just short of
// a whole number would come back one lower. Trying the 256 values shows that none does.
TEST(EngineMath, EveryByteSurvivesUnpackAndPack)
{
  for (int value = 0; value < 256; ++value) {
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(255 - value), uint8_t(value), uint8_t(value)};
    Zarn::V4 colour;
    uint8_t back[4];
    Zarn::PackColor(back, Zarn::UnpackColor(bytes, colour));
    for (int i = 0; i < 4; ++i)
      ASSERT_EQ(back[i], bytes[i]) << "byte " << int(bytes[i]);
  }
}

} // namespace

TEST(SaturatingCast, NanIsZeroAndValuesBeyondTheTypeStopAtItsEnds)
{
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    int asInt;
    uint32_t asUnsigned;
  } cases[] = {
      {nan, 0, 0u},
      {inf, INT32_MAX, UINT32_MAX},
      {-inf, INT32_MIN, 0u},
      {1e30, INT32_MAX, UINT32_MAX},
      {-2147483649.0, INT32_MIN, 0u},
      {2147483647.0, INT32_MAX, 2147483647u},
      {-3.75, -3, 0u},
      {3.75, 3, 3u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Zarn::SaturatingCast<int>(c.value), c.asInt) << c.value;
    EXPECT_EQ(Zarn::SaturatingCast<uint32_t>(c.value), c.asUnsigned) << c.value;
  }
  // INT64_MAX has no exact double and rounds up to 2^63, so the upper limit needs its own check
  // for 64 bits. 9.3e18 lies just above it.
  EXPECT_EQ(Zarn::SaturatingCast<int64_t>(9.3e18), INT64_MAX);
}
