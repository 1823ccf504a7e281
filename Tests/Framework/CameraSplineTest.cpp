/*
 * Writes camera files with the tools' writer, loads them through CCameraSpline and compares the
 * result field by field. Versions 101 and 102 are accepted and differ in how the field of view is
 * stored; other versions, missing files and files that end early are fatal. Because records follow
 * one another without gaps, several tests add a second camera to show that the first was read to
 * exactly its end.
 */
#include "Tests/Common/DataFileFixture.h"

#include "Framework/Resources/Camera/ulCameraSpline.h"
#include "Tools/CameraWriter.h"

#include <cmath>
#include <limits>

namespace {

using Ulmara::CCameraSpline;

class CameraSplineTest : public DataFileFixture {
protected:
  // Nearly every field gets a value of its own, so two fields read in the wrong order show up as a
  // mismatch.
  static Tools::SCameraRecord Camera(const std::string& name, int32_t kind)
  {
    Tools::SCameraRecord camera;
    camera.length = 10;
    camera.name = name;
    camera.kind = kind;
    camera.a = 0x01020304;
    camera.b = 5;
    camera.fieldOfView = 0.75f;
    camera.c = 6;
    camera.d = 7;
    camera.e = 8.5f;
    camera.f = -9.5f;
    camera.target = {1.0f, 2.0f, 3.0f};
    // Two keys here against one in keys2, so the tests can tell which count the time step is taken
    // from.
    camera.keys1 = {{1, 2, 3, 4, 5, 6, 7, 8}, {11, 12, 13, 14, 15, 16, 17, 18}};
    camera.keys2 = {{21, 22, 23, 24, 25, 26, 27, 28}};
    return camera;
  }

  CCameraSpline Load(const std::vector<Tools::SCameraRecord>& cameras, int32_t version = 102)
  {
    Write("Cameras/Intro.cam", Tools::MakeCameraFile(cameras, version));
    CCameraSpline spline;
    spline.Load("Cameras/Intro.cam");
    return spline;
  }
};

TEST_F(CameraSplineTest, Version102ReadsEveryField)
{
  Tools::SCameraRecord second = Camera("Second", 1);
  second.length = 30;
  const CCameraSpline spline = Load({Camera("Main", 0), second});

  ASSERT_EQ(spline.m_cameraCount, 2u);
  EXPECT_EQ(spline.m_length, 30.0f) << "the spline keeps the last camera's length";
  const Ulmara::SSplineCamera& camera = *spline.m_cameras[0];
  EXPECT_STREQ(camera.name, "Main");
  EXPECT_EQ(camera.kind, 0);
  EXPECT_EQ(camera.a, 0x01020304u);
  EXPECT_EQ(camera.b, 5u);
  EXPECT_EQ(camera.fieldOfView, 0.75f);
  EXPECT_EQ(camera.c, 6u);
  EXPECT_EQ(camera.d, 7u);
  EXPECT_EQ(camera.e, 8.5f);
  EXPECT_EQ(camera.f, -9.5f);
  EXPECT_EQ(camera.target.x, 1.0f);
  EXPECT_EQ(camera.target.z, 3.0f);
  ASSERT_EQ(camera.keyCount1, 2u);
  ASSERT_EQ(camera.keyCount2, 1u);
  // A key is eight floats in the file but nine in memory: file values 0 to 3 keep their index,
  // element 4 stays 0, and values 4 to 7 move up to 5 to 8.
  const std::array<float, 9> key{11, 12, 13, 14, 0, 15, 16, 17, 18};
  EXPECT_EQ(camera.keys1[1], key) << "element 4 is not in the file";
  EXPECT_EQ(camera.keys2[0][8], 28.0f);
  EXPECT_EQ(camera.timeStep, 5.0f) << "length 10 over the larger key count 2";
  // The second camera has length 30 and the same larger key count of 2, so 30 / 2 = 15.
  EXPECT_EQ(spline.m_cameras[1]->timeStep, 15.0f);
}

TEST_F(CameraSplineTest, Version101FieldOfViewIsConverted)
{
  Tools::SCameraRecord camera = Camera("Old", 1);
  camera.fieldOfView = 1.5707964f;
  const CCameraSpline spline = Load({camera}, 101);
  ASSERT_EQ(spline.m_cameraCount, 1u);
  // A version 101 angle is converted while loading, whereas the version 102 test gets its 0.75
  // back unchanged.
  EXPECT_NEAR(spline.m_cameras[0]->fieldOfView, 1.2870022f, 1e-6f);
  EXPECT_EQ(spline.m_cameras[0]->c, 6u) << "no extra word before the field of view";
  EXPECT_EQ(spline.m_cameras[0]->keys2[0][0], 21.0f);
}

TEST_F(CameraSplineTest, OtherKindsReadNoTarget)
{
  // Kind 1 has no target in its record, so the loaded one stays zero although the helper sets {1,
  // 2, 3}. Kind 0 after it does have one.
  const CCameraSpline spline = Load({Camera("Free", 1), Camera("Next", 0)});
  const Ulmara::SSplineCamera& camera = *spline.m_cameras[0];
  EXPECT_EQ(camera.target.x, 0.0f);
  EXPECT_EQ(camera.target.y, 0.0f);
  EXPECT_EQ(camera.target.z, 0.0f);
  EXPECT_STREQ(spline.m_cameras[1]->name, "Next") << "the record after it starts in the right place";
  EXPECT_EQ(spline.m_cameras[1]->target.y, 2.0f);
}

TEST_F(CameraSplineTest, RotationGivesUpVector)
{
  // A quarter turn has a half angle of 45 degrees, whose sine and cosine are both sqrt(0.5).
  const float h = std::sqrt(0.5f);
  struct Case {
    Zarn::Qt rotation;
    Zarn::V4 up;
  };
  const Case cases[] = {
      {{0, 0, 0, 1}, {0, 1, 0, 0}},
      {{h, 0, 0, h}, {0, 0, -1, 0}}, // a quarter turn about x tips y onto -z
      {{0, 0, h, h}, {1, 0, 0, 0}},  // about z: y onto x
      {{0, 1, 0, 0}, {0, 1, 0, 0}},  // half turn about y keeps y
  };
  // The quarter turns fix the direction of rotation. The usual product q * v * conj(q) would take
  // y to +z for {h, 0, 0, h}, with 2 * h * h = 1; the expected -z means that up follows the
  // inverse turn. The identity and the half turn come out the same either way.
  for (const Case& c : cases) {
    Tools::SCameraRecord camera = Camera("Rot", 1);
    camera.rotation = c.rotation;
    const CCameraSpline spline = Load({camera});
    const Zarn::V4& up = spline.m_cameras[0]->up;
    EXPECT_NEAR(up.x, c.up.x, 1e-6f);
    EXPECT_NEAR(up.y, c.up.y, 1e-6f);
    EXPECT_NEAR(up.z, c.up.z, 1e-6f);
    EXPECT_EQ(up.w, 0.0f);
  }
}

TEST_F(CameraSplineTest, LongNameKeepsFortyNineCharacters)
{
  const std::string name(60, 'n');
  const CCameraSpline spline = Load({Camera(name, 1)});
  // Of the 60 characters 49 are kept, and the other 11 must still be consumed up to the zero byte.
  EXPECT_EQ(std::string(spline.m_cameras[0]->name), name.substr(0, 49));
  EXPECT_EQ(spline.m_cameras[0]->kind, 1) << "the next field is read after the zero byte";
}

TEST_F(CameraSplineTest, NoKeysGiveUnboundedTimeStep)
{
  Tools::SCameraRecord camera = Camera("Still", 1);
  camera.keys1.clear();
  camera.keys2.clear();
  const CCameraSpline spline = Load({camera});
  // Both key counts are 0, so the length of 10 is divided by zero, which in float arithmetic gives
  // infinity rather than a trap.
  EXPECT_EQ(spline.m_cameras[0]->timeStep, std::numeric_limits<float>::infinity());
}

TEST_F(CameraSplineTest, OtherVersionsAreRefused)
{
  // The nearest versions on either side of the accepted 101 and 102.
  for (int32_t version : {100, 103}) {
    Write("Bad.cam", Tools::MakeCameraFile({Camera("A", 1)}, version));
    CCameraSpline spline;
    SR_EXPECT_FATAL(spline.Load("Bad.cam"), "Incorrect camera animation version, theirs " +
                                                std::to_string(version) + " - ours 102");
  }
}

TEST_F(CameraSplineTest, MissingAndShortFilesAreRefused)
{
  CCameraSpline spline;
  SR_EXPECT_FATAL(spline.Load("Cameras/None.cam"), "Failed to open \"Cameras/None.cam\"");
  for (int32_t version : {101, 102})
    ExpectEveryCutFatal("Cut.cam", Tools::MakeCameraFile({Camera("Main", 0), Camera("B", 1)}, version), [] {
      // A new spline for each cut, so nothing read from an earlier attempt carries over.
      CCameraSpline cut;
      cut.Load("Cut.cam");
    });
}

TEST_F(CameraSplineTest, HugeKeyCountIsRefusedBeforeAllocating)
{
  std::vector<uint8_t> bytes = Tools::MakeCameraFile({Camera("A", 1)});
  // The last camera ends with key count 2 and its one key.
  const size_t countAt = bytes.size() - 4 - 32;
  // The count is stored low byte first, so changing its fourth byte turns 1 into 0x7F000001, over
  // two billion keys of 32 bytes. The reader has to compare that with the bytes left before it
  // reserves memory.
  bytes[countAt + 3] = 0x7F;
  Write("Huge.cam", bytes);
  CCameraSpline spline;
  SR_EXPECT_FATAL(spline.Load("Huge.cam"), "End of file on \"Win8Dir(");
}

} // namespace
