// The game's platform hand-over: the pending-call queue, message dialogs,
// UI-thread work, network status, kept values and language tags.
#include <gtest/gtest.h>

#include "Platform/Companion/Registry.h"
#include "Platform/System/Connectivity.h"
#include "Platform/System/DataFolder.h"
#include "Platform/System/Languages.h"
#include "Platform/System/MessageBox.h"
#include "Platform/Window/UiDispatcher.h"
#include "Src/Game/ovAppInfo.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLocalSettings.h"
#include "Src/Game/ovPendingCalls.h"
#include "Src/Game/ovPlatformBridges.h"
#include "Tests/Common/FatalCatcher.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Ovenfly;

TEST(PlatformStartup, TheLaunchActivatesTheComponentsHeldUntilExit)
{
  // The set of active classes outlives a test, so it is emptied first to show that the launch does
  // the activating, and again at the end so nothing stays active for later tests.
  Platform::Companion::DeactivateAllClasses();
  Ovenfly::InitPlatformServices();
  for (const char* name : {"OvenflyCSharp.Utils", "OvenflyCSharp.Facebook", "OvenflyCSharp.Twitter"})
    EXPECT_TRUE(Platform::Companion::IsClassActive(name)) << name;
  EXPECT_FALSE(Platform::Companion::IsClassActive("adsystem.impl.Points")) << "activated when asked for only";
  Platform::Companion::DeactivateAllClasses();
}

// The queued calls hold references to the local list, so they must all have run before the test
// returns. The second drain shows that calls already run are not kept.
TEST(PendingCalls, RunInOrderWithThoseQueuedMeanwhileThenTheQueueIsEmpty)
{
  std::vector<std::string> order;
  QueuePendingCall([&] { order.push_back("shown"); });
  QueuePendingCall([&] {
    order.push_back("activated");
    // Queued while the drain is running, yet the same drain runs it: all three entries are there
    // after one RunDeferredCalls.
    QueuePendingCall([&] { order.push_back("queued by a call"); });
  });
  RunDeferredCalls();
  EXPECT_EQ(order, (std::vector<std::string>{"shown", "activated", "queued by a call"}));
  RunDeferredCalls();
  EXPECT_EQ(order.size(), 3u);
}

TEST(PendingCalls, AnEmptyDrainStillTakesUpAPendingDeactivation)
{
  // The outcome depends on there being no game data, so the test stops here if an earlier one left
  // some behind.
  ASSERT_EQ(g_pGameData, nullptr);
  g_bFocusLost = false;
  DeactivationPending = true;
  RunDeferredCalls();
  EXPECT_FALSE(DeactivationPending);
  EXPECT_FALSE(g_bFocusLost) << "no game data to pause";
}

TEST(PendingCalls, AppendsFromAnotherThreadDuringDrainsAreAllRun)
{
  constexpr int kCalls = 20000;
  // A plain int is enough: the other thread only queues the calls, and they run on this thread,
  // inside RunDeferredCalls.
  int ran = 0;
  std::thread ui([&] {
    for (int i = 0; i < kCalls; ++i)
      QueuePendingCall([&ran] { ++ran; });
  });
  // Draining goes on until 10000 of the 20000 calls have run, so that appends and drains can
  // overlap. What is left falls to the drain after the join.
  while (ran < kCalls / 2)
    RunDeferredCalls();
  // Joined before the last drain, since a call appended after it would be missed and would keep a
  // reference to a local that is gone.
  ui.join();
  RunDeferredCalls();
  EXPECT_EQ(ran, kCalls);
}

// Message dialogs as the window shows them, answered with the chosen button.
struct PlatformDialogShown {
  bool hasTitle;
  std::string text, button1;
  bool hasButton2;
  std::string button2;
};
// The presenter and the callback are plain functions without captures, so they share these globals
// with the tests. SetUp empties both lists but leaves the chosen button as it was, so a test that
// depends on the answer sets it first.
std::vector<PlatformDialogShown> g_platformDialogs;
int g_platformDialogAnswer = 1;
std::vector<bool> g_platformDialogAnswers;

// Title and second button may be null and are checked before use. Text and first button go
// straight into a std::string and must not be null.
int AnswerPlatformDialog(const char* title, const char* text, const char* button1, const char* button2)
{
  g_platformDialogs.push_back({title != nullptr, text, button1, button2 != nullptr, button2 ? button2 : ""});
  return g_platformDialogAnswer;
}

void NotePlatformDialogAnswer(bool first) { g_platformDialogAnswers.push_back(first); }

class MessageDialogs : public ::testing::Test {
protected:
  void SetUp() override
  {
    g_platformDialogs.clear();
    g_platformDialogAnswers.clear();
    // Shown by this thread as a window's thread shows them.
    Platform::System::SetMessageBoxPresenter(AnswerPlatformDialog, true);
  }
  // The presenter is set for the whole process, so it is taken away again before other tests run.
  void TearDown() override { Platform::System::SetMessageBoxPresenter(nullptr); }
};

TEST_F(MessageDialogs, ButtonTextsAndAnswersFollowTheButtonsGiven)
{
  struct Case {
    const char* title;
    const char* button1;
    const char* button2;
    int chosen; // 0: dismissed
    const char* shownButton1;
    bool twoButtons;
    // With one button the answer is true even when the dialog is dismissed. With two it is true
    // only for button 1, so both 2 and 0 give false.
    bool answer;
  };
  // A null first button is shown as OK, and an empty second button counts as none: "Yes" with ""
  // dismissed by 0 shows one button and answers true, while "Yes" with "No" dismissed by 0 answers
  // false.
  const Case cases[] = {
      {"Update", nullptr, nullptr, 1, "OK", false, true},  {"", "Yes", "", 0, "Yes", false, true},
      {nullptr, "Yes", "No", 2, "Yes", true, false},        {"Rate", "Yes", "No", 1, "Yes", true, true},
      {"Rate", "Yes", "No", 0, "Yes", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shownButton1 + std::string(c.twoButtons ? " two" : " one"));
    // SetUp runs once for the whole table, so each case empties the lists itself.
    g_platformDialogs.clear();
    g_platformDialogAnswers.clear();
    g_platformDialogAnswer = c.chosen;
    ShowMessageDialog(c.title, "Text", c.button1, c.button2, NotePlatformDialogAnswer);
    // Showing and answering are separate steps: this call runs the presenter and takes its choice,
    // and the callback gets the answer only from RunDeferredCalls below.
    Platform::System::ShowQueuedMessages();
    ASSERT_EQ(g_platformDialogs.size(), 1u);
    // A null title and an empty one both reach the presenter as null.
    EXPECT_EQ(g_platformDialogs[0].hasTitle, c.title && *c.title);
    EXPECT_EQ(g_platformDialogs[0].button1, c.shownButton1);
    EXPECT_EQ(g_platformDialogs[0].hasButton2, c.twoButtons);
    EXPECT_TRUE(g_platformDialogAnswers.empty()) << "the answer waits for the game thread";
    RunDeferredCalls();
    EXPECT_EQ(g_platformDialogAnswers, std::vector<bool>{c.answer});
  }
}

TEST_F(MessageDialogs, ADialogWithoutCallbackIsShownAndAnswersNobody)
{
  ShowMessageDialog("Title", nullptr, "OK", "Cancel", nullptr);
  Platform::System::ShowQueuedMessages();
  // Drained although no callback was given, to show that a null one is not called.
  RunDeferredCalls();
  ASSERT_EQ(g_platformDialogs.size(), 1u);
  // The null text arrived as an empty string, which the presenter relies on when it copies it.
  EXPECT_EQ(g_platformDialogs[0].text, "");
}

TEST(UiThreadWork, TheStartupElementClosesOnceOnTheUiThread)
{
  auto ui = std::make_shared<Platform::Window::UiDispatcher>();
  ui->BindToCurrentThread();
  SetUiDispatcher(ui);
  int closings = 0;
  SetStartupElement([&closings] { ++closings; });
  DismissStartupElement();
  EXPECT_EQ(closings, 0) << "posted, not run";
  // Dismissed a second time before the posted work has run: the count after RunPosted must still
  // be 1, not 2.
  DismissStartupElement();
  ui->RunPosted();
  EXPECT_EQ(closings, 1);
  DismissStartupElement();
  ui.reset();
  DismissStartupElement(); // without a dispatcher: on the calling thread
  EXPECT_EQ(closings, 1);
}

TEST(NetworkStatus, OnlyAProfileWithInternetAccessCounts)
{
  using Platform::System::ConnectionProfile;
  using Level = Platform::System::NetworkConnectivityLevel;
  const std::pair<std::optional<ConnectionProfile>, bool> cases[] = {
      {std::nullopt, false},
      {ConnectionProfile{Level::None}, false},
      {ConnectionProfile{Level::LocalAccess}, false},
      {ConnectionProfile{Level::ConstrainedInternetAccess}, false},
      {ConnectionProfile{Level::InternetAccess}, true},
  };
  for (const auto& [profile, available] : cases) {
    Platform::System::FixInternetConnectionProfile(profile);
    // An empty optional has no level to print, so -1 marks the case without a profile.
    EXPECT_EQ(IsInternetAvailable(), available) << (profile ? int(profile->level) : -1);
  }
  // The fixed profile would otherwise go on answering for tests that run later.
  Platform::System::UnfixInternetConnectionProfile();
}

TEST(KeptValues, EmptyKeysDoNothingAndTextComesBackExactlyFromDisk)
{
  const std::string folder = MakeTestDir("kept_values");
  Platform::System::SetDataFolder(folder);
  // Accented letters, Japanese, an emoji outside the basic plane and a tab, so a lossy conversion
  // on the way to disk or back would show.
  const std::string text = "Crème brûlée, 寿司 & 🍰\ttab";
  SetStoredValue("dessert", text);
  SetStoredValue("", "nothing");
  RemoveStoredValue("");
  EXPECT_EQ(GetStoredValue(""), "");
  EXPECT_EQ(GetStoredValue("missing"), "");
  // Another run with the same folder reads what this one left on disk.
  Platform::System::SetDataFolder(MakeTestDir("kept_values_elsewhere"));
  EXPECT_EQ(GetStoredValue("dessert"), "");
  Platform::System::SetDataFolder(folder);
  // Results follow the order of the keys, with an empty string in the place of a missing one.
  EXPECT_EQ(GetStoredValues({"dessert", "missing"}), (std::vector<std::string>{text, ""}));
  RemoveStoredValue("dessert");
  EXPECT_EQ(GetStoredValue("dessert"), "");
  Platform::System::SetDataFolder("");
}

// The region matters only where it has an id of its own, and its case does not: en-gb gives 1 like
// en-GB, while en-AU falls back to 0 like en-US. Unknown languages and malformed tags give 23, the
// same id as fi-FI.
TEST(PlatformLanguages, TagsMapByLanguageAndExactRegion)
{
  const std::pair<const char*, int> cases[] = {
      {"en-US", 0}, {"en-GB", 1}, {"en-gb", 1},   {"en-AU", 0},      {"de-AT", 2},  {"fr-FR", 3},
      {"fr-CA", 4}, {"es-ES", 5}, {"es-MX", 6},   {"it", 7},         {"nl-BE", 8},  {"ru", 9},
      {"ja-JP", 10}, {"pl", 11},  {"cs-CZ", 12},  {"sv-SE", 13},     {"tr", 14},    {"pt-PT", 15},
      {"pt-BR", 16}, {"ms-MY", 17}, {"zh-Hans-CN", 18}, {"zh-TW", 19}, {"id", 20}, {"ko-KR", 21},
      {"lt", 22},   {"fi-FI", 23}, {"xx", 23},    {"not a tag", 23},
  };
  for (const auto& [tag, id] : cases)
    EXPECT_EQ(LanguageIdFromLocale(tag), id) << tag;

  // Tags that map to 23 are left out of the list, here fi-FI and xx. The others keep their order,
  // so pt-PT and fr-CA give 15, then 4.
  Platform::System::SetPreferredLanguages(std::vector<std::string>{"fi-FI", "pt-PT", "xx", "fr-CA"});
  EXPECT_EQ(GetPreferredLanguageIds(), (std::vector<int>{15, 4}));
  Platform::System::SetPreferredLanguages(std::nullopt);
}

} // namespace
