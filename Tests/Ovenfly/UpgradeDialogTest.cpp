/*
 * Drives the kitchen-upgrade dialog through its whole use: building rows, showing a selected row's
 * price, bars and stars, buying, repairing and refilling. Most tests create appliances, call
 * Rows() and Select(), send a user event and then compare the save data, the log and the sent
 * events. Buying happens in two stages, and several tests depend on it: the event takes the
 * payment and raises the level, while a later Update() announces the upgrade once loading has
 * ended. Two tests stand apart from the fixture, one for the star rules and one for the table
 * published to scripts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Script/ulScriptModule.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Src/Apparatus/ovTrashBin.h"
#include "Src/Dialogs/Upgrade/ovApparatusRow.h"
#include "Src/Dialogs/Upgrade/ovRow.h"
#include "Src/Dialogs/Upgrade/ovUpgradeDialog.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Dialogs/HUD/ovUpgradesButton.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Framework/LayoutTestSupport.h"
#include "Tests/Ovenfly/UpgradeDialogSupport.h"

namespace {

using namespace Ovenfly;
using KitchenRow = SKitchenUpgradeRow;

TEST_F(UpgradeDialogTest, RunningOffersComeFirstAndOnesThatEndedWhileClosedGiveNoRow)
{
  Appliance("Grill", {{0, 0, 0}, {100, 0, 5}});
  // One hour ahead, so the offer is still running when the rows are built, and its row has to come
  // before the grill although the list passed in names only the grill.
  Offer(GameNow() + 3600);
  Rows({{"Grill", KitchenRow::KIND_APPARATUS}});
  ASSERT_EQ(dialog->GetRows().size(), 2u);
  EXPECT_EQ(dialog->GetRows()[0]->GetName(), "Smoker");
  EXPECT_EQ(dialog->GetRows()[0]->GetKind(), CRow::KIND_SPECIAL_OFFER);
  EXPECT_EQ(dialog->GetRows()[1]->GetName(), "Grill");

  machines->machines.clear();
  // The save data still says this offer is running although its end passed ten seconds ago, as if
  // it ran out while the dialog was closed. Building the rows has to settle that.
  SAutomaticMachine* ended = Offer(GameNow() - 10);
  Rows({{"Grill", KitchenRow::KIND_APPARATUS}});
  ASSERT_EQ(dialog->GetRows().size(), 1u);
  EXPECT_EQ(dialog->GetRows()[0]->GetName(), "Grill");
  EXPECT_EQ(data->GetSpecialMachineOfferStatus(1), SSaveData::OfferStopped);
  // The stored end goes back to 0 along with the stopped status, so the offer is not found running
  // the next time.
  EXPECT_EQ(data->GetSpecialMachineOfferEndTime(1, ended->typeId), 0);
}

// A row names its item by the item's name id in the chosen language, again
// after a language change; an id without a phrase shows as it is, never the
// item's internal English name.
TEST_F(UpgradeDialogTest, RowsNameTheirItemsInTheChosenLanguage)
{
  auto* words = LoadDictionaryIn("KitchenNames", {{"en", {{"APPARATUS_GRILL", "Flat grill"}}},
                                                  {"ja", {{"APPARATUS_GRILL", "\xE3\x82\xB0\xE3\x83\xAA\xE3\x83\xAB"}}}});
  // The dictionary is put in the game's list, as the rows look their phrases up through the game.
  game->GetDictionaryList()->AddUnique(new SLoadedDictionary(words, words->GetDictionary()));
  Appliance("Grill", {{0, 0, 0}, {100, 0, 5}})->m_szNameId = "APPARATUS_GRILL";
  // This id is left out of the dictionary on purpose, so its row has to fall back to showing the
  // id.
  Ingredient("Patty")->m_sNameId = "INGREDIENT_PATTY";
  auto* name = Detail<Ulmara::Layout::CTextObject>("Text_Name");
  Rows({{"Grill", KitchenRow::KIND_APPARATUS}, {"Patty", KitchenRow::KIND_INGREDIENT}});
  ASSERT_EQ(dialog->GetRows().size(), 2u);
  CRow& grill = *dialog->GetRows()[0];
  EXPECT_EQ(grill.GetDisplayName(), "Flat grill");
  EXPECT_EQ(dialog->GetRows()[1]->GetDisplayName(), "INGREDIENT_PATTY");
  Select("Grill");
  // Nothing is selected or rebuilt after the change, so both the row's name and the text already
  // on the panel have to follow the language by themselves.
  ChangeLanguage("ja");
  EXPECT_EQ(grill.GetDisplayName(), "\xE3\x82\xB0\xE3\x83\xAA\xE3\x83\xAB");
  ASSERT_NE(name->GetTextSource(), nullptr);
  EXPECT_STREQ(name->GetTextSource()->GetText(), "\xE3\x82\xB0\xE3\x83\xAA\xE3\x83\xAB");
  ChangeLanguage("en");
}

// A row's custom statistic is shown on its bar under the statistic's own
// phrase, in the chosen language, in place of the bar's title; other rows'
// bars keep their titles.
TEST_F(UpgradeDialogTest, ACustomStatisticsBarIsTitledByTheStatisticsPhraseInTheChosenLanguage)
{
  auto* words = LoadDictionaryIn("StatisticWords", {{"en", {{"INGREDIENT_WOOD", "Firewood"}}},
                                                     {"de", {{"INGREDIENT_WOOD", "Brennholz"}}}});
  game->GetDictionaryList()->AddUnique(new SLoadedDictionary(words, words->GetDictionary()));
  Appliance("Wood", {{0, 0, 0}, {100, 0, 5}});
  Appliance("Grill", {{0, 0, 0}, {100, 0, 5}});
  // The part name of a title is also the name by which a statistic picks its bar, which is how
  // "PiecesBar" below finds this title to hide.
  auto* piecesTitle = Detail<Ulmara::Layout::CTextObject>("PiecesBar");
  auto* timeTitle = Detail<Ulmara::Layout::CTextObject>("TimeBar");
  auto* custom = Detail<Ulmara::Layout::CTextObject>("CustomBarTitle");
  Rows({{"Wood", KitchenRow::KIND_APPARATUS}, {"Grill", KitchenRow::KIND_APPARATUS}});
  CRow& wood = *dialog->GetRows()[0];
  // Entry 0 of both arrays belongs together: the phrase to show and the bar to show it on. They
  // are filled in before the row is selected, since selecting draws the bars.
  wood.m_customStatistic[0] = "INGREDIENT_WOOD";
  wood.m_customStatisticBar[0] = "PiecesBar";
  wood.m_bHasCustomStatistics = true;
  Select("Wood");
  EXPECT_TRUE(dialog->GetBar(CUpgradeDialog::PiecesBar).shown);
  // Wood has a cooking time of 4 just like the grill, yet its time bar stays away: the custom
  // statistic takes the place of the usual ones.
  EXPECT_FALSE(dialog->GetBar(CUpgradeDialog::TimeBar).shown);
  EXPECT_TRUE(custom->IsVisible());
  EXPECT_STREQ(custom->GetText(), "Firewood");
  EXPECT_FALSE(piecesTitle->IsVisible()) << "the bar's own title gives way";
  ChangeLanguage("de");
  EXPECT_STREQ(custom->GetText(), "Brennholz");
  ChangeLanguage("en");

  // The grill's cooking time: its bar under its own title.
  Select("Grill");
  EXPECT_TRUE(dialog->GetBar(CUpgradeDialog::TimeBar).shown);
  EXPECT_TRUE(timeTitle->IsVisible());
  // Going back to an ordinary row has to undo the custom look, or the phrase would stay over the
  // grill's bars.
  EXPECT_FALSE(custom->IsVisible());
}

// A locked row's unlock level is its phrase filled in: a language chosen on
// the restaurant screen fills in the new language's phrase, not the one the
// dialog first read.
TEST_F(UpgradeDialogTest, ALockedRowsUnlockLevelIsRedrawnInTheChosenLanguage)
{
  auto* words = LoadDictionaryIn("UnlockWords", {{"en", {{"UNLOCK_AT", "Unlocks at level %d"}}},
                                                 {"de", {{"UNLOCK_AT", "Ab Stufe %d"}}}});
  CGenericApparatus* grill = Appliance("Grill", {{0, 0, 0}, {100, 0, 5}});
  // Appliance() makes its appliance available, so that is taken back here to get a locked row with
  // an unlock level to show.
  grill->SetAvailable(false);
  grill->SetUnlockLevel(7);
  auto owned = std::make_unique<Ulmara::Layout::CTextObject>(nullptr);
  AddText(*owned, "UpgradesScreenPart", "Text_Unlock_Level_Nr");
  // The phrase is attached before the dialog receives the element, because the dialog needs the
  // pattern with its %d to fill in the level.
  owned->SetTextSource(new Ulmara::Layout::CPhraseText(words, "UNLOCK_AT"));
  Ulmara::Layout::CTextObject* unlock = owned.get();
  objects.push_back(std::move(owned));
  dialog->AddLayoutRootObject(unlock);
  Rows({{"Grill", KitchenRow::KIND_APPARATUS}});
  Select("Grill");
  EXPECT_STREQ(unlock->GetText(), "Unlocks at level 7");
  // The filled-in text no longer contains %d, so the dialog cannot reuse it and has to go back to
  // the phrase: the same 7 must appear in the German pattern.
  ChangeLanguage("de");
  EXPECT_STREQ(unlock->GetText(), "Ab Stufe 7");
  ChangeLanguage("en");
}

// The cases follow two rules: star n is yellow when n <= level, and grey when level <= n <=
// highest. At level 2 of 3, star 1 is yellow, star 2 is both, star 3 is grey and star 4 is not
// drawn.
TEST(UpgradeRowStars, YellowUpToTheLevelAndGreyFromItWithinTheHighestLevel)
{
  struct Case {
    int level, highest, n;
    bool yellow, grey;
  };
  const Case cases[] = {{2, 3, 1, true, false}, {2, 3, 2, true, true}, {2, 3, 3, false, true},
                        {2, 3, 4, false, false}, {4, 3, 3, true, false}, {0, 2, 1, false, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(CRow::IsYellowStarDrawn(c.n, c.level, c.highest), c.yellow) << c.level << " " << c.highest << " " << c.n;
    EXPECT_EQ(CRow::IsGreyStarDrawn(c.n, c.level, c.highest), c.grey) << c.level << " " << c.highest << " " << c.n;
  }
}

TEST_F(UpgradeDialogTest, PricesShowTheSingleCurrencyPlaceOrBothCurrencies)
{
  struct Case {
    int coins, gems;
    // Pairs of a part's name and its place number, with -1 where no particular place is meant.
    std::vector<std::pair<const char*, int>> shown, hidden;
    const char* combined;
  };
  // With one currency the icon stands at place 2 and the price is in the combined text. With both,
  // the icons move to place 1, each currency uses its own text and light, and the combined text is
  // empty.
  const Case cases[] = {
      {120, 0, {{"Coins", 2}, {"Light_CoinsGems", -1}, {"Text_CoinsGems", -1}},
       {{"Gems", -1}, {"Coins", 1}, {"Light_Coins", -1}, {"Text_Coins", -1}}, "120"},
      {0, 7, {{"Gems", 2}, {"Light_CoinsGems", -1}, {"Text_CoinsGems", -1}},
       {{"Coins", -1}, {"Gems", 1}, {"Light_Gems", -1}, {"Text_Gems", -1}}, "7"},
      {120, 7, {{"Coins", 1}, {"Gems", 1}, {"Light_Coins", -1}, {"Light_Gems", -1}, {"Text_Coins", -1}, {"Text_Gems", -1}},
       {{"Coins", 2}, {"Gems", 2}, {"Light_CoinsGems", -1}, {"Text_CoinsGems", -1}}, ""},
  };
  PricePanel();
  int index = 0;
  for (const Case& c : cases) {
    // Each case gets an appliance of its own, so prices from the case before cannot be picked up
    // by name.
    const std::string name = "Grill" + std::to_string(index++);
    Appliance(name.c_str(), {{0, 0, 0}, {c.coins, c.gems, 5}});
    Rows({{name, KitchenRow::KIND_APPARATUS}});
    Select(name.c_str());
    for (const auto& [part, number] : c.shown)
      EXPECT_TRUE(dialog->IsDetailShown(part, number)) << name << " " << part << " " << number;
    for (const auto& [part, number] : c.hidden)
      EXPECT_FALSE(dialog->IsDetailShown(part, number)) << name << " " << part << " " << number;
    EXPECT_EQ(dialog->GetPriceTexts().combined, c.combined) << name;
  }
}

TEST_F(UpgradeDialogTest, ADiscountStrikesTheOldPriceByItsDigitsAndShowsThePercent)
{
  PricePanel();
  CGenericApparatus* grill = Appliance("Grill", {{0, 0, 0}, {1000, 0, 5}});
  // A quarter off 1000 coins leaves 750, while the old price stays available for the struck-out
  // text.
  grill->SetDiscount(25, 1);
  Rows({{"Grill", KitchenRow::KIND_APPARATUS}});
  Select("Grill");
  EXPECT_EQ(dialog->GetPriceTexts().combined, "750");
  EXPECT_EQ(dialog->GetPriceTexts().oldCombined, "1000");
  EXPECT_EQ(dialog->GetPriceTexts().sale, "25%");
  // The line is scaled by the number of digits, with three digits as the full size: 1000 has four,
  // so the scale is 4/3.
  EXPECT_FLOAT_EQ(dialog->GetStrikeThroughScale(3), 4.0f / 3.0f) << "ceil(log10(1001)) / 3";
  EXPECT_TRUE(dialog->IsDetailShown("Strike", 3, CUpgradeDialog::OccasionDiscount)) << "one currency: place 3";
  EXPECT_FALSE(dialog->IsDetailShown("Strike", 1, CUpgradeDialog::OccasionDiscount));
  // These are the digit borders. Adding 1 makes 9 give log10(10) = 1 and so 1/3, while 10 rounds
  // up to 2/3; 99 is still 2/3 and 100 reaches 1. Zero gives no length, and -5 counts by its
  // absolute value.
  for (int price : {0, 9, 10, 99, 100, -5})
    EXPECT_FLOAT_EQ(CUpgradeDialog::StrikeThroughScale(price),
                    float(std::ceil(std::log10(std::abs(price) + 1.0)) / 3.0))
        << price;
}

TEST_F(UpgradeDialogTest, EnoughCoinsButTooFewGemsSpendsNothingAndOpensTheShopPromptOnGems)
{
  // The 100 coins are covered by the 1000 held, but 80 gems are more than the 50 held. Both
  // currencies have to be checked before either is taken, or the coins would be lost.
  Appliance("Grill", {{0, 0, 0}, {100, 80, 5}});
  Rows({{"Grill", KitchenRow::KIND_APPARATUS}});
  Select("Grill");
  dispatcher.Send(int(EUserEventType::PreUpgrade));
  EXPECT_EQ(data->coins, 1000u);
  EXPECT_EQ(data->gems, 50u);
  EXPECT_EQ(events.Count(26), 1);
  // The count shows that one dialog was asked for; the whole line shows that it was the shop
  // prompt and not another dialog.
  EXPECT_NE(std::find(events.lines.begin(), events.lines.end(), "26 dialog " + std::to_string(EDialogID::EnterShop)),
            events.lines.end());
  // The shortage is recorded for the currency that is missing, so that the shop prompt opens on
  // gems.
  EXPECT_TRUE(game->IsShortOfGems());
  EXPECT_FALSE(game->IsShortOfCoins());
  EXPECT_TRUE(Lines("Server.Purchase").empty());
}

TEST_F(UpgradeDialogTest, AnUpgradeIsPaidAtOnceAndCompletedOnlyOnceLoadingHasEnded)
{
  CGenericApparatus* grill = Appliance("Grill", {{0, 0, 0}, {100, 2, 5}, {200, 0, 9}});
  Rows({{"Grill", KitchenRow::KIND_APPARATUS}});
  Select("Grill");
  Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();

  dispatcher.Send(int(EUserEventType::PreUpgrade));
  // Queued after the purchase and before the first update, so the dialog finds loading in progress
  // when it looks whether it can finish.
  manager->QueueRequested(); // something still loads
  // The server is told the level the grill had before the purchase, which is 0, although the grill
  // itself is at 1 by the time this is checked.
  EXPECT_EQ(Lines("Server.Purchase"), std::vector<std::string>{"Server.Purchase 1 apparatus Grill 0"});
  EXPECT_EQ(data->coins, 900u);
  EXPECT_EQ(data->gems, 48u);
  EXPECT_EQ(grill->GetUpgradeLevel(), 1);
  dialog->Update(0.016f);
  EXPECT_EQ(events.Count(int(EUserEventType::Upgrade)), 0) << "loading has not ended";
  // The real level and the shown level differ while the purchase is pending: the grill is at 1,
  // but its new picture may not be loaded yet.
  EXPECT_EQ(dialog->GetShownLevel(), 0) << "the picture keeps the old level";
  EXPECT_FALSE(dialog->OnPointerDown({0.0f, 0.0f})) << "taps are ignored";

  // Finishes the queued loads, after which the following updates may complete the purchase.
  CommitQueuedLoads(manager);
  dialog->Update(0.016f);
  dialog->Update(0.016f);
  EXPECT_EQ(events.Count(int(EUserEventType::Upgrade)), 1);
  EXPECT_EQ(dialog->GetShownLevel(), 1);
  // The achievement report comes with the completion and carries the bought level's 100 coins and
  // 5 experience; the 2 gems are not part of it.
  EXPECT_EQ(Lines("Achievements.OnUpgradeBought"), std::vector<std::string>{"Achievements.OnUpgradeBought 100 5"});
}

TEST_F(UpgradeDialogTest, AnApplianceThatRefusesItsNextLevelIsNotPaidForNorReported)
{
  // A bin takes no upgrade, even where its records price a level.
  CTrashBin* bin = Appliance<CTrashBin>("Bin", {{100, 2, 5}, {100, 2, 5}});
  Rows({{"Bin", KitchenRow::KIND_APPARATUS}});
  Select("Bin");
  // The fixture sets coins and gems but not experience, so the starting value is remembered for
  // comparison.
  const int32_t xp = data->xp;
  dispatcher.Send(int(EUserEventType::PreUpgrade));
  dialog->Update(0.016f);
  EXPECT_EQ(data->coins, 1000u);
  EXPECT_EQ(data->gems, 50u);
  EXPECT_EQ(data->xp, xp);
  EXPECT_TRUE(Lines("Server.Purchase").empty()) << "nothing was bought";
  // A refused upgrade must not leave the dialog waiting, as it ignores taps while a purchase is
  // pending.
  EXPECT_FALSE(dialog->IsPurchasePending());
  EXPECT_EQ(events.Count(int(EUserEventType::Upgrade)), 0);
  EXPECT_EQ(bin->GetUpgradeLevel(), 0);
}

TEST_F(UpgradeDialogTest, TheBoughtLevelIsSavedAtItsEntryElseTheFirstFreeOne)
{
  struct Case {
    const char* name;
    bool skipSave;
    int ownEntry;  // -1: none
    bool tableFull;
    int savedAt;   // -1: nothing saved
  };
  // The four outcomes: the appliance's own entry is used again, the first free one is taken, an
  // appliance that skips saving gets none, and a full table leaves the level unsaved.
  const Case cases[] = {{"Own", false, 5, false, 5},
                        {"Fresh", false, -1, false, 0},
                        {"Skipped", true, -1, false, -1},
                        {"NoRoom", false, -1, true, -1}};
  for (const Case& c : cases) {
    SLocationSave& block = Block();
    // The cases share one save block, so each starts by resetting every entry. -1 marks a free
    // entry; 90 stands for an entry taken by something else.
    for (SApparatusSave& entry : block.apparatus)
      entry.saveIndex = c.tableFull ? 90 : -1;
    CGenericApparatus* apparatus = Appliance(c.name, {{0, 0, 0}, {10, 0, 1}}, {{"SkipSave", c.skipSave ? "true" : "false"}});
    // Entries are matched by the appliance's index in the restaurant, which is known only once it
    // has been added.
    const int index = location->GetApparatusIndex(c.name);
    if (c.ownEntry >= 0)
      block.apparatus[c.ownEntry].saveIndex = index;
    Rows({{c.name, KitchenRow::KIND_APPARATUS}});
    Select(c.name);
    // Cleared just before the purchase, so that the flag checked below can only come from it.
    game->ClearSaveDirty();
    dispatcher.Send(int(EUserEventType::PreUpgrade));
    dialog->Update(0.016f);
    ASSERT_EQ(apparatus->GetUpgradeLevel(), 1) << c.name;
    // Looking at every place also catches a level written twice or to the wrong entry, which a
    // look at the expected place alone would miss.
    for (int i = 0; i < 20; ++i) {
      const bool saved = i == c.savedAt;
      EXPECT_EQ(block.apparatus[i].saveIndex == index && block.apparatus[i].level == 1, saved) << c.name << " " << i;
    }
    // The save is due even in the cases that store no level, because the coins spent are saved
    // data too.
    EXPECT_TRUE(game->IsSaveDirty()) << c.name;
  }
}

TEST_F(UpgradeDialogTest, TheFullyUpgradedMarkIsSetOnceAndCountsOnlyWhenItsRestaurantCounts)
{
  for (int counts : {0, 1}) {
    SLocationSave& block = Block();
    // Entry 0 is the fully upgraded mark and entry 1 says whether the restaurant counts. The mark
    // is reset here because the block is kept from one round to the next.
    block.envCompletion[0] = 0;
    block.envCompletion[1] = counts;
    const std::string name = "Grill" + std::to_string(counts);
    CGenericApparatus* grill = Appliance(name.c_str(), {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
    // Level 3 is the last of the four given, so nothing is left to upgrade.
    grill->SetUpgradeLevel(3, true);
    Rows({{name, KitchenRow::KIND_APPARATUS}});
    log.lines.clear();
    dialog->CheckAllUpgraded();
    // The second call finds the mark already set and must report nothing more: the log holds one
    // line when the restaurant counts and none when it does not.
    dialog->CheckAllUpgraded();
    EXPECT_EQ(block.envCompletion[0], 1);
    EXPECT_EQ(Lines("Achievements.OnGameEvent 13").size(), size_t(counts)) << counts;
  }
}

TEST_F(UpgradeDialogTest, ARepairPaysItsCostFinishesTheRepairAndPlaysItsSound)
{
  Tools::ApparatusXml xml{{{"Name", "Grill"}}};
  // Written out by hand because Appliance() knows no repair cost. The 40 coins stand on level 0,
  // the level the grill has when it breaks.
  xml.upgrades.push_back({{"Level", "0"}, {"RepairCostCoins", "40"}, {"CookingTime", "4"}});
  xml.upgrades.push_back({{"Level", "1"}, {"CostCoins", "100"}});
  CGenericApparatus* grill = Add(Parse<CGenericApparatus>(xml).release());
  grill->SetAvailable(true);
  grill->SetUpgradeLevel(0, true);
  grill->Break(false);
  PricePanel();
  auto* repairPrice = Detail<Ulmara::Layout::CTextObject>("Text_Coins_Repair", 0, "BrokenApparatus");
  Rows({{"Grill", KitchenRow::KIND_APPARATUS}});
  Select("Grill");
  // A broken appliance shows what its repair costs, not the 100 coins of the next level.
  EXPECT_EQ(dialog->GetPriceTexts().combined, "40");
  EXPECT_TRUE(repairPrice->IsVisible());
  EXPECT_STREQ(repairPrice->GetText(), "40");
  // Cleared after the selection, so that the sound and purchase lines below belong to the repair.
  log.lines.clear();
  dispatcher.Send(int(EUserEventType::Repair));
  // The details are redrawn by hand, since the panel's repair look is only dropped on a refresh.
  dialog->RefreshDetails();
  EXPECT_FALSE(repairPrice->IsVisible()) << "the repair look stays only while the grill is broken";
  EXPECT_EQ(data->coins, 960u);
  EXPECT_FALSE(grill->IsBroken());
  // The purchase is reported as a repair at level 0: repairing does not raise the level.
  EXPECT_EQ(Lines("Server.Purchase"), std::vector<std::string>{"Server.Purchase 1 repair Grill 0"});
  EXPECT_EQ(Lines("SoundLoader.Play " + std::to_string(Sound_Apparatus_Fixed)).size(), 1u);
  EXPECT_EQ(Lines("Achievements.AddProgress 30 1").size(), 1u);
}

TEST_F(UpgradeDialogTest, EventsAreIgnoredOffTheRestaurantScreen)
{
  CGenericApparatus* grill = Appliance("Grill", {{0, 0, 0}, {100, 0, 5}});
  Rows({{"Grill", KitchenRow::KIND_APPARATUS}});
  Select("Grill");
  // The screen changes only after a valid selection, so the screen is the one thing left that can
  // stop this purchase.
  game->m_iCurrentAppStateKind = EnvUpgrades;
  dispatcher.Send(int(EUserEventType::PreUpgrade));
  dialog->Update(0.016f);
  EXPECT_EQ(grill->GetUpgradeLevel(), 0);
  EXPECT_EQ(data->coins, 1000u);
  EXPECT_TRUE(Lines("Server.Purchase").empty());
}

TEST_F(UpgradeDialogTest, FirstSelectionOfANewRowMarksItSeenAndPlaysTheSelectionSound)
{
  CGenericApparatus* grill = Appliance("Grill", {{0, 0, 0}, {100, 0, 5}});
  // Appliance() marks its appliance as already known; this makes the row new again.
  grill->m_bBought = false;
  Rows({{"Grill", KitchenRow::KIND_APPARATUS}});
  log.lines.clear();
  // Passing true makes this a selection by the player, with its sound and event; Select() in the
  // fixture passes false.
  dialog->SelectRow(dialog->GetRowByName("Grill"), true);
  EXPECT_TRUE(grill->m_bBought);
  EXPECT_EQ(Lines("SoundLoader.Play " + std::to_string(Sound_Kitchen_Upgrade_Selected)).size(), 1u);
  EXPECT_EQ(events.Count(int(EUserEventType::SelectedUpgradeRow)), 1);
}

TEST_F(UpgradeDialogTest, AnUnknownRowNameIsFatal)
{
  Rows({});
  SR_EXPECT_FATAL(dialog->GetRowByName("Nothing"), "GetRowByName: no such row Nothing");
}

TEST_F(UpgradeDialogTest, ACupcakeRefillReportsTheCountBeforeItAndStoresTheNewCount)
{
  FakeApparatus* heap = CupcakeStand(2);

  // The refill costs 4 gems, so 3 is the largest amount that is still too little.
  data->gems = 3; // short of the four gems
  dispatcher.Send(int(EUserEventType::CupcakesRefill));
  EXPECT_EQ(heap->portions, 2);
  EXPECT_EQ(data->gems, 3u);
  EXPECT_EQ(events.Count(26), 1) << "the shop prompt";
  EXPECT_TRUE(game->IsShortOfGems());

  data->gems = 50;
  // Set to a value that differs from the stand's 2, so the 6 found afterwards must have been
  // written by the refill.
  Block().cupcakes = 0;
  log.lines.clear();
  dispatcher.Send(int(EUserEventType::CupcakesRefill));
  // The number at the end is the count before the refill, so it has to be read before the stand is
  // filled.
  EXPECT_EQ(Lines("Server.Purchase"), std::vector<std::string>{"Server.Purchase 1 cupcakesRefill Cupcake 2"});
  // A refill fills the stand up to 6 and does not add 6 to what it holds: 2 becomes 6, not 8.
  EXPECT_EQ(heap->portions, 6);
  EXPECT_EQ(data->gems, 46u);
  EXPECT_EQ(Block().cupcakes, 6) << "block word 14";
  EXPECT_EQ(events.Count(int(EUserEventType::RefillCupcakesKitchen)), 1);
}

TEST_F(UpgradeDialogTest, ARefillOfAStandHoldingARefillsWorthOrMoreTakesNoGemsAndKeepsItsCupcakes)
{
  FakeApparatus* heap = CupcakeStand(0);
  data->gems = 50;
  // Full, and fuller than a refill after a gift.
  for (const int held : {6, 9}) {
    SCOPED_TRACE(held);
    heap->portions = held;
    Block().cupcakes = held;
    log.lines.clear();
    dispatcher.Send(int(EUserEventType::CupcakesRefill));
    EXPECT_EQ(heap->portions, held);
    EXPECT_EQ(Block().cupcakes, held);
    EXPECT_EQ(data->gems, 50u);
    EXPECT_TRUE(Lines("Server.Purchase").empty());
    // Events are not cleared between the rounds, so zero here covers all rounds so far.
    EXPECT_EQ(events.Count(int(EUserEventType::RefillCupcakesKitchen)), 0);
    EXPECT_EQ(events.Count(26), 0) << "no shop prompt";
  }
}

TEST_F(UpgradeDialogTest, ThePictureShowsTheKitchenAndTheSelectedRowAtTheLevelBeforeAPendingPurchase)
{
  Appliance("Grill", {{0, 0, 0}, {100, 0, 5}});
  Appliance("Oven", {{0, 0, 0}, {100, 0, 5}});
  auto kitchen = std::make_unique<Ulmara::Layout::CContainerObject>(nullptr);
  // Ties this tree to restaurant 1, the fixture's current one, so its pieces are the ones the
  // picture shows.
  AddInt(*kitchen, "LocUpgrades", 1);
  auto piece = [&](const char* apparatus, int level) {
    auto* sprite = new Ulmara::Layout::CSpriteObject(nullptr);
    // A piece without an appliance gets no attributes at all and is treated as scenery; the level
    // passed for it is ignored.
    if (apparatus) {
      AddText(*sprite, "Apparatus_Loc01", apparatus);
      AddInt(*sprite, "ApparatusUpgrade", level);
    }
    // The container takes the new sprite as its child, and the test keeps only a plain pointer for
    // looking at it.
    kitchen->AddChild(sprite);
    return sprite;
  };
  IObject* counter = piece(nullptr, -1);
  IObject* grill0 = piece("Grill", 0);
  IObject* grill1 = piece("Grill", 1);
  IObject* oven0 = piece("Oven", 0);
  IObject* unlisted = piece("Fryer", 0);
  // Handed over once the tree is complete, so the dialog sees every piece.
  dialog->AddLayoutRootObject(kitchen.get());
  Rows({{"Grill", KitchenRow::KIND_APPARATUS}, {"Oven", KitchenRow::KIND_APPARATUS}});
  Select("Grill");
  // One digit for each piece, in the order counter, grill at 0, grill at 1, oven, fryer. "11000"
  // therefore means the counter and the old grill.
  auto shown = [&] {
    std::string seen;
    for (IObject* object : {counter, grill0, grill1, oven0, unlisted})
      seen += object->IsVisible() ? '1' : '0';
    return seen;
  };
  EXPECT_EQ(shown(), "11000") << "the counter and the grill at 0; an appliance the list lacks never shows";

  Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
  dispatcher.Send(int(EUserEventType::PreUpgrade));
  // Keeps loading busy across the next update, so the pending purchase is caught in its waiting
  // state.
  manager->QueueRequested();
  dialog->Update(0.016f);
  EXPECT_EQ(shown(), "11000") << "still the level before while loading";
  CommitQueuedLoads(manager);
  dialog->Update(0.016f);
  dialog->Update(0.016f);
  // Once the purchase completes, the piece for level 1 replaces the one for level 0, so the two
  // are not drawn over each other.
  EXPECT_EQ(shown(), "10100");
  Select("Oven");
  // Only the selected row's appliance is drawn: with the oven selected the grill disappears,
  // although both are in the list.
  EXPECT_EQ(shown(), "10010");
}

// The rows over the demo's row template: the grill at level 1 below a
// running offer's row. Once the offer's row goes, the grill's button stands
// in the first row's place, its states built once, and selected it shows its
// level's stars: the first yellow, the two above grey.
TEST_F(UpgradeDialogTest, ARemovedRowLeavesTheOthersBuiltOnceAndTheSelectedRowShowsItsStars)
{
  Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
  Ulmara::CAppContext context = MakeContext(1280, 720);
  // The resource manager is a shared instance that may already have this loader, so it is added
  // only when missing.
  if (!manager->GetLoader("Layout2D"))
    manager->AddLoader(new Ulmara::CResourceLayout2D::CLoader(&context, &dispatcher));
  std::ifstream demo(std::string(SR_SOURCE_DIR) + "/Content/Data/Layouts/UpgradeRow.2dl");
  ASSERT_TRUE(demo.good());
  // The template is copied into the test directory, where the resource list written next refers to
  // it by file name.
  std::ofstream(TestDir() + "/UpgradeRow.2dl") << std::string(std::istreambuf_iterator<char>(demo), {});
  std::ofstream(TestDir() + "/UpgradeRow.res") << "<R><Layout2D Name='Layout2D:Upgrades.Row' FileName='UpgradeRow'/></R>";
  manager->AddResourceList("UpgradeRow.res", nullptr);
  Ulmara::CResourceBase* layout = manager->FindResource("Layout2D:Upgrades.Row");
  ASSERT_NE(layout, nullptr);
  // Loaded directly in both steps instead of through the queue, so the layout is ready before the
  // scene uses it.
  layout->BeginLoad();
  layout->EndLoad();
  ASSERT_TRUE(layout->IsLoaded());
  auto scene = std::make_unique<Ulmara::Layout::CSceneObject>(&context);
  scene->m_pAsset->SetValue(layout);
  scene->Update();
  scene->ApplyReplacements();
  // This part name marks the scene as the template the row buttons are made from, so it is set
  // before the dialog receives the scene.
  AddText(*scene, "UpgradesScreenPart", "Button_Upgrades");
  dialog->AddLayoutRootObject(scene.get());

  // Level 1 with 3 as the highest gives a row with both star colours to check at the end.
  Appliance("Grill", {{0, 0, 0}, {100, 0, 5}, {200, 0, 5}, {300, 0, 5}})->SetUpgradeLevel(1, true);
  Appliance("Oven", {{0, 0, 0}, {100, 0, 5}});
  Offer(GameNow() + 3600);
  Rows({{"Grill", KitchenRow::KIND_APPARATUS}, {"Oven", KitchenRow::KIND_APPARATUS}});
  ASSERT_EQ(dialog->GetRows().size(), 3u);
  // Taken while the offer still has the first row; the grill is expected at exactly this height
  // once the offer has gone.
  const float firstY = dialog->GetRows()[0]->m_fBaseY;
  // -1 stands for a row without a button, which keeps it apart from a button that has no arrays.
  const auto arrays = [](CRow& row) { return row.m_pButton ? row.m_pButton->m_allArrays.count : -1; };
  // The rows are held by pointer, so these references stay valid when the row in front of them is
  // removed from the list.
  CRow& grill = *dialog->GetRows()[1];
  CRow& oven = *dialog->GetRows()[2];
  const int grillArrays = arrays(grill), ovenArrays = arrays(oven);
  // Without this, the comparison after the removal could pass on a button that was never built.
  ASSERT_GT(grillArrays, 0);

  dialog->RemoveRow("Smoker");
  ASSERT_EQ(dialog->GetRows().size(), 2u);
  ASSERT_EQ(dialog->GetRows()[0].get(), &grill);
  EXPECT_FLOAT_EQ(grill.m_fBaseY, firstY);
  // Building the states a second time would add arrays to the ones already there, and the count
  // would grow.
  EXPECT_EQ(arrays(grill), grillArrays) << "built once";
  EXPECT_EQ(arrays(oven), ovenArrays) << "built once";
  // The stored height and the button's actual position are separate values, so the button is
  // checked as well.
  EXPECT_NEAR(grill.m_pButton->GetCenter().y, firstY, 1e-4f) << "in the first row's place";

  dialog->SelectRow(&grill, false);
  CUpgradesButton& button = *grill.m_pButton;
  ASSERT_EQ(button.m_state, Pressed);
  // The stars the pressed look draws, by place: yellow, grey.
  std::vector<std::string> stars(4);
  for (auto* node = button.m_pCurrentSet->current->arrays.head; node; node = node->next) {
    // The set mixes kinds of objects, so the kind is checked before the cast to a sprite array.
    if (node->payload->m_iObjectKind != Ulmara::Layout::OBJECT_SPRITE2D)
      continue;
    auto* sprites = static_cast<CSpriteDataArray*>(node->payload);
    for (int i = 0; i < sprites->m_iCount; ++i) {
      const SSpriteElement& star = *sprites->GetElement(i);
      if (star.layer >= 1 && star.layer <= 3 && star.visible && (star.flags & (Sprite_StarYellow | Sprite_StarGrey)))
        stars[size_t(star.layer)] += star.flags & Sprite_StarYellow ? "yellow" : "grey";
    }
  }
  // At level 1 of 3, place 1 fits both star rules and gets a grey star with the yellow one after
  // it; places 2 and 3 get grey only.
  EXPECT_EQ(stars, (std::vector<std::string>{"", "greyyellow", "grey", "grey"}));
  // Taken down in the reverse order of use: the dialog refers to the scene, and the scene to the
  // layout, so the layout is unloaded last.
  dialog.reset();
  scene.reset();
  layout->Unload();
}

TEST(UpgradeDialogScripts, TheKitchenUpgradesTableHoldsTheSevenControls)
{
  Ulmara::CScriptModule module;
  // The dialog publishes through this global, so it points to a module of the test's own while the
  // dialog exists.
  Ulmara::g_pScriptModule = &module;
  {
    CUpgradeDialog dialog(nullptr);
    Ulmara::CLuaState& lua = module.GetManager().GetState();
    // Execute returns false when a script runs without error. The seeded Stale entry shows whether
    // publishing replaces an existing table or merely adds to it.
    EXPECT_FALSE(lua.Execute("KitchenUpgrades = { Stale = 9 }", "seed"));
    dialog.PublishScriptTable();
    // Publishing again must give the same table, since the dialog may do so more than once.
    dialog.PublishScriptTable();
    // Counting the entries catches leftovers such as Stale, and the single comparisons fix each
    // control's number from 0 to 6, which scripts rely on.
    EXPECT_FALSE(lua.Execute("local t = KitchenUpgrades local n = 0 for _ in pairs(t) do n = n + 1 end "
                             "assert(n == 7 and t.ButtonClaim == 0 and t.ButtonEnvUpgrades == 1 and "
                             "t.ButtonGetCupcakes == 2 and t.ButtonPlay == 3 and t.ButtonUpgrade == 4 and "
                             "t.Scroll == 5 and t.SwitchSlider == 6)",
                             "check"));
  }
  // The inner block has already destroyed the dialog; the global is cleared before the module it
  // points to goes out of scope.
  Ulmara::g_pScriptModule = nullptr;
}

} // namespace
