/*
 * Drives the backend wrapper from its start to its clearing without a live server and checks the
 * offers it keeps, what its listeners hear, the products it registers and the offer states it
 * stores. Many tests begin with StartOffline, after which offer records are handed in directly or
 * through the client's offer module. Time moves only when a test assigns clockMs. Availability
 * also depends on the player's data, so tests of such conditions make a game first. The remaining
 * tests plug the wrapper into a game as its backend.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Platform/System/Clock.h"
#include "Platform/System/DataFolder.h"
#include "Platform/System/Log.h"
#include "RVS/Context/Blob.h"
#include "RVS/Context/Offer.h"
#include "RVS/Context/Server.h"
#include "RVS/Context/Session.h"
#include "RVS/Context/Settings.h"
#include "RVS/Manager.h"
#include "RVS/Modules/Offer.h"
#include "RVS/Utils/Utils.h"
#include "RVS/Utils/UtilsHelper.h"
#include "Src/Game/ovBillingHandler.h"
#include "Src/Managers/RVSWrapper/ovOffer.h"
#include "Src/Managers/RVSWrapper/ovOfferStates.h"
#include "Src/Managers/RVSWrapper/ovRVSDelegate.h"
#include "Src/Managers/RVSWrapper/ovRVSManager.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/GameDataTestSupport.h"
#include "Tests/Ovenfly/RvsWrapperSupport.h"

namespace {

using Ovenfly::RVSWrapper::COfferStates;
using Ovenfly::RVSWrapper::RVSManager;
using Ovenfly::RVSWrapper::SOffer;

// In milliseconds, and fixed, so that each deadline below can be worked out exactly.
constexpr uint64_t kRvsWrapperStart = 1700000000000;
constexpr uint64_t kRvsWrapperHour = 3600000;
// Unusual enough that finding it in a log line can only mean the key itself was logged.
constexpr char kRvsWrapperKey[] = "k7t2m9x4p1q8z";

// What the offer listeners heard; the removed offer is read again when the
// list change is told, so it must still be alive then.
struct RvsWrapperHeard : Ovenfly::RVSWrapper::RVSDelegate {
  void OnOfferAdded(SOffer* offer) override { calls.push_back("added " + offer->descriptor.ID); }
  void OnOfferRemoved(SOffer* offer) override
  {
    // Kept as a raw pointer for the change call that follows; it is good only until the wrapper
    // has finished telling of the removal.
    removed = offer;
    calls.push_back("removed " + offer->descriptor.ID);
  }
  // Naming the removed offer here fixes the order in one string: the removal comes first, then the
  // list change.
  void OnOffersChanged() override { calls.push_back("changed after " + (removed ? removed->descriptor.ID : "")); }
  void OnOfferUpdated(SOffer* offer) override { calls.push_back("updated " + offer->descriptor.ID); }

  std::vector<std::string> calls;
  SOffer* removed = nullptr;
};

class RvsWrapperTest : public GameDataTest {
protected:
  void SetUp() override
  {
    GameDataTest::SetUp();
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // One folder per test, so online.json and the stored blobs of one test are not found by the
    // next.
    folder = MakeTestDir("rvs_wrapper_" + name) + "/";
    Platform::System::SetDataFolder(folder);
    // The source answers in units of a thousandth of a millisecond, hence the factor. It reads
    // clockMs at each call, so assigning the field moves the clock at once.
    Platform::System::SetWallClockSource([this] { return int64_t(clockMs) * 1000; });
    LogLines().clear();
    Platform::System::SetLogSink([](const char* line) { LogLines().push_back(line); });
    // Made after folder, clock and log sink are in place, so it already meets the test's own.
    wrapper = std::make_unique<RVSManager>();
  }
  void TearDown() override
  {
    // The game must stop reaching the wrapper before either of them is taken down.
    Ovenfly::RVSWrapper::SetGameBackend(nullptr);
    GameDataTest::TearDown();
    // Destroyed after the game but before the sink and clock are removed, so whatever it logs or
    // reads on its way out still finds them.
    wrapper.reset();
    Platform::System::SetLogSink(nullptr);
    // The source captured this fixture and must not outlive it.
    Platform::System::SetWallClockSource(nullptr);
    Platform::System::SetDataFolder("");
  }
  // Has to come before Start, which reads the settings. The temporary stream closes at the end of
  // the statement, so the file is complete by then.
  void WriteOnline(const nlohmann::json& settings) { std::ofstream(folder + "online.json") << settings.dump(); }
  // Started without servers, on a known server clock.
  void StartOffline()
  {
    // The client and its manager exist only after this call, so the clock and the records come
    // later.
    wrapper->Start();
    // The server clock starts at the same moment as the wall clock, so a test can reckon both from
    // clockMs.
    wrapper->GetManager()->GetUtils()->GetHelper().SetServerStamp(clockMs);
    wrapper->AddDelegate(&heard);
  }
  std::unique_ptr<RVS::Context::Offer> Record(int32_t code, const nlohmann::json& descriptor, uint64_t end = 0)
  {
    // Needs a started wrapper, since the record is made for its manager.
    return RvsOfferRecord(wrapper->GetManager(), code, descriptor, end);
  }
  static nlohmann::json Usable(const std::string& id, nlohmann::json more = nlohmann::json::object())
  {
    return RvsUsableDescriptor(id, std::move(more));
  }
  std::vector<std::string> OfferIds() const
  {
    std::vector<std::string> ids;
    // Ids come in the order the wrapper keeps its offers, which the arrival test relies on.
    for (const auto& offer : wrapper->GetOffers())
      ids.push_back(offer->descriptor.ID);
    return ids;
  }
  Ovenfly::CGameData& GameWithLevel(int xpLevel)
  {
    Ovenfly::CGameData& central = Make(false);
    // Set only after Make, which provides the save data that the offer conditions read.
    data->xpLevel = xpLevel;
    return central;
  }

  std::string folder;
  uint64_t clockMs = kRvsWrapperStart;
  std::unique_ptr<RVSManager> wrapper;
  // Registered with the wrapper by address; TearDown destroys the wrapper while this member still
  // exists.
  RvsWrapperHeard heard;
};

TEST_F(RvsWrapperTest, StartAddsTheConfigurationServersAndStartsOnProduction)
{
  WriteOnline({{"backendDevelopmentHost", "127.0.0.1"}, {"backendProductionHost", "127.0.0.1"},
               {"backendKey", kRvsWrapperKey}});
  wrapper->Start();
  RVS::Context::Settings& settings = *wrapper->GetManager()->GetSettings();
  ASSERT_EQ(settings.servers.size(), 2u);
  // The development server comes first with kind 0 and port 8081, then production with kind 1 and
  // port 8080.
  for (const auto& [index, kind, port] : {std::tuple{0, 0, 8081}, std::tuple{1, 1, 8080}}) {
    const RVS::Context::Server& server = *settings.servers[size_t(index)];
    EXPECT_EQ(server.kind, kind);
    EXPECT_EQ(server.port, port);
    EXPECT_EQ(server.host, "127.0.0.1");
    EXPECT_FALSE(server.secure);
    EXPECT_EQ(server.path, "");
  }
  // The session begins on the second entry, production, although development is listed first.
  EXPECT_EQ(wrapper->GetManager()->GetSessionObject().GetServer(), settings.servers[1].get());
  EXPECT_EQ(settings.applicationKey, kRvsWrapperKey);
  wrapper->Start();
  EXPECT_EQ(settings.servers.size(), 2u) << "only the first start builds the client";
  // Covers the lines of both starts: the key may be in the settings but in no log line.
  for (const std::string& line : LogLines())
    EXPECT_EQ(line.find(kRvsWrapperKey), std::string::npos) << line;
}

TEST_F(RvsWrapperTest, AConfigurationServerAwayFromThisMachineIsSpokenToOverTls)
{
  WriteOnline({{"backendDevelopmentHost", "backend.example"}, {"backendProductionHost", "127.0.0.1"},
               {"backendKey", kRvsWrapperKey}});
  wrapper->Start();
  RVS::Context::Settings& settings = *wrapper->GetManager()->GetSettings();
  ASSERT_EQ(settings.servers.size(), 2u);
  // The choice is made for each server by its host, not once for the whole configuration.
  EXPECT_TRUE(settings.servers[0]->secure) << settings.servers[0]->host;
  EXPECT_FALSE(settings.servers[1]->secure) << "the loopback stand-in keeps plain HTTP";
}

TEST_F(RvsWrapperTest, WithoutOnlineSettingsTheClientWarnsAndStaysIdle)
{
  // A production host without the key is no server either.
  WriteOnline({{"backendProductionHost", "127.0.0.1"}});
  wrapper->Start();
  ASSERT_NE(wrapper->GetManager(), nullptr);
  EXPECT_TRUE(wrapper->GetManager()->GetSettings()->servers.empty());
  EXPECT_EQ(wrapper->GetManager()->GetSessionObject().GetServer(), nullptr);
  // The quoted null shows that the client was started with no server at all.
  EXPECT_TRUE(std::any_of(LogLines().begin(), LogLines().end(), [](const std::string& line) {
    return line.find("Manager::Start('null')") != std::string::npos;
  }));
  // Nothing is expected of these two calls except that they get by without a server or session.
  wrapper->Update(0.5f);
  wrapper->OnResume();
  EXPECT_NE(wrapper->GetOfferStates(), nullptr);
}

TEST_F(RvsWrapperTest, OffersArriveRefreshAndLeaveInOrder)
{
  StartOffline();
  // The billing handler is shared by all tests in the process, so the count is compared with its
  // value before, not with zero.
  const size_t products = Ovenfly::CBillingHandler::GetInstance().GetAddedProducts().size();
  auto promo = Record(1, Usable("AC_Promo", {{"ProductID", "rvs.wrapper.promo"}}));
  // An offer with an AC_ id is turned away before its product reaches billing.
  wrapper->OnServerOfferAdded(promo.get(), false);
  EXPECT_TRUE(wrapper->GetOffers().empty());
  EXPECT_EQ(Ovenfly::CBillingHandler::GetInstance().GetAddedProducts().size(), products);

  for (int32_t code : {10, 20, 30})
    wrapper->OnServerOfferAdded(Record(code, Usable("O" + std::to_string(code))).get(), false);
  // A second arrival of an id refreshes it silently; an update of an unknown
  // id is an arrival.
  wrapper->OnServerOfferAdded(Record(20, Usable("O20", {{"Price", "2.99"}})).get(), false);
  // The same call twice: the first finds no O40 and counts as an arrival, the second finds it and
  // counts as an update.
  wrapper->OnServerOfferUpdated(Record(40, Usable("O40")).get(), false);
  wrapper->OnServerOfferUpdated(Record(40, Usable("O40")).get(), false);
  // The refreshed offer keeps its place, second in the list, and takes over the new price.
  EXPECT_EQ(wrapper->GetOffers()[1]->descriptor.Price, "2.99");
  EXPECT_EQ(heard.calls, (std::vector<std::string>{"added O10", "added O20", "added O30", "added O40", "updated O40"}));

  heard.calls.clear();
  // This record is a new object, so the kept offer must be found by what the record says and not
  // by its address.
  wrapper->OnServerOfferRemoved(Record(20, Usable("O20")).get(), false);
  // Removing an offer that is not kept tells the listeners nothing, not even of a list change.
  wrapper->OnServerOfferRemoved(Record(99, Usable("O99")).get(), false);
  EXPECT_EQ(heard.calls, (std::vector<std::string>{"removed O20", "changed after O20"}));
  EXPECT_EQ(OfferIds(), (std::vector<std::string>{"O10", "O30", "O40"}));
}

TEST_F(RvsWrapperTest, TheOfferModuleFeedsTheWrapper)
{
  StartOffline();
  auto& factory = RVSManager::GetOfferModule(wrapper->GetManager())->GetFactory();
  auto element = [](int32_t code, uint64_t end, const nlohmann::json& descriptor) {
    return nlohmann::json{
        {"oid", std::to_string(code)}, {"code", code}, {"start", 0}, {"end", end}, {"data", descriptor.dump()}};
  };
  // An end of 0 means the offer has no end, so this one is running.
  factory.Put("1", element(1, 0, Usable("Live", {{"ProductID", "rvs.wrapper.live"}, {"Price", "0.99"}})), false);
  // Ended one millisecond before the current time, so it must not reach the wrapper.
  factory.Put("2", element(2, clockMs - 1, Usable("Ended")), false);
  EXPECT_EQ(OfferIds(), std::vector<std::string>{"Live"});
  EXPECT_TRUE(wrapper->HasAllActiveOffers());
  bool registered = false;
  // Products of other tests may be in the list too, so it is searched for the one with this id,
  // kind and price.
  for (const auto& product : Ovenfly::CBillingHandler::GetInstance().GetAddedProducts())
    registered |= product.productId == "rvs.wrapper.live" && product.kind == 2 && product.defaultPrice == "0.99";
  EXPECT_TRUE(registered);
  // The argument lists the records to keep. "1" is missing from it, so Live goes, and no call
  // about Ended is heard since the wrapper did not take it.
  factory.RemoveMissing({"2"});
  EXPECT_TRUE(wrapper->GetOffers().empty());
  EXPECT_EQ(heard.calls, (std::vector<std::string>{"added Live", "removed Live", "changed after Live"}));
}

TEST_F(RvsWrapperTest, ATriggeredTimerHoldsForItsHoursOnly)
{
  GameWithLevel(1);
  StartOffline();
  // The offer itself runs for 100 hours, so it is the two-hour timer that closes it below.
  const uint64_t end = clockMs + 100 * kRvsWrapperHour;
  wrapper->OnServerOfferAdded(
      Record(1, Usable("Timed", {{"ShowShopButton", true}, {"InGameTrigger", {{"Event", "EnterShopDialogDisplayed"}}},
                                 {"InGameTimer", {{"OfferDurationInHours", 2}}}}),
             end)
          .get(),
      false);
  SOffer& offer = *wrapper->GetOffers().at(0);
  EXPECT_FALSE(offer.IsAvailable(false)) << "not before the shop-entry dialog";
  // The argument says that the shop-entry dialog is being shown, which satisfies the trigger
  // before it has been recorded.
  EXPECT_TRUE(offer.IsAvailable(true));
  const uint64_t triggeredAt = clockMs;
  offer.OnEnterShopDialogDisplayed();
  // Two hours are 2 * 3600000 = 7200000 ms, counted from the trigger and not from the offer's
  // arrival.
  EXPECT_EQ(offer.triggerEndTime, triggeredAt + 7200000);
  EXPECT_EQ(wrapper->GetShopOffersEndTime(), triggeredAt + 7200000);
  // The last millisecond still counts; at exactly 7200000 the offer is over.
  clockMs = triggeredAt + 7199999;
  EXPECT_TRUE(offer.IsAvailable(false));
  clockMs = triggeredAt + 7200000;
  EXPECT_FALSE(offer.IsAvailable(false));
  EXPECT_FALSE(wrapper->HasActiveShopOffer());
  // The largest value stands for no shop offer with an end, so comparing for the earliest end
  // still works.
  EXPECT_EQ(wrapper->GetShopOffersEndTime(), UINT64_MAX);
  // A progress reset forgets the trigger.
  wrapper->ResetOfferStates();
  // The flag on the offer and the stored trigger are separate, and the reset has to clear both.
  EXPECT_FALSE(offer.triggered);
  EXPECT_FALSE(wrapper->GetOfferStates()->GetTrigger(offer));
}

TEST_F(RvsWrapperTest, PlatformAndRestaurantConditions)
{
  GameWithLevel(3);
  // The highest level reached is 2, so one level counts as completed: a demand for 1 is met and
  // one for 2 is not.
  data->Location(5)->highestLevel = 2;
  StartOffline();
  struct Case {
    nlohmann::json conditions;
    bool available;
  };
  // A minimum level of -1 blocks the offer just as one above the player's level 3 does. Entries
  // for locations 39 and 40 do not hold an offer back.
  const std::vector<Case> cases = {
      {{{"Platform", "WinStore"}}, true},
      {{{"Platform", "android"}}, false},
      {{{"Conditions", {{"MinXpLevel", 4}}}}, false},
      {{{"Conditions", {{"MinXpLevel", -1}}}}, false},
      {{{"Conditions", {{"LocationLevelsCompleted", {{{"Location", 39}, {"LevelsCompleted", 9}}, {{"Location", 40}}}}}}},
       true},
      {{{"Conditions", {{"LocationLevelsCompleted", {{{"Location", 5}, {"LevelsCompleted", 1}}}}}}}, true},
      {{{"Conditions", {{"LocationLevelsCompleted", {{{"Location", 5}, {"LevelsCompleted", 2}}}}}}}, false},
  };
  int32_t code = 1;
  for (const Case& c : cases) {
    wrapper->OnServerOfferAdded(Record(code, Usable("C" + std::to_string(code), c.conditions)).get(), false);
    // A new offer is appended, so the last one is the case just added; the running code keeps the
    // ids apart.
    EXPECT_EQ(wrapper->GetOffers().back()->IsAvailable(false), c.available) << c.conditions.dump();
    ++code;
  }
}

TEST_F(RvsWrapperTest, AWaitAfterAnExpiredOfferCountsFromItsEndOrFromTheReturn)
{
  GameWithLevel(1);
  StartOffline();
  COfferStates& states = *wrapper->GetOfferStates();
  // Not handed to the wrapper: the stored states go by the descriptor's id, so a bare offer with
  // the right id will do.
  SOffer expired(wrapper.get());
  expired.descriptor.ID = "Old";
  const uint64_t end = clockMs;
  // The offer has no timer, so its trigger ends at the moment it is set; the cases count their
  // hours from that moment.
  states.SetTrigger(expired);
  const nlohmann::json waiting = {{"Conditions",
                                   {{"AfterOfferExpired",
                                     {{"ExpiredOfferID", "Old"},
                                      {"WaitDurationInHours", 24},
                                      {"MustLoginDuringWaitInterval", true}}}}}};
  struct Case {
    const char* id;
    uint64_t back;
    uint64_t opens;
  };
  // Early returns after 3 hours, inside the 24-hour wait, and opens 24 hours after the end. Late
  // returns after 30 hours, when the wait has already passed, so a new one starts at the return:
  // 30 + 24 = 54.
  const std::vector<Case> cases = {{"Early", end + 3 * kRvsWrapperHour, end + 24 * kRvsWrapperHour},
                                   {"Late", end + 30 * kRvsWrapperHour, end + 54 * kRvsWrapperHour}};
  int32_t code = 1;
  for (const Case& c : cases) {
    // The clock is moved before the offer arrives, since the arrival is where the return is
    // noticed.
    clockMs = c.back;
    wrapper->OnServerOfferAdded(Record(code++, Usable(c.id, waiting)).get(), false);
    SOffer& offer = *wrapper->GetOffers().back();
    clockMs = c.opens - 1;
    // An update just before the opening must not start the wait again.
    wrapper->Update(0.0f);
    EXPECT_FALSE(offer.IsAvailable(false)) << c.id;
    clockMs = c.opens;
    EXPECT_TRUE(offer.IsAvailable(false)) << c.id;
  }
}

TEST_F(RvsWrapperTest, StatesAreKeptInTheBlobAndEveryWriteIsSentAtOnce)
{
  StartOffline();
  COfferStates& states = *wrapper->GetOfferStates();
  SOffer offer(wrapper.get());
  offer.descriptor.ID = "Shown1";
  // The largest 64-bit value means that no start is stored; 0 could be taken for a real time.
  EXPECT_EQ(states.GetOfferStartTimestamp(offer), 18446744073709551615u);
  EXPECT_EQ(states.GetDayOfYearWasShown(offer), -1);
  // Emptied so that the comparison below sees only what SetShown writes.
  states.GetHolder().Clear();
  const size_t held = wrapper->GetManager()->HoldingCommandCount();
  EXPECT_GE(held, 1u) << "the refresh waits for the first connection";
  states.SetShown(offer, true);
  // States are grouped by offer id, each value under its own name.
  EXPECT_EQ(states.GetHolder().GetData(), (nlohmann::json{{"Shown1", {{"Shown", true}}}}));
  // The stored text is what the blob keeps and uploads.
  RVS::Context::Blob& blob = *wrapper->GetManager()->GetSettings()->FindBlob("Offers");
  // Reads the stored text back into the blob, so the next check is on what was really saved and
  // not on the holder's copy.
  ASSERT_TRUE(blob.Uncompress(nlohmann::json(blob.GetStoredText()), true));
  EXPECT_EQ(std::string(blob.GetContent().begin(), blob.GetContent().end()), R"({"Shown1":{"Shown":true}})");
  states.Reset();
  // A reset does not leave an empty object: the general entry comes back with its purchase flag
  // down.
  EXPECT_EQ(states.GetHolder().GetData(), (nlohmann::json{{"GenericData", {{"InAppPurchased", false}}}}));
  // 31536000000 ms are 365 days. Three more days and 5 ms fall on day 3 of the next year, counted
  // from 0.
  EXPECT_EQ(Ovenfly::RVSWrapper::GetDayNumber(31536000000u + 86400000u * 3 + 5), 3);
}

TEST_F(RvsWrapperTest, BadStoredStatesReadAsEmptyAndAClearedStoreHearsNothing)
{
  StartOffline();
  RVS::Context::Blob& blob = *wrapper->GetManager()->GetSettings()->FindBlob("Offers");
  // Valid JSON but not an object, so the states cannot look up an offer id in it.
  const std::string array = "[1,2]";
  blob.Update(reinterpret_cast<const uint8_t*>(array.data()), int32_t(array.size()));
  blob.Uncompress(nlohmann::json(blob.GetStoredText()), false);
  // The bad content is replaced by an empty object, which is why SetShown below works as usual.
  EXPECT_EQ(wrapper->GetOfferStates()->GetHolder().GetData(), nlohmann::json::object());
  SOffer offer(wrapper.get());
  offer.descriptor.ID = "After";
  wrapper->GetOfferStates()->SetShown(offer, true);
  EXPECT_TRUE(wrapper->GetOfferStates()->GetShown(offer));

  // Counted before the clear, so the last check can show that exactly one listener has left.
  const size_t listening = blob.changedListeners.Count();
  wrapper->Clear();
  EXPECT_EQ(wrapper->GetOfferStates(), nullptr);
  // New content after the clear reaches no destroyed store.
  blob.Uncompress(nlohmann::json(blob.GetStoredText()), false);
  // The destroyed store took its own listener off the blob; had it stayed, the call above would
  // have reached freed memory.
  EXPECT_EQ(blob.changedListeners.Count(), listening - 1);
}

TEST_F(RvsWrapperTest, TheGameDataStartsDrivesAndClearsTheWrapper)
{
  *data->Word(68185) = 1;
  // Set before Make, because the game starts the backend it finds. The test never calls Start, so
  // the manager asserted below is the game's doing.
  Ovenfly::RVSWrapper::SetGameBackend(wrapper.get());
  Ovenfly::SGameParts parts = AllParts();
  Ovenfly::CGameData& central = Make(true, std::move(parts));
  ASSERT_NE(wrapper->GetManager(), nullptr);
  ASSERT_NE(wrapper->GetOfferStates(), nullptr);
  EXPECT_TRUE(wrapper->GetOfferStates()->GetInAppPurchased()) << "a fresh install that bought before";
  EXPECT_NE(wrapper->GetStarterPackDelegate(), nullptr);
  central.SetAppActive(true);
  // Releases the states and the starter pack delegate together; the client itself is kept.
  central.ReleaseManagers();
  EXPECT_EQ(wrapper->GetOfferStates(), nullptr);
  EXPECT_EQ(wrapper->GetStarterPackDelegate(), nullptr);
  EXPECT_NE(wrapper->GetManager(), nullptr) << "the client stays";
}

TEST_F(RvsWrapperTest, AStorePurchaseMarksTheOfferStates)
{
  Ovenfly::RVSWrapper::SetGameBackend(wrapper.get());
  Ovenfly::SGameParts parts = AllParts();
  parts.mainDictionary = nullptr;
  Ovenfly::CGameData& central = Make(true, std::move(parts));
  central.Init();
  // Asserted first, so that the flag checked at the end can only come from the purchase.
  ASSERT_FALSE(wrapper->GetOfferStates()->GetInAppPurchased());
  // No offer was added for this product: a purchase raises the general flag whether or not it
  // belongs to a kept offer.
  central.ProcessPurchaseResult(-1, -1, 0, "", "rvs.wrapper.pack", "");
  EXPECT_TRUE(wrapper->GetOfferStates()->GetInAppPurchased());
}

} // namespace

namespace {

// The server manager's content packs as a test sets them; downloads noted.
class RvsWrapperPacks : public FakeServer {
public:
  using FakeServer::FakeServer;
  // One answer for every pack, whereas the two queries below compare the pack's name.
  bool CanDownloadContentPack(const char*) const override { return can; }
  bool IsDownloadingContentPack(const char* pack) const override { return downloading == pack; }
  bool IsContentPackReady(const char* pack) const override { return ready == pack; }
  bool DownloadContentPack(const char* pack) override
  {
    Note(std::string("Download ") + pack);
    // False although the request was noted. The fetched case below still expects true, so an
    // offer's answer must not simply pass this result on.
    return false;
  }
  bool can = true;
  std::string downloading, ready;
};

TEST_F(RvsWrapperTest, AnOffersContentPackIsFetchedOnlyWhenItCanAndMustBe)
{
  RvsWrapperPacks* packs = nullptr;
  Ovenfly::SGameParts parts = AllParts();
  // Runs while the game is made, so packs is null until Make has returned.
  parts.server = [&](Ovenfly::CGameData&) -> Ovenfly::IServerManager* {
    return packs = new RvsWrapperPacks(log, "Server");
  };
  Make(true, std::move(parts));
  ASSERT_NE(game->GetServerManager(), nullptr);
  StartOffline();
  wrapper->OnServerOfferAdded(Record(1, Usable("Packs")).get(), false);
  ASSERT_EQ(wrapper->GetOffers().size(), 1u);
  const SOffer& offer = *wrapper->GetOffers()[0];
  const struct {
    const char* pack;
    bool can;
    const char* downloading;
    const char* ready;
    // The answer is true when a pack is on its way, whether it was already or has just been asked
    // for; started is true only for a new request.
    bool answer, started;
  } cases[] = {
      {"", true, "", "", false, false},          // no name
      {"occasion", true, "occasion", "", true, false}, // already on its way
      {"occasion", false, "", "", false, false},       // downloads not possible
      {"occasion", true, "", "occasion", false, false}, // there and ready
      {"occasion", true, "", "", true, true},           // fetched
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pack) + " " + c.downloading + " " + c.ready + " " + std::to_string(c.can));
    packs->can = c.can;
    packs->downloading = c.downloading;
    packs->ready = c.ready;
    // Cleared for each case, or a download of an earlier one would be counted again.
    log.lines.clear();
    EXPECT_EQ(offer.RequestContentPack(c.pack), c.answer);
    EXPECT_EQ(Lines("Server.Download").size(), c.started ? 1u : 0u);
  }
}

// The content list may come after the offers: each new list asks again for
// the packs of the offers already kept.
TEST_F(RvsWrapperTest, ANewContentListAsksAgainForTheOffersPacks)
{
  RvsWrapperPacks* packs = nullptr;
  Ovenfly::SGameParts parts = AllParts();
  parts.server = [&](Ovenfly::CGameData&) -> Ovenfly::IServerManager* {
    return packs = new RvsWrapperPacks(log, "Server");
  };
  Make(true, std::move(parts));
  StartOffline();
  // Downloads are barred while the offer arrives, so the one request found at the end can only
  // come from the new content list.
  packs->can = false;
  wrapper->OnServerOfferAdded(Record(1, Usable("Packs", {{"DLC", "OFFER_PACK"}})).get(), false);
  ASSERT_EQ(wrapper->GetOffers().size(), 1u);
  EXPECT_TRUE(Lines("Server.Download").empty());
  packs->can = true;
  // No offer is handed in again; the pack's name has to come from the offer already kept.
  wrapper->OnDLCUpdated(nullptr, false);
  EXPECT_EQ(Lines("Server.Download"), std::vector<std::string>{"Server.Download OFFER_PACK"});
}

} // namespace
