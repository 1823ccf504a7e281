/*
 * Exercises the helper that opens the social page, posts after a login and reports follows, using
 * a fake network and save data in memory. Opened addresses are not sent to a browser but read back
 * from captured log lines. Follow marks live in the save data, so many tests set them directly,
 * call the helper and then check the marks together with the listener and the recorded events.
 */
#include <gtest/gtest.h>

#include "Platform/Companion/Facebook.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Platform/System/DataFolder.h"
#include "Platform/System/Log.h"
#include "Platform/System/UrlLauncher.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Managers/ovFacebookHelper.h"
#include "Src/Managers/ovTokenPool.h"
#include "Src/Save/ovSaveDataView.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/GameDataTestSupport.h"

namespace {

using Ovenfly::CFacebookHelper;

// Stands in for the network and counts calls. StartLogin does not change loggedIn, so a login
// begun by the helper looks unfinished until a test sets the flag itself.
class FacebookTestNetwork : public Ovenfly::ISocialNetwork {
public:
  bool IsLoggedIn() const override { return loggedIn; }
  void StartLogin() override { ++logins; }
  std::string GetUserId() const override { return loggedIn ? "fb-7" : ""; }
  void RequestReset() override { ++resets; }
  bool loggedIn = false;
  int logins = 0;
  int resets = 0;
};

class FacebookTestListener : public CFacebookHelper::IListener {
public:
  void OnFollowRecorded() override { ++follows; }
  void OnLoginFailed(const std::string& reason) override { failures.push_back(reason); }
  int follows = 0;
  std::vector<std::string> failures;
};

// A helper over fresh records, pages opened headless into the log.
class FacebookHelperTest : public GameDataTest {
protected:
  void SetUp() override
  {
    GameDataTest::SetUp();
    Make(false);
    Platform::System::SetDataFolder(MakeTestDir("facebook_helper") + "/");
    // The data folder must be set first, as the file goes into it. The temporary stream closes at
    // the end of the statement, so the pattern is on disk before an address is built from it.
    std::ofstream(Platform::System::GetDataFolder() + "online.json")
        << "{\"socialPagePattern\":\"https://social.example/{page}/\"}";
    Platform::System::SetUrlOpener(std::string());
    LogLines().clear();
    Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
    // The helper takes ownership of the network, and the raw pointer kept here stays valid until
    // helper.reset() in TearDown.
    auto owned = std::make_unique<FacebookTestNetwork>();
    network = owned.get();
    helper = std::make_unique<CFacebookHelper>(game.get(), std::move(owned));
    helper->AddListener(&listener);
    dispatcher.AddHandler(&events, int(Ovenfly::EUserEventType::FacebookPageFollowed));
  }
  void TearDown() override
  {
    // The recorder is unregistered while the dispatcher still exists, and the helper goes before
    // the base fixture releases the game it was given.
    dispatcher.RemoveHandler(&events);
    helper.reset();
    Platform::System::SetLogSink(nullptr);
    Platform::System::SetUrlOpener(std::nullopt);
    Platform::System::SetDataFolder("");
    GameDataTest::TearDown();
  }
  // The addresses handed to the launcher.
  std::vector<std::string> Opened() const
  {
    std::vector<std::string> opened;
    // The prefix "OpenUrl: " has 9 characters, so an address ending at index n is n - 8 long: in
    // "OpenUrl: ab" plus a newline the last character is at 10, which gives 2. A trailing newline
    // is dropped this way.
    for (const std::string& line : LogLines())
      if (line.rfind("OpenUrl: ", 0) == 0)
        opened.push_back(line.substr(9, line.find_last_not_of('\n') - 8));
    return opened;
  }

  FacebookTestNetwork* network = nullptr;
  FacebookTestListener listener;
  std::unique_ptr<CFacebookHelper> helper;
  EventRecorder events;
};

TEST_F(FacebookHelperTest, OpeningThePageIsRecordedUnlessTheFollowIsDone)
{
  // With the follow already done, the page name is still remembered, but nothing is opened and no
  // mark is set.
  data->socialLiked = 1;
  helper->OpenPage("SaucepanRush");
  EXPECT_EQ(helper->GetPageName(), "SaucepanRush");
  EXPECT_EQ(data->socialPageFollowed, 0);
  EXPECT_TRUE(Opened().empty());

  data->socialLiked = 0;
  // Cleared so that the dirty flag checked below can come only from the second OpenPage.
  game->ClearSaveDirty();
  helper->OpenPage("SaucepanRush");
  EXPECT_EQ(data->socialPageFollowed, 1);
  EXPECT_TRUE(game->IsSaveDirty());
  EXPECT_EQ(Opened(), std::vector<std::string>{"https://social.example/SaucepanRush/"});
}

// A progress reset sends the companion's social-network object one reset
// request.
TEST_F(FacebookHelperTest, AResetOfTheCompanionReachesTheSocialNetworkObject)
{
  helper->ResetCompanion();
  EXPECT_EQ(network->resets, 1);
  CFacebookHelper companion(game.get());
  // The counter belongs to the whole process and may already have grown in other tests, so the
  // difference is compared and not the value.
  const int before = Platform::Companion::Facebook::GetResetRequests();
  companion.ResetCompanion();
  EXPECT_EQ(Platform::Companion::Facebook::GetResetRequests(), before + 1);
}

TEST_F(FacebookHelperTest, OnlyAPlainPageNameIsOpened)
{
  // The empty name is refused, and so is each name with a slash, question mark, space, percent
  // sign or hash. The accepted one shows that letters, digits, dot, hyphen and underscore pass.
  for (const char* name : {"", "a/../b", "page?x=1", "two words", "a%2Fb", "page#top"})
    Ovenfly::OpenFacebookPage(name);
  Ovenfly::OpenFacebookPage("Saucepan.Rush-2_x");
  EXPECT_EQ(Opened(), std::vector<std::string>{"https://social.example/Saucepan.Rush-2_x/"});
}

TEST_F(FacebookHelperTest, WithoutALoginStartedProcessingOnlyCopiesTheTexts)
{
  helper->RequestPost("one", "two");
  ASSERT_EQ(network->logins, 1);
  network->loggedIn = true;
  helper->RequestPost("three", "four");
  EXPECT_EQ(network->logins, 1) << "a logged-in player posts nothing";

  CFacebookHelper fresh(game.get(), std::make_unique<FacebookTestNetwork>());
  fresh.OpenPage("Page");
  // OpenPage has just set this mark. Clearing it leaves no follow to deliver, so processing has
  // nothing to do but copy the saved texts.
  data->socialPageFollowed = 0;
  fresh.ProcessPendingAction();
  EXPECT_EQ(fresh.GetSavedPageName(), "Page");
  EXPECT_EQ(fresh.GetPendingAction(), CFacebookHelper::kActionNone);
  EXPECT_EQ(fresh.GetLastAction(), CFacebookHelper::kActionNone);
  EXPECT_FALSE(fresh.IsLoginStarted());
  EXPECT_EQ(events.Count(int(Ovenfly::EUserEventType::FacebookPageFollowed)), 0);
}

TEST_F(FacebookHelperTest, AFailedLoginTellsTheListenersAndDropsThePost)
{
  helper->RequestPost("one", "two");
  EXPECT_EQ(helper->GetPendingAction(), CFacebookHelper::kActionPost);
  // The post has started a login and the fake network is still logged out, so processing treats
  // the login as canceled. The post moves from pending to last action, and its texts remain
  // readable as the saved ones.
  helper->ProcessPendingAction();
  EXPECT_EQ(listener.failures, std::vector<std::string>{"Facebook login canceled"});
  EXPECT_EQ(helper->GetPendingAction(), CFacebookHelper::kActionNone);
  EXPECT_EQ(helper->GetLastAction(), CFacebookHelper::kActionPost);
  EXPECT_EQ(helper->GetSavedText1(), "one");
  EXPECT_FALSE(helper->IsLoginStarted());
}

TEST_F(FacebookHelperTest, AFollowToConfirmIsConfirmedAndAnOpenedPageRecorded)
{
  // The accessor returns a reference, so this writes into the save data. Processing moves the
  // state from 1 to 2 with one event, and the second call finds nothing left to repeat.
  game->GetSaveView()->SocialFollowState() = 1;
  data->socialPageFollowed = 1;
  helper->ProcessPendingAction();
  EXPECT_EQ(game->GetSaveView()->SocialFollowState(), 2);
  EXPECT_EQ(events.Count(int(Ovenfly::EUserEventType::FacebookPageFollowed)), 1);
  EXPECT_EQ(listener.follows, 1);
  EXPECT_EQ(data->socialPageFollowed, 0);
  helper->ProcessPendingAction();
  EXPECT_EQ(events.Count(int(Ovenfly::EUserEventType::FacebookPageFollowed)), 1);
  EXPECT_EQ(listener.follows, 1);
}

TEST_F(FacebookHelperTest, APendingFollowIsDeliveredOncePerRun)
{
  data->socialPageFollowed = 1;
  helper->DeliverPendingFollow();
  EXPECT_EQ(listener.follows, 1);
  EXPECT_EQ(data->socialPageFollowed, 0);
  // Sets the mark again after a delivery. Refresh must leave it at 1 and stay silent, because this
  // helper has already delivered once.
  data->socialPageFollowed = 1;
  helper->Refresh();
  EXPECT_EQ(listener.follows, 1);
  EXPECT_EQ(data->socialPageFollowed, 1);
}

TEST_F(FacebookHelperTest, TheIdIsTheNetworksAndARetryRunsThePendingAction)
{
  EXPECT_EQ(helper->GetFacebookId(), "");
  helper->RequestPost("one", "two");
  helper->RetryPendingAction();
  // One login comes from the request and one from the retry. The network is still logged out, so
  // the retry also leaves no action pending.
  EXPECT_EQ(network->logins, 2);
  EXPECT_EQ(helper->GetPendingAction(), CFacebookHelper::kActionNone);
  network->loggedIn = true;
  EXPECT_EQ(helper->GetFacebookId(), "fb-7");
}

TEST(FacebookTokenPool, ItsListsAreMadeFullAndFreedWhole)
{
  Ovenfly::CTokenPool pool(nullptr);
  EXPECT_EQ(pool.GetFirstCount(), 15u);
  EXPECT_EQ(pool.GetSecondCount(), 3u);
  pool.Clear();
  // Both counts are unsigned, so a sum of zero means that each list is empty.
  EXPECT_EQ(pool.GetFirstCount() + pool.GetSecondCount(), 0u);
}

} // namespace
