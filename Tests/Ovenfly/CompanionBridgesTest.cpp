// The game's companion steps: the update check and its question, the store
// rating, the subscription mail and the social-network poll, driven through
// the companion's stand-ins and the pending-call queue.
#include <gtest/gtest.h>

#include "Platform/Companion/Facebook.h"
#include "Platform/Companion/Registry.h"
#include "Platform/Companion/Twitter.h"
#include "Platform/Companion/Utils.h"
#include "Platform/System/Connectivity.h"
#include "Platform/System/DataFolder.h"
#include "Platform/System/Log.h"
#include "Platform/System/MessageBox.h"
#include "Platform/System/UrlLauncher.h"
#include "Platform/Window/UiDispatcher.h"
#include "Src/Game/ovPendingCalls.h"
#include "Src/Game/ovPlatformBridges.h"
#include "Src/Game/ovPlatformResults.h"
#include "Src/Game/ovSocialBridges.h"
#include "Src/Game/ovStoreRating.h"
#include "Src/Game/ovSubscriptionMail.h"
#include "Src/Game/ovUpdateCheck.h"
#include "Src/Game/ovUserEvents.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/GameDataTestSupport.h"
#include "ZarN/ZLanguage.h"
#include "Tests/Common/NullManagers.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Ovenfly;

// The texts are copied, so a test can read them after the presenter has returned.
struct BridgeDialogShown {
  std::string title, text, button1, button2;
};
// The presenter is a plain function without access to the fixture, so its record and its answer
// are globals; SetUp resets both.
std::vector<BridgeDialogShown> g_bridgeDialogs;
// The number of the button to press: 1 for the first, 2 for the second.
int g_bridgeDialogAnswer = 1;

int AnswerBridgeDialog(const char* title, const char* text, const char* button1, const char* button2)
{
  // A null text is stored as an empty string, since a std::string must not be built from a null
  // pointer.
  g_bridgeDialogs.push_back({title ? title : "", text ? text : "", button1 ? button1 : "", button2 ? button2 : ""});
  return g_bridgeDialogAnswer;
}

// The social-network helper as the poll and the activation reach it.
class BridgeFacebook : public FakePart<NullFacebookHelper> {
public:
  using FakePart::FakePart;
  // Notes appear in the log behind the part's name, so this one reads "Facebook.pending".
  void ProcessPendingAction() override { Note("pending"); }
  void OnLoginSucceeded() override { Note("loginSucceeded"); }
  void TellLoginSucceeded() override { Note("toldSucceeded"); }
  void TellLoginFailed(const std::string& reason) override { Note("toldFailed " + reason); }
};

// It needs both bases: the dialog manager hands it out as an IGamePart, while the follow results
// arrive through IFollowAnswerDialog.
class BridgeExitDialog : public IGamePart, public IFollowAnswerDialog {
public:
  void SetFollowAnswered() override { calls.push_back("answered"); }
  void GrantFollowReward() override { calls.push_back("reward"); }
  std::vector<std::string> calls;
};

class BridgeDialogs : public FakePart<NullDialogManager> {
public:
  using FakePart::FakePart;
  // Kind 17 is the one kind answered here; any other kind finds no dialog.
  IGamePart* FindDialog(int kind) override { return kind == 17 ? exitDialog : nullptr; }
  // Not owned: it points at the fixture's member, or is null when no test part has set it.
  IGamePart* exitDialog = nullptr;
};

// The central object over fresh records, a data folder with the
// companion's answers, browsers and message boxes headless.
class CompanionBridgesTest : public GameDataTest {
protected:
  void SetUp() override
  {
    GameDataTest::SetUp();
    // Each test gets a folder named after itself, so answers do not leak between tests. The slash
    // at the end is needed because file names are appended directly.
    m_folder = MakeTestDir(std::string("companion_bridges_") +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "/";
    Platform::System::SetDataFolder(m_folder);
    Platform::System::SetUrlOpener(std::string());
    LogLines().clear();
    // Lines are collected because Opened finds the launched addresses in the log.
    Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
    Platform::System::SetMessageBoxPresenter(AnswerBridgeDialog, true);
    g_bridgeDialogs.clear();
    g_bridgeDialogAnswer = 1;
    SetOnline(true);
    // The skip outlives a single test, so it is put back to its starting state here.
    ResetReviewSkipForTests();
    // A mail of an earlier test is confirmed to nobody.
    QueueSubscriptionConfirmation();
    RunDeferredCalls();
    // Added after the deferred calls have run, so the recorder hears nothing left over from
    // before.
    dispatcher.AddGlobalHandler(&events);
  }
  void TearDown() override
  {
    // Leftover calls run while the presenter, the log sink and the data folder of this test are
    // still in place.
    RunDeferredCalls();
    // The recorder is a member of the fixture, so the dispatcher has to let go of it before the
    // fixture is destroyed.
    dispatcher.RemoveHandler(&events);
    Platform::System::SetMessageBoxPresenter(nullptr);
    Platform::System::UnfixInternetConnectionProfile();
    Platform::System::SetLogSink(nullptr);
    Platform::System::SetUrlOpener(std::nullopt);
    Platform::System::SetDataFolder("");
    GameDataTest::TearDown();
  }

  // Each call replaces the whole file, so earlier answers are gone. The stream is a temporary and
  // closes at the end of the statement, which means the file is complete on return.
  void WriteAnswers(const std::string& lines) { std::ofstream(m_folder + "companion-answers") << lines; }
  static void SetOnline(bool online)
  {
    using Platform::System::NetworkConnectivityLevel;
    // Offline is expressed by having no connection profile at all, not by a profile with a lower
    // level.
    Platform::System::FixInternetConnectionProfile(
        online ? std::optional(Platform::System::ConnectionProfile{NetworkConnectivityLevel::InternetAccess})
               : std::nullopt);
  }
  // A game whose main dictionary has the phrases.
  void MakeWithPhrases(const std::vector<std::pair<std::string, std::string>>& phrases)
  {
    // The dictionary is loaded once per test. A second call with other phrases would still use the
    // first ones.
    if (!m_phrases)
      m_phrases = LoadDictionary("Main", phrases);
    Ulmara::CResourceDictionary* resource = m_phrases;
    SGameParts parts;
    // Every game gets its own wrapper around the shared resource. The pointer is captured by
    // value, so the function does not depend on this call's local variable.
    parts.mainDictionary = [resource](CGameData&) { return new SLoadedDictionary(resource, resource->GetDictionary()); };
    Make(false, std::move(parts));
  }
  // A game with the social-network helper and the exit dialog.
  void MakeWithSocialParts()
  {
    SGameParts parts = AllParts();
    parts.facebook = [this](CGameData&) -> IFacebookHelper* { return new BridgeFacebook(log, "Facebook"); };
    parts.dialogs = [this](CGameData&) -> IDialogManager* {
      auto* dialogs = new BridgeDialogs(log, "Dialogs");
      // The dialog lives in the fixture, so a test can read its calls without going through the
      // manager.
      dialogs->exitDialog = &exitDialog;
      return dialogs;
    };
    Make(true, std::move(parts));
    game->Init();
    // The calls made by Init are dropped, so the log starts with what the test does.
    log.lines.clear();
  }
  // The records' views go with the managers.
  void DropGame()
  {
    // The managers are released while the game still exists. Calling this without a game is
    // allowed, which lets a loop call it in its first round.
    if (game)
      game->ReleaseManagers();
    game.reset();
  }
  // The addresses handed to the launcher.
  static std::vector<std::string> Opened()
  {
    std::vector<std::string> opened;
    for (const std::string& line : LogLines())
      if (line.rfind("OpenUrl: ", 0) == 0)
        opened.push_back(line.substr(9, line.find_last_not_of('\n') - 8));
    return opened;
  }
  std::vector<int> MessageKinds()
  {
    // Reading does not consume the messages, so they add up until a test clears them.
    std::vector<int> kinds;
    for (const SResultMessage& message : game->GetResultMessages())
      kinds.push_back(message.kind);
    return kinds;
  }
  static void Activate()
  {
    // The activation only queues its work; the second call does it.
    OnWindowActivationChanged();
    RunDeferredCalls();
  }

  EventRecorder events;
  BridgeExitDialog exitDialog;

private:
  std::string m_folder;
  Ulmara::CResourceDictionary* m_phrases = nullptr; // owned by the resource manager
};

// The title, the question and the labels of the first and second button, in the order in which the
// presenter receives them.
const std::vector<std::pair<std::string, std::string>> kUpdatePhrases = {
    {"UPDATE_AVAILABLE_TITLE", "New version"},
    {"UPDATE_AVAILABLE_MESSAGE", "Get it now?"},
    {"UPDATE_AVAILABLE_YES", "Update"},
    {"UPDATE_AVAILABLE_NO", "Later"}};

// Just the last case has all three conditions. The others each lack something: an answer, a
// positive answer, the game with its texts, or the texts alone.
TEST_F(CompanionBridgesTest, TheUpdateQuestionNeedsAnUpdateTheGameAndItsTexts)
{
  const struct {
    const char* answers;
    bool game, phrases, shown;
  } cases[] = {
      {"", true, true, false},
      {"update-available=no\n", true, true, false},
      {"update-available=yes\n", false, false, false},
      {"update-available=yes\n", true, false, false},
      {"update-available=yes\n", true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.answers) + (c.game ? " game" : "") + (c.phrases ? " phrases" : ""));
    // The game of the previous round has to go, or the case without a game would still find one.
    DropGame();
    g_bridgeDialogs.clear();
    if (c.phrases)
      MakeWithPhrases(kUpdatePhrases);
    else if (c.game)
      Make(false);
    WriteAnswers(c.answers);
    // The check is kept in a variable because an answer that arrives after its release is dropped.
    const std::unique_ptr<SampleCallbackClass> check = StartUpdateCheck();
    Platform::System::ShowQueuedMessages();
    EXPECT_TRUE(g_bridgeDialogs.empty()) << "the answer waits for the game thread";
    // Two queues in a row: the deferred call raises the question, and showing the queued messages
    // then puts it before the presenter.
    RunDeferredCalls();
    Platform::System::ShowQueuedMessages();
    ASSERT_EQ(g_bridgeDialogs.size(), c.shown ? 1u : 0u);
    if (c.shown) {
      EXPECT_EQ(g_bridgeDialogs[0].title, "New version");
      EXPECT_EQ(g_bridgeDialogs[0].text, "Get it now?");
      EXPECT_EQ(g_bridgeDialogs[0].button1, "Update");
      EXPECT_EQ(g_bridgeDialogs[0].button2, "Later");
    }
  }
}

TEST_F(CompanionBridgesTest, AnEarlyUpdateAnswerWaitsForTheMapAndIsAskedOnce)
{
  WriteAnswers("update-available=yes\n");
  std::unique_ptr<SampleCallbackClass> check = StartUpdateCheck();
  // No game exists when the answer is delivered, so it is kept. Creating the game does not ask the
  // question either; entering the map does.
  RunDeferredCalls();
  MakeWithPhrases(kUpdatePhrases);
  Platform::System::ShowQueuedMessages();
  EXPECT_TRUE(g_bridgeDialogs.empty()) << "the answer came before the game";
  // The second entry shows that the answer is used up by the first.
  for (int entry = 0; entry < 2; ++entry) {
    game->OnRestaurantMapEntered();
    Platform::System::ShowQueuedMessages();
  }
  ASSERT_EQ(g_bridgeDialogs.size(), 1u);
  EXPECT_EQ(g_bridgeDialogs[0].title, "New version");

  // An answer left waiting goes with the check.
  g_bridgeDialogs.clear();
  DropGame();
  // Whatever the first part left queued runs before the new check starts.
  RunDeferredCalls();
  check = StartUpdateCheck();
  RunDeferredCalls();
  // The answer has been delivered and is waiting for a game when the check goes, so the map entry
  // below finds nothing to ask.
  check.reset();
  MakeWithPhrases(kUpdatePhrases);
  game->OnRestaurantMapEntered();
  Platform::System::ShowQueuedMessages();
  EXPECT_TRUE(g_bridgeDialogs.empty());
}

TEST_F(CompanionBridgesTest, EnteringTheMapRefreshesTheSocialSessionOnlyWithTheHelper)
{
  auto ui = std::make_shared<Platform::Window::UiDispatcher>();
  // Bound to the test's thread, so that RunPosted can run the posted work here and return how much
  // there was.
  ui->BindToCurrentThread();
  SetUiDispatcher(ui);
  Make(false);
  game->OnRestaurantMapEntered();
  // Without the helper nothing is posted; with it the same step posts one call.
  EXPECT_EQ(ui->RunPosted(), 0);
  DropGame();
  MakeWithSocialParts();
  game->OnRestaurantMapEntered();
  EXPECT_EQ(ui->RunPosted(), 1);
  // The dispatcher was set for the whole process, so it is taken out again.
  SetUiDispatcher({});
}

TEST_F(CompanionBridgesTest, AReleasedUpdateCheckHearsNothing)
{
  MakeWithPhrases(kUpdatePhrases);
  WriteAnswers("update-available=yes\n");
  std::unique_ptr<SampleCallbackClass> check = StartUpdateCheck();
  // Holding the native side keeps it alive after its callback object is gone, so it can still be
  // called.
  const std::shared_ptr<CheckForUpdateNative> native = check->GetNative();
  check.reset();
  // The silence is tried twice: once for the answer queued before the release and once for a
  // result reported directly afterwards.
  RunDeferredCalls();
  native->UpdateCheckResult(true);
  Platform::System::ShowQueuedMessages();
  EXPECT_TRUE(g_bridgeDialogs.empty());
}

// The first button opens the page when online and leaves message 7 when offline; the second does
// neither.
TEST_F(CompanionBridgesTest, TheUpdateButtonsOpenTheProductPageOrWarnOffline)
{
  MakeWithPhrases(kUpdatePhrases);
  const struct {
    int answer;
    bool online;
    size_t opened;
    std::vector<int> messages;
  } cases[] = {
      {1, true, 1, {}},
      {1, false, 0, {7}},
      {2, true, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.answer) + (c.online ? " online" : " offline"));
    // Log and messages add up, so both are emptied for each case.
    LogLines().clear();
    game->GetResultMessages().clear();
    SetOnline(c.online);
    g_bridgeDialogAnswer = c.answer;
    // The result is reported directly, without a check, because the buttons are the subject here.
    OnUpdateCheckResult(true);
    Platform::System::ShowQueuedMessages();
    // The press is handled in a deferred call, so the outcome can be read only after this line.
    RunDeferredCalls();
    ASSERT_EQ(Opened().size(), c.opened);
    if (c.opened) {
      // Only the start of the address is compared; the part behind it names the package and is
      // left open.
      EXPECT_EQ(Opened()[0].rfind("ms-windows-store:pdp?PFN=", 0), 0u) << Opened()[0];
    }
    EXPECT_EQ(MessageKinds(), c.messages);
  }
}

TEST_F(CompanionBridgesTest, TheRatingButtonOpensTheReviewPageAndMarksTheReviewPending)
{
  Make(false);
  OnRateDialogButton(false);
  RunDeferredCalls();
  EXPECT_TRUE(Opened().empty());
  // Offline, the button leaves message 7 and does not mark the review as pending, so no reward can
  // follow from a page that was not opened.
  SetOnline(false);
  OnRateDialogButton(true);
  RunDeferredCalls();
  EXPECT_EQ(MessageKinds(), std::vector<int>{7});
  EXPECT_EQ(data->ratingRewardPending, 0);
  SetOnline(true);
  // Cleared so that the dirty flag at the end can come only from this last press.
  game->ClearSaveDirty();
  OnRateDialogButton(true);
  RunDeferredCalls();
  ASSERT_EQ(Opened().size(), 1u);
  EXPECT_EQ(Opened()[0].rfind("ms-windows-store:REVIEW?PFN=", 0), 0u) << Opened()[0];
  EXPECT_EQ(data->ratingRewardPending, 1);
  EXPECT_TRUE(game->IsSaveDirty());
}

TEST_F(CompanionBridgesTest, APendingReviewIsRewardedAtTheSecondActivation)
{
  Make(false);
  // A value other than 0, so that the change made by the reward is visible.
  data->rateUsLeft = 5;
  Activate();
  // An activation without a pending review must not use up the skip, or the next one would already
  // pay the reward.
  EXPECT_TRUE(MessageKinds().empty()) << "nothing pending keeps the skip";
  data->ratingRewardPending = 1;
  Activate();
  EXPECT_TRUE(MessageKinds().empty()) << "the first only clears the skip";
  EXPECT_EQ(data->ratingRewardPending, 1);
  EXPECT_EQ(data->rateUsLeft, 5);
  game->ClearSaveDirty();
  // The skip is spent, so this activation pays: message 3 appears, the pending mark is removed and
  // rateUsLeft drops from 5 to 0.
  Activate();
  EXPECT_EQ(MessageKinds(), std::vector<int>{3});
  EXPECT_EQ(data->ratingRewardPending, 0);
  EXPECT_EQ(data->rateUsLeft, 0);
  EXPECT_FALSE(game->IsRateRewardPending());
  EXPECT_TRUE(game->IsSaveDirty()) << "the reward is saved";
  // With nothing pending any more the reward is not repeated.
  Activate();
  EXPECT_EQ(MessageKinds().size(), 1u);
}

TEST_F(CompanionBridgesTest, TheSubscriptionMailCarriesTheDeviceGameAndLanguage)
{
  Tools::GameConfigXml config;
  config.rootAttributes = {{"NewsletterMailbox", "newsletter@example.org"}};
  // The mailbox comes from the configuration, which is set before the game is made.
  SetConfig(config);
  MakeWithPhrases({{"SUBSCRIPTION_MAIL_TITLE", "Join us!"}, {"SUBSCRIPTION_MAIL_BODY", "Sign me up"}});
  data->language = Zarn::LANG_DE;
  // Events from making the game are removed, so the subscription has to be the only one left.
  events.ids.clear();
  SendSubscriptionMail();
  ASSERT_EQ(Opened().size(), 1u);
  const std::string deviceId = Platform::Companion::Utils::GetIdentityText();
  // An empty identity would make the comparison below pass without proving that the mail carries
  // one.
  ASSERT_FALSE(deviceId.empty());
  // The body is joined first and escaped as a whole, so the line break and the colons are escaped
  // too. In the subject the space becomes %20 and the exclamation mark %21.
  const std::string expected = "mailto:newsletter@example.org?subject=Join%20us%21&body=" +
                               Platform::Companion::Utils::EscapeText(
                                   "Sign me up\nDeviceID: " + deviceId + ", GameID: 53, Language: " +
                                   Zarn::GetLanguageBaseCode(Zarn::LANG_DE));
  EXPECT_EQ(Opened()[0], expected);
  EXPECT_EQ(events.ids, std::vector<int>{int(EUserEventType::NewsletterSubscribed)});
}

// A question mark or an ampersand in the mailbox would add fields of its own to the link, so such
// a value is refused like an empty one or one without an at sign. No event is posted either, as no
// mail was sent.
TEST_F(CompanionBridgesTest, WithoutAPlainMailboxNoMailOpens)
{
  for (const char* mailbox : {"", "news@example.org?cc=all@example.org", "news@example.org&body=x", "no-at-sign"}) {
    SCOPED_TRACE(mailbox);
    Tools::GameConfigXml config;
    config.rootAttributes = {{"NewsletterMailbox", mailbox}};
    SetConfig(config);
    // Each round makes a new game after its mailbox has been configured.
    DropGame();
    MakeWithPhrases({{"SUBSCRIPTION_MAIL_TITLE", "Join"}});
    LogLines().clear();
    events.ids.clear();
    SendSubscriptionMail();
    EXPECT_TRUE(Opened().empty());
    EXPECT_TRUE(events.ids.empty());
  }
}

// The fixed text is 35 characters long, which leaves 988 for an empty subject. A space takes three
// characters as %20, and 988 is 329 escapes plus 1, so one character is dropped and 1022 remain.
// With "x" the 987 left divide evenly; with "xx" the 986 left have 2 over, which gives 1021.
TEST_F(CompanionBridgesTest, ALongMailLinkIsCutAt1023CharactersOutsideAnEscape)
{
  const struct {
    std::string subject, body;
    size_t length;
  } cases[] = {
      {"", std::string(2000, 'a'), 1023},
      {"x", std::string(2000, ' '), 1023},  // the cut falls between two escapes
      {"", std::string(2000, ' '), 1022},   // it would leave "%"
      {"xx", std::string(2000, ' '), 1021}, // it would leave "%2"
  };
  for (const auto& c : cases) {
    const std::string link = BuildSubscriptionLink("a@example.org", c.subject, c.body);
    EXPECT_EQ(link.size(), c.length) << c.subject;
    EXPECT_EQ(link.rfind("mailto:a@example.org?subject=" + c.subject + "&body=", 0), 0u);
    // A whole escape has its percent sign third from the end, so one within the last two
    // characters would be a cut escape.
    EXPECT_EQ(link.find('%', link.size() - 2), std::string::npos) << link.substr(link.size() - 4);
  }
}

TEST_F(CompanionBridgesTest, OneConfirmationFollowsAMailWhenTheRecordSaysSubscribed)
{
  Tools::GameConfigXml config;
  config.rootAttributes = {{"NewsletterMailbox", "newsletter@example.org"}};
  SetConfig(config);
  MakeWithPhrases({{"SUBSCRIPTION_MAIL_TITLE", "Join"}});
  // This field is what marks the record as subscribed; without a mail sent before, it does not
  // bring a confirmation.
  data->unlockDialogFlag = 1;
  Activate();
  EXPECT_TRUE(MessageKinds().empty()) << "no mail, no confirmation";
  SendSubscriptionMail();
  // Three activations follow one mail, to show that the confirmation comes once and not with each
  // return to the window.
  Activate();
  Activate();
  Activate();
  ASSERT_EQ(MessageKinds(), std::vector<int>{25});
  const SResultMessage& message = game->GetResultMessages().front();
  EXPECT_TRUE(message.inLevel);
  EXPECT_TRUE(message.credit);

  game->GetResultMessages().clear();
  // Now the mail is there but the mark is missing, the reverse of the first check.
  data->unlockDialogFlag = 0;
  SendSubscriptionMail();
  Activate();
  EXPECT_TRUE(MessageKinds().empty()) << "the record does not say subscribed";
}

TEST_F(CompanionBridgesTest, ALoginWithoutTheHelperOnlySetsThePendingLogin)
{
  Make(false);
  WriteAnswers("facebook-login=success\nfacebook-user-id=77\n");
  // The answers are written first and the class activated after that; the login is then posted and
  // the poll picks up its result.
  ASSERT_TRUE(Platform::Companion::ActivateClass("OvenflyCSharp.Facebook"));
  PostFacebookLogin();
  PollPlatformResults();
  // With no helper to take the result, the game keeps the login as pending. The user id from the
  // answers is available all the same.
  EXPECT_TRUE(game->IsFacebookLoginPending());
  EXPECT_EQ(GetFacebookUserId(), "77");
  EXPECT_TRUE(MessageKinds().empty());
}

TEST_F(CompanionBridgesTest, TheLoginResultsReachTheHelperAndItsListeners)
{
  MakeWithSocialParts();
  const struct {
    const char* answers;
    std::vector<std::string> calls;
  } cases[] = {
      {"facebook-login=success\nfacebook-user-id=77\n", {"Facebook.loginSucceeded", "Facebook.toldSucceeded"}},
      {"facebook-login=no\n", {"Facebook.toldFailed Facebook login canceled"}},
  };
  for (const auto& c : cases) {
    log.lines.clear();
    WriteAnswers(c.answers);
    ASSERT_TRUE(Platform::Companion::ActivateClass("OvenflyCSharp.Facebook"));
    PollPlatformResults();
    // Unlike the follow result, a login result does not appear until a login has been posted.
    EXPECT_TRUE(log.lines.empty()) << "no login, no result";
    PostFacebookLogin();
    PollPlatformResults();
    // The second poll checks that a result is delivered once.
    PollPlatformResults();
    EXPECT_EQ(log.lines, c.calls) << c.answers;
  }
  // The helper has taken the results, so nothing is left pending on the game.
  EXPECT_FALSE(game->IsFacebookLoginPending());
}

TEST_F(CompanionBridgesTest, TheFollowResultsReachTheExitDialog)
{
  MakeWithSocialParts();
  WriteAnswers("twitter-result=error\n");
  ASSERT_TRUE(Platform::Companion::ActivateClass("OvenflyCSharp.Twitter"));
  PollPlatformResults();
  // The error is reported by the first poll; the second must add neither a call nor a message.
  PollPlatformResults();
  EXPECT_EQ(exitDialog.calls, std::vector<std::string>{"answered"});
  ASSERT_EQ(MessageKinds(), std::vector<int>{8});
  const SResultMessage& message = game->GetResultMessages().front();
  EXPECT_EQ(message.third, 0);
  EXPECT_TRUE(message.inLevel);

  exitDialog.calls.clear();
  WriteAnswers("twitter-result=followed\n");
  ASSERT_TRUE(Platform::Companion::ActivateClass("OvenflyCSharp.Twitter"));
  PollPlatformResults();
  EXPECT_EQ(exitDialog.calls, std::vector<std::string>{"reward"});
  // Still the single message of the error above: a follow gives the reward through the dialog and
  // adds no message.
  EXPECT_EQ(MessageKinds().size(), 1u);
}

TEST_F(CompanionBridgesTest, AnActivationRunsThePendingSocialActionOnlyWhenTheRecordSaysSo)
{
  MakeWithSocialParts();
  // The flag is not set yet, so this activation leaves the helper alone.
  Activate();
  EXPECT_TRUE(log.lines.empty());
  data->socialPageFollowed = 1;
  // Activate is avoided here because it would also run the queue, and the step between the two is
  // what is checked.
  OnWindowActivationChanged();
  EXPECT_TRUE(log.lines.empty()) << "queued for the game thread";
  RunDeferredCalls();
  EXPECT_EQ(log.lines, std::vector<std::string>{"Facebook.pending"});
}

} // namespace
