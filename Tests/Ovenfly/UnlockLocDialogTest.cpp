/*
 * Tests the dialog that unlocks a restaurant by running the real dialog over layouts, a gift
 * skeleton and restaurant records made up here. Free functions describe the layout's objects as
 * data; the fixture writes them to the test folder, loads them with the real loaders and builds
 * the game with fakes that hold the sale, the offer id and a log of calls. A test sets level,
 * balances and access, shows a restaurant, then checks what is drawn, the button states and the
 * logged calls. Values are normally set before the showing; a later change needs an event, an
 * Update or another OnShow to reach the dialog.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Resources/Spine/ulResourceSpineAnim.h"
#include "Platform/System/UrlLauncher.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Progress/ovUnlockLocDialog.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovTimeValue.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovInfoSaver.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/HUDTestSupport.h"
#include "Tools/LayoutWriter.h"
#include "Tools/Spine/SpineWriter.h"
#include "Tests/Common/NullManagers.h"

namespace {

using namespace Ovenfly;
using ButtonLayouts::Props;
using UnlockDialog = CUnlockLocDialog;

// The game's clock in whole seconds, the same scale as the offer end the tests hand out, so an end
// can be written as now plus a duration.
int UnlockSecondsNow()
{
  STimeValue now;
  return now.SetToGameTime();
}

// A null part leaves the tag property out, which gives an object the dialog has no role for, such
// as the plain background sprite.
Tools::SLayoutObject UnlockPart(const char* type, int typeId, const char* name, const char* part, Props more = {})
{
  if (part)
    more.push_back({"UI_RestUnlockScreenPart", "string", part});
  return ButtonLayouts::Child(type, typeId, name, std::move(more));
}

// The two optional conditions become properties only when given: a required price state, and a
// place number where the default of -1 means none. A place of 2 ties a sprite to restaurant 2.
Tools::SLayoutObject UnlockSprite(const char* name, const char* part, const char* require = nullptr, int place = -1)
{
  Props more{{"Size", "Vector2", "0.1;0.1"}};
  if (require)
    more.push_back({"UI_RestUnlockRequireState", "string", require});
  if (place >= 0)
    more.push_back({"PlaceNR", "int", std::to_string(place)});
  return UnlockPart("Sprite2D", 1, name, part, std::move(more));
}

// The text may hold a format, as "Level %d needed" does; the dialog fills it in and the tests
// compare the result.
Tools::SLayoutObject UnlockText(const char* name, const char* part, const char* text = "",
                                const char* require = nullptr)
{
  Props more;
  if (require)
    more.push_back({"UI_RestUnlockRequireState", "string", require});
  Tools::SLayoutObject object = UnlockPart("Text", 4, name, part, std::move(more));
  Tools::SLayoutTextSource source;
  source.text = text;
  object.textSource = source;
  return object;
}

// The name serves as both the object name and the part tag, so tests find the object by the same
// word the dialog finds its role by. Every button nests the same face layout.
Tools::SLayoutObject UnlockButton(const char* name, const char* offset)
{
  Tools::SLayoutObject object = UnlockPart("Layout2D", 3, name, name, {{"Offset", "Vector2", offset}});
  object.record = Tools::AssetRecord("Layout2D:UnlockFace");
  return object;
}

// Both spine objects share one skeleton, which is why that skeleton has to carry the animations of
// the gift box and of the balloons.
Tools::SLayoutObject UnlockSpine(const char* name)
{
  Tools::SLayoutObject object = UnlockPart("SpineAnim", 9, name, name);
  object.record = Tools::SpineAnimRecord("SpineAnim:UnlockGift", "", "");
  return object;
}

// One object for each role or condition the tests look at. Coins_Size appears twice with different
// required states, so a price in coins only and a price in both currencies each pick their own
// text. Food2 and Food3 differ only in their place number.
std::vector<Tools::SLayoutObject> UnlockLayout()
{
  return {UnlockSprite("Back", nullptr),
          UnlockSprite("CoinIcon", nullptr, "Coins"),
          UnlockSprite("GemIcon", nullptr, "Gems"),
          UnlockSprite("BothIcon", nullptr, "CoinsAndGems"),
          UnlockSprite("CurrentIcon", nullptr, "Current"),
          UnlockSprite("SoonIcon", nullptr, "ComingSoon"),
          UnlockSprite("FrameRed", "FrameRed"),
          UnlockSprite("Food2", "Food", nullptr, 2),
          UnlockSprite("Food3", "Food", nullptr, 3),
          UnlockSprite("Glow", "Gift_Glow"),
          UnlockSprite("OfferBadge", "Offer_item"),
          UnlockText("Coins", "Coins_Size", "", "Coins"),
          UnlockText("CoinsBoth", "Coins_Size", "", "CoinsAndGems"),
          UnlockText("Gems", "Diamonds_Size", "", "Gems"),
          UnlockText("XP", "XPRequired_Size", "Level %d needed"),
          UnlockText("Timer", "Timer_time"),
          UnlockText("OldCoins", "Old_Coins_Size"),
          UnlockText("Gift", "Text_Gift"),
          UnlockText("Progress", "Text_Progress"),
          UnlockSpine("Giftbox"),
          UnlockSpine("Balloons"),
          UnlockButton("Button_Unlock", "0;-0.5"),
          UnlockButton("Button_Info", "0.6;0.5"),
          UnlockButton("Button_Close", "-0.6;0.5"),
          UnlockText("NewsLetterText", "NewsLetter", "Newsletter"),
          UnlockButton("NewsLetter", "-0.6;-0.5")};
}

// A gift box that bounces and balloons that float, one second each.
std::string UnlockGiftSkeleton()
{
  // The writer refers to bones and slots by name, so "box" is declared under "root" before the
  // slot and the two animations use it.
  Tools::SpineSkeletonWriter writer;
  writer.Bone("root").Bone("box", {.parent = "root"});
  writer.Slot("Box", {.bone = "box"});
  for (const char* animation : {"GiftBox_Bounce", "Balloons"})
    writer.Animation(animation)["bones"]["box"]["rotate"] = {Tools::SpineSkeletonWriter::Key(0, {{"angle", 0}}),
                                                            Tools::SpineSkeletonWriter::Key(1, {{"angle", 10}})};
  return writer.Text();
}

// Offers driven by two plain fields: the end in game seconds and the restaurants on sale. With the
// defaults no restaurant is on sale, so tests that don't touch them see full prices.
class UnlockOffers : public FakePart<NullOffersManager> {
public:
  using FakePart::FakePart;
  int GetCurrentOfferEnd() const override { return end; }
  bool IsSaleRunning(int location) const override { return sales.count(location) != 0; }
  int end = 0;
  std::set<int> sales;
};

// Supplies the id of the current location offer, which the dialog compares with the id stored in
// the save to tell a new offer from a used one.
class UnlockServer : public FakeServer {
public:
  using FakeServer::FakeServer;
  int GetLocationOfferId() const override { return offerId; }
  int offerId = 0;
};

// Notes the call in the shared log under the part's name, so event 5 is read back as
// "Achievements.OnGameEvent 5".
class UnlockAchievements : public FakeAchievements {
public:
  using FakeAchievements::FakeAchievements;
  void OnGameEvent(int kind) override { Note("OnGameEvent " + std::to_string(kind)); }
};

class UnlockChallenges : public FakePart<NullChallengeManager> {
public:
  using FakePart::FakePart;
  void SetInChallenge(bool in) override { Note(std::string("SetInChallenge ") + (in ? "1" : "0")); }
};

// Records a request to close instead of carrying it out. The dialog under test therefore stays
// built after a click, and tests call OnClosed and Clear themselves.
class UnlockDialogs : public HUDTest::FakeDialogs {
public:
  using FakeDialogs::FakeDialogs;
  bool CloseDialog(int kind, bool process) override
  {
    Note("CloseDialog " + std::to_string(kind) + " " + std::to_string(process));
    return true;
  }
  // Answers only for the kind set as top. Until a test sets onTop the result is null even for that
  // kind.
  IGamePart* FindDialog(int kind) override { return kind == top ? onTop : nullptr; }
  IGamePart* onTop = nullptr;
};

// Restaurants 2, 3, 5 and 6 of a game whose unlock layout, gift skeleton and
// button face are written by the writers and loaded by the real loaders,
// over a real heads-up display.
class UnlockLocDialogTest : public HUDTest::HUDFixture {
protected:
  // The order matters: files are written before the resource list names them, the resources load
  // before a dialog is built from them, and the game must exist before restaurants are added to
  // it.
  void SetUp() override
  {
    HUDFixture::SetUp();
    Manager()->AddLoader(new Ulmara::CResourceSpineAnim::CLoader(11));
    std::ofstream(TestDir() + "/UnlockGift.json") << UnlockGiftSkeleton();
    std::ofstream(TestDir() + "/UnlockGift.xml") << "<S><UseAtlas>False</UseAtlas><ReferenceWidth>1600</ReferenceWidth>"
                                                    "<ReferenceHeight>960</ReferenceHeight></S>";
    // Two sprites tagged with set ids 0 and 1 give the button a face for each of the sets it can
    // request.
    Tools::SLayoutFile face;
    face.xmlObjects = {ButtonLayouts::Sprite("Face0", "0.2;0.2", "0;0", {{"UI_SetID", "int", "0"}}),
                       ButtonLayouts::Sprite("Face1", "0.2;0.2", "0;0", {{"UI_SetID", "int", "1"}})};
    std::ofstream(TestDir() + "/UnlockFace.2dl") << Tools::MakeLayoutDescriptor(face);
    Tools::SLayoutFile file;
    file.xmlObjects = UnlockLayout();
    std::ofstream(TestDir() + "/RestaurantUnlock.2dl") << Tools::MakeLayoutDescriptor(file);
    std::ofstream(TestDir() + "/Unlock.res") << "<R><SpineAnim Name='SpineAnim:UnlockGift' FileName='UnlockGift'/>"
                                                "<Layout2D Name='Layout2D:UnlockFace' FileName='UnlockFace'/>"
                                                "<Layout2D Name='RestaurantUnlock' FileName='RestaurantUnlock'/></R>";
    Manager()->AddResourceList("Unlock.res", nullptr);
    LoadNamed(kUnlockResources);
    data->xpLevel = 10;
    // This phrase becomes the subject of the newsletter mail, which is why that test expects
    // "subject=Join".
    Ulmara::CResourceDictionary* phrases = LoadDictionary("Main", {{"SUBSCRIPTION_MAIL_TITLE", "Join"}});
    // The lambdas put this fixture's fakes in place of the usual parts. Each also stores its
    // pointer when a test has to change the fake later; the server goes into the base fixture's
    // pointer as well as the typed one.
    Build(HUDTest::UsualLayout(), true, [this, phrases](SGameParts& parts) {
      parts.mainDictionary = [phrases](CGameData&) { return new SLoadedDictionary(phrases, phrases->GetDictionary()); };
      parts.offers = [this](CGameData&) -> IOffersManager* { return offers = new UnlockOffers(log, "Offers"); };
      parts.server = [this](CGameData&) -> IServerManager* { return server = wallet = new UnlockServer(log, "Server"); };
      parts.achievements = [this](CGameData&) -> IAchievementManager* {
        return new UnlockAchievements(log, "Achievements");
      };
      parts.challenges = [this](CGameData&) -> IChallengeManager* { return new UnlockChallenges(log, "Challenges"); };
      parts.dialogs = [this](CGameData&) -> IDialogManager* { return unlockDialogs = new UnlockDialogs(log, "Dialogs"); };
    });
    //               Nr XP  coins gems offerCoins offerGems access
    AddRestaurant({2, 8, 500, 0, 0, 0, 1});
    // The only record priced in both currencies: 300 coins and 20 gems, or 150 and 10 on offer. It
    // also starts with access 2 where the others have 1.
    AddRestaurant({3, 12, 300, 20, 150, 10, 2});
    AddRestaurant({5, 5, 1000, 0, 400, 0, 1});
    AddRestaurant({6, 5, 0, 40, 0, 15, 1});
    dialog = std::make_unique<UnlockDialog>(game.get());
    // Drops the calls noted during construction, so that tests comparing whole lists of log lines
    // see only their own.
    log.lines.clear();
  }
  void TearDown() override
  {
    // The dialog goes first, while the layout resources it was built from and the game it was
    // given still exist.
    dialog.reset();
    UnloadNamed(kUnlockResources);
    HUDFixture::TearDown();
  }

  // The field order is that of the column heading above the records in SetUp, since the records
  // are filled by position.
  struct SUnlockRecord {
    int nr, xp, coins, gems, offerCoins, offerGems, access;
  };
  void AddRestaurant(const SUnlockRecord& r)
  {
    SLocation record;
    record.Nr = r.nr;
    record.XPLevel = r.xp;
    record.CostCoins = r.coins;
    record.CostGems = r.gems;
    record.CostOfferCoins = r.offerCoins;
    record.CostOfferGems = r.offerGems;
    record.access = r.access;
    game->AddSLocation(record);
  }
  // Named, built and shown as the dialog manager does it.
  void Show(int restaurant)
  {
    // The restaurant is named before the build, because the price state that filters the tagged
    // parts comes from its costs.
    dialog->SetLocation(restaurant);
    ASSERT_TRUE(dialog->BuildFromLayout());
    dialog->m_bOpen = true;
    dialog->OnShow();
  }
  // Looks the object up in the loaded resource's own layout, below its root, so a test can ask
  // about parts the dialog keeps hidden.
  IObject* Part(const char* name) const
  {
    auto* resource = dynamic_cast<Ulmara::CResourceLayout2D*>(Manager()->FindResource("RestaurantUnlock"));
    return resource->GetLayout()->FindObject((std::string("root/") + name).c_str());
  }
  bool Drawn(const char* name) const { return dialog->WouldDraw(Part(name)); }
  std::string Shown(const char* name) const { return dialog->GetShownText(Part(name)); }
  // The press goes to the button and the release to the dialog, which finds the pressed button and
  // acts on it. Both use the button's centre.
  void Click(CButtonNode* button)
  {
    ASSERT_NE(button, nullptr);
    const Vector2 centre = button->GetCenter();
    EXPECT_TRUE(button->OnPointerDown(centre));
    dialog->OnPointerUp(centre);
  }

  static constexpr const char* kUnlockResources[] = {"SpineAnim:UnlockGift", "Layout2D:UnlockFace",
                                                     "RestaurantUnlock"};
  std::unique_ptr<UnlockDialog> dialog;
  UnlockOffers* offers = nullptr;
  UnlockServer* wallet = nullptr;
  UnlockDialogs* unlockDialogs = nullptr;
};

// Tags match the whole price state, not each currency alone: restaurant 3 costs 300 coins and 20
// gems, yet the coin icon and the gem icon both stay hidden and only the combined one passes. The
// "Current" tag passes in every case, the "ComingSoon" tag in none.
TEST_F(UnlockLocDialogTest, ThePriceStateDecidesWhichTaggedPartsPass)
{
  data->coins = 5000;
  data->gems = 500;
  const struct {
    int restaurant;
    int state;
    std::vector<const char*> drawn;
    std::vector<const char*> hidden;
  } cases[] = {
      {2, UnlockDialog::PriceCoins, {"Back", "CoinIcon", "CurrentIcon", "Coins"}, {"GemIcon", "BothIcon", "SoonIcon", "CoinsBoth", "Gems"}},
      {6, UnlockDialog::PriceGems, {"Back", "GemIcon", "CurrentIcon", "Gems"}, {"CoinIcon", "BothIcon", "SoonIcon", "Coins"}},
      {3, UnlockDialog::PriceCoinsAndGems, {"BothIcon", "CurrentIcon", "CoinsBoth"}, {"CoinIcon", "GemIcon", "SoonIcon", "Coins"}},
  };
  for (const auto& c : cases) {
    data->xpLevel = 20;
    Show(c.restaurant);
    EXPECT_EQ(dialog->GetPriceState(), c.state) << c.restaurant;
    for (const char* name : c.drawn)
      EXPECT_TRUE(Drawn(name)) << c.restaurant << " " << name;
    for (const char* name : c.hidden)
      EXPECT_FALSE(Drawn(name)) << c.restaurant << " " << name;
    // Takes the dialog down fully, so that the next case filters the layout afresh for its own
    // restaurant.
    dialog->OnClosed();
    dialog->Clear();
  }
  Show(2);
  EXPECT_EQ(Shown("Coins"), "500");
}

// Restaurant 2 needs level 8, and the bound is inclusive: 7 shows the frame and the info button, 8
// hides both and frees the unlock button. Coins are plentiful, so only the level decides.
TEST_F(UnlockLocDialogTest, BelowTheRequiredLevelTheRedFrameAndTheFilledExperienceTextShow)
{
  data->coins = 5000;
  const struct {
    int level;
    bool met;
  } cases[] = {{7, false}, {8, true}, {30, true}};
  for (const auto& c : cases) {
    data->xpLevel = c.level;
    Show(2);
    EXPECT_EQ(dialog->IsExperienceMet(), c.met) << c.level;
    EXPECT_EQ(Drawn("FrameRed"), !c.met) << c.level;
    EXPECT_EQ(Drawn("XP"), !c.met) << c.level;
    if (!c.met) {
      EXPECT_EQ(Shown("XP"), "Level 8 needed");
    }
    EXPECT_EQ(dialog->GetInfoButton()->m_state, c.met ? Hidden : Available) << c.level;
    EXPECT_EQ(dialog->GetUnlockButton()->m_state, c.met ? Available : Disabled) << c.level;
    dialog->OnClosed();
    dialog->Clear();
  }
}

// Restaurant 3 costs 300 coins and 20 gems, and exactly that much is enough. One coin or one gem
// less disables the button, as does a surplus of one currency with none of the other.
TEST_F(UnlockLocDialogTest, UnlockingNeedsTheLevelAndBothBalancesAndBalanceEventsRefreshIt)
{
  data->xpLevel = 20;
  const struct {
    unsigned coins, gems;
    bool possible;
  } cases[] = {{300, 20, true}, {299, 20, false}, {300, 19, false}, {5000, 0, false}};
  for (const auto& c : cases) {
    data->coins = c.coins;
    data->gems = c.gems;
    Show(3);
    CButtonNode* unlock = dialog->GetUnlockButton();
    EXPECT_EQ(unlock->m_state, c.possible ? Available : Disabled) << c.coins << " " << c.gems;
    // A disabled button also loses its event and falls back to face set 0, so the three values
    // have to change together.
    EXPECT_EQ(unlock->m_iEventId, c.possible ? int(EUserEventType::UnlockLocation) : 0);
    EXPECT_EQ(unlock->m_iRequestedSetId, c.possible ? 1 : 0);
    dialog->OnClosed();
    dialog->Clear();
  }
  // The coins are short at first. Changing the balance alone does nothing to the button; the event
  // makes the dialog read both balances again.
  data->coins = 100;
  data->gems = 20;
  Show(3);
  EXPECT_EQ(dialog->GetUnlockButton()->m_state, Disabled);
  data->coins = 300;
  dispatcher.Send(int(EUserEventType::CoinsAddedToBalance));
  EXPECT_EQ(dialog->GetUnlockButton()->m_state, Available);
  data->gems = 0;
  // The event carries no amount, so even after the gems drop to 0 it leads to a correct refresh,
  // here to Disabled.
  dispatcher.Send(int(EUserEventType::EarnedGems));
  EXPECT_EQ(dialog->GetUnlockButton()->m_state, Disabled);
}

// Level 9 and 600 coins cover restaurant 2's level 8 and price of 500, so the click goes through.
TEST_F(UnlockLocDialogTest, AnUnlockPostsTheRestaurantReportsItPlaysTheFeedbackClosesAndEmptiesItsGiftSlot)
{
  data->xpLevel = 9;
  data->coins = 600;
  SInfoValuePair& ring = game->GetInfoSaver()->GiftRingGroup();
  // Two ring slots are filled: one with restaurant 4, one with restaurant 2. Only the second may
  // be emptied by the unlock, which shows that the slot is found by its value and not by its
  // position.
  ring.Set(CIntArrayInfoSaver::kGiftRingFirst + 1, 4);
  ring.Set(CIntArrayInfoSaver::kGiftRingFirst + 3, 2);
  Show(2);
  // Gifted: the bouncing box and the balloons, the glow and the gift text,
  // and no food.
  EXPECT_TRUE(Drawn("Giftbox"));
  EXPECT_TRUE(Drawn("Balloons"));
  EXPECT_TRUE(Drawn("Glow"));
  EXPECT_TRUE(Drawn("Gift"));
  EXPECT_FALSE(Drawn("Food2"));
  log.lines.clear();
  std::vector<std::pair<int, int>> unlocks;
  struct Catch : Ulmara::IEventHandler {
    std::vector<std::pair<int, int>>* seen;
    void OnEvent(const Ulmara::SEvent* event) override
    {
      // The kind is compared before the cast, since events may come with other arguments or with
      // none.
      if (event->args && event->args->m_iKind == CDialogArg::kKind) {
        const auto* arg = static_cast<const CDialogArg*>(event->args);
        seen->push_back({arg->m_iDialogId, arg->m_iStateId});
      }
    }
  } unlockEvents;
  unlockEvents.seen = &unlocks;
  dispatcher.AddHandler(&unlockEvents, int(EUserEventType::UnlockLocation));
  Click(dialog->GetUnlockButton());
  // The handler is a local object, so it has to leave the dispatcher before the test ends.
  dispatcher.RemoveHandler(&unlockEvents);
  EXPECT_EQ(unlocks, (std::vector<std::pair<int, int>>{{2, 0}}));
  EXPECT_EQ(Lines("Server.Purchase"), std::vector<std::string>{"Server.Purchase 2 location  0"});
  EXPECT_EQ(Lines("Achievements.OnGameEvent"), std::vector<std::string>{"Achievements.OnGameEvent 5"});
  EXPECT_EQ(Lines("SoundLoader.Play"), std::vector<std::string>{"SoundLoader.Play 7"});
  EXPECT_EQ(Lines("Dialogs.CloseDialog"), std::vector<std::string>{"Dialogs.CloseDialog 34 1"});
  EXPECT_EQ(ring.Get(CIntArrayInfoSaver::kGiftRingFirst + 3), 0);
  EXPECT_EQ(ring.Get(CIntArrayInfoSaver::kGiftRingFirst + 1), 4);
  EXPECT_EQ(game->GetInfoSaver()->FindGift(2), -1);
}

// Each row sets the access of restaurant 3, the restaurant on sale and the server's offer id,
// against a stored id of 7. An id of 7 thus counts as used and 8 as new, except for restaurant 3,
// whose offer ignores the id.
TEST_F(UnlockLocDialogTest, TheOfferFollowsTheSlotAndStoredIdRules)
{
  data->xpLevel = 20;
  data->coins = 5000;
  data->gems = 500;
  data->saleOfferId = 7;
  const struct {
    int restaurant;
    int access3;
    int sale;
    int offerId;
    bool offer;
  } cases[] = {
      {3, 2, 3, 7, true},   // restaurant 3 needs only its slot
      {3, 2, 0, 8, false},  // its slot is not open
      {5, 0, 5, 8, true},   // 3 is open, a new location offer
      {5, 0, 5, 7, false},  // the location offer was used already
      {6, 0, 6, 8, false},  // 5 comes first while it is locked
      {2, 2, 3, 8, false},  // the offer is for another restaurant
  };
  for (const auto& c : cases) {
    game->GetSLocation(3)->access = c.access3;
    offers->sales = {c.sale};
    wallet->offerId = c.offerId;
    // An hour ahead, so that no case loses its offer through time and only the rules decide.
    offers->end = UnlockSecondsNow() + 3600;
    Show(c.restaurant);
    EXPECT_EQ(dialog->IsOfferApplied(), c.offer) << c.restaurant << " " << c.sale << " " << c.offerId;
    EXPECT_EQ(Drawn("OfferBadge"), c.offer) << c.restaurant;
    dialog->OnClosed();
    dialog->Clear();
  }
}

// Restaurant 5 costs 1000 coins, or 400 on offer. Its turn comes only once restaurant 3 is open,
// hence the access of 0.
TEST_F(UnlockLocDialogTest, TheOfferShowsItsTimeAndOldPricesAndWhenItRunsOutThePriceShownIsThePriceCharged)
{
  data->xpLevel = 20;
  data->coins = 5000;
  game->GetSLocation(3)->access = 0;
  offers->sales = {5};
  wallet->offerId = 1;
  const int before = UnlockSecondsNow();
  // 7265 seconds are two hours, one minute and five seconds, shown as 02:01:05. The clock is read
  // before and after the showing, and if a second passed in between, 02:01:04 is accepted too.
  offers->end = before + 7265;
  Show(5);
  const int after = UnlockSecondsNow();
  ASSERT_TRUE(dialog->IsOfferApplied());
  const std::set<std::string> clocks = {after == before ? "02:01:05" : "02:01:04", "02:01:05"};
  EXPECT_EQ(clocks.count(Shown("Timer")), 1u) << Shown("Timer");
  EXPECT_EQ(Shown("Coins"), "400");
  EXPECT_EQ(Shown("OldCoins"), "1000");
  EXPECT_TRUE(Drawn("OldCoins"));

  // The end now lies one second in the past. Update notices this without a new showing, and takes
  // away the timer and the old price together with the offer.
  offers->end = UnlockSecondsNow() - 1;
  dialog->Update(0.2f);
  EXPECT_FALSE(dialog->IsOfferApplied());
  EXPECT_FALSE(Drawn("Timer"));
  EXPECT_FALSE(Drawn("OldCoins"));
  EXPECT_EQ(Shown("Coins"), "1000");
  // The purchase has to follow the refreshed price, so the state id sent with it must be 0 once
  // the offer is gone.
  Click(dialog->GetUnlockButton());
  EXPECT_EQ(dialog->GetUnlockArg().m_iStateId, 0);
  EXPECT_EQ(Lines("Server.Purchase"), std::vector<std::string>{"Server.Purchase 5 location  0"});
}

// The restaurant is forgotten when the layout is released. A dialog rebuilt without naming one
// must not refresh from a balance event, as there is no record to compare with.
TEST_F(UnlockLocDialogTest, CloseClearsChallengeModeAndAReopeningWithoutARestaurantIgnoresEvents)
{
  data->xpLevel = 20;
  data->coins = 100;
  Show(2);
  Click(dialog->GetCloseButton());
  EXPECT_EQ(Lines("Challenges.SetInChallenge"), std::vector<std::string>{"Challenges.SetInChallenge 0"});
  dialog->OnClosed();
  dialog->Clear();
  dialog->SetLoaded(true);
  dialog->ReleaseLayout();
  EXPECT_EQ(dialog->GetLocation(), 0);
  ASSERT_TRUE(dialog->BuildFromLayout());
  dialog->m_bOpen = true;
  // A refresh at level 1 would disable the button: the event is ignored.
  data->xpLevel = 1;
  dispatcher.Send(int(EUserEventType::CoinsAddedToBalance));
  // The rebuilt button starts out available with its event set. The first showing had it
  // unaffordable, 100 coins against 500, so this state comes from the build and not from a
  // refresh.
  EXPECT_EQ(dialog->GetUnlockButton()->m_state, Available);
  EXPECT_EQ(dialog->GetUnlockButton()->m_iEventId, int(EUserEventType::UnlockLocation));
  EXPECT_FALSE(Drawn("Food2"));
}

// The newsletter parts show only when the configuration names a mailbox;
// the button then opens the mail, whose event marks the record subscribed.
TEST_F(UnlockLocDialogTest, TheNewsletterShowsWithAMailboxAndItsButtonSendsTheMail)
{
  Platform::System::SetUrlOpener(std::string());
  // Counts only mails with the configured address and the subject from the loaded phrase; other
  // logged lines are ignored.
  auto mails = [] {
    int count = 0;
    for (const std::string& line : HUDTest::LoggedLines())
      count += line.rfind("OpenUrl: mailto:newsletter@example.org?subject=Join&body=", 0) == 0;
    return count;
  };
  Show(2);
  CButtonNode* button = dialog->GetNewsLetterButton();
  ASSERT_NE(button, nullptr);
  // The unnamed mailbox has to come first: the subscribed flag set by the second pass is not reset
  // in the loop, and the first pass expects it to be 0.
  for (const char* mailbox : {"", "newsletter@example.org"}) {
    SCOPED_TRACE(mailbox);
    const bool shown = *mailbox != '\0';
    Tools::GameConfigXml config;
    config.rootAttributes = {{"NewsletterMailbox", mailbox}};
    SetConfig(config);
    // Showing the same built dialog again is enough for it to take up the new configuration.
    dialog->OnShow();
    EXPECT_EQ(button->IsVisible(), shown);
    EXPECT_EQ(Drawn("NewsLetterText"), shown);
    HUDTest::LoggedLines().clear();
    game->ClearSaveDirty();
    const Vector2 centre = button->GetCenter();
    button->OnPointerDown(centre);
    // The release reports whether a button took the click, so a hidden button has to answer false
    // and leave the save untouched.
    EXPECT_EQ(dialog->OnPointerUp(centre), shown);
    EXPECT_EQ(mails(), shown ? 1 : 0);
    EXPECT_EQ(data->unlockDialogFlag, shown ? 1 : 0);
    EXPECT_EQ(game->IsSaveDirty(), shown);
  }
  // The opener is not part of the fixture and would stay in force for later tests.
  Platform::System::SetUrlOpener(std::nullopt);
}

// The wallet reads the dialog's state before it shows one of its own; a
// price state never holds it back.
TEST_F(UnlockLocDialogTest, TheWalletSeesItsPriceStateAndIsNotHeldBack)
{
  // Makes the fake manager return this dialog as the one on top, which is where the wallet looks
  // for a dialog's state.
  unlockDialogs->top = EDialogID::UnlockLocation;
  unlockDialogs->onTop = dialog.get();
  // This local is the currency manager; it hides the fixture's member of the same name, which is
  // the server fake.
  CCurrencyManager* wallet = game->GetCurrencyManager();
  ASSERT_NE(wallet, nullptr);
  Show(2);
  for (const auto& [restaurant, state] : {std::pair{2, 1}, {3, 4}, {6, 2}}) {
    SCOPED_TRACE(restaurant);
    // Naming another restaurant is enough to change the price state: 1 for coins, 4 for both
    // currencies, 2 for gems. No rebuild is needed.
    dialog->SetLocation(restaurant);
    const auto* seen = dynamic_cast<const IContentPackDialog*>(unlockDialogs->FindDialog(EDialogID::UnlockLocation));
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->GetDownloadState(), state);
    EXPECT_FALSE(wallet->IsDialogBlocked());
  }
}

} // namespace
