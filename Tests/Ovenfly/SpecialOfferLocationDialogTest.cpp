// The restaurant offer dialog over a real heads-up display on a test clock,
// its layout written by the layout writer; the offer and the managers are
// fakes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include "Platform/System/Clock.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Shop/ovSpecialOfferLocationDialog.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/HUDTestSupport.h"
#include "Tools/LayoutWriter.h"

namespace {

using namespace Ovenfly;
using ButtonLayouts::Props;
using LocationDialog = CSpecialOfferLocationDialog;

// Seconds, the unit the offer's end also uses; the fixture multiplies them by a million when it
// feeds the wall clock.
constexpr int64_t kLocationOfferNow = 1700000000;

// Its fields are public so that a test can change the offer after the dialog has been given its
// address. The dialog reads them back through the getters, so a change counts from the next show
// or event without another SetRestaurantOffer.
class FakeRestaurantOffer : public IRestaurantOffer {
public:
  int GetOfferedRestaurant() const override { return restaurant; }
  int64_t GetEndSeconds() const override { return end; }
  bool IsOfferOpen() const override { return open; }
  int restaurant = 5;
  // An hour ahead of the test clock, which is why a freshly shown timer reads 01:00:00.
  int64_t end = kLocationOfferNow + 3600;
  bool open = true;
};

class OfferDialogs : public HUDTest::FakeDialogs {
public:
  using FakeDialogs::FakeDialogs;
  // Leaves a "Dialogs.CloseTopDialog" line in the shared log, with the prefix taken from the name
  // given at construction. The purchase test counts these lines.
  void CloseTopDialog() override { Note("CloseTopDialog"); }
};

// Builds one child of the dialog's layout. The type word and the number must agree, since the
// number alone decides whether a text source is added. A null part leaves the object untagged, as
// the backdrop is.
Tools::SLayoutObject LocationOfferPart(const char* type, int typeId, const char* name, const char* part, Props more = {})
{
  more.push_back({"Size", "Vector2", "0.1;0.1"});
  if (part)
    more.push_back({"UI_SpecialOfferLocationPart", "string", part});
  Tools::SLayoutObject object = ButtonLayouts::Child(type, typeId, name, std::move(more));
  if (typeId == 4) {
    // The dash is a placeholder that no expected price or time equals, so a text the dialog failed
    // to fill in would show up in the comparisons.
    Tools::SLayoutTextSource source;
    source.text = "-";
    object.textSource = source;
  }
  return object;
}

// The name doubles as the part tag. The two offsets keep the buttons well apart, so a press at the
// centre of one can't land on the other.
Tools::SLayoutObject LocationOfferButton(const char* name, const char* offset)
{
  Tools::SLayoutObject object = LocationOfferPart("Layout2D", 3, name, name, {{"Offset", "Vector2", offset}});
  object.record = Tools::AssetRecord("Layout2D:OfferFace");
  return object;
}

// A restaurant of 0 writes no UI_ID, which gives a running item tied to no particular restaurant;
// a positive number limits the item to that one.
Tools::SLayoutObject LocationOfferRunning(const char* name, int restaurant)
{
  Props more;
  if (restaurant > 0)
    more.push_back({"UI_ID", "int", std::to_string(restaurant)});
  return LocationOfferPart("Sprite2D", 1, name, "Offer_Running_Item", std::move(more));
}

class SpecialOfferLocationDialogTest : public HUDTest::HUDFixture {
protected:
  void SetUp() override
  {
    // The source is asked for microseconds and reads the member on each call, so a test moves time
    // simply by adding seconds to wall.
    Platform::System::SetWallClockSource([this] { return wall * 1000000; });
    HUDFixture::SetUp();
    Tools::SLayoutFile face;
    // Three looks numbered 0 to 2. The tests expect the unlock button to use 1 when the balance
    // covers the offer and 2 when it falls short.
    for (int set = 0; set < 3; ++set)
      face.xmlObjects.push_back(ButtonLayouts::Sprite(("Face" + std::to_string(set)).c_str(), "0.2;0.2", "0;0",
                                                      {{"UI_SetID", "int", std::to_string(set)}}));
    std::ofstream(TestDir() + "/OfferFace.2dl") << Tools::MakeLayoutDescriptor(face);
    Tools::SLayoutObject effect = LocationOfferPart("Effect", 6, "TimerFx", "Timer_Effect");
    effect.record = Tools::EffectRecord("Effect:Spark", "Spark");
    Tools::SLayoutFile file;
    // One running item for each of three restaurants and one for none, so a test can tell
    // filtering by restaurant from hiding the whole group.
    file.xmlObjects = {LocationOfferPart("Sprite2D", 1, "Back", nullptr),
                       LocationOfferRunning("Running3", 3),
                       LocationOfferRunning("Running5", 5),
                       LocationOfferRunning("Running6", 6),
                       LocationOfferRunning("RunningAny", 0),
                       LocationOfferPart("Text", 4, "Timer", "Timer_Text"),
                       LocationOfferPart("Text", 4, "OldCoins", "Offer_Old_Coins_Text"),
                       LocationOfferPart("Text", 4, "OldGems", "Offer_Old_Gems_Text"),
                       LocationOfferPart("Text", 4, "NewCoins", "Offer_New_Coins_Text"),
                       LocationOfferPart("Text", 4, "NewGems", "Offer_New_Gems_Text"),
                       LocationOfferPart("Text", 4, "Ended", "Offer_Ended_Item"),
                       effect,
                       LocationOfferButton("Button_Unlock", "0;-0.5"),
                       LocationOfferButton("Button_Close", "0.6;0.5")};
    // The layouts have to be on disk before the resource list that names them is added and loaded
    // below.
    std::ofstream(TestDir() + "/SpecialOfferLocation.2dl") << Tools::MakeLayoutDescriptor(file);
    std::ofstream(TestDir() + "/OfferLocation.res") << "<R><Layout2D Name='Layout2D:OfferFace' FileName='OfferFace'/>"
                                                       "<Layout2D Name='SpecialOfferLocation' "
                                                       "FileName='SpecialOfferLocation'/></R>";
    Manager()->AddResourceList("OfferLocation.res", nullptr);
    LoadNamed(kResources);
    Build(HUDTest::UsualLayout(), true, [this](SGameParts& parts) {
      parts.dialogs = [this](CGameData&) -> IDialogManager* { return new OfferDialogs(log, "Dialogs"); };
    });
    //            Nr coins gems offerCoins offerGems
    AddRestaurant(3, 300, 20, 150, 10);
    // Restaurant 5 costs coins alone, 6 gems alone and 3 both. Number 4 is left out on purpose:
    // the last test offers it to get a restaurant with no record.
    AddRestaurant(5, 1000, 0, 400, 0);
    AddRestaurant(6, 0, 40, 0, 15);
    dialog = std::make_unique<LocationDialog>(game.get());
    dialog->SetRestaurantOffer(&offer);
    // Drops what setting up has logged, so the tests can compare whole lists of sounds and
    // purchases.
    log.lines.clear();
  }
  void TearDown() override
  {
    // The dialog goes first because it was built from the resources unloaded next and holds the
    // game the base class tears down.
    dialog.reset();
    UnloadNamed(kResources);
    HUDFixture::TearDown();
    // The clock source captures this fixture, so it must be removed before the fixture dies; it
    // stays in place until the base class has finished with the clock.
    Platform::System::SetWallClockSource(nullptr);
  }
  // Takes the regular prices first and the offer prices after them, coins before gems in each
  // pair.
  void AddRestaurant(int nr, int coins, int gems, int offerCoins, int offerGems)
  {
    SLocation record;
    record.Nr = nr;
    record.CostCoins = coins;
    record.CostGems = gems;
    record.CostOfferCoins = offerCoins;
    record.CostOfferGems = offerGems;
    game->AddSLocation(record);
  }
  // Built, opened and shown as the dialog manager does it.
  void Show()
  {
    // A failed assertion here ends this helper and not the calling test, which then runs on with
    // the failure recorded.
    ASSERT_TRUE(dialog->BuildFromLayout());
    dialog->m_bOpen = true;
    dialog->OnShow();
    // The frame length doesn't move the wall clock, so the timer still shows the full time left
    // after this update.
    dialog->Update(0.1f);
  }
  // The press goes to the button itself but the release goes through the dialog, which is where
  // the tap is acted on.
  void Click(CButtonNode* button)
  {
    ASSERT_NE(button, nullptr);
    const Vector2 centre = button->GetCenter();
    EXPECT_TRUE(button->OnPointerDown(centre));
    EXPECT_TRUE(dialog->OnPointerUp(centre));
  }
  // Hands the event straight to the dialog with no arguments, bypassing the dispatcher, so no
  // other listener reacts to it.
  void Hear(EUserEventType id)
  {
    Ulmara::SEvent event{int(id), nullptr};
    dialog->OnEvent(&event);
  }
  // A button that has no current set yet is judged by the set it was asked to show.
  int UnlockSet() const
  {
    CButtonNode* unlock = dialog->GetUnlockButton();
    return unlock->m_pCurrentSet ? unlock->m_pCurrentSet->id : unlock->m_iRequestedSetId;
  }
  // Both halves are needed: a dialog drawing the running and the ended look together would pass
  // either check alone.
  bool ShowsRunning() const { return dialog->Draws(LocationDialog::Running, 0) && !dialog->Draws(LocationDialog::Ended, 0); }

  static constexpr const char* kResources[] = {"Layout2D:OfferFace", "SpecialOfferLocation"};
  int64_t wall = kLocationOfferNow;
  FakeRestaurantOffer offer;
  std::unique_ptr<LocationDialog> dialog;
};

TEST_F(SpecialOfferLocationDialogTest, OnlyTheOfferedRestaurantsElementsShowWithItsPrices)
{
  // More than any offer here costs in coins, so the balance isn't what decides the look.
  data->coins = 5000;
  for (int restaurant : {3, 5, 6}) {
    SCOPED_TRACE(restaurant);
    offer.restaurant = restaurant;
    Show();
    for (int other : {3, 5, 6})
      EXPECT_EQ(dialog->Draws(LocationDialog::Running, other), other == restaurant) << other;
    EXPECT_TRUE(ShowsRunning());
    EXPECT_TRUE(dialog->Draws(LocationDialog::Always, 0));
    // Releases the built layout so that the next pass can build the dialog afresh for another
    // restaurant.
    dialog->Clear();
  }
  // Restaurant 3 has four different prices, none of them zero, so a text filled from the wrong
  // field can't match by chance.
  offer.restaurant = 3;
  Show();
  EXPECT_EQ(dialog->GetTaggedText(LocationDialog::OldCoins), "300");
  EXPECT_EQ(dialog->GetTaggedText(LocationDialog::OldGems), "20");
  EXPECT_EQ(dialog->GetTaggedText(LocationDialog::NewCoins), "150");
  EXPECT_EQ(dialog->GetTaggedText(LocationDialog::NewGems), "10");
  EXPECT_EQ(dialog->GetTaggedText(LocationDialog::TimerText), "01:00:00");
  // 3599 of the 3600 seconds pass, leaving one; the offer is still running at that point.
  wall += 3599;
  dialog->Update(0.1f);
  EXPECT_EQ(dialog->GetTaggedText(LocationDialog::TimerText), "00:00:01");
}

TEST_F(SpecialOfferLocationDialogTest, AnUnlockWithEnoughBuysTheRestaurantAtItsOfferPrice)
{
  // Exactly the offer price of restaurant 5 and far below its regular 1000. The purchase therefore
  // proves both that the offer price is used and that an equal balance is enough.
  data->coins = 400;
  data->gems = 0;
  Show();
  ASSERT_EQ(UnlockSet(), 1);
  Click(dialog->GetUnlockButton());
  EXPECT_EQ(Lines("Server.Purchase"), (std::vector<std::string>{"Server.Purchase 5 location  1"}));
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"SoundLoader.Play " + std::to_string(Sound_Unlock_Location)}));
  EXPECT_EQ(Lines("Dialogs.CloseTopDialog").size(), 1u);
  const auto unlock = std::find(events.ids.begin(), events.ids.end(), int(EUserEventType::UnlockLocation));
  ASSERT_NE(unlock, events.ids.end());
  // Ids and values are recorded side by side, so the position of the event in one list finds its
  // value in the other: the restaurant's number.
  EXPECT_EQ(events.values[size_t(unlock - events.ids.begin())], 5);
  EXPECT_EQ(dialog->GetUnlockArg().m_iStateId, 1);
  EXPECT_EQ(events.Count(int(EUserEventType::ShowDialog)), 0);
}

TEST_F(SpecialOfferLocationDialogTest, ShortOfACurrencyTheShopPromptNamesIt)
{
  // Restaurant 3 asks 150 coins and 10 gems, so either currency can be the missing one. With 500
  // coins and 5 gems, for example, just the gems fall short.
  offer.restaurant = 3;
  const struct {
    uint32_t coins, gems;
    bool coinsShort, gemsShort;
    bool tapGemsShort; // a tap names every shortage; the refresh only the first
  } cases[] = {{100, 100, true, false, false}, {500, 5, false, true, true}, {0, 0, true, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.coins) + " " + std::to_string(c.gems));
    data->coins = c.coins;
    data->gems = c.gems;
    // The flags live in the game and outlast the dialog, so the previous case would otherwise leak
    // into this one.
    game->ClearShortage();
    Show();
    EXPECT_EQ(UnlockSet(), 2);
    EXPECT_EQ(game->IsShortOfCoins(), c.coinsShort);
    EXPECT_EQ(game->IsShortOfGems(), c.gemsShort);
    // Showing the dialog has already set shortage flags and may have posted events; clearing both
    // leaves just what the tap does.
    events.ids.clear();
    events.values.clear();
    game->ClearShortage();
    Click(dialog->GetUnlockButton());
    EXPECT_EQ(game->IsShortOfCoins(), c.coinsShort);
    // Differs from the check after showing in the 0 and 0 case: the refresh stops at the coins,
    // while the tap marks the gems as well.
    EXPECT_EQ(game->IsShortOfGems(), c.tapGemsShort);
    EXPECT_EQ(events.Count(int(EUserEventType::UnlockLocation)), 0);
    ASSERT_EQ(events.Count(int(EUserEventType::ShowDialog)), 1);
    EXPECT_EQ(events.values.back(), EDialogID::EnterShop);
    EXPECT_TRUE(Lines("Server.Purchase").empty());
    dialog->Clear();
  }
  // A balance change refreshes the button of an open dialog.
  data->coins = 5000;
  data->gems = 500;
  Show();
  // Restaurant 3 is still offered at 10 gems, so an empty gem balance must turn the button from
  // set 1 to set 2 once the event arrives.
  data->gems = 0;
  Hear(EUserEventType::EarnedGems);
  EXPECT_EQ(UnlockSet(), 2);
}

TEST_F(SpecialOfferLocationDialogTest, APastEndShowsTheEndedLookUntilARefreshFindsTheOfferOpen)
{
  data->coins = 5000;
  // Ten seconds past its end while the offer still calls itself open: the time alone is enough for
  // the ended look.
  offer.end = kLocationOfferNow - 10;
  Show();
  EXPECT_TRUE(dialog->IsEnded());
  EXPECT_FALSE(dialog->Draws(LocationDialog::Running, 5));
  EXPECT_TRUE(dialog->Draws(LocationDialog::Ended, 0));
  EXPECT_EQ(dialog->GetUnlockButton()->m_state, Hidden);
  // Closed offers keep the ended look; an open one restores the running look.
  offer.open = false;
  Hear(EUserEventType::OffersRefresh);
  EXPECT_TRUE(dialog->IsEnded());
  offer.open = true;
  offer.end = kLocationOfferNow + 60;
  Hear(EUserEventType::OfferOpened);
  EXPECT_FALSE(dialog->IsEnded());
  EXPECT_TRUE(ShowsRunning());
  EXPECT_EQ(dialog->GetUnlockButton()->m_state, Available);
  // The event ends the offer by itself; the clock still leaves it 60 seconds and the offer still
  // says it is open.
  Hear(EUserEventType::OfferTimeEnded);
  EXPECT_TRUE(dialog->IsEnded());
  // A closed dialog hears nothing.
  dialog->m_bOpen = false;
  // The same event restored the running look above, so the unchanged state here comes from the
  // dialog being closed.
  Hear(EUserEventType::OfferOpened);
  EXPECT_TRUE(dialog->IsEnded());
}

TEST_F(SpecialOfferLocationDialogTest, ARestaurantWithoutRequirementRecordShowsTheEndedLookAndSellsNothing)
{
  // Plenty of both currencies, and the offer is open for another hour, which leaves the missing
  // record as the reason for the ended look.
  data->coins = 5000;
  data->gems = 500;
  offer.restaurant = 4;
  Show();
  EXPECT_TRUE(dialog->IsEnded());
  EXPECT_TRUE(std::any_of(HUDTest::LoggedLines().begin(), HUDTest::LoggedLines().end(), [](const std::string& line) {
    return line.find("restaurant 4 has no requirement record") != std::string::npos;
  }));
  EXPECT_EQ(dialog->GetUnlockButton()->m_state, Hidden);
  EXPECT_TRUE(Lines("Server.Purchase").empty());
}

} // namespace
