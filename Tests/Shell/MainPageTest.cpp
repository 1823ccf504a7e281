// The page's handlers: pointer, keys, panel size and the text box.
#include "Shell/MainPage.h"

#include "Src/Game/ovMouseInput.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZInput.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZTextConvert.h"
#include "ZarN/ZTextInput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace {

using Platform::Window::PointerAction;
using Platform::Window::PointerDevice;
using Platform::Window::PointerEvent;

// The page's handlers are called without a page object and write to global engine and game state,
// so each test starts from a reset engine and an empty text line.
class MainPageHandlers : public ::testing::Test {
protected:
  void SetUp() override
  {
    Zarn::ResetEngineStateForTests();
    Zarn::SetTextInputLine("");
  }
  void TearDown() override
  {
    // Takes away the page that a test may have set, so that text calls of later tests don't reach
    // it.
    Zarn::SetTextInputPage({});
    Zarn::ResetEngineStateForTests();
    // This flag belongs to the game and not to the engine, so it is put back by hand; the touch
    // test leaves it false before its mouse event.
    Ovenfly::g_bMouseInputActive = true;
  }

  std::string Line()
  {
    char line[Zarn::kTextInputLineSize];
    Zarn::ReadTextInputLine(line);
    return line;
  }
};

// The window is 1280 pixels over a panel of 640, a factor of 2, so 100, 50 becomes 200, 100.
// Scaling by the back buffer's 960 would give an x of 150 and fail.
TEST_F(MainPageHandlers, ATouchReachesOnlyTheContactsAMouseBothAndPositionsFollowTheResizedPanel)
{
  // A window of 1280 x 720 pixels whose back buffer keeps a narrower
  // drawing shape between bars: positions scale by the window's pixels.
  Zarn::g_Device.windowWidth = 1280;
  Zarn::g_Device.windowHeight = 720;
  Zarn::g_Device.backBufferWidth = 960;
  Zarn::g_Device.backBufferHeight = 720;
  MainPage::OnPanelSizeChanged(640.0f, 360.0f);

  PointerEvent touch;
  touch.device = PointerDevice::Touch;
  touch.action = PointerAction::Pressed;
  touch.pointerId = 7;
  touch.x = 100.0f;
  touch.y = 50.0f;
  // The touch reports a left button too, so the unheld mouse button below shows that the device
  // decides and not the button flag.
  touch.inContact = touch.leftButton = true;
  MainPage::OnPointer(touch);
  EXPECT_FALSE(Ovenfly::g_bMouseInputActive.load());
  EXPECT_FALSE(Zarn::g_Input.mouseLeftHeld);
  ASSERT_EQ(Zarn::g_Input.incoming.count, 1);
  EXPECT_FLOAT_EQ(Zarn::g_Input.incoming.records[0].x, 200.0f) << "window pixels over panel";
  EXPECT_FLOAT_EQ(Zarn::g_Input.incoming.records[0].y, 100.0f);

  PointerEvent mouse = touch;
  mouse.device = PointerDevice::Mouse;
  mouse.pointerId = 1;
  MainPage::OnPointer(mouse);
  EXPECT_TRUE(Ovenfly::g_bMouseInputActive.load());
  EXPECT_TRUE(Zarn::g_Input.mouseLeftHeld) << "the engine's input step makes contacts of the mouse itself";
}

// A turn is taken by the engine at its next frame, with the window's size
// read again.
TEST_F(MainPageHandlers, ATurnedDisplayReachesTheEngineWithFreshMetrics)
{
  // Stands in for the window's size query. The handler must ask it anew and leave the result in
  // the pending fields.
  Zarn::g_Device.windowBounds = [](float& width, float& height) {
    width = 600.0f;
    height = 800.0f;
  };
  MainPage::OnOrientationChanged(Platform::Window::DisplayOrientation::Portrait);
  EXPECT_EQ(Zarn::g_Device.pendingOrientation.load(), 2);
  EXPECT_EQ(Zarn::g_Device.pendingWidth.load(), 600);
  EXPECT_EQ(Zarn::g_Device.pendingHeight.load(), 800);
}

// Press and release both fall between two keyboard updates. The live table already reads up, yet
// the first update still shows the key down for one frame; the second clears it.
TEST_F(MainPageHandlers, AKeyReleasedInsideOnePassIsSeenOnce)
{
  constexpr uint8_t kKey = 'K';
  MainPage::OnKeyDown(kKey);
  MainPage::OnKeyUp(kKey);
  EXPECT_EQ(Zarn::g_Input.live.keys[kKey], 0);
  Zarn::UpdateKeyboard();
  EXPECT_EQ(Zarn::g_Input.frame.keys[kKey], 1);
  Zarn::UpdateKeyboard();
  EXPECT_EQ(Zarn::g_Input.frame.keys[kKey], 0);
}

// The limit is 255 bytes, not characters. With two-byte characters 127 fit (254 bytes) and one
// more would need 256; one letter and 84 three-byte characters make 253, and the next would again
// need 256.
TEST_F(MainPageHandlers, TypedTextKeepsTheLongestPrefixOfWholeCharactersThatFits)
{
  const struct {
    std::u32string typed;
    std::string kept;
  } cases[] = {
      {std::u32string(300, U'a'), std::string(255, 'a')},
      {std::u32string(200, U'\u00E9'), [] { std::string s; for (int i = 0; i < 127; ++i) s += "\xC3\xA9"; return s; }()},
      {U"a" + std::u32string(100, U'\u20AC'), [] { std::string s = "a"; for (int i = 0; i < 84; ++i) s += "\xE2\x82\xAC"; return s; }()},
  };
  for (const auto& c : cases) {
    MainPage::OnTextChanged(c.typed);
    EXPECT_EQ(Line(), c.kept) << c.kept.size();
  }
}

TEST_F(MainPageHandlers, TheGameDrivesTheTextBoxOnTheUiThreadAndAnUnchangedStatePostsNothing)
{
  Platform::Window::UiDispatcher ui;
  ui.BindToCurrentThread();
  auto page = std::make_shared<MainPage>(ui);
  Zarn::SetTextInputPage(page);

  // The game thread's call; this thread serves the page until it returns.
  auto posts = [&](auto call) {
    std::atomic<bool> done{false};
    std::thread game([&] {
      call();
      done = true;
    });
    int ran = 0;
    while (!done)
      ran += ui.RunPosted();
    game.join();
    // Work posted just before the thread ended may still be queued, so the queue is run once more
    // after the join to complete the count.
    return ran + ui.RunPosted();
  };
  // The box starts hidden, so hiding it changes nothing and posts nothing.
  EXPECT_EQ(posts([] { Zarn::SetTextInputVisible(false); }), 0);
  EXPECT_EQ(posts([] { Zarn::SetTextInputVisible(true); }), 1);
  EXPECT_TRUE(Zarn::IsTextInputShown());
  EXPECT_EQ(posts([] { Zarn::SetTextInputVisible(true); }), 0);
  EXPECT_EQ(posts([] { Zarn::SetTextInputText("caf\xC3\xA9"); }), 1);
  EXPECT_EQ(Line(), "caf\xC3\xA9");

  page->TypeText("s");
  EXPECT_EQ(Line(), "caf\xC3\xA9s") << "typing continues the seeded text";
  EXPECT_FALSE(ui.PostAndWait([] {})) << "the UI thread cannot wait for itself";
}

} // namespace
