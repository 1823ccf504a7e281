// The restaurant map's services: the menu row, the buttons that slide in,
// the loot-box introduction, the restaurant sales, the logo of the language,
// the level-up wait and what entering asks of the platform.
#include <algorithm>

#include "Platform/Companion/LocalNotifications.h"
#include "Framework/Core/Render/ulSceneManager.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Src/Dialogs/Kit/ovButtonRenderer.h"
#include "Src/Dialogs/Kit/ovButtonRow.h"
#include "Src/Dialogs/Kit/ovInteractiveButtonSlots.h"
#include "Src/Dialogs/HUD/ovShopButton.h"
#include "Src/Game/ovMusicPlayer.h"
#include "Src/Game/ovPlatformBridges.h"
#include "Src/Save/ovInfoSaver.h"
#include "Tests/Ovenfly/RestaurantMapFixture.h"
#include "ZarN/ZLanguage.h"
#include "Tests/Common/NullManagers.h"

using namespace RestaurantMapFixture;

namespace {

// Drives the restaurant map through fake game parts and checks how it works with the shop, the
// offers, the dialogs and the platform. A test usually sets the fakes' public fields or the
// backend's offers, enters the map, then sends a user event, taps a point or runs frames. The
// outcome is read from the recorded events, the log the fakes share and the save data. Events and
// log lines pile up, so a test empties them before the step it measures. Restaurants on sale must
// be added before the map is entered, as the tests here do.
class ListingStore : public FakePart<NullStore> {
public:
  using FakePart::FakePart;
  void RequestProductListing() override { Note("RequestProductListing"); }
};

class RestaurantMapServices : public RestaurantMap {
protected:
  SGameParts Parts() override
  {
    SGameParts parts = RestaurantMap::Parts();
    // Replaces one part and keeps the base fixture's others, so a listing request lands in the
    // shared log under the prefix "Store.".
    parts.store = [this](CGameData&) { return new ListingStore(log, "Store"); };
    return parts;
  }
  void TearDown() override
  {
    // The music and platform test installs a callback that refers to a counter on its own stack;
    // dropping it here keeps it from reaching a later test.
    SetStartupElement(nullptr);
    RestaurantMap::TearDown();
  }
  // Restaurants 3, 5 and 6 with their sale prices, on no map.
  void AddSaleRestaurants()
  {
    // Pairs of restaurant number and required experience level. The cloud save cases below are
    // built around these levels: 5, 8 and 10.
    for (const auto& [nr, level] : {std::pair{3, 5}, {5, 8}, {6, 10}}) {
      SLocation record;
      record.Nr = nr;
      record.XPLevel = level;
      game->AddSLocation(record);
      // The save data counts restaurants from 0, so restaurant 3 is at index 2. The value must
      // differ from 0, which unlocking writes, or the unlock test could not see a change.
      data->locations[nr - 1].access = 2;
    }
  }
  // Takes the button's kind, which is not its slot in the row: here 1 is options, 2 achievements,
  // 3 offers and 8 merchandise. The kind must have a button, as the pointer is not checked.
  float CenterX(int kind) { return map->GetMenuButton(kind)->GetCenter().x; }
  // First word of the saved introduction group: 0 while the introduction is still due, 2 once it
  // was given.
  int32_t LootBoxIntroWord() { return game->GetInfoSaver()->LootBoxIntroGroup().Get(0); }
};

TEST_F(RestaurantMapServices, AHiddenMenuButtonLeavesNoGapInTheRow)
{
  EnterAndShow();
  ASSERT_NE(map->GetMenuGroup(), nullptr);
  EXPECT_GT(events.Count(int(EUserEventType::ButtonGroupReordered)), 0);
  // Without an open offer the offers button of slot 2 hides and the
  // achievements button takes its place.
  EXPECT_FALSE(map->GetMenuButton(3)->IsVisible());
  EXPECT_NEAR(CenterX(1), 1.5f, 1e-4f);
  // Achievements has its own slot at 0.9 and moves up to 1.2, the slot the hidden offers button
  // leaves free.
  EXPECT_NEAR(CenterX(2), 1.2f, 1e-4f);
  EXPECT_FALSE(map->GetMenuButton(8)->IsVisible()) << "no merchandise shop";

  // Empties the lists in place. The dispatcher keeps its pointer to the same recorder, and the
  // count below covers this one refresh, not the reordering done on entry.
  events = {};
  offers->open = offers->bonus = true;
  dispatcher.Send(int(EUserEventType::OffersRefresh));
  EXPECT_EQ(events.Count(int(EUserEventType::ButtonGroupReordered)), 1);
  EXPECT_NEAR(CenterX(3), 1.2f, 1e-4f);
  EXPECT_NEAR(CenterX(2), 0.9f, 1e-4f) << "back in its own slot";

  // A merchandise shop shows its button on the next entry.
  map->OnLeave();
  listening->shopValue = "shop";
  EnterAndShow();
  EXPECT_TRUE(map->GetMenuButton(8)->IsVisible());
}

// A restaurant sale shows the offers button, which opens the restaurant
// offer, until the record holds the sale's offer id as used.
TEST_F(RestaurantMapServices, TheOffersButtonOpensARestaurantSaleOnlyWhileItsIdIsUnused)
{
  EnterAndShow();
  offers->open = true;
  offers->sales = {3};
  listening->offerId = 7;
  dispatcher.Send(int(EUserEventType::OffersRefresh));
  CButton* button = map->GetMenuButton(3);
  ASSERT_TRUE(button->IsVisible());
  events = {};
  // Read after the refresh, since reordering the row can move the button's centre.
  const Ulmara::Vector2 at = button->GetCenter();
  map->OnPressed(at);
  map->OnReleased(at);
  EXPECT_EQ(events.DialogsShown(), std::vector<int>{int(EDialogID::SpecialOfferLocation)});

  // The sale of restaurant 3 still runs and the offer is still open. Just the stored id now equals
  // the server's 7, so the hiding comes from the id alone.
  data->saleOfferId = 7;
  dispatcher.Send(int(EUserEventType::OffersRefresh));
  EXPECT_FALSE(button->IsVisible()) << "the sale was used";
}

// The menu buttons are drawn with the map, so a scrolled map moves where
// they take a tap.
TEST_F(RestaurantMapServices, AMenuButtonTakesATapWhereTheScrolledMapDrawsIt)
{
  EnterAndShow();
  // Set directly, without a drag. 0.5 lies within the soft bounds of -1 to 1, so the map would not
  // spring back from it.
  Scroll().offset = 0.5f;
  // The options button's centre at offset 0 is 1.5, so it is now drawn at 2.0. Its neighbour moves
  // from 1.2 to 1.7 and, being 0.3 wide, starts at 1.55, so a tap at 1.5 meets neither.
  const Ulmara::Vector2 home{CenterX(1), 0.9f};
  events = {};
  map->OnPressed(home);
  map->OnReleased(home);
  EXPECT_TRUE(events.DialogsShown().empty()) << "nothing is drawn there now";
  const Ulmara::Vector2 drawn{home.x + 0.5f, home.y};
  map->OnPressed(drawn);
  map->OnReleased(drawn);
  EXPECT_EQ(events.DialogsShown(), std::vector<int>{18});
}

TEST_F(RestaurantMapServices, TheMerchandiseButtonIsTheMapsShopControl)
{
  EnterAndShow();
  IShopControl* control = map->GetShopControl();
  ASSERT_NE(control, nullptr);
  // The control comes through another interface, so the cast brings both to one pointer type. This
  // checks that they are the same object, not just in the same state.
  EXPECT_EQ(dynamic_cast<CButton*>(control), map->GetMenuButton(8));
  EXPECT_FALSE(control->IsShown()) << "no merchandise shop";
  control->SetShown(true);
  EXPECT_TRUE(control->IsShown());
  EXPECT_TRUE(map->GetMenuButton(8)->IsVisible());
  control->SetShown(false);
  EXPECT_FALSE(map->GetMenuButton(8)->IsVisible());
}

// Out of its home the shop button is drawn over the map by the game's
// button renderer, which the map's scene holds while the map is shown; the
// map's own layout no longer draws the button's object.
TEST_F(RestaurantMapServices, TheShopButtonIsDrawnByTheButtonRendererInTheMapsSceneAndNotByTheMapsLayout)
{
  // Added before entering, so the shop button is already out of its home when the map appears.
  backend->Add(1, RvsUsableDescriptor("Shop", {{"ShowShopButton", true}}));
  EnterAndShow();
  CShopButton* shop = map->GetShopButton();
  ASSERT_NE(shop, nullptr);
  auto* renderer = dynamic_cast<CButtonRenderer*>(game->GetButtonRenderer());
  ASSERT_NE(renderer, nullptr);
  const auto inScene = [this, renderer] {
    // Looked up on each call, because the layer may be gone after the map is left; a missing layer
    // counts as not in the scene.
    const Ulmara::CSceneManager::SLayer* layer = render.GetSceneManager().FindLayer("RestaurantSelection");
    return layer && std::any_of(layer->entries.begin(), layer->entries.end(),
                                [renderer](const auto& entry) { return entry.node == renderer; });
  };
  const auto listed = [renderer](const CButtonNode* button) {
    // The renderer keeps its buttons in a linked list, walked here from the head; an empty list
    // gives false.
    for (auto* node = renderer->m_buttons.head; node; node = node->next)
      if (node->payload == button)
        return true;
    return false;
  };
  EXPECT_TRUE(inScene());
  Frame();
  EXPECT_TRUE(listed(shop)) << "emptied for the frame and listed again as it flies";
  auto* layout = dynamic_cast<Ulmara::CResourceLayout2D*>(
      Ulmara::CResourceManager::GetInstance()->FindResource("Layout2D:RestaurantSelection"));
  ASSERT_NE(layout, nullptr);
  const IObject* object = layout->GetLayout()->FindObject("root/Shop");
  ASSERT_NE(object, nullptr);
  // If the layout's object stayed visible, the button would be drawn twice: once by the renderer
  // and once by the map.
  EXPECT_FALSE(object->IsVisible());
  map->OnLeave();
  EXPECT_FALSE(inScene());
}

TEST_F(RestaurantMapServices, TheShopButtonSlidesInOnlyTheFirstTime)
{
  const nlohmann::json shopOffer = RvsUsableDescriptor("Shop", {{"ShowShopButton", true}});
  backend->Add(1, shopOffer);
  EnterAndShow();
  CShopButton* shop = map->GetShopButton();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->GetFlyState(), CInteractiveButton::FlyIn) << "it slides in from the panel's start";
  // The save data remembers that the button was shown, which is what lets the next entry skip the
  // slide.
  EXPECT_EQ(data->shopButtonShown, 1);
  // At most 30 frames of 0.1 seconds, so a button that never arrives fails the assertion below and
  // does not hang the test.
  for (int frame = 0; frame < 30 && !shop->HasArrived(); ++frame)
    Frame();
  ASSERT_TRUE(shop->HasArrived());
  EXPECT_NEAR(shop->m_current.x, 1.5f, 1e-4f);
  events = {};
  map->OnPressed({1.5f, -0.8f});
  map->OnReleased({1.5f, -0.8f});
  EXPECT_EQ(events.DialogsShown(), std::vector<int>{86});

  // Shown before: on the next entry it stands there at once.
  dialogs->open.clear();
  map->OnLeave();
  EnterAndShow();
  shop = map->GetShopButton();
  // The first entry ran the same helper and the button was still flying in after it, so standing
  // here at once comes from the saved flag and not from the frames run.
  EXPECT_TRUE(shop->HasArrived());

  // The offers end: it slides out and the next offers slide it in again,
  // as the backend's offer listener tells the map.
  backend->Remove(1, "Shop");
  // No frame runs after the removal: the map reacts within the backend's call.
  EXPECT_EQ(shop->GetFlyState(), CInteractiveButton::FlyHome);
  // Cleared with the offer, so that the next offer slides the button in again.
  EXPECT_EQ(data->shopButtonShown, 0);
  for (int frame = 0; frame < 60 && !shop->IsAtHome(); ++frame)
    Frame();
  backend->Add(2, shopOffer);
  EXPECT_EQ(shop->GetFlyState(), CInteractiveButton::FlyIn);
}

TEST_F(RestaurantMapServices, AnAvailableLootBoxIsIntroducedOnceAtALevelUp)
{
  EnterAndShow();
  ASSERT_NE(map->GetLootBoxButton(), nullptr);
  struct Case {
    bool offer;
    int32_t wordBefore;
    std::vector<int> dialogs;
    int32_t wordAfter;
  };
  // The rows build on each other: the offer added in the first is still there in the second and is
  // removed in the third.
  const Case cases[] = {
      {true, 0, {72}, 2}, // introduced
      {true, 2, {}, 2},   // once only
      {false, 2, {}, 0},  // no offer: the word starts over
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.offer) + " " + std::to_string(c.wordBefore));
    if (c.offer)
      backend->Add(7, RvsUsableDescriptor("Lootbox"));
    else
      backend->Remove(7, "Lootbox");
    // Written after the backend call, so the case starts from this word whatever the offer change
    // did to it.
    game->GetInfoSaver()->LootBoxIntroGroup().SetFirst(c.wordBefore);
    dialogs->open.clear();
    events = {};
    dispatcher.Send(int(EUserEventType::NewLevelReached));
    EXPECT_EQ(events.DialogsShown(), c.dialogs);
    EXPECT_EQ(LootBoxIntroWord(), c.wordAfter);
  }
  // The button shows the introduction unless it is open already.
  dialogs->open = {72};
  events = {};
  // Runs the button's action without a tap, so its place on the screen does not matter.
  map->GetLootBoxButton()->InvokeCallback();
  EXPECT_TRUE(events.DialogsShown().empty());
  // The last case left the word at 0, so 2 shows that pressing the button marks the introduction
  // as given even though no dialog was opened.
  EXPECT_EQ(LootBoxIntroWord(), 2);
}

TEST_F(RestaurantMapServices, TheLevelUpDialogWaitsForTheCountersOfTheDisplay)
{
  EnterAndShow();
  struct Case {
    bool coins, experience;
    bool shown;
  };
  // Either counter alone is enough to hold the dialog back; it opens in the row where both are
  // still.
  for (const Case& c : {Case{true, false, false}, Case{false, true, false}, Case{false, false, true}}) {
    SCOPED_TRACE(std::to_string(c.coins) + " " + std::to_string(c.experience));
    dialogs->open.clear();
    game->m_bLevelUpPending = true;
    hud->countingCoins = c.coins;
    hud->countingExperience = c.experience;
    Frame();
    EXPECT_EQ(dialogs->IsDialogOpen(11), c.shown);
    // The pending mark outlives a frame that had to wait, so the level-up is delayed and not lost.
    EXPECT_EQ(game->m_bLevelUpPending, !c.shown);
  }
}

TEST_F(RestaurantMapServices, UnlockingARestaurantOnSaleRemembersTheOfferAndRefreshesTheOffers)
{
  AddSaleRestaurants();
  EnterAndShow();
  listening->offerId = 77;
  offers->sales = {3};
  struct Case {
    int restaurant;
    int32_t saleWord;
    int refreshes;
  };
  // Restaurant 5 is not on sale, so its unlock leaves the stored id at 0 and refreshes nothing.
  // Restaurant 3 is, so the server's 77 is stored and one refresh is sent.
  for (const Case& c : {Case{5, 0, 0}, Case{3, 77, 1}}) {
    SCOPED_TRACE(c.restaurant);
    data->saleOfferId = 0;
    events = {};
    CDialogArg arg;
    // For this event the dialog id field carries the restaurant number.
    arg.m_iDialogId = c.restaurant;
    arg.m_iStateId = 1;
    dispatcher.Send(int(EUserEventType::UnlockLocation), &arg);
    EXPECT_EQ(data->locations[c.restaurant - 1].access, 0);
    EXPECT_EQ(data->saleOfferId, c.saleWord);
    EXPECT_EQ(events.Count(int(EUserEventType::OffersRefresh)), c.refreshes);
  }
}

TEST_F(RestaurantMapServices, ACloudSaveStartsTheSaleOfTheFirstRestaurantNotYetOpen)
{
  AddSaleRestaurants();
  EnterAndShow();
  struct Case {
    const char* what;
    bool running;
    int xpLevel;
    std::vector<int> open; // of 3, 5 and 6
    int offerId;
    int chosen; // 0: none
  };
  // Restaurants 3, 5 and 6 need levels 5, 8 and 10. At level 9 with 3 open the choice is 5; at
  // level 10 with 3 and 5 open it is 6. An offer id of 0 equals the stored id and counts as used,
  // so nothing starts.
  const Case cases[] = {
      {"no sale runs", false, 20, {}, 1, 0},
      {"restaurant 3 reached", true, 5, {}, 1, 3},
      {"below restaurant 3's level", true, 4, {}, 1, 0},
      {"5 for a new offer", true, 9, {3}, 1, 5},
      {"5 for the offer used", true, 9, {3}, 0, 0},
      {"6 after 3 and 5", true, 10, {3, 5}, 1, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Sets the access in the game's own record, with 0 for open and 1 for not yet open.
    for (int nr : {3, 5, 6})
      game->GetSLocation(nr)->access = std::find(c.open.begin(), c.open.end(), nr) != c.open.end() ? 0 : 1;
    data->xpLevel = c.xpLevel;
    data->saleOfferId = 0;
    listening->offerId = c.offerId;
    // The running sale is on restaurant 5 whatever the case expects, so the row that chooses 3
    // shows the sale moving.
    offers->sales = c.running ? std::set<int>{5} : std::set<int>{};
    log.lines.clear();
    events = {};
    dispatcher.Send(int(EUserEventType::ICloudSaveLoaded));
    // A running sale is closed even when no new one follows, as in the row below restaurant 3's
    // level.
    EXPECT_EQ(Lines("Offers.", "CloseAll").size(), c.running ? 1u : 0u);
    const Strings started = c.chosen ? Strings{"Offers.OpenSale " + std::to_string(c.chosen)} : Strings{};
    EXPECT_EQ(Lines("Offers.", "OpenSale"), started);
    EXPECT_EQ(Lines("Server.", "CurrentSale").size(), started.size());
    EXPECT_EQ(events.Count(int(EUserEventType::OfferOpened)), c.chosen ? 1 : 0);
  }
}

TEST_F(RestaurantMapServices, TheLogoOfTheLanguageShowsOnceLoaded)
{
  data->language = Zarn::LANG_UK;
  EnterAndShow();
  ASSERT_NE(map->GetLogo(), nullptr);
  EXPECT_STREQ(map->GetLogo()->GetName(), "Logo_en");
  EXPECT_TRUE(map->GetLogo()->IsVisible());

  IObject* english = map->GetLogo();
  data->language = Zarn::LANG_DE;
  dispatcher.Send(int(EUserEventType::LanguageChanged));
  EXPECT_EQ(map->GetLogo(), english) << "swapped by an update once the loader is idle";
  // Frames commit the queued loads the swap waits for; five is the limit, and the name check below
  // fails if the logo has not changed by then.
  for (int frame = 0; frame < 5 && map->GetLogo() == english; ++frame)
    Frame();
  ASSERT_NE(map->GetLogo(), nullptr);
  EXPECT_STREQ(map->GetLogo()->GetName(), "Logo_de");
  EXPECT_TRUE(map->GetLogo()->IsVisible());
  EXPECT_FALSE(english->IsVisible());

  // The same language again changes nothing.
  dispatcher.Send(int(EUserEventType::LanguageChanged));
  // Gives a swap the chance to happen, so the check below would notice one.
  Frame();
  EXPECT_STREQ(map->GetLogo()->GetName(), "Logo_de");
}

// Once its objects are built the map asks for every offer's content packs
// and lets the offer pop-up run what waits, on each entry.
TEST_F(RestaurantMapServices, BuildingTheMapRequestsTheOffersContentPacksAndRunsTheOfferPopup)
{
  // Each offer names one pack at its top level and another inside its pop-up, so both places must
  // be searched.
  for (int n : {1, 2})
    backend->Add(n, RvsUsableDescriptor("O" + std::to_string(n), {{"DLC", "offer" + std::to_string(n) + "_a"},
                                                                  {"PopupDialog", {{"DLC", "offer" + std::to_string(n) + "_b"}}}}));
  log.lines.clear();
  EnterAndShow();
  // The comparison is exact: offer 1 before offer 2, each offer's own pack before its pop-up's,
  // and no pack twice.
  EXPECT_EQ(Lines("Server.", "Download"), (Strings{"Server.Download offer1_a", "Server.Download offer1_b",
                                                   "Server.Download offer2_a", "Server.Download offer2_b"}));
  EXPECT_EQ(Lines("Dialogs.", "OfferPopup").size(), 1u);
  map->OnLeave();
  EnterAndShow();
  // The log was not emptied in between, so 2 is one run for each entry.
  EXPECT_EQ(Lines("Dialogs.", "OfferPopup").size(), 2u);
}

TEST_F(RestaurantMapServices, EnteringAsksThePlatformOnceAndStartsTheMenuMusic)
{
  int pageCalls = 0;
  SetStartupElement([&pageCalls] { ++pageCalls; });
  // Scheduled ahead of entering, so the empty list below shows that entering the map cancels what
  // was waiting.
  Platform::Companion::ScheduleLocalNotification("Come back", 60.0, "Your kitchen waits");
  EnterAndShow();
  EXPECT_EQ(pageCalls, 1);
  EXPECT_TRUE(Platform::Companion::GetScheduledNotifications().empty());
  // Compares every line the store logged, so a second request or another call would fail here.
  EXPECT_EQ(Lines("Store."), Strings{"Store.RequestProductListing"});
  EXPECT_TRUE(game->GetMusicPlayer()->IsMenuMusicOn());

  map->OnLeave();
  EnterAndShow();
  EXPECT_EQ(pageCalls, 1) << "the page's call runs once";
}

} // namespace
