/*
 * Runs the level-up dialog inside a test game, from opening and paying the bonus, through the
 * counting and further pending levels, to the unlocks and the closing. The layout built here
 * carries tags for state, part, level and frame, and the dialog uses them to choose what it shows
 * and fills. A test queues levels with OpenLevelUp, moves time with Update or presses a button,
 * and reads the outcome from the save, the display, the recorded events and the wallet reports.
 * CloseLevelUp ends each showing, which also releases the held display and lets the same dialog be
 * opened again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Framework/Layout/ulTextObject.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Menu/ovHelpInfoDialog.h"
#include "Src/Dialogs/Progress/ovLevelUpDialog.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/ResultScreenFixture.h"
#include "ZarN/ZLanguage.h"

namespace {

using namespace ResultScreenTest;

// The coins paid to the result screens, and the level-up dialog for the
// dialogs that look it up.
class LevelUpTestDialogs : public ResultDialogs {
public:
  using ResultDialogs::ResultDialogs;
  void AddToResultScreens(int amount) override { paid.push_back(amount); }
  // Code that looks the dialog up by kind reaches the one under test. It gets null until SetUp has
  // created that dialog, which needs the finished game first.
  IGamePart* FindDialog(int kind) override { return kind == 11 ? levelUp : ResultDialogs::FindDialog(kind); }
  std::vector<int> paid;
  IGamePart* levelUp = nullptr;
};

// A null string or -1 leaves its tag out altogether, so the object carries no condition of that
// sort. For example, state "Unlocked" with level 2 and frame -1 writes a state and a level tag but
// no frame tag. Tags passed in by the caller come first in the list.
Props LevelUpTags(const char* state, const char* part, int level, int frame, Props more = {})
{
  if (state)
    more.push_back({"UI_LevelUpXPState", "string", state});
  if (part)
    more.push_back({"UI_LevelUpXPScreenPart", "string", part});
  if (level != -1)
    more.push_back({"UI_LevelUpXPLevel", "int", std::to_string(level)});
  if (frame != -1)
    more.push_back({"UI_LevelUpXPFrame", "int", std::to_string(frame)});
  return more;
}

Tools::SLayoutObject LevelUpSprite(const char* name, const char* state, int level = -1, int frame = -1,
                                   Props more = {})
{
  more.push_back({"Size", "Vector2", "0.2;0.1"});
  return ButtonLayouts::Child("Sprite2D", 1, name, LevelUpTags(state, nullptr, level, frame, std::move(more)));
}

// Takes the frame before the level, the reverse of LevelUpSprite and LevelUpTags; a single
// trailing number here is a frame.
Tools::SLayoutObject LevelUpText(const char* name, const char* state, const char* part, const char* phrase,
                                 int frame = -1, int level = -1)
{
  Tools::SLayoutObject object = ButtonLayouts::Child("Text", 4, name, LevelUpTags(state, part, level, frame));
  // The text source is created even without a phrase. Such an object begins with no phrase of its
  // own and waits for the dialog to write an amount into it.
  object.textSource = Tools::SLayoutTextSource{};
  if (phrase) {
    object.textSource->type = "Phrase";
    object.textSource->dictionary = "Dictionary:Configs.Dictionary";
    object.textSource->phraseId = phrase;
  }
  return object;
}

Tools::SLayoutObject LevelUpEffect(const char* name, const char* state, const char* part, const char* asset,
                                   int level = -1)
{
  Tools::SLayoutObject object = ButtonLayouts::Child("Effect", 6, name, LevelUpTags(state, part, level, -1));
  // Giving items different assets gives each its own resource, so their request counts can be
  // watched apart.
  object.record = Tools::EffectRecord(asset, "Spark");
  return object;
}

// The frame ties a button to an unlock count, and the number is its place within that frame.
// HelpOne and HelpTwo both have number 1 and differ only in the frame.
Tools::SLayoutObject LevelUpButton(const char* name, const char* part, const char* offset, int frame = -1,
                                   int number = -1)
{
  Props more = {{"Offset", "Vector2", offset}};
  if (number != -1)
    more.push_back({"UI_LevelUpXPButtonNr", "int", std::to_string(number)});
  Tools::SLayoutObject object =
      ButtonLayouts::Child("Layout2D", 3, name, LevelUpTags("Frame", part, -1, frame, std::move(more)));
  object.record = Tools::AssetRecord("Layout2D:HUDButton");
  return object;
}

std::vector<Tools::SLayoutObject> LevelUpLayout()
{
  // Most conditions have an object that meets them and one that does not, such as ItemTwo against
  // ItemThree for the level and UnlockOne against UnlockTwo for the frame. "Untagged" has no state
  // at all.
  return {
      LevelUpButton("Ok", "Button_Ok", "0;-0.5"),
      LevelUpButton("HelpOne", "Button_Help", "-0.5;-0.5", 1, 1),
      LevelUpButton("HelpTwo", "Button_Help", "0.5;-0.5", 2, 1),
      LevelUpText("Title", "Frame", "Dummy_LevelName", "LEVELUP_TITLE"),
      LevelUpText("Coins", "Frame", "Dummy_Coins", nullptr),
      LevelUpText("Gems", "Frame", "Dummy_Gems", nullptr),
      LevelUpText("UnlockOne", "Unlocked", "Unlocked_Text", "LEVELUP_UNLOCKED", 1),
      LevelUpText("UnlockTwo", "Unlocked", "Unlocked_Text", "LEVELUP_UNLOCKED", 2),
      LevelUpEffect("CoinBurst", "Frame", "Effect_Coins", "Effect:Spark"),
      LevelUpEffect("GemBurst", "Frame", "Effect_Gems", "Effect:Spark"),
      LevelUpEffect("ItemTwo", "Unlocked", "Unlocked_Item", "Effect:LevelUpItemTwo", 2),
      LevelUpEffect("ItemThree", "Unlocked", "Unlocked_Item", "Effect:LevelUpItemThree", 3),
      LevelUpSprite("Plain", "General"),
      LevelUpSprite("Unlocking", "Unlocked"),
      LevelUpSprite("OnMap", "Unlocked", -1, -1, {{"AppState", "string", "RestaurantSelection"}}),
      LevelUpSprite("OnlyTwo", "Frame", 2),
      LevelUpSprite("Untagged", nullptr),
  };
}

class LevelUpDialogTest : public ResultScreenFixture {
protected:
  void SetUp() override
  {
    ResultScreenFixture::SetUp();
    SetConfig(Config());
    // The phrases hold two placeholders although the tests expect just one to be filled. The title
    // becomes "Level 2 %s" and the unlock text "Open: Burger Bay %d", so the one left over shows
    // which kind was replaced.
    LoadDictionary("Configs.Dictionary", {{"LEVELUP_TITLE", "Level %d %s"},
                                          {"LEVELUP_UNLOCKED", "Open: %s %d"},
                                          {"RESTAURANT_22_UNLOCKED", "Burger Bay"},
                                          {"RESTAURANT_26_UNLOCKED", "Sushi"},
                                          {"CASINO_UNLOCKED", "Casino"}});
    Prepare({{"LevelUpXP", LevelUpLayout()}},
            {{"Effect:LevelUpItemTwo", "<Effect Name='Effect:LevelUpItemTwo' FileName='Spark'/>"},
             {"Effect:LevelUpItemThree", "<Effect Name='Effect:LevelUpItemThree' FileName='Spark'/>"}},
            [this](SGameParts& parts) {
              parts.dialogs = [this](CGameData&) -> IDialogManager* {
                // Three pointers of different types name this one object, so the inherited helpers
                // and the tests here see the same dialog manager.
                levelUpDialogs = new LevelUpTestDialogs(log, "Dialogs");
                dialogs = helpDialogs = levelUpDialogs;
                return levelUpDialogs;
              };
            });
    m_shownLayout = "LevelUpXP";
    dialog = std::make_unique<CLevelUpDialog>(game.get());
    levelUpDialogs->levelUp = dialog.get();
    game->GetSaveView()->Gems() = 10;
  }
  void TearDown() override
  {
    // The dialog was built on the game, so it goes first, before the fixture takes the game down.
    dialog.reset();
    ResultScreenFixture::TearDown();
  }
  static Tools::GameConfigXml Config()
  {
    Tools::GameConfigXml config;
    auto level = [](int nr, int coins, int gems) {
      return Tools::XmlAttributes{{"Nr", std::to_string(nr)},
                                  {"XP", "100"},
                                  {"BonusCoins", std::to_string(coins)},
                                  {"BonusGems", std::to_string(gems)}};
    };
    // Level 4 has coins but no gems, which exercises the fallback. Levels 7 to 35 have no row, and
    // 36 is the highest one.
    config.xpLevels = {level(1, 0, 0), level(2, 300, 2), level(3, 150, 1), level(4, 300, 0), level(5, 10, 1),
                       level(6, 10, 1), level(36, 10, 1)};
    // Entries pair with the rows above by position, not by level number: the third belongs to
    // level 3 and the seventh to level 36. An empty entry means no unlock, and the last one has a
    // button without help.
    config.xpUnlocked = {{},
                         {},
                         {{{"ButtonNr", "1"}, {"ButtonInfo", "LocationHelp"}}},
                         {},
                         {{{"ButtonNr", "1"}, {"ButtonInfo", "CasinoHelp"}}},
                         {{{"ButtonNr", "1"}, {"ButtonInfo", "Tutorial"}}},
                         {{{"ButtonNr", "1"}}}};
    config.xpDefaultLevel = {{"BonusCoins", "40"}, {"BonusGems", "3"}};
    auto location = [](int nr, int xpLevel) {
      return Tools::XmlAttributes{{"Nr", std::to_string(nr)}, {"XPLevel", std::to_string(xpLevel)}};
    };
    // Pairs a restaurant with the level that unlocks it. Restaurant 30 asks for level 40, which
    // lies beyond the table.
    config.locations = {location(1, 1), location(22, 3), location(9, 5), location(26, 6), location(30, 40)};
    return config;
  }
  // Opened the way the dialog manager opens a dialog that loads in steps.
  void OpenLevelUp(std::vector<int> pending)
  {
    // The pending levels live in two places, the list in the game and the count in the save, and
    // both must agree before the dialog loads.
    game->GetPendingLevelUps().assign(pending.begin(), pending.end());
    data->pendingLevelUps = int32_t(pending.size());
    dialog->Load(1);
    dialog->Load(2);
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(dialog->BuildFromLayout());
    // No dialog manager opens the dialog here, so the open flag is set by hand before it is shown.
    dialog->m_bOpen = true;
    dialog->OnShow();
  }
  void CloseLevelUp()
  {
    dialog->OnClosed();
    dialog->Clear();
    dialog->ReleaseLayout();
  }
  void Click(CButtonNode* button)
  {
    ASSERT_NE(button, nullptr);
    const Vector2 at = button->GetCenter();
    // The press goes to the button itself and the release to the dialog, at the same point, so
    // that the two count as one click.
    ASSERT_TRUE(button->OnPointerDown(at));
    dialog->OnPointerUp(at);
  }
  bool Shown(const char* name) { return ObjectIn("LevelUpXP", name)->IsVisible(); }
  // Tests compare this count with one taken before opening: one more means the dialog holds the
  // resource, and the old value means it let go.
  int Requests(const char* resource) { return Manager()->FindResource(resource)->m_iRequestCount; }
  int Gems() const { return int(game->GetSaveView()->Gems()); }

  std::unique_ptr<CLevelUpDialog> dialog;
  LevelUpTestDialogs* levelUpDialogs = nullptr;
};

TEST_F(LevelUpDialogTest, TheBonusOfALevelFallsBackToTheDefaultLevelWhenEitherAmountIsZero)
{
  Tools::GameConfigXml withoutDefault = Config();
  withoutDefault.xpDefaultLevel.clear();
  // A zero in either amount replaces both, so level 4 with 300 coins and no gems gives 40 and 3,
  // not 300 and 3. Without a default row its own 300 and 0 stand, and a level without a row gives
  // nothing.
  const struct {
    const char* what;
    bool withDefault;
    int level, coins, gems;
  } cases[] = {
      {"both amounts", true, 2, 300, 2},
      {"no gems", true, 4, 40, 3},
      {"no row", true, 12, 40, 3},
      {"no gems and no default", false, 4, 300, 0},
      {"no row and no default", false, 12, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetConfig(c.withDefault ? Config() : withoutDefault);
    const SLevelUpBonus bonus = ReadLevelUpBonus(c.level);
    EXPECT_EQ(bonus.coins, c.coins);
    EXPECT_EQ(bonus.gems, c.gems);
    // The highest level comes from the table and not from the level asked for, so it is 36 for
    // level 12 as well.
    EXPECT_EQ(bonus.highestLevel, 36);
  }
}

TEST_F(LevelUpDialogTest, ShowPaysOnceCountsCoinsThenGemsAndHandsEachTotalOverASecondLater)
{
  const int coinsBefore = Balance();
  // Called for its effect: what was played so far is dropped, so later calls return only new
  // sounds. The loop below relies on this when it adds up the sizes.
  Sounds();
  log.lines.clear();
  OpenLevelUp({2});
  EXPECT_EQ(dialog->GetShownLevel(), 2);
  EXPECT_EQ(data->pendingLevelUps, 0);
  // The full bonus is in the save as soon as the dialog shows, before any Update: 300 coins, and
  // 10 + 2 = 12 gems. The counting that follows only changes what is displayed.
  EXPECT_EQ(Balance(), coinsBefore + 300);
  EXPECT_EQ(Gems(), 12);
  EXPECT_EQ(events.Count(int(EUserEventType::CoinsAddedToBalance)), 1);
  EXPECT_EQ(events.Count(int(EUserEventType::EarnedGems)), 1);
  for (size_t i = 0; i < events.ids.size(); ++i)
    if (events.ids[i] == int(EUserEventType::CoinsAddedToBalance) || events.ids[i] == int(EUserEventType::EarnedGems)) {
      EXPECT_EQ(events.values[i], 0);
    }
  EXPECT_EQ(Lines("Achievements.AddProgress"), std::vector<std::string>{"Achievements.AddProgress 11 300"});
  EXPECT_EQ(levelUpDialogs->paid, std::vector<int>{300});
  EXPECT_EQ(Sounds(), std::vector<std::string>{"SoundLoader.Play 4"});
  EXPECT_TRUE(hud->IsXPHeld()) << "the display's level effect pauses";
  EXPECT_EQ(TextOf("Title"), "Level 2 %s");
  EXPECT_EQ(TextOf("Coins"), "");

  const size_t reports = WalletFields("levelup").size();
  // A negative time means "not yet", so each moment is recorded once, at the first step that meets
  // its condition.
  float coinsDone = -1.0f, gemsDone = -1.0f, coinsHanded = -1.0f, gemsHanded = -1.0f;
  int ticks = 0;
  // A hundred steps of 0.05 s make 5 s. That is enough for the last event, the gems handed over at
  // about 4 s.
  for (int step = 1; step <= 100; ++step) {
    const float t = float(step) * 0.05f;
    dialog->Update(0.05f);
    if (dialog->GetCoinsLeft() == 0 && coinsDone < 0)
      coinsDone = t;
    if (dialog->GetGemsLeft() == 0 && gemsDone < 0)
      gemsDone = t;
    if (hud->GetPendingCoins() == 300 && coinsHanded < 0)
      coinsHanded = t;
    if (hud->GetPendingGems() == 2 && gemsHanded < 0)
      gemsHanded = t;
    // This check follows the one that sets coinsDone, so the sounds of the finishing step are left
    // out. Two seconds at one sound every 0.2 s give about 10.
    if (coinsDone < 0)
      ticks += int(Sounds().size());
    // After one second the report is already out, while the coins are still counting. The same
    // count is checked again after the loop, so a later second report would show.
    if (step == 20) {
      EXPECT_EQ(WalletFields("levelup").size(), reports + 1) << "reported once";
    }
  }
  EXPECT_NEAR(coinsDone, 2.0f, 0.06f);
  EXPECT_NEAR(gemsDone, 3.0f, 0.11f);
  EXPECT_NEAR(coinsHanded, coinsDone + 1.0f, 0.06f);
  EXPECT_NEAR(gemsHanded, gemsDone + 1.0f, 0.06f);
  EXPECT_NEAR(ticks, 10, 1) << "sound 35 every 0.2 s of the coin count";
  EXPECT_EQ(TextOf("Coins"), "300");
  EXPECT_EQ(TextOf("Gems"), "2");
  const std::vector<std::string> fields = WalletFields("levelup");
  ASSERT_EQ(fields.size(), reports + 1);
  EXPECT_NE(fields.back().find("\"id\":2"), std::string::npos) << fields.back();
  EXPECT_EQ(Balance(), coinsBefore + 300) << "counting pays nothing more";
  CloseLevelUp();
  EXPECT_FALSE(hud->IsXPHeld());
}

// Opened with no level-up pending (as a screen of every dialog opens it), the
// title names the player's own level, never -1, and the wallet server hears
// of no level.
TEST_F(LevelUpDialogTest, OpenedWithNothingPendingItNamesThePlayersLevelAndReportsNone)
{
  game->GetSaveView()->ExperienceLevel() = 4;
  const size_t reports = WalletFields("levelup").size();
  OpenLevelUp({});
  EXPECT_EQ(dialog->GetShownLevel(), -1);
  EXPECT_EQ(TextOf("Title"), "Level 4 %s");
  // The report goes out during Update and not on showing, so some time has to pass before its
  // absence means anything.
  for (int step = 0; step < 10; ++step)
    dialog->Update(0.05f);
  EXPECT_EQ(WalletFields("levelup").size(), reports);
  CloseLevelUp();
}

TEST_F(LevelUpDialogTest, FurtherPendingLevelsShowInPlaceOnceTheirObjectsHaveLoaded)
{
  hud->SetXPLevel(3, 100);
  game->m_iCurrentAppStateKind = GameScreen;
  const int itemTwo = Requests("Effect:LevelUpItemTwo"), itemThree = Requests("Effect:LevelUpItemThree");
  const int coinsBefore = Balance();
  OpenLevelUp({2, 3});
  EXPECT_EQ(dialog->GetShownLevel(), 2);
  // The level on show has left the pending count; only level 3 remains.
  EXPECT_EQ(data->pendingLevelUps, 1);
  EXPECT_EQ(Requests("Effect:LevelUpItemTwo"), itemTwo + 1);
  EXPECT_EQ(Requests("Effect:LevelUpItemThree"), itemThree) << "another level's item stays unloaded";
  // While another level waits, Ok carries no event, so pressing it moves on inside the dialog
  // instead of closing it.
  EXPECT_EQ(dialog->GetOkButton()->m_iEventId, -1);
  dialog->Update(0.05f);

  // Drops the events of the opening, so the counts below belong to the click alone.
  events.ids.clear();
  events.values.clear();
  Click(dialog->GetOkButton());
  EXPECT_EQ(events.Count(int(EUserEventType::CloseDialog)), 0);
  EXPECT_EQ(events.Count(int(EUserEventType::ShowAppState)), 0);
  EXPECT_TRUE(dialog->IsWaitingForNextLevel());
  EXPECT_EQ(data->pendingLevelUps, 0);
  EXPECT_EQ(Requests("Effect:LevelUpItemThree"), itemThree + 1);
  // Only one step of 0.05 s has passed, so the count was far from done; pressing Ok hands over the
  // rest instead of losing it.
  EXPECT_EQ(hud->GetPendingCoins(), 300) << "the first total is handed over at once";
  EXPECT_FALSE(dialog->OnPointerDown(dialog->GetOkButton()->GetCenter())) << "no input while waiting";

  const size_t reports = WalletFields("levelup").size();
  // Finishes the queued loads by hand. The dialog notices this in the next Update and only then
  // switches to level 3, so the order of these two calls matters.
  CommitQueuedLoads(Manager());
  dialog->Update(0.05f);
  EXPECT_FALSE(dialog->IsWaitingForNextLevel());
  EXPECT_EQ(dialog->GetShownLevel(), 3);
  // Level 2 paid 300 and level 3 pays its own 150 on top.
  EXPECT_EQ(Balance(), coinsBefore + 300 + 150);
  EXPECT_EQ(Requests("Effect:LevelUpItemTwo"), itemTwo) << "the previous level's item is released";
  EXPECT_EQ(TextOf("Title"), "Level 3 %s");
  dialog->Update(0.05f);
  const std::vector<std::string> fields = WalletFields("levelup");
  ASSERT_EQ(fields.size(), reports + 1);
  EXPECT_NE(fields.back().find("\"id\":3"), std::string::npos) << fields.back();
  EXPECT_EQ(dialog->GetOkButton()->m_iEventId, int(EUserEventType::CloseDialog)) << "nothing left pending";
  // The display counts how often it was hidden. Hiding it again for the second level would leave
  // the counter at 1 after closing, and the display would stay away.
  EXPECT_EQ(hud->GetHideCounter(), 1) << "hidden once for both levels";
  CloseLevelUp();
  EXPECT_EQ(hud->GetHideCounter(), 0);
  EXPECT_EQ(Requests("Effect:LevelUpItemThree"), itemThree);
}

TEST_F(LevelUpDialogTest, TheShownLevelUnlocksItsLockedRestaurantsAndNamesTheLastOne)
{
  const struct {
    const char* what;
    // The access values in these cases are 2 for locked, 1 for on sale and 0 for open. A
    // restaurant moves from 2 to 1 and the casino from 2 straight to 0, while 0 is never raised
    // back to 1.
    int level, restaurant, access, accessAfter;
    const char* text;
  } cases[] = {
      {"a locked restaurant goes on sale", 3, 22, 2, 1, "Open: Burger Bay %d"},
      {"an open restaurant stays open", 3, 22, 0, 0, "Open: Burger Bay %d"},
      {"the locked casino opens", 5, 9, 2, 0, "Open: Casino %d"},
      {"a level beyond the table unlocks nothing", 40, 30, 2, 2, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set anew for every case, since the first one has already changed restaurant 22.
    game->GetLocationSave(c.restaurant)->access = c.access;
    OpenLevelUp({c.level});
    EXPECT_EQ(game->GetLocationSave(c.restaurant)->access, c.accessAfter);
    if (c.text) {
      EXPECT_EQ(TextOf("UnlockOne"), c.text);
    }
    CloseLevelUp();
  }
}

TEST_F(LevelUpDialogTest, ElementsFollowTheStateMaskTheLevelAndTheUnlockCount)
{
  const struct {
    const char* what;
    // The level picks the unlock row and the screen adds the map bit. Objects in state "Frame" may
    // show with or without an unlock, but a level or frame tag must still match: OnlyTwo is
    // visible at level 2 and hidden at level 3.
    int level, screen;
    int mask;
    // ItemTwo is hidden even at level 2, because its state asks for an unlock and that level has
    // none. OnMap has the same state but shows on the map, where its AppState tag matches. At
    // level 36 the texts follow frame 2 while the help button stays with frame 1.
    std::vector<const char*> shown, hidden;
  } cases[] = {
      {"a level without unlocks", 2, GameScreen, CLevelUpDialog::StateGeneral,
       {"Plain", "OnlyTwo", "Title", "CoinBurst", "Untagged"},
       {"Unlocking", "OnMap", "UnlockOne", "UnlockTwo", "ItemTwo", "HelpOne", "HelpTwo"}},
      {"a level with one unlock", 3, GameScreen, CLevelUpDialog::StateUnlocked,
       {"Unlocking", "UnlockOne", "ItemThree", "HelpOne"},
       {"Plain", "OnlyTwo", "UnlockTwo", "ItemTwo", "HelpTwo"}},
      {"on a restaurant map", 2, RestaurantSelection, CLevelUpDialog::StateGeneral | CLevelUpDialog::StateMap,
       {"Plain", "OnMap"},
       {"Unlocking"}},
      {"level 36 takes the texts of frame 2", 36, GameScreen, CLevelUpDialog::StateUnlocked,
       {"UnlockTwo", "HelpOne"},
       {"UnlockOne"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The screen has to be set before opening, because the mask is checked right after it, without
    // an Update.
    game->m_iCurrentAppStateKind = c.screen;
    OpenLevelUp({c.level});
    EXPECT_EQ(dialog->GetStateMask(), c.mask);
    for (const char* name : c.shown)
      EXPECT_TRUE(Shown(name)) << name;
    for (const char* name : c.hidden)
      EXPECT_FALSE(Shown(name)) << name;
    CloseLevelUp();
  }
}

TEST_F(LevelUpDialogTest, JapaneseShowsRestaurant26AtASmallerSizeUntilCleared)
{
  data->language = Zarn::LANG_JP;
  auto* text = dynamic_cast<Ulmara::Layout::CTextObject*>(ObjectIn("LevelUpXP", "UnlockOne"));
  // Read before opening, since showing level 6 overwrites the size on the layout object itself and
  // closing has to bring this value back.
  const float size = text->m_pFontSize->GetValue();
  OpenLevelUp({6});
  EXPECT_EQ(text->m_pFontSize->GetValue(), 19.0f);
  EXPECT_EQ(TextOf("UnlockOne"), "Open: Sushi %d");
  CloseLevelUp();
  EXPECT_EQ(text->m_pFontSize->GetValue(), size);
}

TEST_F(LevelUpDialogTest, OkLeadsToTheMapAfterTheRestaurantCompleteDialogAndHelpButtonsOpenTheirPage)
{
  OpenLevelUp({2});
  EXPECT_EQ(dialog->GetOkButton()->m_iEventId, int(EUserEventType::CloseDialog));
  EXPECT_FALSE(dialog->GetOkArg()->m_bFlag);
  CloseLevelUp();

  // The map registered as the application's seventh state: the screen
  // events name it by its kind, which differs.
  SAppStateEntry registered;
  registered.stateId = 6;
  registered.kind = RestaurantSelection;
  game->GetAppStateEntries().push_back(registered);
  // Comes before the opening, because Ok gets its event while the dialog is being shown. The same
  // level opened without it only closes the dialog.
  dialog->SetOpenedFrom(EDialogID::LocationCompleted);
  OpenLevelUp({2});
  EXPECT_EQ(dialog->GetOkButton()->m_iEventId, int(EUserEventType::ShowAppState));
  EXPECT_EQ(dialog->GetOkArg()->m_iStateId, RestaurantSelection);
  CloseLevelUp();
  EXPECT_EQ(dialog->GetOpenedFrom(), EDialogID::LevelUpXp) << "for one showing only";

  const struct {
    const char* what;
    int level, page;
  } cases[] = {
      {"a restaurant's help", 3, Dialog_Unlock_Location},
      {"the casino's help", 5, Dialog_Unlock_Casino},
      {"another help", 6, -1},
      {"no help named", 36, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Put back to -1 for each case, so a page left by the one before cannot pass for an answer in
    // the cases that open none.
    helpDialogs->help.page = -1;
    OpenLevelUp({c.level});
    events.ids.clear();
    events.values.clear();
    // Level 36 names no help and still has a button here; pressing it must open no page and send
    // no event.
    Click(dialog->GetHelpButtons().front());
    EXPECT_EQ(helpDialogs->help.page, c.page);
    EXPECT_EQ(events.Count(int(EUserEventType::ShowDialog)), c.page < 0 ? 0 : 1);
    CloseLevelUp();
  }
}

} // namespace
