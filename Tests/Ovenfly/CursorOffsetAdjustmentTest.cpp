/*
 * Checks how the cursor offset of a dragged part is found and applied. The first tests write a
 * restaurant's data file and read adjustments back by appliance name. The last one needs no file:
 * it passes an adjustment to the two functions that set a drag node's grab offset and expects the
 * same result from both, for mouse and touch.
 */
#include <string>
#include <vector>

#include "Framework/Layout/ulUserObject.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovCursorOffsetAdjustment.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Nodes/ovItemNode.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/GameDataTestSupport.h"
#include "Tools/GameXmlWriter.h"

namespace {

using namespace Ovenfly;
using Tools::AdditionalDataXml;
using Tools::XmlAttributes;

// Restaurant 22's additional data, written to disk and registered as the
// game registers it.
class CursorAdjustments : public GameDataTest {
protected:
  void Write(const AdditionalDataXml& data)
  {
    WriteXml("AdditionalData_Loc22", "AdditionalData_Loc22.xml", Tools::WriteAdditionalDataXml(data));
  }
  // The inner braces hold the appliance's own attributes; the adjustments follow as its child
  // rows.
  static AdditionalDataXml::Apparatus Entry(const char* name, std::vector<XmlAttributes> adjustments)
  {
    return {{{"Name", name}}, std::move(adjustments)};
  }
  static XmlAttributes Win8(const char* x, const char* y) { return {{"Platform", "Win8"}, {"X", x}, {"Y", y}}; }
};

TEST_F(CursorAdjustments, TheFirstMatchingApplianceAndItsFirstAdjustmentForThisPlatformCount)
{
  // The Win8() rows below count as matching just because this is the platform name in the tests.
  EXPECT_EQ(GetPlatformName(), "Win8");
  // Each row that must be passed over has its own number, so a wrong pick can be recognised: 9 has
  // no name, 8 differs in case, 7 names no platform, 6 names another, 5 is a second match and 4 a
  // second Cooker. Heap leaves out X, which then reads as 0.
  Write({{{{}, {Win8("9", "9")}}, // no name: passed over
          Entry("cooker", {Win8("8", "8")}),
          Entry("Cooker",
                {{{"X", "7"}, {"Y", "7"}}, {{"Platform", "Win10"}, {"X", "6"}}, Win8("0.25", "-0.5"), Win8("5", "5")}),
          Entry("Cooker", {Win8("4", "4")}),
          Entry("Heap", {{{"Platform", "Win8"}, {"Y", "0.125"}}}),
          Entry("Warmer", {{{"Platform", "Android"}, {"X", "3"}, {"Y", "3"}}})}});
  struct Case {
    const char* name;
    Ulmara::Vector2 adjustment;
  };
  const Case cases[] = {{"Cooker", {0.25f, -0.5f}}, {"Heap", {0.0f, 0.125f}}, {"Warmer", {0.0f, 0.0f}},
                        {"COOKER", {0.0f, 0.0f}},   {"Spawner", {0.0f, 0.0f}}};
  for (const Case& c : cases) {
    const Ulmara::Vector2 read = ReadCursorOffsetAdjustment(22, c.name);
    EXPECT_FLOAT_EQ(read.x, c.adjustment.x) << c.name;
    EXPECT_FLOAT_EQ(read.y, c.adjustment.y) << c.name;
  }
}

TEST_F(CursorAdjustments, WithoutTheListOrTheFileEveryApplianceKeepsNone)
{
  // The file exists here but has no list of appliances; restaurant 23 below has no file at all.
  Write({});
  EXPECT_FLOAT_EQ(ReadCursorOffsetAdjustment(22, "Cooker").x, 0.0f);

  LogLines().clear();
  // The sink is in place for this one read, so the single line expected below comes from the
  // missing file.
  Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
  const Ulmara::Vector2 read = ReadCursorOffsetAdjustment(23, "Cooker");
  Platform::System::SetLogSink(nullptr);
  EXPECT_FLOAT_EQ(read.x, 0.0f);
  EXPECT_FLOAT_EQ(read.y, 0.0f);
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_NE(LogLines()[0].find("AdditionalData_Loc23"), std::string::npos) << LogLines()[0];
}

// The lift is the same whichever pointer drags.
TEST(DragCursorOffset, LiftsByTheClampedHeightLessThePivotPlusTheAdjustmentForEveryPointer)
{
  struct Case {
    float height;
    float lift;
  };
  // The lifts fit a quarter of the height held between 0.065 and 0.09: 0.3 gives 0.075, while 0.2
  // would give 0.05 and 0.4 would give 0.1.
  const Case cases[] = {{0.2f, 0.065f}, {0.3f, 0.075f}, {0.4f, 0.09f}};
  const Ulmara::Vector2 pivot{0.02f, -0.01f}, adjustment{0.1f, 0.05f};
  // The pointer kind is a global, so it is put back at the end for the tests that follow.
  const bool wasMouse = g_bMousePointer;
  for (bool mouse : {true, false}) {
    g_bMousePointer = mouse;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.height << (mouse ? " mouse" : " touch"));
      Ulmara::Layout::CUserObject picture(nullptr);
      // The part has a vertical scale of 2, so the picture gets half the wanted height.
      picture.SetSize({0.1f, c.height / 2.0f});
      picture.SetPivotOffset(pivot);
      SItemObject part(true, &picture, -1, {0.0f, 0.0f}, {1.0f, 2.0f}, 0.0f);
      ASSERT_FLOAT_EQ(part.height, c.height) << "the picture's height times its own scale";
      CItemNode drag("Drag", nullptr, true), dragAt("DragAt", nullptr, true);
      // One function takes height and pivot from the part, the other gets them as arguments; both
      // have to agree.
      ApplyDragCursorOffset(drag, part, adjustment);
      ApplyDragCursorOffsetAt(dragAt, c.height, pivot, adjustment);
      EXPECT_FLOAT_EQ(drag.m_grabOffset.x, 0.1f - 0.02f);
      // The pivot is subtracted, so its y of -0.01 adds 0.01. For a height of 0.3 the sum is 0.075
      // + 0.035 + 0.01 + 0.05 = 0.17.
      EXPECT_FLOAT_EQ(drag.m_grabOffset.y, c.lift + 0.035f + 0.01f + 0.05f);
      EXPECT_FLOAT_EQ(dragAt.m_grabOffset.x, drag.m_grabOffset.x);
      EXPECT_FLOAT_EQ(dragAt.m_grabOffset.y, drag.m_grabOffset.y);
    }
  }
  g_bMousePointer = wasMouse;
}

} // namespace
