/*
 * Reads spline files into paths, each with its points, its length and a curve record built from
 * those points. Load works strictly in file order and checks the bytes left before sizing a table
 * from a count it has read.
 */
#include "Framework/Resources/Spline/ulSpline.h"

#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <cmath>
#include <cstring>

namespace Ulmara {

namespace {

namespace vfs = Zarn::VirtualFileSystem;

float Distance(const Zarn::V4& a, const Zarn::V4& b)
{
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Bytes of a path record before its points, and of one point.
constexpr uint64_t kPathHeaderSize = 8;
// 64-bit, so that a 32-bit count times a record size cannot wrap and slip past the check on the
// bytes left.
constexpr uint64_t kPointSize = 16;

} // namespace

void CSplineCurve::Build(const std::vector<Zarn::V4>& points)
{
  if (points.size() == 2) {
    const Zarn::V4& a = points[0];
    const Zarn::V4& b = points[1];
    // For (0,0,0) and (10,0,0) the midpoint is (5,0,0), which gives three control points and an
    // m_end of 2.
    const Zarn::V4 mid{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f, 0.0f};
    m_controlPoints = {a, mid, b};
  } else {
    m_controlPoints = points;
  }
  m_controlPointCount = static_cast<uint32_t>(m_controlPoints.size());
  m_start = 0.0f;
  m_weightA = 1.0f;
  m_weightB = 1.0f;
  m_end = static_cast<float>(m_controlPointCount) - 1.0f;
  std::memset(m_work, 0, sizeof m_work);
  m_prepared = false;
  for (auto& sub : m_subCurves)
    sub.reset();
}

void CSplineSet::Load(const char* path)
{
  vfs::CScopedFile file(vfs::OpenOrFail(path));

  char label[50];
  file->ReadString(label, sizeof label);
  const int32_t version = file->ReadInt32();
  if (version != kVersion)
    ZARN_FATAL("Incorrect spline version, theirs %d - ours %d", version, kVersion);

  m_paths.clear();
  m_pathCount = 0;
  const uint32_t count = static_cast<uint32_t>(file->ReadInt32());
  // Must come before the resize: a damaged or negative count, huge once unsigned, stops here
  // instead of being allocated.
  file->RequireLeft(count * kPathHeaderSize);
  m_paths.resize(count);
  m_pathCount = count;

  for (uint32_t i = 0; i < count; ++i) {
    SSplinePath& spline = m_paths[i];
    spline.closed = file->ReadInt32() != 0;
    const uint32_t filePoints = static_cast<uint32_t>(file->ReadInt32());
    if (filePoints == 0)
      ZARN_FATAL("SPline[%d] contains zero points", static_cast<int>(i));
    file->RequireLeft(filePoints * kPointSize);

    // A closed square of side 10 has 4 points in the file and 5 here; the repeated first point
    // brings the closing side into the length, 40 instead of 30.
    spline.pointCount = filePoints + (spline.closed ? 1 : 0);
    spline.points.assign(spline.pointCount, {});
    for (uint32_t p = 0; p < filePoints; ++p) {
      Zarn::V4& point = spline.points[p];
      point.x = file->ReadFloat();
      point.y = file->ReadFloat();
      point.z = file->ReadFloat();
      // Still has to be read, to reach the next 16-byte point; w keeps the zero from the assign
      // above.
      file->ReadInt32(); // unused
    }
    if (spline.closed)
      spline.points.back() = spline.points.front();

    spline.length = 0.0f;
    for (uint32_t p = 1; p < spline.pointCount; ++p)
      spline.length += Distance(spline.points[p], spline.points[p - 1]);

    spline.curve = std::make_unique<CSplineCurve>();
    spline.curve->Build(spline.points);
  }
}

} // namespace Ulmara
