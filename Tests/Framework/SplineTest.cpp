/*
 * Builds spline files in memory, writes them to the fixture's data folder and checks what
 * CSplineSet::Load makes of them. Good files are checked for stored points, path length and the
 * curve built for each path, bad ones for the fatal message. Every load goes into a fresh set, so
 * no test depends on another, and a file has to be written before Load opens it by the same
 * relative name.
 */
#include "Tests/Common/DataFileFixture.h"

#include "Framework/Resources/Spline/ulSpline.h"
#include "Tools/SplineWriter.h"

#include <cmath>

namespace {

using Ulmara::CSplineSet;

class SplineTest : public DataFileFixture {
protected:
  CSplineSet Load(const std::vector<Tools::SSplinePathFile>& paths, const std::string& label = "Splines")
  {
    Write("Splines/Path.spl", Tools::MakeSplineFile(paths, 102, label));
    CSplineSet set;
    set.Load("Splines/Path.spl");
    return set;
  }
};

void ExpectPoint(const Zarn::V4& p, float x, float y, float z)
{
  EXPECT_EQ(p.x, x);
  EXPECT_EQ(p.y, y);
  EXPECT_EQ(p.z, z);
  EXPECT_EQ(p.w, 0.0f);
}

TEST_F(SplineTest, ClosedPathRepeatsItsFirstPoint)
{
  // The sides are 3, 4 and 5 long, so the length is 12. One point more than the input is stored,
  // and the curve ends at 3, the number of segments between its four control points.
  const CSplineSet set = Load({{true, {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}}});
  ASSERT_EQ(set.m_pathCount, 1u);
  const Ulmara::SSplinePath& path = set.m_paths[0];
  EXPECT_TRUE(path.closed);
  ASSERT_EQ(path.pointCount, 4u);
  ASSERT_EQ(path.points.size(), 4u);
  ExpectPoint(path.points[3], 0, 0, 0);
  EXPECT_FLOAT_EQ(path.length, 3.0f + 4.0f + 5.0f) << "the closing segment counts";
  EXPECT_EQ(path.curve->m_controlPointCount, 4u);
  EXPECT_EQ(path.curve->m_end, 3.0f);
}

TEST_F(SplineTest, OpenPathKeepsItsPoints)
{
  // The first path runs 2 along z and then 3 along y, so its length is 5, and its three points
  // give a curve range of 0 to 2. A path of a single point is valid and has length 0.
  const CSplineSet set = Load({{false, {{0, 0, 0}, {0, 0, 2}, {0, 3, 2}}}, {false, {{1, 1, 1}}}});
  ASSERT_EQ(set.m_pathCount, 2u);
  EXPECT_EQ(set.m_paths[0].pointCount, 3u);
  EXPECT_FLOAT_EQ(set.m_paths[0].length, 5.0f);
  const Ulmara::CSplineCurve& curve = *set.m_paths[0].curve;
  EXPECT_EQ(curve.m_start, 0.0f);
  EXPECT_EQ(curve.m_weightA, 1.0f);
  EXPECT_EQ(curve.m_weightB, 1.0f);
  EXPECT_EQ(curve.m_end, 2.0f);
  EXPECT_FALSE(curve.m_prepared);
  for (const auto& sub : curve.m_subCurves)
    EXPECT_EQ(sub, nullptr);
  EXPECT_EQ(set.m_paths[1].pointCount, 1u);
  EXPECT_EQ(set.m_paths[1].length, 0.0f);
}

TEST_F(SplineTest, TwoPointsGetAMidpointControl)
{
  struct Case {
    bool closed;
    uint32_t stored;
  };
  // The open path stores its 2 points, and its curve gains (1, 2, 3), halfway between them, as a
  // third control point. The closed path already has 3 points through the repeated first one, so
  // no midpoint is added.
  for (const Case& c : {Case{false, 2}, Case{true, 3}}) {
    SCOPED_TRACE(c.closed);
    const CSplineSet set = Load({{c.closed, {{0, 0, 0}, {2, 4, 6}}}});
    const Ulmara::SSplinePath& path = set.m_paths[0];
    ASSERT_EQ(path.pointCount, c.stored);
    const Ulmara::CSplineCurve& curve = *path.curve;
    ASSERT_EQ(curve.m_controlPointCount, 3u);
    ExpectPoint(curve.m_controlPoints[0], 0, 0, 0);
    if (c.closed) {
      // Three stored points are copied as they are.
      ExpectPoint(curve.m_controlPoints[1], 2, 4, 6);
      ExpectPoint(curve.m_controlPoints[2], 0, 0, 0);
    } else {
      ExpectPoint(curve.m_controlPoints[1], 1, 2, 3);
      ExpectPoint(curve.m_controlPoints[2], 2, 4, 6);
    }
  }
}

TEST_F(SplineTest, LongLabelIsSkipped)
{
  // The label stands ahead of the path data, so a reader that misjudged its length would get wrong
  // counts and coordinates.
  const CSplineSet set = Load({{false, {{5, 6, 7}}}}, std::string(60, 'L'));
  ASSERT_EQ(set.m_pathCount, 1u);
  ExpectPoint(set.m_paths[0].points[0], 5, 6, 7);
}

TEST_F(SplineTest, Version101IsRefused)
{
  Write("Old.spl", Tools::MakeSplineFile({{false, {{0, 0, 0}}}}, 101));
  CSplineSet set;
  SR_EXPECT_FATAL(set.Load("Old.spl"), "Incorrect spline version, theirs 101 - ours 102");
}

TEST_F(SplineTest, PathWithoutPointsIsRefused)
{
  // The empty path is the second one, and the message counts from zero.
  Write("Empty.spl", Tools::MakeSplineFile({{false, {{0, 0, 0}}}, {true, {}}}));
  CSplineSet set;
  SR_EXPECT_FATAL(set.Load("Empty.spl"), "SPline[1] contains zero points");
}

TEST_F(SplineTest, MissingAndShortFilesAreRefused)
{
  CSplineSet set;
  SR_EXPECT_FATAL(set.Load("Splines/None.spl"), "Failed to open \"Splines/None.spl\"");
  ExpectEveryCutFatal("Cut.spl", Tools::MakeSplineFile({{true, {{0, 0, 0}, {1, 0, 0}}}, {false, {{2, 2, 2}}}}),
                      [] {
                        CSplineSet cut;
                        cut.Load("Cut.spl");
                      });
}

TEST_F(SplineTest, HugeCountsAreRefusedBeforeAllocating)
{
  // Both files end right after a huge count. Load has to report the end of the file instead of
  // first reserving room for 0xFFFFFFFF paths or 0x10000000 points.
  Tools::ByteOut paths;
  paths.String("x");
  paths.I32(102);
  paths.U32(0xFFFFFFFF);
  Write("HugePaths.spl", paths.Get());
  Tools::ByteOut points;
  points.String("x");
  points.I32(102);
  points.U32(1);
  points.U32(0);
  points.U32(0x10000000);
  Write("HugePoints.spl", points.Get());
  for (const char* name : {"HugePaths.spl", "HugePoints.spl"}) {
    CSplineSet set;
    SR_EXPECT_FATAL(set.Load(name), "End of file on \"Win8Dir(");
  }
}

} // namespace
