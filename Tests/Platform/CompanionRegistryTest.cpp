#include <gtest/gtest.h>

#include "Platform/Companion/AdSystemCallbacks.h"
#include "Platform/Companion/CheckForUpdate.h"
#include "Platform/Companion/Communicator.h"
#include "Platform/Companion/Facebook.h"
#include "Platform/Companion/HandlerQueue.h"
#include "Platform/Companion/Offers.h"
#include "Platform/Companion/Points.h"
#include "Platform/Companion/Registry.h"
#include "Platform/Companion/Twitter.h"
#include "Platform/Companion/Utils.h"
#include "Platform/System/Clock.h"
#include "Platform/System/DataFolder.h"
#include "Tests/Common/FatalCatcher.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Platform;

// Writes each callback down as a word, so that one vector comparison checks which callback came,
// in what order and how often.
struct HeardCommunicator : adsystem::impl::ICommunicator {
  void Notify1() override { heard.push_back("ready"); }
  void Notify2() override { heard.push_back("failed"); }
  void Notify3() override { heard.push_back("notice"); }
  std::vector<std::string> heard;
};

// Keeps a list rather than a flag, so that silence, a "no" and a repeated answer can be told
// apart.
struct HeardUpdate : OvenflyCSharp::ICheckForUpdate {
  void UpdateCheckResult(bool available) override { answers.push_back(available); }
  std::vector<bool> answers;
};

// A data folder whose answers file says what the stand-ins answer.
class CompanionAnswersFolder : public ::testing::Test {
protected:
  void SetUp() override
  {
    // Each test gets a folder under its own name. The closing slash is needed because WriteAnswers
    // appends the file name directly.
    m_folder = MakeTestDir(std::string("companion_answers_") +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "/";
    System::SetDataFolder(m_folder);
  }
  // An empty name lifts the override, so later tests do not read this test's answers.
  void TearDown() override { System::SetDataFolder(""); }
  // Each call replaces the whole file. The temporary stream closes at the end of the statement, so
  // the lines are on disk before the next call reads them.
  void WriteAnswers(const std::string& lines) { std::ofstream(m_folder + "companion-answers") << lines; }

  std::string m_folder;
};

TEST(CompanionRegistry, ActivatesTheComponentsClassesByNameOnly)
{
  // Activation lasts across tests in one process, so start from none.
  Companion::DeactivateAllClasses();
  // Names must match exactly: "OvenflyCSharp.facebook" differs from a known name only in case, and
  // "adsystem.impl." is a prefix with no class behind it.
  const struct {
    const char* name;
    bool known;
  } cases[] = {{"adsystem.impl.Communicator", true},  {"adsystem.impl.Offers", true},
               {"OvenflyCSharp.Facebook", true},       {"OvenflyCSharp.Utils", true},
               {"OvenflyCSharp.CheckForUpdate", true}, {"OvenflyCSharp.facebook", false},
               {"adsystem.impl.", false},               {"", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(Companion::ActivateClass(c.name), c.known) << c.name;
    // A refused name must not be left marked as active either.
    EXPECT_EQ(Companion::IsClassActive(c.name), c.known) << c.name;
  }
  // Other tests activate this name with success, so false here means not active rather than
  // unknown.
  EXPECT_FALSE(Companion::IsClassActive("OvenflyCSharp.Twitter")) << "never activated";
  Companion::DeactivateAllClasses();
  EXPECT_FALSE(Companion::IsClassActive("OvenflyCSharp.Utils"));
}

TEST_F(CompanionAnswersFolder, TheCommunicatorKeepsItsDeviceIdAndTellsUtcOrTheTestsTime)
{
  const std::string id = Companion::Communicator::GetDeviceId();
  EXPECT_FALSE(id.empty());
  EXPECT_EQ(id, Companion::Utils::GetIdentityText()) << "one identity for the whole component";
  EXPECT_EQ(Companion::Communicator::GetDeviceId(), id);

  // Taken before the server time is asked for, so a clock that follows the device can only be
  // equal or later.
  const auto before = std::chrono::duration_cast<std::chrono::seconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
  const int64_t clock = Companion::Communicator::GetServerTime();
  EXPECT_GE(clock, before);
  Companion::Communicator::SetServerTimeForTests(int64_t{1'700'000'000});
  EXPECT_EQ(Companion::Communicator::GetServerTime(), 1'700'000'000);
  // Without a value the override ends. Comparing with the earlier reading shows that the fixed
  // time is gone, since 1'700'000'000 lies behind a correctly set device clock.
  Companion::Communicator::SetServerTimeForTests(std::nullopt);
  EXPECT_GE(Companion::Communicator::GetServerTime(), clock);
}

// The answers file may put the server's clock into a challenge period or any
// other moment: it runs on from there; a broken answer keeps the device's.
TEST_F(CompanionAnswersFolder, TheServerTimeAnswerSetsTheServersClockWhenTheCommunicatorStarts)
{
  // A value counts only as a whole: "10x" is not read as 10, and a negative time is refused. A
  // carriage return before the line end does no harm.
  const struct {
    const char* answers;
    bool moved;
  } cases[] = {
    {"server-time=1000000000\n", true},
    {"server-time=1000000000\r\n", true},
    {"server-time=10x\n", false},
    {"server-time=-5\n", false},
    {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answers);
    // The file has to be there before Start, which is when the answer is taken up.
    WriteAnswers(c.answers);
    Companion::Communicator::Start();
    const int64_t device =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const int64_t server = Companion::Communicator::GetServerTime();
    if (c.moved) {
      EXPECT_GE(server, 1'000'000'000);
      // With the device at 1'700'000'000 the limit is 1'200'000'000: a clock moved to
      // 1'000'000'000 stays below it, an unmoved one does not.
      EXPECT_LT(server, device - 500'000'000) << "the device's clock is far later";
    } else {
      // One second of slack covers two clocks that round to whole seconds differently.
      EXPECT_GE(server, device - 1);
    }
    Companion::Communicator::Shutdown();
  }
  // Starting once more without answers leaves the server's clock on the device's time for later
  // tests, whichever case ran last.
  WriteAnswers("");
  Companion::Communicator::Start();
  Companion::Communicator::Shutdown();
}

// The start is answered on the game thread's next handler run: ready only
// when the answers say so, otherwise failed, as without a server.
TEST_F(CompanionAnswersFolder, TheCommunicatorsStartIsReadyOnlyWhenTheAnswersSaySo)
{
  // The value is compared exactly, so "Ready" with a capital counts as failed, just like a missing
  // line.
  const struct {
    const char* answers;
    const char* heard;
  } cases[] = {
    {"communicator=ready\n", "ready"},
    {"server-time=1000000000\r\ncommunicator=ready\r\n", "ready"},
    {"communicator=failed\n", "failed"},
    {"communicator=Ready\n", "failed"},
    {"", "failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answers);
    WriteAnswers(c.answers);
    // What earlier starts left for the handlers goes first.
    Companion::RunHandlers();
    // A new listener for each case, so its list holds nothing from the case before.
    auto heard = std::make_shared<HeardCommunicator>();
    // The listener is handed over before the start whose outcome it is to hear.
    Companion::Communicator::Create(heard);
    Companion::Communicator::Start();
    EXPECT_TRUE(heard->heard.empty()) << "told before the handlers ran";
    Companion::RunHandlers();
    // Comparing the whole list also catches a second callback, or ready and failed together.
    EXPECT_EQ(heard->heard, std::vector<std::string>{c.heard});
    Companion::Communicator::Shutdown();
  }
  WriteAnswers("");
}

// Without a server's answer its clock is the device's wall clock, so a run
// started at a date (the program's --date) sees that date there too, and a
// server's answer runs on at that clock's pace.
TEST_F(CompanionAnswersFolder, TheServersClockRunsOnTheDevicesWallClockStartedAtADate)
{
  constexpr int64_t kStart = 1'000'000'000;
  // Set before the communicator starts, so that its clock is built on the moved wall clock.
  System::StartWallClockAt(kStart);
  for (const char* answers : {"", "server-time=1500000000\n"}) {
    SCOPED_TRACE(answers);
    WriteAnswers(answers);
    Companion::Communicator::Start();
    // Empty answers leave the device's date of 1'000'000'000; otherwise the server's 1'500'000'000
    // wins over it.
    const int64_t expected = *answers ? 1'500'000'000 : kStart;
    const int64_t server = Companion::Communicator::GetServerTime();
    EXPECT_GE(server, expected);
    // A minute allows for a slow machine and is still far from the other case's value.
    EXPECT_LT(server, expected + 60);
    Companion::Communicator::Shutdown();
  }
  // The real wall clock has to be back before the last start, or the communicator would take up
  // the moved one again.
  System::SetWallClockSource({});
  WriteAnswers("");
  Companion::Communicator::Start();
  Companion::Communicator::Shutdown();
}

TEST_F(CompanionAnswersFolder, ALoginAnswersOnceAsTheAnswersFileSays)
{
  // A login succeeds only with both the exact word "success" and a user id, in either order.
  // Anything else ends as cancelled, with no user.
  const struct {
    const char* answers;
    int result;
    const char* userId;
  } cases[] = {
    {"facebook-login=success\nfacebook-user-id=4711\n", Companion::Facebook::kLoginSucceeded, "4711"},
    {"facebook-user-id=4711\r\nfacebook-login=success\r\n", Companion::Facebook::kLoginSucceeded, "4711"},
    {"facebook-login=success\n", Companion::Facebook::kLoginCancelled, ""},
    {"facebook-login=successful\nfacebook-user-id=4711\n", Companion::Facebook::kLoginCancelled, ""},
    {"", Companion::Facebook::kLoginCancelled, ""},
  };
  for (const auto& c : cases) {
    WriteAnswers(c.answers);
    ASSERT_TRUE(Companion::ActivateClass("OvenflyCSharp.Facebook"));
    // The file already holds the answer here, but only Login may turn it into a result.
    EXPECT_EQ(Companion::Facebook::TakeLoginResult(), Companion::Facebook::kNoLoginResult) << "before a login";
    Companion::Facebook::Login();
    EXPECT_EQ(Companion::Facebook::TakeLoginResult(), c.result) << c.answers;
    EXPECT_EQ(Companion::Facebook::TakeLoginResult(), Companion::Facebook::kNoLoginResult) << "taken once";
    EXPECT_EQ(Companion::Facebook::GetUserId(), c.userId);
    // The cases share one process, so the third also shows that user 4711 from the second is no
    // longer logged in.
    EXPECT_EQ(Companion::Facebook::IsLoggedIn(), *c.userId != '\0');
  }
}

TEST_F(CompanionAnswersFolder, FollowAndUpdateAnswersAreGivenOnce)
{
  const struct {
    const char* answers;
    int follow;
    bool update;
  } cases[] = {
    {"twitter-result=followed\nupdate-available=yes\n", Companion::Twitter::kFollowed, true},
    {"twitter-result=error\nupdate-available=no\n", Companion::Twitter::kError, false},
    {"", Companion::Twitter::kNoResult, false},
  };
  for (const auto& c : cases) {
    WriteAnswers(c.answers);
    ASSERT_TRUE(Companion::ActivateClass("OvenflyCSharp.Twitter"));
    // Activation alone makes the follow result available; no request is made first.
    EXPECT_EQ(Companion::Twitter::TakeResult(), c.follow) << c.answers;
    EXPECT_EQ(Companion::Twitter::TakeResult(), Companion::Twitter::kNoResult);
    auto heard = std::make_shared<HeardUpdate>();
    // The returned object stays in scope until the handlers have run.
    auto check = Companion::CheckForUpdate::Check(heard);
    EXPECT_TRUE(heard->answers.empty()) << "answered on the game thread";
    Companion::RunHandlers();
    // Exactly one answer is expected, and a file without the line still answers, with false.
    EXPECT_EQ(heard->answers, std::vector<bool>{c.update}) << c.answers;
  }
}

// A follow that ends after activation, frames later, is still heard once.
TEST_F(CompanionAnswersFolder, AFollowAnsweredAfterActivationIsGivenOnceWhenItComes)
{
  WriteAnswers("");
  ASSERT_TRUE(Companion::ActivateClass("OvenflyCSharp.Twitter"));
  EXPECT_EQ(Companion::Twitter::TakeResult(), Companion::Twitter::kNoResult);
  // The file changes without a second activation, so TakeResult itself has to notice the new
  // answer.
  WriteAnswers("twitter-result=followed\n");
  EXPECT_EQ(Companion::Twitter::TakeResult(), Companion::Twitter::kFollowed);
  // The file still says followed, so it is the taking that uses the answer up, not a change in the
  // file.
  EXPECT_EQ(Companion::Twitter::TakeResult(), Companion::Twitter::kNoResult);
}

TEST_F(CompanionAnswersFolder, OffersAndPointsAreTakenUpOnActivationAndGivenOnce)
{
  // An offer line is an id, minutes and the rest of the line as JSON, spaces included: "12 90
  // {...}" gives id 12 and 90 minutes. The JSON may be missing, but a word in place of a number,
  // or one offer value instead of two, voids that line.
  const struct {
    const char* answers;
    std::optional<int> offerId;
    const char* json;
    std::optional<int> secondValue;
    const char* pointsName;
  } cases[] = {
    {"offer=12 90 {\"a\": 1, \"b\": \"x y\"}\noffer-values=3 4\npoints=gems 25 2\n", 12, "{\"a\": 1, \"b\": \"x y\"}", 4,
     "gems"},
    {"offer=12 90\n", 12, "", std::nullopt, nullptr},
    {"offer=twelve 90 {}\noffer-values=3\npoints=gems many 2\n", std::nullopt, "", std::nullopt, nullptr},
    {"", std::nullopt, "", std::nullopt, nullptr},
  };
  for (const auto& c : cases) {
    WriteAnswers(c.answers);
    ASSERT_TRUE(Companion::ActivateClass("adsystem.impl.Offers"));
    ASSERT_TRUE(Companion::ActivateClass("adsystem.impl.Points"));
    const auto offer = Companion::Offers::TakeOffer();
    // Stops the test on a mismatch, so the expected id is read below only when the case has one.
    ASSERT_EQ(offer.has_value(), c.offerId.has_value()) << c.answers;
    if (offer) {
      EXPECT_EQ(offer->id, *c.offerId);
      EXPECT_EQ(offer->minutes, 90);
      EXPECT_EQ(offer->json, c.json);
    }
    const auto values = Companion::Offers::TakeOfferValues();
    ASSERT_EQ(values.has_value(), c.secondValue.has_value()) << c.answers;
    if (values) {
      EXPECT_EQ(values->second, *c.secondValue);
    }
    const auto award = Companion::Points::TakeAward();
    ASSERT_EQ(award.has_value(), c.pointsName != nullptr) << c.answers;
    if (award) {
      EXPECT_EQ(award->name, c.pointsName);
      EXPECT_EQ(award->amount, 25);
      EXPECT_EQ(award->currency, 2);
    }
    // Every Take must come back empty for this to hold; the first that still gives something fails
    // it.
    EXPECT_FALSE(Companion::Offers::TakeOffer() || Companion::Offers::TakeOfferValues() ||
                 Companion::Points::TakeAward())
      << "given once";
  }
  WriteAnswers("offer=1 2 {}\n");
  ASSERT_TRUE(Companion::ActivateClass("adsystem.impl.Offers"));
  // The offer was taken up on activation but not yet collected, so the shutdown has to drop it.
  Companion::Offers::Shutdown();
  EXPECT_FALSE(Companion::Offers::TakeOffer()) << "a shut-down component gives nothing";
}

} // namespace
