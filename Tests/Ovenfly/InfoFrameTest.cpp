/*
 * Drives CInfoFrame, the dialog that shows one restaurant item's price, level, upgrade timer and
 * bars, over layouts the tests write themselves. The base fixture writes a .2dl and a .res file
 * into the test directory, loads them through the shared resource manager, builds the dialog from
 * them and marks it open by hand. A test then puts an item into some state, calls the dialog or
 * sends an event, and reads visible flags and strings back from the dialog's element tree. Tests
 * that need another layout destroy the dialog and unload the layout resource first, then rewrite
 * the file, load it and build a new dialog. A derived fixture runs the same dialog beside the real
 * heads-up display to follow purchases and experience.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Resources/Texture/ulResourceTexture.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovDialogManager.h"
#include "Src/Dialogs/Shop/ovOfferPopupDelegate.h"
#include "Src/Dialogs/Interior/ovInfoFrame.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Registry/ovDialogTable.h"
#include "Tests/Ovenfly/InteriorFixture.h"
#include "Tools/LayoutWriter.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"
#include "ZarN/ZRenderDevice.h"
#include "Tests/Common/NullManagers.h"

namespace {

using namespace Ovenfly;
using namespace InteriorFixture;
using Props = std::vector<Tools::SLayoutProperty>;
using F = CInfoFrame;

// Adds the property that ties a layout object to a part of the dialog. It takes the other
// properties by value and appends to that copy, so a caller's list stays as it was.
Props Role(const char* role, Props more = {})
{
  more.push_back({"UI_EnvInfoFrame", "string", role});
  return more;
}

// Discount("Text_Coins", 1) yields the same role as the plain coins text plus an Occasion of
// "Discount". That property is what tells the two apart when the dialog fills m_pTextCoins and
// m_pTextCoinsSale.
Props Discount(const char* role, int place)
{
  return Role(role, {{"Occasion", "string", "Discount"}, {"PlaceNR", "int", std::to_string(place)}});
}

// Builds a text object with a fixed size and its string given directly in the text source. The
// default "-" leaves a visible mark, so a text the dialog never filled does not pass for a filled
// one.
Tools::SLayoutObject LText(const std::string& name, Props properties, const char* text = "-")
{
  properties.push_back({"Size", "Vector2", "0.3;0.1"});
  Tools::SLayoutObject object = LObject("Text", 4, name.c_str(), std::move(properties));
  object.textSource = Tools::SLayoutTextSource{};
  object.textSource->text = text;
  return object;
}

// A dialog manager that holds only the info dialog of the test.
class InfoDialogs : public FakePart<NullDialogManager> {
public:
  using FakePart::FakePart;
  // Answers for a single kind, and even then gives null until a test sets frame. Tests that need
  // the game to reach the dialog through its manager assign it first.
  IGamePart* FindDialog(int kind) override { return kind == EDialogID::InfoFrame ? frame : nullptr; }
  IGamePart* frame = nullptr;
};

// The info dialog of restaurant 4 over a written "EnvInfoFrame" layout with
// every text, the price pictures of both places, the stars, the timer group
// and the two clip markers.
class InfoFrameTest : public Interior {
protected:
  SGameParts Parts() override
  {
    SGameParts parts = Interior::Parts();
    // The fixture keeps the raw pointer as the factory creates the manager, so dialogs is null
    // until the game has called this.
    parts.dialogs = [this](CGameData&) -> IDialogManager* { return dialogs = new InfoDialogs(log, "Dialogs"); };
    return parts;
  }
  void SetUp() override
  {
    Interior::SetUp();
    savedWidth = Zarn::g_Device.backBufferWidth;
    savedHeight = Zarn::g_Device.backBufferHeight;
    // The back buffer is global state, so its size is saved above and restored in TearDown. It is
    // fixed before the dialog is built, which gives the pixel widths of the clips the same basis
    // on every machine.
    Zarn::g_Device.backBufferWidth = 200;
    Zarn::g_Device.backBufferHeight = 100;
    std::vector<Tools::SLayoutObject> objects;
    // The role doubles as the object's name, which works because each of these roles appears once
    // without a discount.
    for (const char* role : {"Text_Name", "Text_XPReward", "Text_Upgrade", "Text_FinishNow", "Text_Coins",
                             "Text_CoinsGems", "Text_Gems", "Text_Timer_Discount", "Text_Timer_Upgrade",
                             "Text_UpgradePercent", "Text_InteriorCompleted"})
      objects.push_back(LText(role, Role(role)));
    // A translated format with a conversion it has no value for.
    objects.push_back(LText("Level", Role("Text_UpgradeLevel"), "Level %d %s"));
    objects.push_back(LText("CoinsSale", Discount("Text_Coins", 1)));
    objects.push_back(LText("CoinsGemsSale", Discount("Text_CoinsGems", 3)));
    objects.push_back(LText("Sticker", Discount("Text_SaleSticker", 0)));
    // Gives Coins1, Coins2, Gems1 and Gems2: one picture per currency and place, so a test can ask
    // for place 1 and place 2 separately.
    for (const char* role : {"Coins", "Gems"})
      for (int place : {1, 2})
        objects.push_back(LSprite((role + std::to_string(place)).c_str(), "0;0", "0.1;0.1",
                                  Role(role, {{"PlaceNR", "int", std::to_string(place)}})));
    // Two colours times three levels make six stars, the number the purchase test expects.
    for (const char* role : {"StarYellow", "StarWhite"})
      for (int level = 1; level <= 3; ++level)
        objects.push_back(LSprite((role + std::to_string(level)).c_str(), "0;0.3", "0.1;0.1",
                                  Role(role, {{"UpgradeLevel", "int", std::to_string(level)}})));
    objects.push_back(LSprite("XPStar", "0;0", "0.1;0.1", Role("StarXP")));
    objects.push_back(LSprite("DiscountBadge", "0;0", "0.1;0.1", Discount("Badge", 0)));
    objects.push_back(LSprite("TimerPart", "0;-0.3", "0.6;0.1", Role("Timer_Upgrade_Part")));
    objects.push_back(LSprite("TimerFill", "0;-0.3", "0.6;0.1", Role("Timer_Upgrade_Part_Fill")));
    // The bounds have the same offset and size as the timer pictures above, so the timer clip
    // covers exactly those pictures.
    objects.push_back(LObject("Dummy", 0, "TimerBounds",
                              Role("Timer_Upgrade_Bounds", {{"Offset", "Vector2", "0;-0.3"}, {"Size", "Vector2", "0.6;0.1"}})));
    objects.push_back(LObject("Dummy", 0, "ItemsClip",
                              Role("Location_Scissors", {{"Offset", "Vector2", "0;0"}, {"Size", "Vector2", "1;1"}})));
    Tools::SLayoutFile file;
    file.xmlObjects = objects;
    std::ofstream(TestDir() + "/EnvInfoFrame.2dl") << Tools::MakeLayoutDescriptor(file);
    std::ofstream(TestDir() + "/InfoFrame.res") << "<R><Layout2D Name='EnvInfoFrame' FileName='EnvInfoFrame'/></R>";
    // The list is registered only after both files are on disk. FindResource then knows the name,
    // and the load that follows reads the descriptor.
    Manager()->AddResourceList("InfoFrame.res", nullptr);
    Ulmara::CResourceBase* resource = Manager()->FindResource("EnvInfoFrame");
    ASSERT_NE(resource, nullptr);
    resource->BeginLoad();
    resource->EndLoad();
    ASSERT_TRUE(resource->IsLoaded());
    frame = std::make_unique<CInfoFrame>(game.get());
    ASSERT_TRUE(frame->BuildFromLayout());
    // No dialog manager opens the dialog here, so the flag is set directly. Without it the dialog
    // would count as closed, and a closed dialog requests no layout when an upgrade ends.
    frame->m_bOpen = true;
    block->envUpgradeSteps = 0;
  }
  // What the dialog holds when each event of an ending upgrade has been handled.
  struct SHeld : Ulmara::IEventHandler {
    void OnEvent(const Ulmara::SEvent* event) override
    {
      notes.push_back(std::to_string(event->id) + (frame->m_bLoaded ? " loaded " : " given up ") +
                      std::to_string(frame->m_pLayoutResource->m_iRequestCount));
    }
    CInfoFrame* frame = nullptr;
    std::vector<std::string> notes;
  };
  void TearDown() override
  {
    // The dialog goes before the layout it was built from is unloaded, and both go before the base
    // fixture tears down the game the dialog was given. Resetting is harmless when a test has
    // already destroyed the dialog.
    frame.reset();
    Manager()->FindResource("EnvInfoFrame")->Unload();
    Zarn::g_Device.backBufferWidth = savedWidth;
    Zarn::g_Device.backBufferHeight = savedHeight;
    Interior::TearDown();
  }
  static Ulmara::CResourceManager* Manager() { return Ulmara::CResourceManager::GetInstance(); }

  // The visible flag of the first text of the kind (and of the group, when given).
  bool TextShown(int kind, int group = -2) const
  {
    // The last argument, -2, leaves the element's parameter open, as the default group of -2 does
    // for the group. A text that is missing altogether fails the test and counts as hidden.
    STextElement* text = FindTextElement(&frame->m_Root, group, kind, -2);
    EXPECT_NE(text, nullptr) << kind;
    return text && text->visible;
  }
  // The visible flags of the pictures of the kind with the parameter.
  std::vector<bool> SpritesShown(int kind, int parameter = -2) const
  {
    std::vector<bool> shown;
    for (auto* node = frame->m_Root.m_children.head; node; node = node->next) {
      // The cast below is unchecked, so children of another object kind have to be skipped here.
      if (node->payload->m_iObjectKind != 1)
        continue;
      auto* sprites = static_cast<CSpriteDataArray*>(node->payload);
      for (int i = 0; i < sprites->m_iCount; ++i)
        if (SSpriteElement* e = sprites->GetElement(i); e->flags & kind && (parameter == -2 || e->layer == parameter))
          shown.push_back(e->visible);
    }
    return shown;
  }
  // Also false when no picture matches at all, so it says nothing about whether the picture
  // exists.
  bool AnyShown(int kind, int parameter = -2) const
  {
    for (bool shown : SpritesShown(kind, parameter))
      if (shown)
        return true;
    return false;
  }
  // A missing element becomes "(none)", so a comparison fails with a readable message instead of
  // reading through null.
  static std::string Text(const STextElement* element) { return element ? element->text : "(none)"; }

  uint32_t savedWidth = 0, savedHeight = 0;
  std::unique_ptr<CInfoFrame> frame;
  InfoDialogs* dialogs = nullptr;
};

TEST_F(InfoFrameTest, TheLayoutGivesEveryTextTheButtonsMissingAndTheTimerBoundsHidden)
{
  for (STextElement* text : {frame->m_pTextCoins, frame->m_pTextCoinsSale, frame->m_pTextCoinsGems,
                             frame->m_pTextCoinsGemsSale, frame->m_pTextGems, frame->m_pTextName,
                             frame->m_pTextSaleSticker, frame->m_pTextTimerDiscount, frame->m_pTextTimerUpgrade,
                             frame->m_pTextUpgradeLevel, frame->m_pTextUpgradePercent, frame->m_pTextXPReward})
    EXPECT_NE(text, nullptr);
  // Both texts carry the role Text_Coins; the discount one must land in its own pointer and not
  // overwrite the plain one.
  EXPECT_NE(frame->m_pTextCoins, frame->m_pTextCoinsSale);
  EXPECT_EQ(frame->m_pTextCoinsSale->id & F::DiscountGroup, F::DiscountGroup);
  EXPECT_EQ(frame->m_pTextTimerUpgrade->id & F::TimerGroup, F::TimerGroup);
  // The layout holds two coin pictures, for places 1 and 2. Asking for place 2 must find just one
  // of them.
  EXPECT_EQ(SpritesShown(F::Coins, 2).size(), 1u) << "the parameter of a price picture is its place";
  EXPECT_GT(frame->m_TimerClip.width, 0u);
  EXPECT_GT(frame->m_ItemsClip.width, 0u);
  EXPECT_EQ(frame->m_ItemsClip.visibleWidth, frame->m_ItemsClip.width) << "the pictures' box is drawn whole";
}

TEST_F(InfoFrameTest, AnItemAtItsLastLevelShowsNoPriceNoButtonNoXPAndNoTimer)
{
  Buy(lamp_, 1);
  // Guards the premise: the lamp has a single level to buy, so after one purchase nothing is left
  // to price.
  ASSERT_EQ(lamp_->m_pNextLevel, nullptr);
  frame->ShowItem(lamp_);
  for (int kind : {F::Text_Upgrade, F::Text_FinishNow, F::Text_Coins, F::Text_CoinsGems, F::Text_Gems,
                   F::Text_XPReward, F::Text_Timer_Upgrade})
    EXPECT_FALSE(TextShown(kind)) << kind;
  EXPECT_FALSE(frame->m_pTextUpgradeLevel->visible);
  EXPECT_FALSE(AnyShown(F::Coins | F::Gems | F::StarXP | F::Timer_Upgrade_Part_Fill));
  EXPECT_EQ(frame->m_pUpgradeButton, nullptr) << "the test layout has no button";
  EXPECT_TRUE(frame->m_Root.m_bVisible);
}

TEST_F(InfoFrameTest, BuyingShowsTheNextLevelsPriceAndXPWithTheTimerGroupHidden)
{
  frame->ShowItem(lamp_); // 40 coins, 2 gems, 5 XP
  EXPECT_TRUE(TextShown(F::Text_Upgrade));
  EXPECT_FALSE(TextShown(F::Text_FinishNow));
  EXPECT_EQ(Text(frame->m_pTextCoins), "40");
  EXPECT_EQ(Text(frame->m_pTextGems), "2");
  EXPECT_TRUE(frame->m_pTextCoins->visible);
  EXPECT_FALSE(frame->m_pTextCoinsGems->visible);
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces. The two entries are the coin and the gem picture of place 1, both on offer for the
  // lamp.
  EXPECT_EQ(SpritesShown(F::Coins | F::Gems, 1), (std::vector<bool>{true, true}));
  EXPECT_EQ(SpritesShown(F::Coins | F::Gems, 2), (std::vector<bool>{false, false}));
  EXPECT_EQ(Text(frame->m_pTextXPReward), "+5 XP");
  EXPECT_TRUE(frame->m_pTextXPReward->visible);
  EXPECT_FALSE(frame->m_pTextTimerUpgrade->visible) << "no upgrade runs";
  EXPECT_EQ(SpritesShown(F::Timer_Upgrade_Part_Fill), std::vector<bool>{false});
  // Round brackets build six entries of true; braces would build a list of two.
  EXPECT_EQ(SpritesShown(F::StarYellow | F::StarWhite), std::vector<bool>(6, true));
  EXPECT_EQ(Text(frame->m_pTextName), lamp_->m_pData->m_sDisplayName);
  // The layout's own format: "%d" filled with the level to come, "%s" left as written.
  EXPECT_EQ(Text(frame->m_pTextUpgradeLevel), "Level 1 %s");
  // The clip is recomputed by Update, so one frame has to pass before its width is read.
  frame->Update(0.5f);
  EXPECT_EQ(frame->m_TimerClip.visibleWidth, 0u) << "no timer: nothing filled";
}

TEST_F(InfoFrameTest, AnUpgradeShowsTheFinishPricesThenOnlyTheTimerOncePaid)
{
  // Only the flag is set and no upgrade is started, which is enough for ShowItem to switch from
  // the purchase prices to the finish-now prices.
  lamp_->m_bUpgrading = true;
  frame->ShowItem(lamp_); // finish now: 7 coins, 3 gems
  EXPECT_TRUE(TextShown(F::Text_FinishNow));
  EXPECT_FALSE(TextShown(F::Text_Upgrade));
  EXPECT_EQ(Text(frame->m_pTextCoins), "7");
  EXPECT_EQ(Text(frame->m_pTextGems), "3");
  EXPECT_TRUE(frame->m_pTextTimerUpgrade->visible);
  EXPECT_FALSE(frame->m_pTextXPReward->visible) << "the XP came with the purchase";
  // The item is marked as finishing before the dialog is told of the payment. From then on the
  // prices and their pictures are gone, while the timer text and its fill stay until the upgrade
  // ends.
  lamp_->m_bFinishing = true;
  frame->OnFinishPaid(lamp_);
  for (int kind : {F::Text_Upgrade, F::Text_FinishNow, F::Text_Coins, F::Text_CoinsGems, F::Text_Gems})
    EXPECT_FALSE(TextShown(kind)) << kind;
  EXPECT_FALSE(AnyShown(F::Coins | F::Gems));
  EXPECT_TRUE(frame->m_pTextTimerUpgrade->visible);
  EXPECT_EQ(SpritesShown(F::Timer_Upgrade_Part_Fill), std::vector<bool>{true});
}

TEST_F(InfoFrameTest, ADiscountShowsTheLoweredCoinsTheGemsTheBasePriceAndTheSticker)
{
  Buy(tableOne, 1); // next: 500 coins, 10 gems
  // 20 percent off 500 coins leaves 400, shown as the price, while the sale text keeps 500. The
  // gem price stays at 10, so the discount touches coins only.
  interior().ApplyDiscount(20);
  frame->ShowItem(tableOne);
  EXPECT_EQ(Text(frame->m_pTextCoins), "400");
  EXPECT_EQ(Text(frame->m_pTextGems), "10");
  EXPECT_TRUE(frame->m_pTextCoinsSale->visible);
  EXPECT_EQ(Text(frame->m_pTextCoinsSale), "500");
  // This item is priced in coins and gems separately, so the discount text for the combined price
  // has nothing to show.
  EXPECT_FALSE(frame->m_pTextCoinsGemsSale->visible);
  EXPECT_EQ(Text(frame->m_pTextSaleSticker), "20%");
  EXPECT_TRUE(frame->m_pTextSaleSticker->visible);
  // Without the discount the whole group hides again.
  interior().ClearDiscount();
  // The item is shown again because the earlier texts were filled by the previous ShowItem call.
  frame->ShowItem(tableOne);
  EXPECT_EQ(Text(frame->m_pTextCoins), "500");
  EXPECT_FALSE(frame->m_pTextCoinsSale->visible);
  EXPECT_FALSE(frame->m_pTextSaleSticker->visible);
}

TEST_F(InfoFrameTest, TheCompletionCountsLevelsUpToThreeOverTheSteps)
{
  // Each level counts at most 3: {1, 2, 4} gives 1 + 2 + 3 = 6, and 6 of 10 steps is 60%. With 0
  // steps the result is "0%" and no division takes place. 6 of 7 is 85.7 percent and is cut to 85,
  // not rounded up, so the completed text waits for a full 100%.
  struct Case {
    int steps;
    std::vector<int> levels; // of used entries
    const char* percent;
    bool completed;
  } cases[] = {
      {10, {1, 2, 4}, "60%", false},
      {0, {1, 2, 4}, "0%", false},
      {6, {3, 3}, "100%", true},
      {7, {3, 3}, "85%", false},
  };
  for (const Case& c : cases) {
    for (SEnvTimerSave& entry : block->envTimers)
      entry.saveIndex = -1;
    for (size_t i = 0; i < c.levels.size(); ++i) {
      block->envTimers[i].saveIndex = int(i) + 1;
      block->envTimers[i].level = c.levels[i];
    }
    block->envUpgradeSteps = c.steps;
    frame->UpdateCompletion();
    EXPECT_EQ(Text(frame->m_pTextUpgradePercent), c.percent) << c.steps;
    EXPECT_EQ(TextShown(F::Text_InteriorCompleted), c.completed) << c.steps;
  }
}

TEST_F(InfoFrameTest, ClosingHidesEverythingUntilTheNextItem)
{
  frame->ShowItem(lamp_);
  frame->OnClosed();
  EXPECT_FALSE(frame->m_Root.m_bVisible);
  frame->OnShow();
  EXPECT_TRUE(frame->m_Root.m_bVisible);
  // Clear goes further than closing: it drops the text pointers and empties the tree, where
  // OnClosed only hides the root.
  frame->Clear();
  EXPECT_EQ(frame->m_pTextName, nullptr);
  EXPECT_EQ(frame->m_Root.m_children.count, 0);
}

TEST_F(InfoFrameTest, TheBarsShowTheCurrentShareAndThePreviewOfTheNextLevel)
{
  // The test layout has no bars, so each one gets its clip rectangles by hand; without a width
  // there would be no share to measure.
  for (SInfoBar& bar : frame->m_aBars) {
    bar.m_CurrentClip.SetFromCorners({-0.5f, -0.1f}, {0.5f, 0.1f});
    bar.m_PreviewClip.SetFromCorners({-0.5f, -0.1f}, {0.5f, 0.1f});
  }
  block->envExtraCustomers = 1;
  block->totalExtraCustomers = 4;
  block->totalExitTimeBonus = 0.0f; // no maximum: the bar keeps its widths
  // Taken before the item is shown, to prove that a maximum of 0 leaves the exit time bar alone
  // instead of dividing by it.
  const uint32_t exitWidth = frame->m_aBars[0].m_CurrentClip.visibleWidth;
  frame->ShowItem(lamp_); // its level 1 adds 1.4 extra customers and 3 exit time
  // One of four customers is a quarter. The preview adds the item's 1.4, cuts 2.4 to 2 and shows 2
  // / 4 = 0.5.
  EXPECT_FLOAT_EQ(frame->m_aBars[1].m_CurrentClip.visibleFraction, 0.25f);
  EXPECT_FLOAT_EQ(frame->m_aBars[1].m_PreviewClip.visibleFraction, 0.5f) << "whole customers: 1 + 1.4 counts 2";
  EXPECT_EQ(frame->m_aBars[0].m_CurrentClip.visibleWidth, exitWidth);
}

// The info dialog with the real heads-up display and 100 experience a level.
class InfoFrameHUDXP : public InfoFrameTest {
protected:
  SGameParts Parts() override
  {
    // Written before the central object reads its configuration.
    Tools::GameConfigXml config;
    // Level 1 needs nothing and the next ones 100 each, so 5 experience fills 5 / 100 = 0.05 of
    // the first bar.
    for (int nr = 1; nr <= 3; ++nr)
      config.xpLevels.push_back({{"Nr", std::to_string(nr)}, {"XP", std::to_string(nr == 1 ? 0 : 100)}});
    SetConfig(config);
    SGameParts parts = InfoFrameTest::Parts();
    // Clears the entry the base parts bring for the display. Hud() casts the result and gives null
    // if the game holds some other kind of display, which the tests check first.
    parts.hud = {};
    return parts;
  }
  CHUD* Hud() const { return dynamic_cast<CHUD*>(game->GetHUD()); }
};

// Bought from its panel once the information has closed, the table sends
// no star to the bar: its experience is counted up on the bar at once.
TEST_F(InfoFrameHUDXP, APurchaseWithTheInformationClosedCountsItsExperienceOnTheBar)
{
  CHUD* hud = Hud();
  ASSERT_NE(hud, nullptr);
  // Lets the game find this very dialog by its kind, so the purchase meets a dialog that exists
  // but is closed.
  dialogs->frame = frame.get();
  // As the dialog manager closes it.
  frame->OnClosed();
  frame->Clear();
  data->coins = 1000;
  interior().SelectItem(tableOne);
  dispatcher.Send(int(EUserEventType::EnvStartUpgrade));
  ASSERT_TRUE(tableOne->m_bUpgrading);
  ASSERT_EQ(data->xp, 5);
  EXPECT_FALSE(hud->IsXPHeld());
  // Ten steps of 0.1 add up to one second, enough for the counting to run out before the bar is
  // read.
  for (int i = 0; i < 10; ++i)
    hud->Update(0.1f);
  EXPECT_FALSE(hud->IsXPAnimating());
  EXPECT_NEAR(hud->GetXPClip().visibleFraction, 0.05f, 1e-4f);
}

// Opened over the real display, the information shows the item it is given.
// Opened over the real display, the information shows the item it is
// given, and shows it again once the item is bought.
TEST_F(InfoFrameHUDXP, OpenedOverTheDisplayItShowsTheItemAndShowsItAgainOnceBought)
{
  ASSERT_NE(Hud(), nullptr);
  dialogs->frame = frame.get();
  // Opened as the dialog manager opens it: its layout held by it, so a
  // purchase's unloading of what nothing holds leaves it.
  game->m_iCurrentAppStateKind = 5;
  frame->Load(1);
  frame->Load(2);
  frame->SetItem(tableOne);
  // SetItem followed by OnShow is the path of an opening dialog, in place of the direct ShowItem
  // call used elsewhere.
  frame->OnShow();
  EXPECT_EQ(Text(frame->m_pTextName), tableOne->m_pData->m_sDisplayName);
  // The table's first level has one price in the combined text; 1000 coins cover its 101, so the
  // purchase below goes through.
  EXPECT_EQ(Text(frame->m_pTextCoinsGems), "101");
  data->coins = 1000;
  interior().SelectItem(tableOne);
  dispatcher.Send(int(EUserEventType::EnvStartUpgrade));
  ASSERT_TRUE(tableOne->m_bUpgrading);
  EXPECT_TRUE(frame->m_pTextTimerUpgrade->visible);
  EXPECT_EQ(Text(frame->m_pTextCoins), "7") << "the finish-now price";
  EXPECT_EQ(Text(frame->m_pTextGems), "3");
}

TEST_F(InfoFrameTest, TheDialogManagerBuildsTheInfoDialogOverItsLayout)
{
  // This local manager hides the fixture's member of the same name. It uses the real registry
  // function to create the dialog, so the test covers that wiring too.
  CDialogManager dialogs(game.get(), OfferPopupHooks(), &Registry::MakeDialog);
  auto* built = dynamic_cast<CInfoFrame*>(dialogs.FindDialog(EDialogID::InfoFrame));
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(dialogs.m_pInfoFrame, built);
  EXPECT_EQ(built->m_pLayoutResource, Manager()->FindResource("EnvInfoFrame"));
  EXPECT_TRUE(built->m_bLoadsInSteps);
}

// The demo's layout gives every text the dialog holds, both buttons, the
// four bars and the timer effect.
TEST_F(InfoFrameTest, TheDemoLayoutHasEveryPartTheDialogHolds)
{
  // The layout loaded by SetUp must be given up before its file is replaced, or the demo's
  // contents would not be read.
  frame.reset();
  Manager()->FindResource("EnvInfoFrame")->Unload();
  const std::string demo = std::string(SR_SOURCE_DIR) + "/Content/Data/Layouts/";
  for (const char* name : {"EnvInfoFrame", "EnvInfoBar", "EnvInfoButton", "EnvInfoCloseButton"}) {
    std::ifstream in(demo + name + ".2dl");
    ASSERT_TRUE(in.good()) << name;
    // The copies carry a "Demo" prefix, which keeps them from overwriting the fixture's
    // EnvInfoFrame.2dl while they are collected.
    std::ofstream(TestDir() + "/Demo" + name + ".2dl") << std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::ofstream(TestDir() + "/DemoInfo.res")
      << "<R><Layout2D Name='Layout2D:EnvInfo.Bar' FileName='DemoEnvInfoBar'/>"
         "<Layout2D Name='Layout2D:EnvInfo.Button' FileName='DemoEnvInfoButton'/>"
         "<Layout2D Name='Layout2D:EnvInfo.CloseButton' FileName='DemoEnvInfoCloseButton'/></R>";
  Manager()->AddResourceList("DemoInfo.res", nullptr);
  std::vector<Ulmara::CResourceBase*> loaded;
  for (const char* name : {"Layout2D:EnvInfo.Bar", "Layout2D:EnvInfo.Button", "Layout2D:EnvInfo.CloseButton"}) {
    Ulmara::CResourceBase* nested = Manager()->FindResource(name);
    ASSERT_NE(nested, nullptr) << name;
    // The nested layouts are loaded before the dialog's own layout, whose bars and buttons are
    // built from them. They are remembered for unloading at the end.
    nested->BeginLoad();
    nested->EndLoad();
    loaded.push_back(nested);
  }
  std::ofstream(TestDir() + "/EnvInfoFrame.2dl") << std::ifstream(TestDir() + "/DemoEnvInfoFrame.2dl").rdbuf();
  // Its labels are phrases of the first restaurant's texts.
  LoadDictionary("Configs.1_Location.1_Dictionary", {{"ENV_INFO_LEVEL", "Level %d"}});
  Ulmara::CResourceBase* layout = Manager()->FindResource("EnvInfoFrame");
  layout->BeginLoad();
  layout->EndLoad();
  ASSERT_TRUE(layout->IsLoaded());
  frame = std::make_unique<CInfoFrame>(game.get());
  ASSERT_TRUE(frame->BuildFromLayout());
  frame->m_bOpen = true;
  for (STextElement* text : {frame->m_pTextCoins, frame->m_pTextCoinsSale, frame->m_pTextCoinsGems,
                             frame->m_pTextCoinsGemsSale, frame->m_pTextGems, frame->m_pTextName,
                             frame->m_pTextSaleSticker, frame->m_pTextTimerDiscount, frame->m_pTextTimerUpgrade,
                             frame->m_pTextUpgradeLevel, frame->m_pTextUpgradePercent, frame->m_pTextXPReward})
    EXPECT_NE(text, nullptr);
  EXPECT_NE(frame->m_pCloseButton, nullptr);
  EXPECT_NE(frame->m_pUpgradeButton, nullptr);
  EXPECT_NE(frame->m_pTimerEffect, nullptr);
  // Each bar is drawn where its object stands, beside its label.
  const char* const barRoles[4] = {"Bar_ExitTime", "Bar_ExtraClient", "Bar_Tips", "Bar_TipTime"};
  for (Ulmara::Layout::IObject* object : frame->GetLayout()->GetRoot()->GetChildren())
    for (int i = 0; i < 4; ++i) {
      const char* role = object->GetStringPropertyValue("UI_EnvInfoFrame");
      if (!role || std::string(role) != barRoles[i] || !frame->m_aBars[i].m_pFrame)
        continue;
      const SSpriteElement* back = frame->m_aBars[i].m_pFrame->GetElement(0);
      ASSERT_NE(back, nullptr) << role;
      // Corners 0 and 2 lie opposite each other, so their mean is the centre of the bar's
      // background, comparable with the object's position.
      const float x = (back->corners[0].x + back->corners[2].x) / 2, y = (back->corners[0].y + back->corners[2].y) / 2;
      EXPECT_NEAR(x, object->GetPosition().x, 1e-4f) << role;
      EXPECT_NEAR(y, object->GetPosition().y, 1e-4f) << role;
    }
  for (const SInfoBar& bar : frame->m_aBars) {
    ASSERT_NE(bar.m_pCurrent, nullptr);
    // One picture each means that every bar took its own parts and none from its neighbours.
    EXPECT_EQ(bar.m_pFrame->m_iCount, 1);
    EXPECT_EQ(bar.m_pPreview->m_iCount, 1);
    EXPECT_EQ(bar.m_pCurrent->m_iCount, 1);
    EXPECT_GT(bar.m_CurrentClip.width, 0u);
  }
  frame->ShowItem(lamp_);
  EXPECT_EQ(Text(frame->m_pTextUpgradeLevel), "Level 1");
  EXPECT_EQ(frame->m_pUpgradeButton->m_iEventId, int(EUserEventType::EnvStartUpgrade));
  // The dialog still refers to the nested layouts' contents, so it is destroyed before they are
  // unloaded.
  frame.reset();
  for (Ulmara::CResourceBase* nested : loaded)
    nested->Unload();
}

// The open dialog gives its layout up when the shown item's upgrade ends and
// requests it again for the item's new level, which it then shows.
TEST_F(InfoFrameTest, AnEndingUpgradeGivesTheOpenDialogsLayoutUpAndRequestsItAgain)
{
  dialogs->frame = frame.get();
  game->m_iCurrentAppStateKind = 5;
  frame->Load(1);
  frame->Load(2);
  ASSERT_TRUE(frame->m_bLoaded);
  // The count of 1 is the dialog's own request, the baseline for the notes: it must fall to 0 at
  // the first event and be back at 1 after the second.
  ASSERT_EQ(frame->m_pLayoutResource->m_iRequestCount, 1);
  SHeld held;
  held.frame = frame.get();
  for (int id : {int(EUserEventType::EnvPreEndUpgrade), int(EUserEventType::EnvEndUpgrade)})
    dispatcher.AddHandler(&held, id);
  frame->ShowItem(lamp_);
  ASSERT_TRUE(frame->m_pTextXPReward->visible);
  lamp_->BeginUpgrade(60.0f);
  // Ends the upgrade at once instead of waiting out its 60 seconds.
  lamp_->CompleteUpgrade();
  // The ids appear as plain numbers, so renumbering EUserEventType changes these strings. The
  // first event finds the layout released, the second finds it requested again.
  EXPECT_EQ(held.notes, (std::vector<std::string>{"48 given up 0", "39 loaded 1"}));
  EXPECT_TRUE(frame->m_pLayoutResource->IsLoaded()) << "requested again before the unused were unloaded";
  EXPECT_FALSE(frame->m_pTextXPReward->visible) << "the lamp shown at its last level";

  // A closed dialog holds nothing and requests nothing.
  frame->m_bOpen = false;
  frame->Unload();
  held.notes.clear();
  // Takes the lamp back to not bought, since an item at its last level has no further upgrade to
  // run.
  lamp_->m_pCurrentLevel = nullptr;
  lamp_->RefreshLevel();
  lamp_->BeginUpgrade(60.0f);
  lamp_->CompleteUpgrade();
  EXPECT_EQ(held.notes, (std::vector<std::string>{"48 given up 0", "39 given up 0"}));
  // The handler is a local object; left registered, the dispatcher would keep a pointer to it
  // after the test returns.
  dispatcher.RemoveHandler(&held);
}

// The location pictures stand where their scene lays them out, inside the
// box the dialog draws them in: the scene's place is counted once.
TEST_F(InfoFrameTest, TheLocationPicturesStandWhereTheirSceneLaysThemOut)
{
  Tools::SLayoutFile items;
  items.xmlObjects = {LSprite("Back", "0;0", "0.4;0.3", {}),
                      LSprite("TableOne", "0.1;-0.05", "0.2;0.1",
                              {{"EnvItemUpgrade", "int", "1"}, {"EnvItem_Loc04", "string", "Table"}})};
  std::ofstream(TestDir() + "/PlacedItems.2dl") << Tools::MakeLayoutDescriptor(items);
  std::ofstream(TestDir() + "/PlacedItems.res") << "<R><Layout2D Name='Layout2D:PlacedItems' FileName='PlacedItems'/></R>";
  Manager()->AddResourceList("PlacedItems.res", nullptr);
  Ulmara::CResourceBase* nested = Manager()->FindResource("Layout2D:PlacedItems");
  ASSERT_NE(nested, nullptr);
  nested->BeginLoad();
  nested->EndLoad();
  frame.reset();
  Ulmara::CResourceBase* layout = Manager()->FindResource("EnvInfoFrame");
  layout->Unload();
  Tools::SLayoutObject scene = LObject("Layout2D", 3, "Items",
                                       Role("Location_Items", {{"LocUpgrades", "int", "4"}, {"Offset", "Vector2", "-0.5;0.2"}}));
  scene.record = Tools::AssetRecord("Layout2D:PlacedItems");
  Tools::SLayoutFile file;
  // The clip box has the same offset and size as the "Back" picture, so it encloses the scene
  // exactly once that is placed.
  file.xmlObjects = {scene, LObject("Dummy", 0, "ItemsClip",
                                    Role("Location_Scissors", {{"Offset", "Vector2", "-0.5;0.2"}, {"Size", "Vector2", "0.4;0.3"}}))};
  std::ofstream(TestDir() + "/EnvInfoFrame.2dl") << Tools::MakeLayoutDescriptor(file);
  layout->BeginLoad();
  layout->EndLoad();
  frame = std::make_unique<CInfoFrame>(game.get());
  ASSERT_TRUE(frame->BuildFromLayout());
  ASSERT_NE(frame->m_pLocationItems, nullptr);
  frame->m_bOpen = true;
  frame->ShowItem(tableOne);
  std::vector<std::string> placed;
  for (auto* node = frame->m_pLocationItems->m_children.head; node; node = node->next) {
    auto* sprites = static_cast<CSpriteDataArray*>(node->payload);
    for (int i = 0; i < sprites->m_iCount; ++i) {
      const SSpriteElement& e = *sprites->GetElement(i);
      char at[64];
      // Centres are written with two decimals, which hides float noise and lets position and
      // visible flag be compared as one string.
      std::snprintf(at, sizeof at, "%.2f;%.2f %d", (e.corners[0].x + e.corners[2].x) / 2,
                    (e.corners[0].y + e.corners[2].y) / 2, int(e.visible));
      placed.push_back(at);
    }
  }
  EXPECT_EQ(placed, (std::vector<std::string>{"-0.50;0.20 1", "-0.40;0.15 1"}));
  EXPECT_EQ(frame->m_ItemsClip.visibleWidth, frame->m_ItemsClip.width) << "the pictures' box is drawn whole";
  frame.reset();
  nested->Unload();
}

// Of the current restaurant's location pictures the dialog counts those of no
// item always, the shown item's at the level it shows and the other items'
// only at level -1; its release gives back the same.
TEST_F(InfoFrameTest, TheLocationPicturesCountedAreThoseOfTheLevelShown)
{
  const int textures = Zarn::VideoMemory::AllocateTextureGroup();
  // The resource manager is shared between tests, so a loader is added only when none is
  // registered yet.
  if (!Manager()->GetLoader("Texture"))
    Manager()->AddLoader(new Ulmara::CResourceTexture::CLoader(textures));
  const struct {
    const char* name;
    const char* item;
    int level;
  } pictures[] = {{"Floor", "", -1}, {"TableOne", "Table", 1}, {"TableTwo", "Table", 2}, {"LampAny", "Lamp", -1},
                  {"LampOne", "Lamp", 1}};
  std::string list = "<R><Layout2D Name='Layout2D:InfoItems' FileName='InfoItems'/>";
  std::vector<Tools::SLayoutObject> children;
  for (const auto& picture : pictures) {
    const std::string texture = std::string("Texture:") + picture.name;
    // Only the entries are registered and no picture file is written, because the test reads
    // request counts and never draws.
    list += "<Texture Name='" + texture + "' FileName='" + picture.name + "' Format='Bmp'/>";
    Props properties = {{"EnvItemUpgrade", "int", std::to_string(picture.level)}};
    if (*picture.item)
      properties.push_back({"EnvItem_Loc04", "string", picture.item});
    Tools::SLayoutObject child = LSprite(picture.name, "0;0", "0.1;0.1", properties);
    child.imageSource = Tools::SLayoutImageSource{"FromTexture", 1, {{"Asset", "Asset", texture}}, {}};
    children.push_back(child);
  }
  Tools::SLayoutFile items;
  items.xmlObjects = children;
  std::ofstream(TestDir() + "/InfoItems.2dl") << Tools::MakeLayoutDescriptor(items);
  std::ofstream(TestDir() + "/InfoPictures.res") << list << "</R>";
  Manager()->AddResourceList("InfoPictures.res", nullptr);
  Ulmara::CResourceBase* nested = Manager()->FindResource("Layout2D:InfoItems");
  ASSERT_NE(nested, nullptr);
  nested->BeginLoad();
  nested->EndLoad();
  // The dialog over the pictures of restaurant 4 and of another restaurant.
  frame.reset();
  Ulmara::CResourceBase* layout = Manager()->FindResource("EnvInfoFrame");
  layout->Unload();
  Tools::SLayoutFile file;
  // Both scenes use the same nested layout. If the dialog also counted restaurant 5, the pictures
  // would be requested twice and show 2 instead of 1.
  for (int restaurant : {4, 5}) {
    Tools::SLayoutObject scene = LObject("Layout2D", 3, ("Items" + std::to_string(restaurant)).c_str(),
                                         Role("Location_Items", {{"LocUpgrades", "int", std::to_string(restaurant)}}));
    scene.record = Tools::AssetRecord("Layout2D:InfoItems");
    file.xmlObjects.push_back(scene);
  }
  std::ofstream(TestDir() + "/EnvInfoFrame.2dl") << Tools::MakeLayoutDescriptor(file);
  layout->BeginLoad();
  layout->EndLoad();
  frame = std::make_unique<CInfoFrame>(game.get());
  ASSERT_TRUE(frame->BuildFromLayout());
  frame->m_bOpen = true;
  ASSERT_NE(frame->m_pLocationItems, nullptr);

  // Gives the counts in the order of the pictures table: Floor, TableOne, TableTwo, LampAny,
  // LampOne. The expected lists below follow that order.
  const auto counts = [&] {
    std::vector<int> counted;
    for (const auto& picture : pictures)
      counted.push_back(Manager()->FindResource((std::string("Texture:") + picture.name).c_str())->m_iRequestCount);
    return counted;
  };
  Buy(tableTwo, 1);
  Buy(lamp_, 1);
  const struct {
    int screen;
    CEnvironmentItem* item;
    std::vector<int> counted;
  } cases[] = {
      {5, tableOne, {1, 1, 0, 1, 0}},  // not bought: level 1 to come
      {5, tableTwo, {1, 0, 1, 1, 0}},  // level 2 to come
      {5, lamp_, {1, 0, 0, 1, 1}},     // at its last level, level 1
      {5, nullptr, {1, 0, 0, 1, 0}},   // no item shown
      {4, tableOne, {0, 0, 0, 0, 0}},  // not the interior screen
  };
  for (const auto& c : cases) {
    game->m_iCurrentAppStateKind = c.screen;
    frame->m_pItem = c.item;
    frame->RequestLayoutResources(false);
    EXPECT_EQ(counts(), c.counted) << c.screen << " " << (c.item ? c.item->m_iPlace : -1);
    // Nothing was requested on this screen, so there is nothing to release.
    if (c.screen != 5)
      continue;
    // The loaded flag is set by hand, as the test requests resources without going through Load.
    // Releasing must bring each count back to 0, which is also the start the next case relies on.
    frame->SetLoaded(true);
    frame->ReleaseLayout();
    EXPECT_EQ(counts(), std::vector<int>(5, 0));
    EXPECT_EQ(frame->m_pItem, c.item) << "an open dialog keeps its item";
  }
  // The dialog and the nested layout go first, and the texture group is released last, after their
  // use of the textures has ended.
  frame.reset();
  nested->Unload();
  Zarn::VideoMemory::ReleaseGroup(textures);
}

} // namespace
