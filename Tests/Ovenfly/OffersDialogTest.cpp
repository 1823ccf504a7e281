// The special-offers dialog over a real dialog manager on a test clock, its
// layout and pack frame written by the layout writer; the offers and the
// store are fakes.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "Platform/System/Clock.h"
#include "Platform/System/Connectivity.h"
#include "Src/Dialogs/Shop/ovOffersDialog.h"
#include "Src/Dialogs/Shop/ovShopPurchase.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/WalletDialogsSupport.h"

namespace {

using namespace WalletDialogsSupport;

// The test's present moment, in seconds. The ends of offers are written relative to it, so a case
// is before, at or after the end by simple addition.
constexpr int64_t kSpecialOffersNow = 1700000000;

// The offers as the dialog sees them, held in plain fields. Changing a field does not by itself
// change an open dialog's state; the tests send a refresh or opened event after it so that the
// slots are read again. The end is an hour ahead unless a test moves it.
class FakeOfferSlots : public IOfferSlots {
public:
  bool IsSlotOpen(int slot) const override { return open.count(slot) != 0; }
  bool HasCoinsBonusOffer() const override { return coins; }
  bool HasGemsBonusOffer() const override { return gems; }
  int64_t GetEndSeconds() const override { return end; }
  std::set<int> open;
  bool coins = false, gems = false;
  int64_t end = kSpecialOffersNow + 3600;
};

// Keeps each pack purchase as a pair of kind and tier in the order they came, so a test can check
// both what was bought and that nothing was.
class OffersRecordingStore : public Shop::IShopStore {
public:
  void BuyPack(int kind, int tier) override { packs.push_back({kind, tier}); }
  void BuyProduct(const std::string&) override {}
  std::string GetProductPrice(const std::string&) override { return {}; }
  void RequestListing() override {}
  std::vector<std::pair<int, int>> packs;
};

// Builds one object of the screen. A null part or state leaves that property out, so the object
// has no special role or is not tied to a state. The two properties are independent of each other.
Tools::SLayoutObject OffersPart(const char* type, int typeId, const char* name, const char* part, const char* state,
                          const char* offset, Props more = {})
{
  more.push_back({"Offset", "Vector2", offset});
  more.push_back({"Size", "Vector2", "0.2;0.2"});
  if (part)
    more.push_back({"UI_SpecialOffersScreenPart", "string", part});
  if (state)
    more.push_back({"UI_SpecialOffersState", "string", state});
  return ButtonLayouts::Child(type, typeId, name, std::move(more));
}

// Gives an object a text source with a placeholder, which the countdown texts need to have
// something to write into.
Tools::SLayoutObject OffersText(Tools::SLayoutObject object)
{
  Tools::SLayoutTextSource source;
  source.text = "-";
  object.textSource = source;
  return object;
}

// Does the same for the pack frame, with the frame's own property names. The type id decides what
// is added: 4 gets a text source and 3 gets the shared button face, so a buy button works without
// further setup.
Tools::SLayoutObject OfferFramePart(const char* type, int typeId, const char* name, const char* part,
                               const char* state = nullptr, Props more = {})
{
  more.push_back({"Offset", "Vector2", "0;0"});
  more.push_back({"Size", "Vector2", "0.1;0.1"});
  more.push_back({"UI_BuyDialogFramePart", "string", part});
  if (state)
    more.push_back({"UI_BuyDialogFrameState", "string", state});
  Tools::SLayoutObject object = ButtonLayouts::Child(type, typeId, name, std::move(more));
  if (typeId == 4) {
    Tools::SLayoutTextSource source;
    source.text = "-";
    object.textSource = source;
  }
  if (typeId == 3)
    object.record = Tools::AssetRecord("Layout2D:WalletFace");
  return object;
}

// Opens the dialog against slots, store and clock that the test controls. The usual course is to
// set the slots, call Open, then change slots or wall and either send an event or call Update
// before looking at the frames again.
class OffersDialogTest : public WalletDialogsFixture {
protected:
  void SetUp() override
  {
    // wall counts seconds, while the source answers in millionths of a second. It is set before
    // the base SetUp, so the game is created on the test's time. The function holds a pointer to
    // this fixture, so TearDown has to take it away.
    Platform::System::SetWallClockSource([this] { return wall * 1000000; });
    WalletDialogsFixture::SetUp();
    Platform::System::FixInternetConnectionProfile(
        Platform::System::ConnectionProfile{Platform::System::NetworkConnectivityLevel::InternetAccess});
    Shop::SetShopStore(&store);
    // One layout serves all the frames, and each frame picks the objects that fit its pack. Coin2
    // and Gem2 share the UI_ID 2 and are told apart by their part, so a frame with coin pack 2
    // shows the first and not the second. The sound at the end has a part name the tests do not
    // use.
    Write("OfferFrame", {OfferFramePart("Layout2D", 3, "Buy", "Button_Buy"),
                         OfferFramePart("Sprite2D", 1, "Coin2", "Sprite_Coin", nullptr, {{"UI_ID", "int", "2"}}),
                         OfferFramePart("Sprite2D", 1, "Gem2", "Sprite_Gem", nullptr, {{"UI_ID", "int", "2"}}),
                         OfferFramePart("Sprite2D", 1, "IconLine", "Sale_IconLine", "Common"),
                         OfferFramePart("Sprite2D", 1, "SaveCircle", "Circle_Save"),
                         OfferFramePart("Sprite2D", 1, "OldLine", "Old_Price_Line"),
                         OfferFramePart("Text", 4, "CoinsNew", "Text_Sale_Coins_New"),
                         OfferFramePart("Text", 4, "CoinsOld", "Text_Sale_Coins_Old"),
                         OfferFramePart("Text", 4, "GemsNew", "Text_Sale_Gems_New"),
                         OfferFramePart("Text", 4, "GemsOld", "Text_Sale_Gems_Old"),
                         OfferFramePart("Text", 4, "Percent", "Text_Save"),
                         OfferFramePart("Text", 4, "OldPrice", "Text_Old_Price"),
                         OfferFramePart("Text", 4, "Price", "Button_Text"),
                         OfferFramePart("Sound", 7, "Ding", "Whatever")});
    // One heading for each of several states, one object tied to no state, both sides of the timer
    // and the promotion zone. Back and Close must stay the last two entries, because their button
    // faces are set by position right after the list.
    std::vector<Tools::SLayoutObject> objects = {
        OffersPart("Sprite2D", 1, "GemsHead", nullptr, "Gems_2X", "0;0.8"),
        OffersPart("Sprite2D", 1, "CoinsHead", nullptr, "Coins_2X", "0;0.8"),
        OffersPart("Sprite2D", 1, "EitherHead", nullptr, "Coins_Or_Gems_2X", "0;0.8"),
        OffersPart("Sprite2D", 1, "HalfHead", nullptr, "Half_Price", "0;0.8"),
        OffersPart("Sprite2D", 1, "OffersOnly", nullptr, "Offers", "0;0.8"),
        OffersPart("Sprite2D", 1, "Finished", nullptr, "OfferFinished", "0;0.8"),
        OffersPart("Sprite2D", 1, "Always", nullptr, nullptr, "0;0"),
        OffersPart("Sprite2D", 1, "PartLeft", "Timer_Part_Left", nullptr, "-0.5;0.6"),
        OffersPart("Sprite2D", 1, "PartRight", "Timer_Part_Right", nullptr, "0.5;0.6"),
        OffersText(OffersPart("Text", 4, "TimerLeft", "Timer_Text_Left", nullptr, "-0.5;0.6")),
        OffersText(OffersPart("Text", 4, "TimerRight", "Timer_Text_Right", nullptr, "0.5;0.6")),
        OffersPart("Dummy", 0, "PromoZone", nullptr, "Starter_Pack_Promo", "0.5;0.5"),
        OffersPart("Layout2D", 3, "Back", "Button_Back", nullptr, "-0.8;0.8"),
        OffersPart("Layout2D", 3, "Close", "Button_Close", nullptr, "0.8;0.8")};
    // Gives both buttons their face in one assignment. It has to come before the frames are
    // appended, while Back and Close are still at the end of the list.
    objects.back().record = objects[objects.size() - 2].record = Tools::AssetRecord("Layout2D:WalletFace");
    for (int place = 1; place <= COffersDialog::kFrameCount; ++place) {
      // Four columns 0.4 apart: places 1 to 4 stand at -0.6, -0.2, 0.2 and 0.6, and place 5 starts
      // again at -0.6. PlaceNR counts from 1, while GetFrame counts from 0.
      const std::string at = std::to_string(-0.6 + 0.4 * ((place - 1) % 4)) + ";-0.3";
      Tools::SLayoutObject frame = OffersPart("Layout2D", 3, ("Frame" + std::to_string(place)).c_str(),
                                        "Buy_Coins_Gems_Frame", nullptr, at.c_str(),
                                        {{"PlaceNR", "int", std::to_string(place)}});
      frame.record = Tools::AssetRecord("Layout2D:OfferFrame");
      objects.push_back(frame);
    }
    Write("SpecialOffers", objects);
    // The temporary stream closes the file at the end of this statement, so the list is complete
    // when it is added.
    std::ofstream(TestDir() + "/SpecialOffers.res") << "<R><Layout2D Name='Layout2D:OfferFrame' FileName='OfferFrame'/>"
                                                       "<Layout2D Name='SpecialOffers' FileName='SpecialOffers'/></R>";
    Manager()->AddResourceList("SpecialOffers.res", nullptr);
    // The frame layout is loaded before the screen that nests it, and a reference to each is held
    // until TearDown releases it.
    for (const char* name : {"Layout2D:OfferFrame", "SpecialOffers"}) {
      Ulmara::CResourceBase* resource = Manager()->FindResource(name);
      ASSERT_NE(resource, nullptr) << name;
      resource->BeginLoad();
      resource->EndLoad();
      Ulmara::CResourceManager::Request(resource, false);
    }
    SSaveData* save = game->GetSaveData();
    // Each tier gets its own price text, so a test can see which pack a price belongs to. Tiers
    // count from 0 and packs from 1: coin pack 2 costs "C1" and gem pack 5 costs "G4".
    for (int tier = 0; tier < 8; ++tier) {
      std::snprintf(save->coinPackPrices[tier], sizeof save->coinPackPrices[tier], "C%d", tier);
      std::snprintf(save->gemPackPrices[tier], sizeof save->gemPackPrices[tier], "G%d", tier);
    }
    // The dialog is the one the manager owns, so the pointer is valid only as long as the game.
    // Its layout and slots are set by hand here, before it is first opened.
    dialog = &Dialog<COffersDialog>(EDialogID::SpecialOffers);
    dialog->m_pLayoutResource = Manager()->FindResource("SpecialOffers");
    dialog->SetOfferSlots(&slots);
  }
  void TearDown() override
  {
    // The slots are a member of this fixture, so the dialog must let go of them while it still
    // exists. The pointer is null if SetUp stopped before the dialog was found.
    if (dialog)
      dialog->SetOfferSlots(nullptr);
    if (game)
      game->ReleaseManagers();
    game.reset();
    Shop::SetShopStore(nullptr);
    Platform::System::UnfixInternetConnectionProfile();
    for (const char* name : {"SpecialOffers", "Layout2D:OfferFrame"})
      if (Ulmara::CResourceBase* resource = Manager()->FindResource(name)) {
        Ulmara::CResourceManager::Release(resource, false);
        resource->Unload();
      }
    WalletDialogsFixture::TearDown();
    // Taken away last, so the base TearDown still runs on the test's time.
    Platform::System::SetWallClockSource(nullptr);
  }
  COffersDialog& Open()
  {
    // Sends the dialog through the manager, as in the game, so its parts are built and its state
    // is read from the slots as they are at this moment. The slots must therefore be set first.
    manager->ShowDialog(EDialogID::SpecialOffers, false, 0);
    EXPECT_TRUE(manager->IsTopDialog(EDialogID::SpecialOffers));
    return *dialog;
  }
  // Type, pack number, coins, gems and extra of each frame of a row.
  std::vector<std::string> Row(int row)
  {
    // Each frame becomes one text, so a whole row can be compared at once. "0/2/2,500/0+" is type
    // 0, pack 2, 2,500 coins, no gems and extras shown; " unused" at the end marks a frame that is
    // not in use. Row 1 begins at frame 4.
    std::vector<std::string> frames;
    for (int column = 0; column < 4; ++column) {
      COfferFrame& f = dialog->GetFrame(row * 4 + column);
      frames.push_back(std::to_string(f.GetType()) + "/" + std::to_string(f.GetPackNumber()) + "/" +
                       f.GetText(COfferFrame::CoinsText) + "/" + f.GetText(COfferFrame::GemsText) +
                       (f.ShowsExtra() ? "+" : "") + (f.IsInUse() ? "" : " unused"));
    }
    return frames;
  }

  int64_t wall = kSpecialOffersNow;
  FakeOfferSlots slots;
  OffersRecordingStore store;
  COffersDialog* dialog = nullptr;
};

TEST(GroupThousandsTest, SeparatesThousandsAndMillions)
{
  // The cases stand on both sides of the first comma, 999 and 1000, and reach the second one at a
  // million. An empty text stays empty.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"10", "10"},           {"999", "999"},         {"1000", "1,000"},
               {"2500", "2,500"},      {"100000", "100,000"},  {"1000000", "1,000,000"},
               {"", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(GroupThousands(c.in), c.out) << c.in;
}

TEST_F(OffersDialogTest, TheStateIsTheFirstOpenOfferAndAnEndReachedFinishesIt)
{
  const struct {
    std::set<int> open;
    bool coins, gems;
    int64_t end;
    // Each of the first rows takes away the slot that won before, which shows the order: slot 12,
    // then 13, then 21, then both bonuses, then a single one. Without either bonus the offer is
    // finished even with those slots open. An end equal to the present moment already counts as
    // reached.
    int state;
  } cases[] = {{{0, 12, 13, 21}, true, true, kSpecialOffersNow + 60, COffersDialog::HalfPrice},
               {{0, 13, 21}, true, true, kSpecialOffersNow + 60, COffersDialog::StarterPack},
               {{0, 21}, true, true, kSpecialOffersNow + 60, COffersDialog::StarterPackPromo},
               {{0, 6}, true, true, kSpecialOffersNow + 60, COffersDialog::CoinsAndGems2X},
               {{0}, true, false, kSpecialOffersNow + 60, COffersDialog::Coins2X},
               {{6}, false, true, kSpecialOffersNow + 60, COffersDialog::Gems2X},
               {{12, 13, 21}, false, false, kSpecialOffersNow + 60, COffersDialog::OfferFinished},
               {{0, 12, 13, 21}, true, true, kSpecialOffersNow, COffersDialog::OfferFinished},
               {{0, 12, 13, 21}, true, true, kSpecialOffersNow - 100, COffersDialog::OfferFinished}};
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    slots.open = c.open;
    slots.coins = c.coins;
    slots.gems = c.gems;
    slots.end = c.end;
    // The dialog stays open through all the cases; this event makes it read the changed slots and
    // end again.
    game->GetDispatcher()->Send(int(EUserEventType::OffersRefresh));
    EXPECT_EQ(dialog->GetState(), c.state);
    EXPECT_EQ(dialog->IsActive(), c.state != COffersDialog::OfferFinished);
    // Back serves every state but the promotion's, which Close serves.
    ASSERT_NE(dialog->GetBackButton(), nullptr);
    ASSERT_NE(dialog->GetCloseButton(), nullptr);
    const bool promo = c.state == COffersDialog::StarterPackPromo;
    EXPECT_EQ(dialog->GetBackButton()->m_state, promo ? Hidden : Available);
    EXPECT_EQ(dialog->GetCloseButton()->m_state, promo ? Available : Hidden);
  }
}

TEST_F(OffersDialogTest, AFinishedOfferDrawsOnlyFramesButtonsAndOrdinaryObjects)
{
  slots.open = {0, 21};
  slots.coins = true;
  Open();
  ASSERT_EQ(dialog->GetState(), COffersDialog::StarterPackPromo);
  // active is the expected answer while the promotion runs, finished the one after its end. An
  // object tied to no state is drawn in both, one tied to the promotion goes away, and the
  // finished heading comes in. The right-hand timer is not drawn in either.
  const struct {
    int part, state;
    bool active, finished;
  } cases[] = {{COffersDialog::Ordinary, COffersDialog::AnyState, true, true},
               {COffersDialog::Ordinary, COffersDialog::StarterPackPromo, true, false},
               {COffersDialog::Ordinary, COffersDialog::OfferFinished, false, true},
               {COffersDialog::Ordinary, COffersDialog::Offers, false, true},
               {COffersDialog::Ordinary, COffersDialog::CoinsOrGems2X, false, false},
               {COffersDialog::TimerPartLeft, COffersDialog::AnyState, true, false},
               {COffersDialog::TimerPartRight, COffersDialog::AnyState, false, false},
               {COffersDialog::TimerTextLeft, COffersDialog::AnyState, true, false}};
  for (const auto& c : cases)
    EXPECT_EQ(dialog->Draws(c.part, c.state), c.active) << c.part << " " << c.state;
  // The countdown runs out while the dialog is open.
  wall = kSpecialOffersNow + 3600;
  dialog->Update(0.1f);
  EXPECT_EQ(dialog->GetState(), COffersDialog::OfferFinished);
  EXPECT_FALSE(dialog->IsActive());
  slots.open = {0};
  for (const auto& c : cases)
    EXPECT_EQ(dialog->Draws(c.part, c.state), c.finished) << c.part << " " << c.state;
  // The buttons keep their states until the next refresh, yet buy nothing.
  Tap(*dialog, dialog->GetFrame(8).GetBuyButton());
  EXPECT_TRUE(store.packs.empty());
  EXPECT_EQ(wallet.noInternetShown, 0);
}

TEST_F(OffersDialogTest, HalfPriceFillsTheRowWithItsPacksAtFiftyPercent)
{
  slots.open = {0, 12};
  slots.coins = slots.gems = true;
  Open();
  EXPECT_EQ(dialog->GetState(), COffersDialog::HalfPrice);
  // Slot 12 alone fills all four places of the first row: three coin packs and, in the third
  // place, gem pack 5. All of them show extras.
  EXPECT_EQ(Row(0), (std::vector<std::string>{"0/2/2,500/0+", "0/5/35,000/0+", "1/5/0/125+", "0/6/100,000/0+"}));
  for (int column = 0; column < 4; ++column) {
    COfferFrame& frame = dialog->GetFrame(column);
    EXPECT_EQ(frame.GetSaleState(), COfferFrame::Save);
    EXPECT_EQ(frame.GetText(COfferFrame::Percent), "50%");
    EXPECT_TRUE(frame.ShowsOldPrice());
    EXPECT_EQ(frame.GetText(COfferFrame::OldPrice), frame.GetText(COfferFrame::Price));
    // Frame 4 + column is the one in the same column of the second row, which this offer leaves
    // unused.
    EXPECT_FALSE(dialog->GetFrame(4 + column).IsInUse());
  }
  // The price follows the pack, not the place: pack 2 is tier 1, and the gem pack 5 in the third
  // place is tier 4.
  EXPECT_EQ(dialog->GetFrame(0).GetText(COfferFrame::Price), "C1");
  EXPECT_EQ(dialog->GetFrame(2).GetText(COfferFrame::Price), "G4");
  // The sale circle and the old price show; the plain coins texts and the
  // coin of the frame's own pack.
  const std::vector<std::string> drawn = dialog->GetFrame(0).DrawnNames(0);
  for (const char* name : {"Coin2", "IconLine", "SaveCircle", "Percent", "OldLine", "OldPrice", "CoinsNew", "Price"})
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), name), drawn.end()) << name;
  for (const char* name : {"Gem2", "GemsNew", "GemsOld", "CoinsOld"})
    EXPECT_EQ(std::find(drawn.begin(), drawn.end(), name), drawn.end()) << name;
}

TEST_F(OffersDialogTest, TheStarterPackFillsRowOneWhereSlotsTwoAndEightAlwaysQualify)
{
  slots.open = {13};
  slots.coins = slots.gems = true;
  Open();
  // Slot 13 chooses the state and the second row. No pack slot is open here, yet the first two
  // frames of that row are filled.
  EXPECT_EQ(dialog->GetState(), COffersDialog::StarterPack);
  // Frames no pack filled keep the row's reset coin pack, without extras.
  EXPECT_EQ(Row(1), (std::vector<std::string>{"0/4/15,000/0+", "1/4/0/60+", "0/3/8,000/0", "0/3/8,000/0"}));
  EXPECT_EQ(Row(0)[0], "0/2/2,500/0 unused");
  EXPECT_EQ(dialog->GetMapBadgeState(), 2);
  // Only the gems pack: frame 0 shows it with extras, the rest the reset pack.
  slots.open = {6};
  game->GetDispatcher()->Send(int(EUserEventType::OfferOpened));
  // The single gem pack goes to the first free frame, not to a fixed column. The other three stay
  // in use with the reset coin pack 2 and a saving of 0%.
  EXPECT_EQ(Row(0), (std::vector<std::string>{"1/2/0/10+", "0/2/2,500/0", "0/2/2,500/0", "0/2/2,500/0"}));
  EXPECT_EQ(dialog->GetFrame(0).GetExtraGems(), 10);
  EXPECT_EQ(dialog->GetFrame(1).GetText(COfferFrame::Percent), "0%");
}

TEST_F(OffersDialogTest, ABuyRunsTheOnlineTestThenBuysPackNumberLessOne)
{
  slots.open = {5, 11};
  slots.coins = slots.gems = true;
  Open();
  ASSERT_EQ(Row(0)[0], "0/8/1,000,000/0+");
  ASSERT_EQ(Row(0)[1], "1/8/0/5,000+");
  Tap(*dialog, dialog->GetFrame(1).GetBuyButton());
  ASSERT_EQ(store.packs.size(), 1u);
  // The second frame holds gem pack 8, and the store counts tiers from 0, so the purchase is for
  // tier 7.
  EXPECT_EQ(store.packs[0], std::make_pair(int(Shop::GemPack), 7));
  // Frames 2 and 3 hold the reset coin pack 2.
  Tap(*dialog, dialog->GetFrame(3).GetBuyButton());
  ASSERT_EQ(store.packs.size(), 2u);
  EXPECT_EQ(store.packs[1], std::make_pair(int(Shop::CoinPack), 1));
  // The store stays the same and only the online test now fails, so the tap ends in the notice and
  // the number of purchases stays at 2.
  wallet.reachable = false;
  Tap(*dialog, dialog->GetFrame(0).GetBuyButton());
  EXPECT_EQ(store.packs.size(), 2u);
  EXPECT_EQ(wallet.noInternetShown, 1);
  // Back asks for the close; the close returns the dialog to its finished state.
  events.ids.clear();
  Tap(*dialog, dialog->GetBackButton());
  EXPECT_EQ(events.ids, (std::vector<int>{int(EUserEventType::CloseDialog)}));
  EXPECT_EQ(store.packs.size(), 2u);
  // Back sent an event but did not close the dialog itself; the test does that here to see what
  // closing leaves behind.
  manager->CloseDialog(EDialogID::SpecialOffers, true);
  EXPECT_FALSE(manager->IsDialogOpen(EDialogID::SpecialOffers));
  EXPECT_EQ(dialog->GetState(), COffersDialog::OfferFinished);
  EXPECT_FALSE(dialog->IsActive());
}

// The frames' nested layouts stand 0.4 apart from -0.6; each buy button
// stands at its frame's place, not as far again from the middle.
TEST_F(OffersDialogTest, EachFramesBuyButtonStandsWhereItsFrameIsPlaced)
{
  slots.open = {12};
  slots.coins = slots.gems = true;
  Open();
  for (int column = 0; column < 4; ++column) {
    SCOPED_TRACE(column);
    CButtonNode* buy = dialog->GetFrame(column).GetBuyButton();
    ASSERT_NE(buy, nullptr);
    // The four expected places are -0.6, -0.2, 0.2 and 0.6. If the frame's place were added twice,
    // the first button would stand at -1.2.
    EXPECT_NEAR(buy->GetCenter().x, -0.6f + 0.4f * float(column), 1e-4f);
  }
}

TEST_F(OffersDialogTest, TheCountdownHoursAreNotLimitedAndThePromoZoneTakesItsTaps)
{
  slots.open = {21};
  slots.coins = true;
  // One hundred hours, so the text needs three digits and the hours must not be turned into days.
  slots.end = kSpecialOffersNow + 100 * 3600;
  Open();
  dialog->Update(0.1f);
  EXPECT_EQ(dialog->GetTimerText(), "100:00:00");
  // 3661 s is one hour, one minute and one second. 360000 less 3661 leaves 356339 s, which is 98
  // hours, 58 minutes and 59 seconds.
  wall += 3661;
  dialog->Update(0.1f);
  EXPECT_EQ(dialog->GetTimerText(), "98:58:59");
  // The promotion zone is the dummy's rectangle about its centre.
  ASSERT_EQ(dialog->GetState(), COffersDialog::StarterPackPromo);
  // The dummy stands at 0.5;0.5 within the layout, while a pointer position is on the screen, so
  // the dialog's own offset is added.
  const Vector2 inside{0.5f + dialog->m_offset.x, 0.5f + dialog->m_offset.y};
  EXPECT_TRUE(dialog->OnPointerDown(inside));
  EXPECT_EQ(dialog->GetCloseButton()->m_state, Available) << "the tap reached no button";
}

// Closed and opened again, the dialog is built anew: its parts stand where
// the dialog does, below the display, as its buttons do.
TEST_F(OffersDialogTest, OpenedAgainItsPartsStandWhereTheDialogDoes)
{
  slots.open = {21};
  slots.coins = true;
  Open();
  const Vector2 offset = dialog->m_offset;
  // The tap below depends on this. The zone is 0.2 high around 0.5, so without the dialog's offset
  // it would end at 0.6; the tap at 0.55 plus an offset above 0.05 lies beyond that and can hit
  // only a zone that was moved with the dialog.
  ASSERT_GT(offset.y, 0.05f);
  const float buyX = dialog->GetFrame(0).GetBuyButton()->GetCenter().x;
  manager->CloseTopDialog();
  // Finishes the closing at once, so the dialog is really gone and the next Open builds it again
  // instead of finding it still there.
  manager->ProcessClosingDialogs(true);
  ASSERT_FALSE(manager->IsDialogOpen(EDialogID::SpecialOffers));
  Open();
  ASSERT_EQ(dialog->GetState(), COffersDialog::StarterPackPromo);
  EXPECT_EQ(dialog->m_offset.y, offset.y);
  // The button's place is compared with the first opening, so an offset added once more on the
  // second build would show.
  EXPECT_NEAR(dialog->GetFrame(0).GetBuyButton()->GetCenter().x, buyX, 1e-4f);
  // Near the top of the promotion zone as the dialog places it.
  EXPECT_TRUE(dialog->OnPointerDown({0.5f + offset.x, 0.55f + offset.y}));
  EXPECT_EQ(dialog->GetCloseButton()->m_state, Available) << "the tap reached no button";
}

TEST_F(OffersDialogTest, TheMapBadgeNamesTheStarterPackOrABonus)
{
  const struct {
    std::set<int> open;
    bool coins, gems;
    // 2 stands for the starter pack, through slot 13 or 21 and with or without bonuses; 4 for a
    // bonus of either kind; 0 for neither.
    int badge;
  } cases[] = {{{}, false, false, 0}, {{0}, true, false, 4}, {{6}, false, true, 4},
               {{13}, true, true, 2}, {{21}, false, false, 2}};
  for (const auto& c : cases) {
    slots.open = c.open;
    slots.coins = c.coins;
    slots.gems = c.gems;
    // The dialog is not opened in this test and no event is sent, so the badge is worked out from
    // the slots on each call.
    EXPECT_EQ(dialog->GetMapBadgeState(), c.badge);
  }
}

} // namespace
