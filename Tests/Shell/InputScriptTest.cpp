/*
 * Parses small scripts of frame-stamped lines, checks the events that come out, then feeds them by
 * frame and watches where they land. A script goes through Parse or Load first and then through
 * Feed with rising frame numbers; a Feed hands over, in script order, what has fallen due since
 * the last one. Key, mouse and touch events end in the engine's global input state, while window,
 * text, dialog and screenshot lines go to callbacks that a test sets before feeding. The fixture
 * clears that global state around its test; the tests outside it stay with parsing and callbacks.
 */
#include "Shell/InputScript.h"

#include "Tests/Common/FatalCatcher.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZInput.h"

#include <gtest/gtest.h>

#include <fstream>
#include <utility>
#include <vector>

namespace {

// Twelve event lines give thirteen events, because "key" yields two. From there on an event's
// index is one ahead of its line: "4 key-down 0x41", the second event line, is events[2]. The
// comment and the blank line add nothing.
TEST(InputScript, ReadsEveryEventKindWithCommentsAndBlankLines)
{
  CInputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse("# skip the first logo\n"
                           "\n"
                           "3 key space\n"
                           "4 key-down 0x41   # A\n"
                           "4 key-up 65\n"
                           "5 key-down z\n"
                           "7 mouse-down 640 360.5\n"
                           "7 mouse-move 10 20\n"
                           "8 mouse-up 10 20\n"
                           "8 mouse-wheel -2 10 20\n"
                           "9 touch-down 3 1 2\n"
                           "9 touch-move 3 4 5\n"
                           "10 touch-up 3 4 5\n"
                           "11 screenshot served.png\n",
                           error))
      << error;
  const std::vector<SScriptedInput>& events = script.GetEvents();
  ASSERT_EQ(events.size(), 13u);
  using K = SScriptedInput;
  // A press is a down and an up in the same frame.
  EXPECT_EQ(events[0].kind, K::KeyDown);
  EXPECT_EQ(events[1].kind, K::KeyUp);
  EXPECT_EQ(events[1].frame, 3);
  EXPECT_EQ(events[0].key, 0x20u);
  // A key may be written in hex, in decimal, by name or as a letter. 0x41 and 65 are the same
  // code, and the small z is stored as the capital's code.
  EXPECT_EQ(events[2].key, 0x41u);
  EXPECT_EQ(events[3].key, 65u);
  EXPECT_EQ(events[4].key, uint32_t('Z'));
  EXPECT_EQ(events[5].kind, K::MouseDown);
  EXPECT_FLOAT_EQ(events[5].y, 360.5f);
  EXPECT_EQ(events[6].kind, K::MouseMove);
  EXPECT_EQ(events[7].kind, K::MouseUp);
  EXPECT_EQ(events[8].kind, K::MouseWheel);
  EXPECT_EQ(events[8].notches, -2);
  EXPECT_EQ(events[9].kind, K::TouchDown);
  EXPECT_EQ(events[9].id, 3);
  EXPECT_EQ(events[10].kind, K::TouchMove);
  EXPECT_EQ(events[11].kind, K::TouchUp);
  EXPECT_EQ(events[11].frame, 10);
  EXPECT_EQ(events[12].kind, K::Screenshot);
  EXPECT_EQ(events[12].path, "served.png");
  EXPECT_TRUE(script.HasScreenshots());
}

// In the text line the # between the quotes belongs to the text, while the one after the closing
// quote starts a comment. The two bytes C3 A9 are one UTF-8 character and must arrive unchanged.
TEST(InputScript, WindowAndLifecycleLinesReachTheirHandlerInOrderAtTheirFrame)
{
  CInputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse("2 hide\n"
                           "2 suspend  # the program too\n"
                           "3 resume\n"
                           "3 show\n"
                           "4 deactivate\n"
                           "4 activate\n"
                           "5 text \"PROMO #1 \xC3\xA9\"  # a code\n",
                           error))
      << error;
  std::vector<std::string> seen;
  // Each event is flattened to "frame:kind" plus its text, so one comparison of lists checks
  // order, frame and content together.
  script.SetPageEventHandler([&](const SScriptedInput& event) {
    seen.push_back(std::to_string(event.frame) + ":" + std::to_string(int(event.kind)) + event.text);
  });
  script.Feed(2);
  // Only the two lines of frame 2 are due. The next call, for frame 5, brings the other five in
  // one go, each still carrying its own frame.
  EXPECT_EQ(seen.size(), 2u);
  script.Feed(5);
  using K = SScriptedInput;
  auto line = [](int frame, K::EKind kind, const char* text = "") {
    return std::to_string(frame) + ":" + std::to_string(int(kind)) + text;
  };
  EXPECT_EQ(seen, (std::vector<std::string>{line(2, K::Hide), line(2, K::Suspend), line(3, K::Resume),
                                            line(3, K::Show), line(4, K::Deactivate), line(4, K::Activate),
                                            line(5, K::Text, "PROMO #1 \xC3\xA9")}));
  EXPECT_TRUE(script.IsFinished());
}

TEST(InputScript, ResizeLinesReachTheWindowsHandlerWithTheirSize)
{
  CInputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse("4 resize 960x720\n9 resize 1280x720  # back\n", error)) << error;
  std::vector<std::string> seen;
  script.SetPageEventHandler([&](const SScriptedInput& event) {
    EXPECT_EQ(event.kind, SScriptedInput::Resize);
    seen.push_back(std::to_string(event.frame) + ":" + std::to_string(event.width) + "x" +
                   std::to_string(event.height));
  });
  script.Feed(9);
  EXPECT_EQ(seen, (std::vector<std::string>{"4:960x720", "9:1280x720"}));
  // Both sides must be given, joined by an x, above zero and within an upper limit; a further word
  // on the line is refused as well.
  for (const char* bad : {"1 resize\n", "1 resize 960\n", "1 resize 0x720\n", "1 resize 960x-1\n",
                          "1 resize 99999x720\n", "1 resize 960 720\n", "1 resize 960x720 2\n"})
    EXPECT_FALSE(CInputScript().Parse(bad, error)) << bad;
}

TEST(InputScript, DialogLinesReachTheOpenerAtTheirFrame)
{
  CInputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse("3 dialog 62\n4 dialog 0  # none\n", error)) << error;
  std::vector<std::pair<long, int>> opened;
  long frame = 0;
  // The opener receives only the id, so the frame comes from the loop variable captured by
  // reference. That is why the variable is declared before the lambda and not in the loop.
  script.SetDialogOpener([&](int id) { opened.emplace_back(frame, id); });
  for (frame = 0; frame <= 4; ++frame)
    script.Feed(frame);
  EXPECT_EQ(opened, (std::vector<std::pair<long, int>>{{3, 62}, {4, 0}}));
  for (const char* bad : {"1 dialog\n", "1 dialog -2\n", "1 dialog x\n", "1 dialog 3 4\n"})
    EXPECT_FALSE(CInputScript().Parse(bad, error)) << bad;
}

TEST(InputScript, RefusesMalformedLinesNamingThem)
{
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"key space\n", "line 1: a line starts with a frame number"},
      {"-1 key space\n", "line 1: a line starts"},
      {"5 key space\n4 key space\n", "line 2: frame 4 comes before frame 5"},
      {"1\n", "line 1: an event follows"},
      {"1 jump\n", "line 1: unknown event \"jump\""},
      {"1 key\n", "bad or missing values for key"},
      {"1 key-down 0\n", "bad or missing values"},
      {"1 key-down 256\n", "bad or missing values"},
      {"1 key-down spacebar\n", "bad or missing values"},
      {"1 mouse-down 10\n", "bad or missing values for mouse-down"},
      {"1 mouse-down 10 ten\n", "bad or missing values"},
      {"1 touch-down 10 20\n", "bad or missing values for touch-down"},
      {"1 touch-down -2 10 20\n", "bad or missing values"},
      {"1 mouse-up 1 2 3\n", "unexpected \"3\""},
      {"1 mouse-wheel 0 1 2\n", "bad or missing values for mouse-wheel"},
      {"1 mouse-wheel 1.5 1 2\n", "bad or missing values"},
      {"1 mouse-wheel 2 1\n", "bad or missing values"},
      {"1 screenshot\n", "bad or missing values for screenshot"},
      {"1 text abc\n", "bad or missing values for text"},
      {"1 text \"abc\" d\n", "bad or missing values for text"},
      {"1 hide now\n", "unexpected \"now\""},
  };
  for (const Case& c : cases) {
    CInputScript script;
    std::string error;
    EXPECT_FALSE(script.Parse(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " gave: " << error;
    // A refused script keeps no events at all, not even those of good lines before the bad one,
    // such as the frame 5 press in the third case.
    EXPECT_TRUE(script.GetEvents().empty());
  }
}

TEST(InputScript, LoadNamesTheFileInItsMessages)
{
  const std::string dir = MakeTestDir("InputScript");
  CInputScript script;
  std::string error;
  EXPECT_FALSE(script.Load(dir + "/none.txt", error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
  // The unnamed stream is destroyed at the end of this statement, which writes out and closes the
  // file before Load opens it.
  std::ofstream(dir + "/bad.txt") << "1 key space\nx\n";
  EXPECT_FALSE(script.Load(dir + "/bad.txt", error));
  EXPECT_NE(error.find("bad.txt: line 2"), std::string::npos) << error;
}

// The engine's input state is global, so it is cleared before the test and again after it; a
// button left held would otherwise leak into later tests.
class InputScriptFeed : public ::testing::Test {
protected:
  void SetUp() override
  {
    Zarn::ResetEngineStateForTests();
    Zarn::ResetInput();
  }
  void TearDown() override { Zarn::ResetInput(); }
};

TEST_F(InputScriptFeed, HandsEachFrameItsEventsThroughTheEntryPoints)
{
  CInputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse("2 key-down space\n"
                           "4 key-up space\n"
                           "4 mouse-down 10 10\n"
                           "5 mouse-wheel 3 10 10\n"
                           "6 mouse-up 10 10\n"
                           "6 touch-down 7 5 5\n"
                           "7 screenshot a.png\n"
                           "9 screenshot b.png\n",
                           error));
  std::vector<std::string> shots;
  script.SetScreenshotWriter([&shots](const std::string& path) { shots.push_back(path); });
  script.Feed(1);
  // The first event belongs to frame 2, so feeding frame 1 must leave the key up.
  EXPECT_EQ(Zarn::g_Input.live.keys[0x20], 0);
  script.Feed(2);
  EXPECT_EQ(Zarn::g_Input.live.keys[0x20], 1);
  EXPECT_FALSE(Zarn::g_Input.mouseLeftHeld);
  script.Feed(4);
  EXPECT_EQ(Zarn::g_Input.live.keys[0x20], 0);
  // Two tables are in play: live follows the key as it is now, accumulating remembers a press
  // until the input step takes it.
  EXPECT_EQ(Zarn::g_Input.accumulating.keys[0x20], 1); // the press is still seen by the next frame step
  EXPECT_TRUE(Zarn::g_Input.mouseLeftHeld);
  EXPECT_EQ(Zarn::g_Input.live.keys[Zarn::kKeyMouseLeft], 1);
  EXPECT_FALSE(script.IsFinished());
  script.Feed(5);
  EXPECT_FLOAT_EQ(Zarn::g_Input.accumulating.wheel, 3.0f);
  // A frame skipped over still gets its events.
  script.Feed(9);
  EXPECT_FALSE(Zarn::g_Input.mouseLeftHeld);
  // This call covered frames 6 to 9: the mouse release, the touch and both screenshots. The one
  // contact recorded is the touch with id 7; the mouse events added none.
  ASSERT_EQ(Zarn::g_Input.incoming.count, 1);
  EXPECT_EQ(Zarn::g_Input.incoming.records[0].id, 7);
  EXPECT_EQ(Zarn::g_Input.incoming.records[0].inContact, 1);
  EXPECT_EQ(shots, (std::vector<std::string>{"a.png", "b.png"}));
  EXPECT_TRUE(script.IsFinished());
}

} // namespace
