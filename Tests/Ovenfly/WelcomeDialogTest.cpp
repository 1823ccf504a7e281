/*
 * Checks the welcome dialog's daily bonus: what it grants, how it counts the amount up on screen
 * and what it leaves behind when closed. Small builder functions make tagged layout objects, and
 * SetUp installs a bonus table and that layout before constructing the dialog. Apart from the test
 * that reads the table, the tests go through OpenOnDay, which feeds in the server's day, clears
 * the recorded events and sounds and then shows the dialog. From there time advances by explicit
 * Update steps, and results are read from texts, lists, balances and records. Reading the sounds
 * also empties their record, so the order of those calls matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Dialogs/Kit/ovEffectDataArray.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Dialogs/Menu/ovWelcomeDialog.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/ResultScreenFixture.h"

namespace {

using namespace ResultScreenTest;
using Ulmara::MagicParticles::CEmitter;

// Notes when the holiday daily-bonus check runs.
class WelcomeTestDialogs : public ResultDialogs {
public:
  using ResultDialogs::ResultDialogs;
  // Leaves out the base behaviour, so closing the dialog in a test raises the counter and does
  // nothing else.
  void TryShowHolidayDailyBonus() override { ++bonusChecks; }
  int bonusChecks = 0;
};

Props WelcomeTags(int id, const char* state, const char* part, Props more = {})
{
  // Only -1 drops the id tag. Id 0 is a real value and is written, as the Frame and the first Ok
  // button need it. The tags are appended after whatever the caller passed in.
  if (id != -1)
    more.push_back({"UI_ID", "int", std::to_string(id)});
  if (state)
    more.push_back({"UI_WelcomeScreenState", "string", state});
  if (part)
    more.push_back({"UI_WelcomeScreenPart", "string", part});
  return more;
}

Tools::SLayoutObject WelcomeSprite(const std::string& name, int id, const char* state, const char* part = nullptr)
{
  return ButtonLayouts::Child("Sprite2D", 1, name.c_str(),
                              WelcomeTags(id, state, part, {{"Size", "Vector2", "0.1;0.1"}}));
}

Tools::SLayoutObject WelcomeText(const std::string& name, int id, const char* state, const char* part,
                                 const char* text = "")
{
  Tools::SLayoutObject object = ButtonLayouts::Child("Text", 4, name.c_str(), WelcomeTags(id, state, part));
  // The source gets a value before the next line reaches into it with an arrow, so this works even
  // if Child leaves it empty.
  object.textSource = Tools::SLayoutTextSource{};
  object.textSource->text = text;
  return object;
}

Tools::SLayoutObject WelcomeEffect(const std::string& name, int id)
{
  // An effect gets no state tag: the day and the part "Effect" alone tie it to its cell.
  Tools::SLayoutObject object = ButtonLayouts::Child("Effect", 6, name.c_str(), WelcomeTags(id, nullptr, "Effect"));
  object.record = Tools::EffectRecord("Effect:Spark", "Spark");
  return object;
}

Tools::SLayoutObject WelcomeOk(const char* name, int id)
{
  Tools::SLayoutObject object = ButtonLayouts::Child(
      "Layout2D", 3, name, WelcomeTags(id, nullptr, "Button_Ok", {{"Offset", "Vector2", "0;-0.5"}}));
  object.record = Tools::AssetRecord("Layout2D:HUDButton");
  return object;
}

// A week of cells (each with its three looks, name, value and effect), the
// gems of day 7, tomorrow's lock and the view for day 8 and after.
std::vector<Tools::SLayoutObject> WelcomeLayout()
{
  // Ids group the objects: 1 to 7 are the week's cells, 0 goes with the week and 8 is the later
  // view. On day 12 the Frame is in none of the lists, and on day 3 LaterBack is in none.
  std::vector<Tools::SLayoutObject> objects = {WelcomeOk("Ok", 0), WelcomeOk("LaterOk", 8),
                                               WelcomeSprite("Frame", 0, nullptr)};
  for (int day = 1; day <= 7; ++day) {
    const std::string n = std::to_string(day);
    objects.push_back(WelcomeSprite("Idle" + n, day, "Idle"));
    objects.push_back(WelcomeSprite("Active" + n, day, "Active"));
    objects.push_back(WelcomeSprite("Inactive" + n, day, "Inactive"));
    // The lock shares the state "Inactive" with the cell's plain inactive look, so the part tag is
    // what tells the two apart.
    objects.push_back(WelcomeSprite("Lock" + n, day, "Inactive", "Tomorrow_Lock"));
    objects.push_back(WelcomeText("Name" + n, day, "Active", "Day_Name", "Day %d"));
    objects.push_back(WelcomeText("Value" + n, day, "Active", "Day_Value"));
    objects.push_back(WelcomeEffect("Effect" + n, day));
  }
  objects.push_back(WelcomeText("Gems7", 7, "Active", "Day_Gems_Value"));
  objects.push_back(WelcomeSprite("LaterBack", 8, "Active"));
  objects.push_back(WelcomeText("LaterName", 8, "Active", "Day_Name", "Day %d"));
  objects.push_back(WelcomeText("LaterValue", 8, "Active", "Day_Value"));
  objects.push_back(WelcomeText("LaterGems", 8, "Active", "Day_Gems_Value"));
  return objects;
}

// With gems left at -1 the AddGems attribute is missing altogether, while 0 would be written out
// as a value.
Tools::XmlAttributes WelcomeDay(int nr, int coins, int gems = -1)
{
  Tools::XmlAttributes day{{"Nr", std::to_string(nr)}, {"AddCoins", std::to_string(coins)}};
  if (gems >= 0)
    day.push_back({"AddGems", std::to_string(gems)});
  return day;
}

class WelcomeDialogTest : public ResultScreenFixture {
protected:
  void SetUp() override
  {
    ResultScreenFixture::SetUp();
    Tools::GameConfigXml config;
    // Day 3 appears twice on purpose of the duplicate rule, and rows 9 and 0 lie outside the range
    // with amounts that would stand out in a balance. The table must be set before the dialog is
    // built, since the first test reads GetBonus without loading anything.
    config.welcomeBackBonus = {WelcomeDay(1, 10),  WelcomeDay(2, 20),     WelcomeDay(3, 5),     WelcomeDay(3, 100, 9),
                               WelcomeDay(4, 0),   WelcomeDay(5, 50),     WelcomeDay(6, 60),    WelcomeDay(7, 70, 4),
                               WelcomeDay(8, 80, 6), WelcomeDay(9, 999, 99), WelcomeDay(0, 555)};
    SetConfig(config);
    Prepare({{"WelcomeScreen", WelcomeLayout()}}, {}, [this](SGameParts& parts) {
      parts.dialogs = [this](CGameData&) -> IDialogManager* {
        // One manager is stored under all the names, so the fixture's helpers and this class's
        // bonusChecks look at the same object.
        welcomeDialogs = new WelcomeTestDialogs(log, "Dialogs");
        dialogs = helpDialogs = welcomeDialogs;
        return welcomeDialogs;
      };
    });
    m_shownLayout = "WelcomeScreen";
    // Starting from 10 gems, day 7 ends at 14 and the later days at 16.
    game->GetSaveView()->Gems() = 10;
    dialog = std::make_unique<CWelcomeDialog>(game.get());
  }
  void TearDown() override
  {
    // The dialog was built on the game pointer, so it goes first. Left to the member's destructor,
    // it would be destroyed only after the base TearDown had run.
    dialog.reset();
    ResultScreenFixture::TearDown();
  }
  // Opened on that day the way the dialog manager opens it.
  void OpenOnDay(int day)
  {
    // The wallet server's daily answer sets the game data's day counter.
    server->extras["daily.daysStraight"] = std::to_string(day);
    game->ApplyDailyReward();
    // Applying the reward may already have touched these two, so both are reset. A day count of 3
    // and a dirty save after the show are then the dialog's own doing.
    data->consecutiveDays = 0;
    game->ClearSaveDirty();
    dialog->Load(1);
    ASSERT_TRUE(dialog->BuildFromLayout());
    dialog->m_bOpen = true;
    // Cleared just before OnShow, so the records hold what the show itself causes and nothing from
    // loading or building.
    events.ids.clear();
    events.values.clear();
    Sounds();
    dialog->OnShow();
  }
  void Run(float seconds, float step)
  {
    // The small margin keeps rounding in the summed time from adding a step. Run(0.375f, 0.125f)
    // makes exactly three updates.
    for (float t = 0.0f; t < seconds - 1e-4f; t += step)
      dialog->Update(step);
  }
  // The list (0 A to 3 D) that holds the layout object; -1 for none.
  int ListOf(const char* name) const
  {
    IObject* object = ObjectIn("WelcomeScreen", name);
    for (int list = 0; list < 4; ++list) {
      bool found = false;
      // A list is a chain of nodes with one array each, and the array's type decides how its
      // elements are read. The whole capacity is walked, so an empty slot is tested for null
      // before its object is compared. An object held by several lists is reported for the lowest
      // one.
      for (auto* node = dialog->GetList(list).head; node && !found; node = node->next) {
        CRenderDataArray* array = node->payload;
        for (int i = 0; i < array->m_iCapacity && !found; ++i) {
          if (auto* sprites = dynamic_cast<CSpriteDataArray*>(array))
            found = sprites->GetElement(i) && sprites->GetElement(i)->object == object;
          else if (auto* texts = dynamic_cast<CTextDataArray*>(array))
            found = texts->GetElement(i) && texts->GetElement(i)->object == object;
          else if (auto* effects = dynamic_cast<CEffectDataArray*>(array))
            found = effects->GetElement(i) && effects->GetElement(i)->object == object;
        }
      }
      if (found)
        return list;
    }
    return -1;
  }
  int CounterSounds()
  {
    int count = 0;
    // Sounds() hands over the lines since its previous call, so the number covers just that
    // stretch of time. A second call right away gives 0.
    for (const std::string& line : Sounds())
      count += line == "SoundLoader.Play " + std::to_string(Sound_Money_Counter);
    return count;
  }
  void PressOk()
  {
    CButtonNode* ok = dialog->GetOkButton();
    ASSERT_NE(ok, nullptr);
    const Vector2 at = ok->GetCenter();
    // The press goes to the button itself but the release to the dialog, both at the button's
    // centre.
    ASSERT_TRUE(ok->OnPointerDown(at));
    EXPECT_TRUE(dialog->OnPointerUp(at));
  }
  int Gems() const { return int(game->GetSaveView()->Gems()); }

  std::unique_ptr<CWelcomeDialog> dialog;
  WelcomeTestDialogs* welcomeDialogs = nullptr;
};

TEST_F(WelcomeDialogTest, ALaterDayOfTheSameNumberWinsAndGemsCountOnlyForTheLastTwoDays)
{
  const SWelcomeBonus& bonus = dialog->GetBonus();
  const int coins[] = {10, 20, 100, 0, 50, 60, 70, 80};
  for (int day = 1; day <= 8; ++day)
    EXPECT_EQ(bonus.CoinsOf(day), coins[day - 1]) << day;
  // Day 9 and day 0 lie outside the table; day 3's gems are not used.
  EXPECT_EQ(bonus.CoinsOf(9), 0);
  EXPECT_EQ(bonus.gems7, 4);
  EXPECT_EQ(bonus.gems8, 6);

  // Read afresh from an empty config, the table must come out as zeros and not keep the amounts
  // set up before.
  SetConfig(Tools::GameConfigXml{});
  const SWelcomeBonus empty = ReadWelcomeBonus();
  EXPECT_EQ(empty.CoinsOf(3), 0);
  EXPECT_EQ(empty.gems8, 0);
}

TEST_F(WelcomeDialogTest, ShowingGrantsTheDayAtOnceAndReportsItToTheWallet)
{
  OpenOnDay(3);
  // The balance starts at 1000 and day 3 adds 100. The 9 gems in that day's row leave the 10 gems
  // unchanged.
  EXPECT_EQ(Balance(), 1100);
  EXPECT_EQ(Gems(), 10);
  ASSERT_EQ(events.Count(int(EUserEventType::CoinsAddedToBalance)), 1);
  EXPECT_EQ(events.Count(int(EUserEventType::EarnedGems)), 0);
  for (size_t i = 0; i < events.ids.size(); ++i) {
    if (events.ids[i] == int(EUserEventType::CoinsAddedToBalance)) {
      EXPECT_EQ(events.values[i], 0);
    }
  }
  // The balance already holds the coins, while the HUD still keeps the same 100 as pending.
  EXPECT_EQ(hud->GetPendingCoins(), 100);
  EXPECT_TRUE(game->IsSaveDirty());
  EXPECT_EQ(data->consecutiveDays, 3);
  const std::vector<std::string> daily = WalletFields("daily");
  ASSERT_EQ(daily.size(), 1u);
  EXPECT_NE(daily[0].find("\"used\""), std::string::npos) << daily[0];
  EXPECT_NE(daily[0].find("\"daysStraight\":3"), std::string::npos) << daily[0];
  EXPECT_EQ(Lines("Achievements.AddProgress 11 100").size(), 1u);
}

TEST_F(WelcomeDialogTest, TodaysCellCountsItsCoinsInOneSecondThenCollects)
{
  OpenOnDay(3);
  // Today's looks wait in their fade lists; past days show their idle look.
  EXPECT_EQ(ListOf("Active3"), 1);
  EXPECT_EQ(ListOf("Idle3"), 2);
  EXPECT_EQ(ListOf("Inactive3"), 3);
  EXPECT_EQ(ListOf("Idle1"), 0);
  EXPECT_EQ(ListOf("Active1"), -1);
  EXPECT_EQ(ListOf("Lock4"), 0);
  EXPECT_EQ(ListOf("Effect1"), 0);
  EXPECT_EQ(ListOf("LaterBack"), -1);
  EXPECT_EQ(TextOf("Name3"), "Day 3");
  ASSERT_NE(dialog->GetDayEffect(), nullptr);
  ASSERT_NE(dialog->GetDayEffect()->emitter, nullptr);
  EXPECT_EQ(dialog->GetDayEffect()->emitter->m_iState, CEmitter::kStopped);

  // Today's cell appears first; nothing is counted meanwhile.
  Run(0.375f, 0.125f);
  EXPECT_FLOAT_EQ(dialog->GetAppear(), 1.0f);
  EXPECT_FLOAT_EQ(dialog->GetCoinsLeft(), 100.0f);
  Sounds();
  Run(0.5f, 0.125f);
  // Half of the one-second count has passed, so 100 coins × 0.5 s gives 50.
  EXPECT_EQ(TextOf("Value3"), "50");
  EXPECT_FALSE(dialog->IsCollectStarted());
  Run(0.5f, 0.125f);
  EXPECT_EQ(TextOf("Value3"), "100");
  EXPECT_EQ(CounterSounds(), 4);
  // Collecting starts in the same update that brings the count to 100, and the effect starts
  // playing with it.
  EXPECT_TRUE(dialog->IsCollectStarted());
  EXPECT_EQ(dialog->GetDayEffect()->emitter->m_iState, CEmitter::kPlaying);
  Run(0.375f, 0.125f);
  EXPECT_FLOAT_EQ(dialog->GetCollect(), 1.0f);
  EXPECT_EQ(CounterSounds(), 0);
}

TEST_F(WelcomeDialogTest, TheSeventhDayCountsCoinsThenGemsAndStartsTheEffectAtTheLastGem)
{
  OpenOnDay(7);
  EXPECT_EQ(Balance(), 1070);
  EXPECT_EQ(Gems(), 14);
  for (size_t i = 0; i < events.ids.size(); ++i) {
    if (events.ids[i] == int(EUserEventType::EarnedGems)) {
      EXPECT_EQ(events.values[i], 0);
    }
  }
  EXPECT_EQ(events.Count(int(EUserEventType::EarnedGems)), 1);
  EXPECT_EQ(TextOf("Gems7"), "");
  EXPECT_EQ(ListOf("Lock8"), -1);
  Run(0.375f, 0.125f);
  Run(1.0f, 0.125f);
  // The 70 coins are through after their second, but the gems have not been counted yet, so
  // collecting must wait.
  EXPECT_FLOAT_EQ(dialog->GetCoinsLeft(), 0.0f);
  EXPECT_FALSE(dialog->IsCollectStarted());
  Sounds();
  Run(0.75f, 0.125f);
  // The gems get a second of their own: 4 × 0.75 s shows 3, and the last 0.125 s brings the
  // fourth.
  EXPECT_EQ(TextOf("Gems7"), "3");
  EXPECT_FALSE(dialog->IsCollectStarted());
  Run(0.125f, 0.125f);
  EXPECT_TRUE(dialog->IsCollectStarted());
  EXPECT_EQ(CounterSounds(), 3);
}

TEST_F(WelcomeDialogTest, FromTheEighthDayOnlyTheLaterView)
{
  OpenOnDay(12);
  // Day 12 pays the row of day 8, 80 coins and 6 gems, while the name below still shows the real
  // day.
  EXPECT_EQ(Balance(), 1080);
  EXPECT_EQ(Gems(), 16);
  EXPECT_EQ(TextOf("LaterName"), "Day 12");
  EXPECT_EQ(ListOf("LaterName"), 1);
  EXPECT_EQ(ListOf("LaterBack"), 0);
  EXPECT_EQ(ListOf("Frame"), -1);
  EXPECT_EQ(ListOf("Idle1"), -1);
  EXPECT_EQ(dialog->GetDayEffect(), nullptr);
  // No fade: the count starts at the first update.
  dialog->Update(0.5f);
  // Half a second of the one-second count takes 40 of the 80 coins.
  EXPECT_FLOAT_EQ(dialog->GetCoinsLeft(), 40.0f);
  EXPECT_EQ(TextOf("LaterValue"), "40");
}

TEST_F(WelcomeDialogTest, OkDuringTheCountEmptiesTheCountersAndSettlesTheEffect)
{
  OpenOnDay(7);
  // The first 0.375 s go to the cell's appearance, so OK arrives 0.125 s into the coin count.
  Run(0.5f, 0.125f);
  PressOk();
  EXPECT_EQ(TextOf("Value7"), "");
  EXPECT_EQ(TextOf("Gems7"), "");
  EXPECT_EQ(dialog->GetDayEffect()->emitter->m_iState, CEmitter::kPaused);
  EXPECT_EQ(events.Count(int(EUserEventType::CloseDialog)), 1);
  EXPECT_EQ(Balance(), 1070);

  // Zeroed first so that the delay can only come from OnClosed, and zeroed again afterwards
  // because this global outlives the test.
  g_fAutoSaveTimer = 0.0f;
  dialog->OnClosed();
  EXPECT_FLOAT_EQ(g_fAutoSaveTimer, CWelcomeDialog::kCloseSaveDelay);
  g_fAutoSaveTimer = 0.0f;
  EXPECT_EQ(welcomeDialogs->bonusChecks, 1);
  dialog->Clear();
  EXPECT_EQ(dialog->GetOkButton(), nullptr);
  EXPECT_EQ(dialog->GetDayEffect(), nullptr);
}

TEST_F(WelcomeDialogTest, ADayWithoutCoinsKeepsTodaysActiveLook)
{
  OpenOnDay(4);
  EXPECT_EQ(Balance(), 1000);
  EXPECT_EQ(events.Count(int(EUserEventType::CoinsAddedToBalance)), 0);
  // Two seconds is longer than the appearance and a full count together, 1.375 s, so a collect
  // that was merely late would show up.
  Run(2.0f, 0.125f);
  EXPECT_FALSE(dialog->IsCollectStarted());
  EXPECT_FLOAT_EQ(dialog->GetCollect(), 0.0f);
}

} // namespace
