/*
 * Checks how views and the shared sizes they refer to are changed through posted commands.
 * PostCommand queues a command in a ring of limited size, and ProcessCommands later applies the
 * queue in posting order to the global records. The same call also brings sizes and view
 * rectangles in line with the back buffer and viewport. Most tests call it directly on made-up
 * screen values, while the last one lets BeginFrame do it.
 */
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Zarn/RenderTestSupport.h"

#include "ZarN/Multiview.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZRenderDevice.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

namespace MV = Zarn::Multiview;

// For the size commands a and b are width and height. The defaults serve commands that need no
// size, view name or line.
MV::SCommand Command(int kind, const char* sizeName, const char* viewName = nullptr, uint32_t a = 0, uint32_t b = 0,
                     int line = 0)
{
  MV::SCommand command;
  command.kind = kind;
  command.sizeName = sizeName;
  command.viewName = viewName;
  command.valueA = a;
  command.valueB = b;
  // File and line identify the poster, and the fatal messages print them, as in
  // Game/Views.cpp(42).
  command.file = "Game/Views.cpp";
  command.line = line;
  return command;
}

std::vector<std::string> ViewNames()
{
  std::vector<std::string> names;
  for (int i = 0; i < MV::GetViewCount(); ++i) {
    // Each view stores its own position, which has to be renumbered when an earlier view is
    // removed.
    EXPECT_EQ(MV::GetView(i)->index, uint32_t(i));
    names.push_back(MV::GetView(i)->name);
  }
  return names;
}

class Multiview : public ::testing::Test {
protected:
  void SetUp() override { Zarn::ResetEngineStateForTests(); }
  void TearDown() override { Zarn::ResetEngineStateForTests(); }

  // Writes the screen values straight into the engine's globals, so no device has to be created.
  static void Screen(int width, int height, uint32_t x, uint32_t y, uint32_t w, uint32_t h)
  {
    Zarn::g_Device.backBufferWidth = width;
    Zarn::g_Device.backBufferHeight = height;
    Zarn::g_Engine.viewportX = x;
    Zarn::g_Engine.viewportY = y;
    Zarn::g_Engine.viewportWidth = w;
    Zarn::g_Engine.viewportHeight = h;
  }
};

TEST_F(Multiview, AnEmptyRingChangesNothing)
{
  MV::ProcessCommands();
  EXPECT_EQ(MV::GetViewCount(), 0);
  EXPECT_EQ(MV::GetSharedSizeCount(), 0);
}

TEST_F(Multiview, TheFirstViewFollowsTheBackBufferAndTheViewport)
{
  Screen(1920, 1080, 240, 0, 1440, 1080);
  // The posted 640 x 480 does not last: the same ProcessCommands call replaces it with the back
  // buffer's size.
  ASSERT_TRUE(MV::PostCommand(Command(MV::cmd_AddSharedSize, "Main", nullptr, 640, 480)));
  ASSERT_TRUE(MV::PostCommand(Command(MV::cmd_AddView, "Main", "Left")));
  MV::ProcessCommands();
  MV::SSharedSize* main = MV::FindSharedSize("Main");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->width, 1920u);
  EXPECT_EQ(main->height, 1080u);
  MV::SView* left = MV::FindView("Left");
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->sharedSize, main);
  // The edges are fractions of the back buffer: 240 / 1920 = 0.125 and (240 + 1440) / 1920 =
  // 0.875.
  EXPECT_FLOAT_EQ(left->left, 0.125f);
  EXPECT_FLOAT_EQ(left->right, 0.875f);
  EXPECT_FLOAT_EQ(left->top, 0.0f);
  EXPECT_FLOAT_EQ(left->bottom, 1.0f);
  // The camera was made with the viewport's aspect.
  EXPECT_FLOAT_EQ(left->camera.tanHalfFovY, std::tan(3.14159265f / 8));
  // The vertical field of view is 45 degrees, half of which is pi / 8, and the horizontal tangent
  // is wider by 1440 / 1080 = 4 / 3.
  EXPECT_FLOAT_EQ(left->camera.tanHalfFovX, std::tan(3.14159265f / 8) * (1440.0f / 1080.0f));
  EXPECT_FLOAT_EQ(left->camera.nearPlane, 0.01f);
  EXPECT_FLOAT_EQ(left->camera.farPlane, 1000.0f);

  // A resize reaches the view at the next frame start.
  Screen(800, 600, 0, 100, 800, 400);
  // The ring is empty by now, so the update does not depend on a command being posted.
  MV::ProcessCommands();
  EXPECT_EQ(main->width, 800u);
  EXPECT_FLOAT_EQ(left->top, 100.0f / 600.0f);
  EXPECT_FLOAT_EQ(left->bottom, 500.0f / 600.0f);
}

TEST_F(Multiview, SetAndRemoveCommandsActOnTheNamedRecords)
{
  // With an empty screen the sizes stay as the commands set them.
  Screen(0, 0, 0, 0, 0, 0);
  MV::PostCommand(Command(MV::cmd_AddSharedSize, "A", nullptr, 1, 2));
  MV::PostCommand(Command(MV::cmd_AddSharedSize, "A", nullptr, 3, 4)); // a second record of the name
  MV::PostCommand(Command(MV::cmd_AddSharedSize, "B", nullptr, 5, 6));
  // Changes the first record of that name, so the second A keeps its 3 x 4.
  MV::PostCommand(Command(MV::cmd_SetSharedSize, "A", nullptr, 7, 8));
  MV::PostCommand(Command(MV::cmd_RemoveSharedSize, "B"));
  MV::PostCommand(Command(99, "Nothing")); // unknown kinds are consumed
  MV::ProcessCommands();
  ASSERT_EQ(MV::GetSharedSizeCount(), 2);
  EXPECT_EQ(MV::GetSharedSize(0)->width, 7u);
  EXPECT_EQ(MV::GetSharedSize(0)->height, 8u);
  EXPECT_EQ(MV::GetSharedSize(1)->width, 3u);
  EXPECT_EQ(MV::GetSharedSize(1)->index, 1u);
}

TEST_F(Multiview, RemovingAMiddleViewMovesTheLaterOnesDown)
{
  Screen(64, 64, 0, 0, 64, 64);
  // Posted ahead of the views, because adding a view whose shared size does not exist is fatal.
  MV::PostCommand(Command(MV::cmd_AddSharedSize, "Main", nullptr, 64, 64));
  for (const char* name : {"One", "Two", "Three"})
    MV::PostCommand(Command(MV::cmd_AddView, "Main", name));
  MV::ProcessCommands();
  // Points into the view's own record, so removing the view has to clear it or it would dangle.
  Zarn::g_pCurrentCamera = &MV::FindView("Two")->camera;
  MV::PostCommand(Command(MV::cmd_RemoveView, nullptr, "Two"));
  MV::ProcessCommands();
  EXPECT_EQ(ViewNames(), (std::vector<std::string>{"One", "Three"}));
  EXPECT_EQ(Zarn::g_pCurrentCamera, nullptr) << "the removed view's camera was current";
}

TEST_F(Multiview, MissingRecordsStopTheProgramNamingThePoster)
{
  MV::PostCommand(Command(MV::cmd_RemoveView, nullptr, "Ghost", 0, 0, 42));
  SR_EXPECT_FATAL(MV::ProcessCommands(), "\nGame/Views.cpp(42): View named \"Ghost\" not found");
  for (int kind : {MV::cmd_RemoveSharedSize, MV::cmd_SetSharedSize, MV::cmd_AddView}) {
    // The failed command must already be out of the ring, or this round would report the earlier
    // one again.
    MV::PostCommand(Command(kind, "Nowhere", "View", 0, 0, 7));
    SR_EXPECT_FATAL(MV::ProcessCommands(), "\nGame/Views.cpp(7): SharedSize named \"Nowhere\" not found");
  }
  // The lock was released on the way out: posting still works.
  EXPECT_TRUE(MV::PostCommand(Command(MV::cmd_AddSharedSize, "Main")));
}

TEST_F(Multiview, TheRingHoldsFifteenCommandsAndKeepsTheirOrderAcrossTheWrap)
{
  Screen(0, 0, 0, 0, 0, 0);
  std::vector<std::string> names;
  // Filled completely before c_str() is taken, since a growing vector would invalidate the
  // pointers given to the commands.
  for (int i = 0; i < 40; ++i)
    names.push_back("S" + std::to_string(i));
  int posted = 0;
  for (; posted < 15; ++posted)
    ASSERT_TRUE(MV::PostCommand(Command(MV::cmd_AddSharedSize, names[size_t(posted)].c_str())));
  // A full ring refuses the command instead of overwriting an old one, and the name is missing
  // from the final list.
  EXPECT_FALSE(MV::PostCommand(Command(MV::cmd_AddSharedSize, "Overflow")));
  MV::ProcessCommands();
  // The write index now wraps past the last slot.
  for (; posted < 35; ++posted) {
    ASSERT_TRUE(MV::PostCommand(Command(MV::cmd_AddSharedSize, names[size_t(posted)].c_str())));
    // Empties the ring after S21 and S28, seven commands each time. The last six, S29 to S34, wait
    // for the call after the loop.
    if (posted % 7 == 0)
      MV::ProcessCommands();
  }
  MV::ProcessCommands();
  ASSERT_EQ(MV::GetSharedSizeCount(), 35);
  for (int i = 0; i < 35; ++i)
    EXPECT_EQ(MV::GetSharedSize(i)->name, names[size_t(i)]);
}

class MultiviewFrames : public RenderTest {};

TEST_F(MultiviewFrames, FrameStartAppliesThePostedCommands)
{
  StartEngine();
  MV::PostCommand(Command(MV::cmd_AddSharedSize, "Main", nullptr, 1, 1));
  MV::PostCommand(Command(MV::cmd_AddView, "Main", "Screen"));
  // Posting alone changes nothing until a frame begins.
  EXPECT_EQ(MV::GetViewCount(), 0);
  ASSERT_TRUE(Zarn::Render::BeginFrame());
  Zarn::Render::EndFrame();
  ASSERT_EQ(MV::GetViewCount(), 1);
  // The posted 1 x 1 has given way to the 64 x 64 back buffer.
  EXPECT_EQ(MV::GetSharedSize(0)->width, 64u);
  EXPECT_EQ(MV::GetSharedSize(0)->height, 64u);
}

} // namespace
