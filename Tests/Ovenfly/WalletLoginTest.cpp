/*
 * Runs the wallet manager's login against a scripted loopback server and checks what each answer
 * leaves behind: session, stored flags, notices, listener calls and follow-up requests. A test
 * first writes the account token and flag word into the save, then queues answers with Script, and
 * then calls StartAccount. From there Pump runs manager frames until a condition holds, because
 * answers arrive over real sockets. Queued answers are used up in order, so the order of the
 * Script calls is the order of the logins they serve.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Currency/Status.h"
#include "Src/Currency/ovLoginRequest.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLocalSettings.h"
#include "Platform/System/Log.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/WalletAccountSupport.h"

namespace {

using namespace Ovenfly::Currency;

class WalletLoginTest : public WalletAccountTest {};

// The last server time of a run's answers is kept for the next: there an
// older answer, replayed from the day before, is refused. A kept time the
// clock cannot have given is dropped with one line.
TEST_F(WalletLoginTest, TheLastServerTimeOutlivesTheRunAndAnOlderAnswerIsRefusedAtTheNextStart)
{
  // The first run logs in normally and leaves the server's clock, in milliseconds, as decimal text
  // in the stored value. The cases below start from that.
  LoggedIn();
  EXPECT_EQ(Ovenfly::GetStoredValue("WalletLastServerTime"), std::to_string(kWalletDeviceMs));
  // A null kept value stands for the time the first run stored. status is the expected login
  // result, and dropped says whether the line about the stored time must appear.
  const struct {
    const char* kept;
    int32_t status;
    bool dropped;
  } cases[] = {
      {nullptr, currency::kStatusIntegrity, false},
      {"1e300", currency::kStatusSucceeded, true},
      {"soon", currency::kStatusSucceeded, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kept ? c.kept : "as kept");
    // The listener belongs to the fixture and lives on, so it is taken off before the manager
    // goes. The stored value is then written while no manager exists, as it would be between two
    // runs.
    manager->RemoveDelegate(&listener);
    manager.reset();
    if (c.kept)
      Ovenfly::SetStoredValue("WalletLastServerTime", c.kept);
    else
      Ovenfly::SetStoredValue("WalletLastServerTime", std::to_string(kWalletDeviceMs));
    // The answer is 60000 ms older than the kept time. Against the kept time it is refused with
    // the integrity status. With "1e300" or "soon" the kept time is dropped, nothing is left to
    // compare with, and the same old answer logs in.
    Script("login", [](Tools::SWalletResponse& answer) {
      answer.sessionToken = Tools::SWalletToken{"session", "AB"};
      *answer.time -= 60000;
    });
    LogLines().clear();
    Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
    StartAccount();
    // Either outcome ends the wait. Waiting for a session alone would make the refused case run
    // into Pump's time limit.
    const bool answered =
        Pump([this] { return manager->GetLastFailureStatus() != 0 || !manager->GetSessionToken().empty(); });
    // The sink is taken off before the ASSERT, which may leave the test at once and would
    // otherwise keep the sink installed for later tests.
    Platform::System::SetLogSink(nullptr);
    ASSERT_TRUE(answered);
    EXPECT_EQ(manager->GetSessionToken().empty(), c.status != currency::kStatusSucceeded);
    if (c.status != currency::kStatusSucceeded) {
      EXPECT_EQ(manager->GetLastFailureStatus(), c.status);
    }
    const bool dropped = std::any_of(LogLines().begin(), LogLines().end(), [](const std::string& line) {
      return line.find("stored last server time") != std::string::npos;
    });
    EXPECT_EQ(dropped, c.dropped);
  }
}

// A flag word holding a bit the game never sets is damaged: it is read as
// the set-up mark of a stored account alone, with one line, and neither
// mode holds the player offline; a sound word stays as it is.
TEST_F(WalletLoginTest, ADamagedFlagWordKeepsOnlyTheSetUpMarkOfAStoredAccount)
{
  // word is what is stored, account says whether a token is stored with it, and read is what the
  // manager must report. For example, 128 | 1 holds the unknown bit 128 and shrinks to 1, while
  // 0x80000000 | 4 | 8 has no bit 1 and shrinks to 0 even with an account. The last word, 111,
  // consists of known bits and comes back whole.
  const struct {
    int32_t word;
    bool account;
    int32_t read;
  } cases[] = {
      {-1, true, 1},
      {-1, false, 0},
      {int32_t(0x80000000u | 4u | 8u), true, 0},
      {128 | 1, true, 1},
      {1 | 2 | 4 | 8 | 32 | 64, true, 1 | 2 | 4 | 8 | 32 | 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    // There is no manager on the first pass. On later passes the old one must go before the save
    // is rewritten.
    if (manager)
      manager->RemoveDelegate(&listener);
    manager.reset();
    // Clears the token of the previous case, so that a case without an account really has none.
    std::memset(data->Byte(273712), 0, 400);
    if (c.account)
      StoreAccount("player.AAEC");
    // Must follow StoreAccount, which sets the flag word to 1 and would overwrite the word under
    // test.
    SetWalletFlags(c.word);
    LogLines().clear();
    Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
    StartAccount();
    Platform::System::SetLogSink(nullptr);
    EXPECT_EQ(manager->GetWalletFlags(), c.read);
    EXPECT_EQ(manager->IsActiveMode(), (c.read & 4) != 0);
    EXPECT_EQ(manager->IsConnectivityRequired(), (c.read & 8) != 0);
    const size_t lines = size_t(std::count_if(LogLines().begin(), LogLines().end(), [](const std::string& line) {
      return line.find("damaged flag word") != std::string::npos;
    }));
    // A sound word logs nothing and a damaged one logs exactly one line. Whether a word counts as
    // damaged follows from read differing from word.
    EXPECT_EQ(lines, c.read == c.word ? 0u : 1u);
  }
}

// Reads the same save word that the notices test presets to 4.
int32_t LoginTestLootboxWord(Ovenfly::SSaveData& save) { return *save.Word(68225); }

// One login answer and its outcome. social is the social id, empty for none; bits is the expected
// flag word after masking with 8 | 2 | 32.
struct LoginFlagsCase {
  std::string social;
  std::vector<std::string> flags;
  bool active;
  int32_t bits;
};

class WalletLoginFlags : public WalletAccountTest, public ::testing::WithParamInterface<LoginFlagsCase> {};

// Logs in with a stored account and checks both directions: the device, store and social
// identities each go out in one message, and the answer's flag strings become the mode and the
// flag bits.
TEST_P(WalletLoginFlags, IdentitiesGoOutAndTheAnswerSetsModeAndFlags)
{
  const LoginFlagsCase& c = GetParam();
  socialId = c.social;
  StoreAccount("player.AAEC");
  SetWalletFlags(1);
  Script([&c](Tools::SWalletResponse& answer) {
    answer.sessionToken = Tools::SWalletToken{"s", "AB"};
    answer.flags = c.flags;
  });
  StartAccount();
  ASSERT_TRUE(Pump([this] { return !manager->GetSessionToken().empty(); }));
  // The session token is the two parts of the answer's token joined by a dot, so the name "s"
  // gives a text starting with "s.".
  EXPECT_EQ(manager->GetSessionToken().substr(0, 2), "s.");
  EXPECT_EQ(manager->IsActiveMode(), c.active);
  // The mask leaves out bit 1, the set-up mark stored above, and bit 4, which the line before
  // covers through IsActiveMode.
  EXPECT_EQ(manager->GetWalletFlags() & (8 | 2 | 32), c.bits);
  EXPECT_EQ(manager->IsConnectivityRequired(), (c.bits & 8) != 0);
  EXPECT_EQ(Served("device-7"), 1);
  EXPECT_EQ(Served("winstore"), 1);
  // Without a social id, no social identity is sent at all, not even an empty one.
  EXPECT_EQ(Served("facebook"), c.social.empty() ? 0 : 1);
  EXPECT_EQ(listener.loginsSucceeded, 1);
}

// "passive" alone turns the active mode off and sets none of the three bits. The second answer
// lacks "passive", so the mode is active, and its three strings give 8, 2 and 32, together 42.
INSTANTIATE_TEST_SUITE_P(Answers, WalletLoginFlags,
                         ::testing::Values(LoginFlagsCase{"", {"passive"}, false, 0},
                                           LoginFlagsCase{"fb-42",
                                                          {"check-internet", "enable-redeem", "enable-lootboxes"},
                                                          true,
                                                          8 | 2 | 32}));

// Two logins in one run answer with different update flags. The second asks for a forced update,
// yet the mode and the log must stay as the first login left them.
TEST_F(WalletLoginTest, TheUpdateStateComesFromTheFirstLoginOfTheRunOnly)
{
  StoreAccount("player.AAEC");
  SetWalletFlags(1);
  Script("login", [](Tools::SWalletResponse& answer) {
    answer.sessionToken = Tools::SWalletToken{"first", "AB"};
    answer.flags = std::vector<std::string>{"update-available"};
  });
  Script("login", [](Tools::SWalletResponse& answer) {
    answer.sessionToken = Tools::SWalletToken{"second", "AB"};
    answer.flags = std::vector<std::string>{"update-force"};
  });
  StartAccount();
  // The session goes once the answered LOGIN has left the queue.
  ASSERT_TRUE(Settle([this] { return !manager->GetSessionToken().empty(); }, {kRequestLogin}));
  EXPECT_EQ(game->m_iUpdatesMode, 1);
  EXPECT_TRUE(Logged("Game update available!"));

  // Dropping the session makes the manager log in again by itself, which uses up the second
  // scripted answer.
  manager->DropSession();
  // rfind with position 0 is a prefix test: it holds once the token of the second answer has
  // replaced the first.
  ASSERT_TRUE(Pump([this] { return manager->GetSessionToken().rfind("second", 0) == 0; })) << LogText();
  EXPECT_EQ(Sent("login"), 2);
  EXPECT_EQ(game->m_iUpdatesMode, 1);
  EXPECT_FALSE(Logged("Critical game update available!"));
}

// text is the reward string in the login answer. lootbox is the stored number expected afterwards,
// flagged says whether the notification and its intro become due, and rollback is -1 when the
// answer carries none.
struct LoginNoticeCase {
  std::string text;
  int32_t lootbox;
  bool flagged;
  int32_t rollback;
};

class WalletLoginNotices : public WalletAccountTest, public ::testing::WithParamInterface<LoginNoticeCase> {};

// The stored loot-box number starts at 4.
TEST_P(WalletLoginNotices, OnlyANewNumberChangesTheStoredOne)
{
  const LoginNoticeCase& c = GetParam();
  *data->Word(68225) = 4;
  StoreAccount("player.AAEC");
  SetWalletFlags(1);
  Script([&c](Tools::SWalletResponse& answer) {
    answer.sessionToken = Tools::SWalletToken{"s", "AB"};
    answer.rewards = std::vector<std::string>{c.text};
  });
  StartAccount();
  ASSERT_TRUE(Pump([this] { return !manager->GetSessionToken().empty(); }));
  EXPECT_EQ(LoginTestLootboxWord(*data), c.lootbox);
  EXPECT_EQ(game->m_bLootBoxNotification, c.flagged);
  EXPECT_EQ(data->lootBoxIntroDue != 0, c.flagged);
  EXPECT_EQ(manager->GetRollbackNumber(), c.rollback);
}

// Starting from 4: no digits and an equal 4 change nothing, and 9 is stored and flagged. The "x"
// reads as 0, which differs from 4, so it is stored and flagged too. The rollback text leaves the
// loot-box number alone and yields 3.
INSTANTIATE_TEST_SUITE_P(Texts, WalletLoginNotices,
                         ::testing::Values(LoginNoticeCase{"lootbox-notification-", 4, false, -1},
                                           LoginNoticeCase{"lootbox-notification-4", 4, false, -1},
                                           LoginNoticeCase{"lootbox-notification-9", 9, true, -1},
                                           LoginNoticeCase{"lootbox-notification-x", 0, true, -1},
                                           LoginNoticeCase{"cheater-rollback-3", 4, false, 3}));

// A "no-player" answer is told to the listener as a failure, the stored token is emptied and a
// "create" goes out, so the run ends up making a new account rather than retrying the old one.
TEST_F(WalletLoginTest, NoPlayerEndsTheAccountAndCreatesANewOne)
{
  StoreAccount("player.AAEC");
  SetWalletFlags(1);
  Script(Error("no-player"));
  StartAccount();
  ASSERT_TRUE(Pump([this] { return Served("create") > 0; }));
  EXPECT_EQ(listener.loginsFailed, std::vector<int32_t>{currency::kStatusNoPlayer});
  EXPECT_EQ(manager->ReadStoredToken(), "");
}

// The refusal and the session are served to two successive logins. The listener hears one failure
// and then one success, and the dialog is asked for once.
TEST_F(WalletLoginTest, NotAllowedAsksForTheSessionDialogAndLogsInAgain)
{
  StoreAccount("player.AAEC");
  SetWalletFlags(1);
  Script(Error("not-allowed"));
  Script(Session("retried"));
  StartAccount();
  ASSERT_TRUE(Pump([this] { return !manager->GetSessionToken().empty(); }));
  EXPECT_EQ(sessionDialogs, std::vector<bool>{false});
  EXPECT_EQ(listener.loginsFailed, std::vector<int32_t>{currency::kStatusNotAllowed});
  EXPECT_EQ(listener.loginsSucceeded, 1) << "the retry tells again";
  EXPECT_EQ(Served("login"), 2);
}

TEST_F(WalletLoginTest, ReimportTurnsTheAccountBackAndMigrates)
{
  StoreAccount("player.AAEC");
  SetWalletFlags(1);
  Script(Error("reimport"));
  StartAccount();
  ASSERT_TRUE(Pump([this] { return !listener.loginsFailed.empty(); }));
  // Checked in the frame the failure arrives. The migration that follows sets bit 1 again when it
  // succeeds, so pumping on before this line could hide that the bit was cleared.
  EXPECT_EQ(manager->GetWalletFlags() & 1, 0);
  EXPECT_TRUE(manager->IsActiveMode());
  EXPECT_TRUE(Pump([this] { return Served("migrate") > 0; }));
  EXPECT_EQ(listener.loginsFailed, std::vector<int32_t>{currency::kStatusReimport});
}

TEST_F(WalletLoginTest, ACancelledLoginTellsTheListenersOnce)
{
  StoreAccount("player.AAEC");
  SetWalletFlags(1);
  StartAccount();
  // This request is built on the stack and is not queued, so Cancel is called on it directly. The
  // second call must find the failure already told.
  LoginRequest login(manager.get());
  login.Cancel(4);
  login.Cancel(4);
  EXPECT_EQ(listener.loginsFailed, std::vector<int32_t>{currency::kStatusCanceled});
  EXPECT_FALSE(manager->IsLoginInFlight());
}

TEST(WalletLoginToken, ThePlayerIdIsTheTextAfterTheFirstColonAndItsQuote)
{
  // Takes the text between the quote after the first colon and the next quote: {"id":"p-17","n":2}
  // gives p-17. A missing closing quote, a missing colon or nothing after the colon gives an empty
  // id.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{\"id\":\"p-17\",\"n\":2}.AB", "p-17"},
      {"{\"id\":\"p-17.AB", ""},
      {"no colon.AB", ""},
      {"x:", ""},
  };
  for (const auto& [token, id] : cases)
    EXPECT_EQ(LoginRequest::PlayerIdOf(token), id) << token;
}

} // namespace
