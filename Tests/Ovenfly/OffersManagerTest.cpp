#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "Platform/System/Clock.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Managers/ovOffersManager.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/GameDataTestSupport.h"
#include "Tests/Common/NullManagers.h"

namespace {

using namespace Ovenfly;

constexpr int64_t kOffersNow = 1700000000;

// Notes the offer events: 101 and 102 with their slot, 72 with its variant.
class OffersEvents : public Ulmara::IEventHandler {
public:
  void OnEvent(const Ulmara::SEvent* event) override
  {
    const Ulmara::CEventArgs* args = event->args;
    int value = -1;
    if (args && args->m_iKind == COfferArg::kKind)
      value = static_cast<const COfferArg*>(args)->m_iOfferKind;
    else if (args && args->m_iKind == CNotificationArg::kKind)
      value = static_cast<const CNotificationArg*>(args)->m_iValue;
    else if (args && args->m_iKind == CDialogArg::kKind)
      value = static_cast<const CDialogArg*>(args)->m_iDialogId;
    seen.push_back({event->id, value});
  }
  std::vector<int> Values(EUserEventType id) const
  {
    std::vector<int> values;
    for (const auto& [event, value] : seen)
      if (event == int(id))
        values.push_back(value);
    return values;
  }
  std::vector<std::pair<int, int>> seen;
};

// The restaurant's discounts and item offers as the offers manager gives them.
class OffersLocation : public FakePart<NullLocationData> {
public:
  using FakePart::FakePart;
  void SetApparatusDiscount(int percent, const char* name, int level) override
  {
    Note("App " + Describe(percent, name, level));
  }
  void SetIngredientDiscount(int percent, const char* name, int level) override
  {
    Note("Ing " + Describe(percent, name, level));
  }
  void SetApparatusItemOffer(const char* name, int level, int coins, int gems) override
  {
    Note("Item " + Describe(coins, name, level) + " " + std::to_string(gems));
  }

private:
  static std::string Describe(int value, const char* name, int level)
  {
    return std::to_string(value) + " " + (name ? name : "(all)") + " " + std::to_string(level);
  }
};

// The real offers manager, a player with enough progress for offers at
// level 10, and a dictionary of the notifications.
class OffersManagerTest : public GameDataTest {
protected:
  void SetUp() override
  {
    Platform::System::SetWallClockSource([this] { return wall * 1000000; });
    GameDataTest::SetUp();
    SGameParts parts = AllParts();
    parts.offers = [this](CGameData& game) -> IOffersManager* { return offers = new COffersManager(&game); };
    parts.locationData = [this](CGameData&) -> ILocationData* { return new OffersLocation(log, "Location"); };
    parts.mainDictionary = [this](CGameData&) -> SLoadedDictionary* {
      Ulmara::CResourceDictionary* main =
          LoadDictionary("OffersMain", {{"OFFER_013_NOTIFICATION", "Starter"}, {"NOTIFICATION_BODY_4", "Half"},
                                        {"OFFER_011_NOTIFICATION", "Coins"}, {"OFFER_012_NOTIFICATION", "Gems"}});
      return new SLoadedDictionary(main, main->GetDictionary());
    };
    Make(true, std::move(parts));
    for (int word = 131; word < 141; ++word)
      *data->Word(word) = 1;
    data->xpLevel = 10;
    dispatcher.AddGlobalHandler(&events);
  }
  void TearDown() override
  {
    dispatcher.RemoveHandler(&events);
    GameDataTest::TearDown();
    Platform::System::SetWallClockSource(nullptr);
  }
  void Apply(const char* text, int previous, int id, int minutes = 30)
  {
    const nlohmann::json root = nlohmann::json::parse(text);
    offers->ApplyOffers(&root, minutes, previous, id);
  }
  std::vector<int> OpenSlots() const
  {
    std::vector<int> open;
    for (int slot = 0; slot < COffersManager::kSlotCount; ++slot)
      if (offers->IsSlotOpen(slot))
        open.push_back(slot);
    return open;
  }

  int64_t wall = kOffersNow;
  COffersManager* offers = nullptr;
  OffersEvents events;
};

TEST_F(OffersManagerTest, TheOffersOpenTheirSlots)
{
  const struct {
    const char* json;
    std::vector<int> open;
  } cases[] = {
      {R"({"starterpack": [5, 10]})", {13, 17}},
      {R"({"starterpack": [5, 9]})", {17}},
      {R"({"coins1.2": [2, 7, 8]})", {0, 5, 17}},
      {R"({"gems1.2": [3, 4000000000]})", {7, 17}},
      {R"({"starterpack": [1, 99], "coins1.2": [2], "gems1.2": [2]})", {13, 17}},
      {R"({"env": -1})", {}},
      {R"({"hprice": 0, "env": 4})", {12, 17}},
      {R"({"hprice": 1})", {12, 17}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    Apply(c.json, 1, 1);
    EXPECT_EQ(OpenSlots(), c.open);
  }
  Apply(R"({"env": 4})", 1, 1);
  EXPECT_EQ(game->m_iInteriorDiscount, 4);
}

// What the map's special-offers button asks: any coins or gems bonus, half
// price and the starter pack among them, for a player with or without
// progress.
TEST_F(OffersManagerTest, HalfPriceAndTheStarterPackAreBonusOffersForTheMap)
{
  const struct {
    const char* json;
    bool progress;
    bool bonus;
  } cases[] = {
      {R"({"hprice": 1})", true, true},         {R"({"hprice": 1})", false, true},
      {R"({"starterpack": [5, 10]})", true, true}, {R"({"coins1.2": [2]})", true, true},
      {R"({"gems1.2": [8]})", true, true},        {R"({"coins1.2": [2]})", false, false},
      {R"({"env": 4})", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.json) + (c.progress ? " with progress" : " without"));
    for (int word = 131; word < 141; ++word)
      *data->Word(word) = c.progress ? 1 : 0;
    offers->ResetSlots();
    Apply(c.json, 1, 1);
    EXPECT_EQ(offers->HasBonusOffer(), c.bonus);
    EXPECT_TRUE(offers->HasOpenOffer() || !c.bonus);
  }
}

TEST_F(OffersManagerTest, UpgradeOffersReachTheRestaurant)
{
  const struct {
    const char* json;
    std::vector<std::string> calls;
    int slot;
  } cases[] = {
      {R"({"upg": 1, "ing": {"disc": 20}})", {"Location.Ing 20 (all) -1"}, 15},
      {R"({"upg": 1, "ing": {"disc": 20, "name": "Tomato", "lvl": 0}})", {"Location.Ing 20 Tomato -1"}, 15},
      {R"({"upg": 1, "app": {"disc": 15, "lvl": 3}})", {"Location.App 15 (all) 3"}, 14},
      {R"({"upg": 1, "app": {"disc": 0}})", {}, -1},
      {R"({"upg": 1, "item": {"name": "Grill", "type": "app", "coins": 5, "gems": 2, "lvl": 2}})",
       {"Location.Item 5 Grill 2 2"},
       16},
      {R"({"upg": 1, "item": {"name": "Grill", "type": "dish", "coins": 5, "gems": 2, "lvl": 2}})", {}, -1},
      {R"({"ing": {"disc": 30}})", {}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    log.lines.clear();
    Apply(c.json, 1, 1);
    EXPECT_EQ(Lines("Location."), c.calls);
    for (int slot : {14, 15, 16})
      EXPECT_EQ(offers->IsSlotOpen(slot), slot == c.slot) << slot;
  }
}

TEST_F(OffersManagerTest, NotificationsNeedAnIdAndAreShownOncePerOffer)
{
  Apply(R"({"starterpack": [1, 20]})", 0, 0);
  EXPECT_TRUE(offers->IsSlotOpen(13)) << "id 0 still opens the slots";
  EXPECT_TRUE(events.Values(EUserEventType::ShowNotification).empty());
  EXPECT_TRUE(events.Values(EUserEventType::OfferOpened).empty());

  Apply(R"({"starterpack": [1, 20]})", 0, 5);
  EXPECT_EQ(events.Values(EUserEventType::ShowNotification), std::vector<int>({0}));
  Apply(R"({"starterpack": [1, 20]})", 5, 5);
  EXPECT_EQ(events.Values(EUserEventType::ShowNotification), std::vector<int>({0})) << "the same id repeats none";
  Apply(R"({"starterpack": [1, 20]})", 5, 6);
  EXPECT_EQ(events.Values(EUserEventType::ShowNotification), std::vector<int>({0, 0}));
  EXPECT_EQ(offers->GetNotificationText(0).c_str(), std::string("Starter"));
  EXPECT_EQ(offers->GetNotificationText(8).c_str(), std::string());
}

// Offers that came before the dictionary was loaded notify nobody; the map
// once loaded, and the game data when the companion reports in, ask again:
// the half-price notification shows once, and the special offers open over
// the map on the next frame without a dialog, once for this set of offers.
TEST_F(OffersManagerTest, TheMapAndTheGameDataAskAgainForTheNotificationsOfOffersAlreadyOpen)
{
  SSelectionMapEntry map;
  map.kind = RestaurantSelection;
  game->GetAppStateEntries().push_back(map);
  game->m_iCurrentAppStateKind = RestaurantSelection;
  Apply(R"({"hprice": 1})", 0, 0);
  ASSERT_TRUE(offers->IsSlotOpen(12));
  EXPECT_TRUE(events.Values(EUserEventType::ShowNotification).empty());

  IOffersManager& manager = *offers;
  manager.UpdateOfferNotifications(nullptr);
  EXPECT_EQ(events.Values(EUserEventType::ShowNotification), std::vector<int>({1}));
  // The interior's offer, which enough progress opens with any other, and
  // the half price.
  EXPECT_EQ(events.Values(EUserEventType::OfferOpened), std::vector<int>({-1, -1}));
  EXPECT_TRUE(offers->IsSpecialOffersDialogDue());
  offers->Update(0.016f);
  EXPECT_EQ(events.Values(EUserEventType::ShowDialog), std::vector<int>({int(EDialogID::SpecialOffers)}));
  EXPECT_FALSE(offers->IsSpecialOffersDialogDue());

  game->RefreshTimedState();
  offers->Update(0.016f);
  EXPECT_EQ(events.Values(EUserEventType::ShowNotification), std::vector<int>({1})) << "shown once";
  EXPECT_EQ(events.Values(EUserEventType::ShowDialog).size(), 1u) << "the offers have not changed";
  game->GetAppStateEntries().clear();
}

TEST_F(OffersManagerTest, WhenTheEndPassesEachOpenedSlotEndsOnce)
{
  Apply(R"({"hprice": 1, "coins1.2": [2, 3]})", 1, 1, 10);
  const std::vector<int> open = OpenSlots();
  ASSERT_EQ(open, std::vector<int>({0, 1, 12, 17}));
  EXPECT_EQ(data->offerSeconds[12], kOffersNow + 600);
  offers->Update(0.016f);
  EXPECT_TRUE(events.Values(EUserEventType::OfferTimeEnded).empty());
  wall += 601;
  offers->Update(0.016f);
  offers->Update(0.016f);
  std::vector<int> ended = events.Values(EUserEventType::OfferTimeEnded);
  std::sort(ended.begin(), ended.end());
  EXPECT_EQ(ended, open);
  EXPECT_TRUE(OpenSlots().empty());
  EXPECT_FALSE(offers->HasOpenOffer());
}

// The interior offer takes its percentage off the interior's prices while
// it lasts, and nothing once it has ended.
TEST_F(OffersManagerTest, AnEndedInteriorOfferTakesNothingOffTheInteriorAnyMore)
{
  Apply(R"({"env": 20})", 1, 1, 10);
  ASSERT_TRUE(offers->IsSlotOpen(17));
  EXPECT_EQ(game->m_iInteriorDiscount, 20);
  wall += 601;
  offers->Update(0.016f);
  EXPECT_FALSE(offers->IsSlotOpen(17));
  EXPECT_EQ(game->m_iInteriorDiscount, 0);
}

// A restaurant sale is for the first of restaurants 3, 5 and 6 not yet
// open, when the player reached its level: its slot opens and its sale
// runs, which the map and the unlock dialogs ask about.
TEST_F(OffersManagerTest, ARestaurantSaleRunsForTheRestaurantItOpens)
{
  for (const int nr : {3, 5, 6}) {
    SLocation location;
    location.Nr = location.RealNr = nr;
    location.XPLevel = nr == 3 ? 10 : nr == 5 ? 20 : 5;
    location.access = 1;
    game->GetLocations().push_back(location);
  }
  const struct {
    int openUpTo;
    int sale;
    int slot;
  } cases[] = {{0, 3, 20}, {3, 0, -1}, {5, 6, 19}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.openUpTo);
    for (SLocation& location : game->GetLocations())
      if (location.Nr == 3 || location.Nr == 5)
        location.access = location.Nr <= c.openUpTo ? 0 : 1;
    Apply(R"({"locoff": true})", 1, 7);
    for (const int nr : {3, 5, 6})
      EXPECT_EQ(offers->IsSaleRunning(nr), nr == c.sale) << nr;
    for (const int slot : {18, 19, 20})
      EXPECT_EQ(offers->IsSlotOpen(slot), slot == c.slot) << slot;
  }
  EXPECT_FALSE(offers->IsSaleRunning(1));
}

TEST_F(OffersManagerTest, StoredOffersAreAppliedAgainWhileTheyLast)
{
  offers->StoreOffers(4, R"({"hprice": 1})", kOffersNow + 120);
  offers->RefreshOffers();
  EXPECT_TRUE(offers->IsSlotOpen(12));
  EXPECT_EQ(events.Values(EUserEventType::OffersRefresh).size(), 1u);
  EXPECT_EQ(offers->GetEndSeconds(), kOffersNow + 120);
  offers->StoreOffers(4, R"({"hprice": 1})", kOffersNow + 59);
  offers->RefreshOffers();
  EXPECT_EQ(events.Values(EUserEventType::OffersRefresh).size(), 1u) << "less than a minute left";
}

// A cloud copy that finds a sale running closes every offer, then starts
// the sale the new record allows: the map and the unlock dialog see it run
// and the record keeps its end.
TEST_F(OffersManagerTest, ClosingAllOffersEndsTheSaleAndAStartedSaleIsKeptInTheRecord)
{
  SLocation location;
  location.Nr = location.RealNr = 3;
  location.XPLevel = 10;
  location.access = 1;
  for (const int nr : {3, 5, 6}) {
    location.Nr = location.RealNr = nr;
    game->GetLocations().push_back(location);
  }
  Apply(R"({"locoff": true, "coins1.2": [2]})", 1, 7, 10);
  ASSERT_TRUE(offers->IsSaleRunning(3));
  IOffersManager& manager = *offers;

  manager.CloseAllOffers();
  EXPECT_TRUE(OpenSlots().empty());
  EXPECT_FALSE(manager.HasOpenOffer());
  EXPECT_FALSE(manager.IsSaleRunning(3));

  data->offerSeconds[18] = 0;
  manager.OpenSale(5);
  manager.OpenSale(4);
  EXPECT_EQ(OpenSlots(), std::vector<int>({18}));
  EXPECT_TRUE(manager.IsSaleRunning(5));
  EXPECT_TRUE(manager.HasOpenOffer());
  EXPECT_EQ(data->offerSeconds[18], kOffersNow + 600) << "the sale ends with the offers";
}

// The map's offers button shows this badge until the offers dialog was made.
TEST_F(OffersManagerTest, TheOffersBadgeTellsOfAStarterPackOrAnotherBonus)
{
  const struct {
    const char* json;
    int badge;
  } cases[] = {{R"({"starterpack": [5, 10]})", 2}, {R"({"coins1.2": [2]})", 4}, {R"({"hprice": 1})", 4},
               {R"({"env": 4})", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    Apply(c.json, 1, 1);
    EXPECT_EQ(static_cast<const IOffersManager*>(offers)->GetOffersBadge(), c.badge);
  }
}

// After a cloud copy the central object applies the kept answer again only
// while one is kept.
TEST_F(OffersManagerTest, AKeptAnswerIsAPendingOffer)
{
  const IOffersManager& manager = *offers;
  EXPECT_FALSE(manager.HasPendingOffer());
  offers->StoreOffers(4, R"({"hprice": 1})", kOffersNow + 120);
  EXPECT_TRUE(manager.HasPendingOffer());
  offers->ClearStoredOffers();
  EXPECT_FALSE(manager.HasPendingOffer());
}

} // namespace
