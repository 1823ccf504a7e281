/*
 * Checks that the engine's message, web address, store page and cursor calls reach what the
 * platform layer has installed, and what they answer when nothing is. The presenters here replace
 * real dialogs: they record into g_shown and g_cursorCalls or pick an answer, and the tests read
 * the records afterwards. These globals and the installed hooks outlive a test, so the fixture
 * resets them around it. Message presenters are installed in two ways: plainly, or with true by a
 * window's thread that must then keep calling ShowQueuedMessages while askers wait.
 */
#include "Tests/Common/FakeOpener.h"
#include "Tests/Common/FatalCatcher.h"

#include "Platform/System/Cursor.h"
#include "Platform/System/MessageBox.h"
#include "Platform/System/Package.h"
#include "Platform/System/UrlLauncher.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZOsServices.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

using Args = std::vector<std::string>;

namespace {

struct ShownMessage {
  std::string title;
  bool hasTitle = false;
  std::string text;
  std::string button1;
  bool hasButton2 = false;
  // Filled in when RecordingPresenter builds the record, so it names the thread that ran the
  // presenter, not the one that asked.
  std::thread::id thread = std::this_thread::get_id();
};

// Guards g_shown while a window's thread may append to it; tests without such a thread running
// read the vector directly.
std::mutex g_shownMutex;
std::vector<ShownMessage> g_shown;
std::atomic<int> g_answer{1};

// A null pointer becomes an empty string, since std::string cannot be built from null; the two
// flags keep the difference between null and "".
int RecordingPresenter(const char* title, const char* text, const char* button1, const char* button2)
{
  std::lock_guard lock(g_shownMutex);
  g_shown.push_back({title ? title : "", title != nullptr, text ? text : "", button1 ? button1 : "", button2 != nullptr});
  return g_answer.load();
}

// Answers by the text, to tell concurrent messages apart.
int TextPresenter(const char*, const char* text, const char*, const char*)
{
  return std::strcmp(text, "first") == 0 ? 1 : 2;
}

std::vector<bool> g_cursorCalls;
void RecordCursor(bool visible) { g_cursorCalls.push_back(visible); }

class OsServices : public ::testing::Test {
protected:
  void SetUp() override
  {
    g_shown.clear();
    g_answer = 1;
    g_cursorCalls.clear();
  }
  // The hooks point at functions and state of these tests, so they are taken out first. Showing
  // the cursor comes after RecordCursor is removed and restores the visible state that the cursor
  // test expects at its start.
  void TearDown() override
  {
    Platform::System::SetMessageBoxPresenter(nullptr);
    Platform::System::SetCursorPresenter(nullptr);
    Platform::System::SetUrlOpener(std::nullopt);
    Platform::System::SetPackageFamilyName("");
    Zarn::SetCursorVisible(true);
  }
};

TEST_F(OsServices, HeadlessMessageAnswersTheFirstButtonAtOnce)
{
  EXPECT_TRUE(Zarn::ShowMessage("Saving failed", nullptr));
  EXPECT_TRUE(Zarn::ShowMessage("Saving failed", "Retry"));
}

TEST_F(OsServices, MessageHasNoTitleAndOneButtonOkByDefault)
{
  Platform::System::SetMessageBoxPresenter(RecordingPresenter);
  EXPECT_TRUE(Zarn::ShowMessage("The save is corrupt", nullptr));
  // The second argument labels the first button; null falls back to "OK".
  EXPECT_TRUE(Zarn::ShowMessage("Could not save", "Retry"));
  ASSERT_EQ(g_shown.size(), 2u);
  EXPECT_FALSE(g_shown[0].hasTitle);
  EXPECT_EQ(g_shown[0].text, "The save is corrupt");
  EXPECT_EQ(g_shown[0].button1, "OK");
  EXPECT_FALSE(g_shown[0].hasButton2);
  EXPECT_EQ(g_shown[1].button1, "Retry");
}

TEST_F(OsServices, DismissedOrOtherAnswerIsNotTheFirstButton)
{
  Platform::System::SetMessageBoxPresenter(RecordingPresenter);
  // Just 1 counts as the first button: 0 and 2 both give false, even though the box offered one
  // button.
  g_answer = 0;
  EXPECT_FALSE(Zarn::ShowMessage("text", nullptr));
  g_answer = 2;
  EXPECT_FALSE(Zarn::ShowMessage("text", nullptr));
}

TEST_F(OsServices, ConcurrentMessagesGetTheirOwnAnswers)
{
  Platform::System::SetMessageBoxPresenter(TextPresenter);
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&wrong, i] {
      for (int round = 0; round < 50; ++round) {
        // Neighbouring threads ask different texts and swap every round: in round 0 thread 0 asks
        // "first" and thread 1 "second". An answer handed to the wrong asker is therefore counted.
        const bool first = (i + round) % 2 == 0;
        if (Zarn::ShowMessage(first ? "first" : "second", nullptr) != first)
          ++wrong;
      }
    });
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST_F(OsServices, FatalErrorStillReportsThroughTheMessage)
{
  Platform::System::SetMessageBoxPresenter(RecordingPresenter);
  SR_EXPECT_FATAL(ZARN_FATAL("Broken %d", 3), "Broken 3");
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_NE(g_shown[0].text.find("Fatal error at\n"), std::string::npos);
  EXPECT_EQ(g_shown[0].button1, "OK");
}

// A window's thread that runs its events until told to stop.
class WindowThread {
public:
  WindowThread()
  {
    // Started in the body, not in the initialiser list: m_thread is declared before m_ready and
    // m_stop, which the thread reads at once.
    m_thread = std::thread([this] {
      Platform::System::SetMessageBoxPresenter(RecordingPresenter, true);
      m_ready = true;
      while (!m_stop) {
        // The exchange takes the request back, so setting m_askOwn once asks once.
        if (m_askOwn.exchange(false))
          m_ownAnswer = Zarn::ShowMessage("asked by the window", nullptr) ? 1 : 0;
        Platform::System::ShowQueuedMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      Platform::System::SetMessageBoxPresenter(nullptr);
    });
    // Returning before the presenter is in place would let a test's first message be answered as
    // if there were no window.
    while (!m_ready)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~WindowThread()
  {
    m_stop = true;
    m_thread.join();
  }
  std::thread::id Id() const { return m_thread.get_id(); }

  std::atomic<bool> m_askOwn{false};
  // -1 until the window's thread has asked, then 0 or 1.
  std::atomic<int> m_ownAnswer{-1};

private:
  std::thread m_thread;
  std::atomic<bool> m_ready{false}, m_stop{false};
};

TEST_F(OsServices, WithAWindowItsThreadShowsMessagesAndTheAskerWaitsForTheAnswer)
{
  WindowThread window;
  g_answer = 2;
  EXPECT_FALSE(Zarn::ShowMessage("Could not save", "Retry"));
  // ShowMessage has returned by now, so the change cannot reach the first message.
  g_answer = 1;
  SR_EXPECT_FATAL(ZARN_FATAL("Broken %d", 4), "Broken 4");
  {
    std::lock_guard lock(g_shownMutex);
    ASSERT_EQ(g_shown.size(), 2u);
    EXPECT_EQ(g_shown[0].text, "Could not save");
    EXPECT_EQ(g_shown[0].thread, window.Id());
    EXPECT_NE(g_shown[1].text.find("Broken 4"), std::string::npos);
    EXPECT_EQ(g_shown[1].thread, window.Id()) << "fatal messages too";
  }

  // The window's thread asking itself gets 1 at once; the message shows as
  // it runs its events.
  g_answer = 0;
  window.m_askOwn = true;
  while (window.m_ownAnswer < 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The presenter would answer 0, so this 1 did not come from it.
  EXPECT_EQ(window.m_ownAnswer, 1);
  // Polls for about five seconds at least, releasing the mutex between looks so that the window's
  // thread can append.
  for (int i = 0; i < 5000; ++i) {
    {
      std::lock_guard lock(g_shownMutex);
      if (g_shown.size() == 3u)
        break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Declared after window and so released before its destructor joins the thread, which may need
  // this mutex.
  std::lock_guard lock(g_shownMutex);
  ASSERT_EQ(g_shown.size(), 3u);
  EXPECT_EQ(g_shown[2].text, "asked by the window");
  EXPECT_EQ(g_shown[2].thread, window.Id());
}

TEST_F(OsServices, MessagesStillWaitingWhenTheWindowGoesAreAnsweredWithTheFirstButton)
{
  std::atomic<bool> installed{false}, asked{false};
  std::thread ui([&] {
    Platform::System::SetMessageBoxPresenter(RecordingPresenter, true);
    installed = true;
    while (!asked)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the asker is waiting by now, or soon
    Platform::System::SetMessageBoxPresenter(nullptr); // closed without running its events
  });
  while (!installed)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  asked = true;
  // Had the message been shown, this answer would make ShowMessage return false.
  g_answer = 2;
  EXPECT_TRUE(Zarn::ShowMessage("never shown", "Retry"));
  ui.join();
  EXPECT_TRUE(g_shown.empty());
}

TEST_F(OsServices, UrlsAndStorePagesReachTheOpener)
{
  const std::string dir = MakeTestDir("OsServicesUrls");
  FakeOpener opener(dir);
  Platform::System::SetUrlOpener(opener.Path());
  Platform::System::SetPackageFamilyName("Cook.SaucepanRush_8wekyb3d8bbwe");

  Zarn::OpenStoreReviewPage();
  opener.WaitForRuns(1);
  Zarn::OpenStoreProductPage();
  opener.WaitForRuns(2);
  Zarn::OpenUrl(("https://" + std::string(4095 - 8, 'a')).c_str()); // the longest accepted
  opener.WaitForRuns(3);
  Zarn::OpenUrl(("https://" + std::string(4096 - 8, 'a')).c_str()); // refused
  Zarn::OpenUrl(nullptr);
  Zarn::OpenUrl("https://example.test/support?version_id=1.0");
  const auto runs = opener.WaitForRuns(4);

  std::vector<Args> expected = {
      {"1", "ms-windows-store:REVIEW?PFN=Cook.SaucepanRush_8wekyb3d8bbwe"},
      {"1", "ms-windows-store:pdp?PFN=Cook.SaucepanRush_8wekyb3d8bbwe"},
      {"1", "https://" + std::string(4095 - 8, 'a')},
      {"1", "https://example.test/support?version_id=1.0"},
  };
  // Sorted copies are compared, so the order in which runs are listed does not matter, but an
  // extra run from the refused or null address would.
  std::vector<Args> sorted = runs;
  std::sort(sorted.begin(), sorted.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sorted, expected);
}

TEST_F(OsServices, CursorStateIsKeptAndHandedToTheWindow)
{
  EXPECT_TRUE(Zarn::IsCursorVisible());
  Zarn::SetCursorVisible(false); // no window yet: only remembered
  EXPECT_FALSE(Zarn::IsCursorVisible());
  Platform::System::SetCursorPresenter(RecordCursor);
  // Installing a presenter does not call it: the first recorded false comes from this line, which
  // passes the remembered state on.
  Zarn::SetCursorVisible(Zarn::IsCursorVisible());
  Zarn::SetCursorVisible(true);
  EXPECT_EQ(g_cursorCalls, (std::vector<bool>{false, true}));
  EXPECT_TRUE(Zarn::IsCursorVisible());
}

} // namespace
