/*
 * Steps the HUD's bars and counters frame by frame and compares their fill, text, sounds, events
 * and pixels with values worked out by hand. A test sets the level or player data, tells the HUD
 * through a queued total or an event, and then updates until the animation rests. The coin bar
 * takes its totals from a queue when table coins are collected, but a loss reads the level's total
 * directly. The experience fixture adds a level table of 100 points a step, and the pixel fixture
 * draws both bars on a headless screen.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Dialogs/Kit/ovEffectDataArray.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovUserEvents.h"
#include "Tools/GameXmlWriter.h"
#include "Tests/Ovenfly/HUDTestSupport.h"
#include "Tests/Ovenfly/SpriteScreen.h"

namespace {

using namespace HUDTest;
using Ulmara::MagicParticles::CEmitter;

class HUDBars : public HUDFixture {
protected:
  // Targets 100, 200 and 300.
  CHUD& Ready(bool fixedStars = false, const std::vector<Tools::SLayoutObject>& objects = UsualLayout())
  {
    // The HUD is built before the targets are set, so the tests rely on it reading the level's
    // targets when it needs them and not keeping them from construction.
    CHUD& hud = Build(objects);
    Level().TargetLow = 100;
    Level().TargetMedium = 200;
    Level().TargetHigh = 300;
    Level().starMarksSet = fixedStars;
    Level().starLowPosition = 0.3f;
    Level().starMedPosition = 0.6f;
    return hud;
  }
  // Updates until the coin bar rests; the number of updates.
  int RunCoinBar(CHUD& hud, float dt)
  {
    int updates = 0;
    // The limit keeps a bar that never comes to rest from hanging the run; the count then fails
    // the caller's check.
    while (hud.IsCoinBarAnimating() && updates < 1000) {
      hud.Update(dt);
      ++updates;
    }
    return updates;
  }
  // A payment takes three steps: the level's total, the queue entry and the signal that the coins
  // have arrived. Without the queue entry the signal leaves the bar where it is.
  void Collect(CHUD& hud, int total)
  {
    Level().total = total;
    hud.QueueCoinTotal(unsigned(total));
    hud.OnTableCoinsCollected();
  }
};

TEST_F(HUDBars, TheCoinBarFillFollowsItsSegmentsAndIsFullOnlyAtTheTopTarget)
{
  CHUD& hud = Ready();
  const struct {
    bool fixed;
    uint32_t coins;
    float fill;
  } cases[] = {{false, 0, 0.0f},     {false, 150, 0.5f},   {false, 299, 0.96f}, {false, 300, 1.0f},
               {false, 5000, 1.0f},  {true, 50, 0.15f},    {true, 100, 0.3f},   {true, 150, 0.45f},
               {true, 200, 0.6f},    {true, 250, 0.78f},   {true, 299, 0.9564f}, {true, 300, 1.0f}};
  for (const auto& c : cases) {
    Level().starMarksSet = c.fixed;
    EXPECT_NEAR(hud.GetCoinBarFill(c.coins), c.fill, 1e-4f) << c.fixed << " " << c.coins;
  }
  // With all targets at 0 even no coins reach the top target, so the bar is full and nothing is
  // divided by 0.
  Level().TargetLow = Level().TargetMedium = Level().TargetHigh = 0;
  EXPECT_FLOAT_EQ(hud.GetCoinBarFill(0), 1.0f);
}

// A marker stands at the left bound plus its share of the top target: -0.5 + 100 / 400 = -0.25.
// With a top target of 0 there is no such share, and the markers keep their places.
TEST_F(HUDBars, StarMarkersStandAtTheirTargetsAndAreLeftAloneWithoutATopTarget)
{
  CHUD& hud = Ready();
  // The bounds are 1 wide around x = 0.
  hud.PlaceStarMarkers(100, 200, 400);
  const float expected[] = {-0.25f, 0.0f, 0.5f};
  const char* names[] = {"Star1", "Star2", "Star3"};
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(Object(names[i])->GetOffset().x, expected[i], 1e-5f) << names[i];
  hud.PlaceStarMarkers(0, 0, 0);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(Object(names[i])->GetOffset().x, expected[i], 1e-5f) << names[i];
}

// The animation is counted in updates and not in seconds, so the same range holds from 1/120 s to
// 0.1 s. The rise ends at 150 / 300 = 0.5 and the fall at 60 / 300 = 0.2.
TEST_F(HUDBars, ARiseOrAFallReachesItsTargetInAboutThirtyToFortyUpdatesWhateverTheFrameTime)
{
  CHUD& hud = Ready();
  for (float dt : {1.0f / 120.0f, 1.0f / 30.0f, 0.1f}) {
    hud.ResetLevelDisplay();
    Collect(hud, 150);
    const int rise = RunCoinBar(hud, dt);
    EXPECT_GE(rise, 30) << dt;
    EXPECT_LE(rise, 40) << dt;
    EXPECT_NEAR(hud.GetCoinFill(), 0.5f, 1e-4f);
    EXPECT_NEAR(hud.GetCoinClip().visibleFraction, 0.5f, 1e-4f);
    Level().total = 60;
    dispatcher.Send(int(EUserEventType::LostCoins));
    const int fall = RunCoinBar(hud, dt);
    EXPECT_GE(fall, 30) << dt;
    EXPECT_LE(fall, 40) << dt;
    EXPECT_NEAR(hud.GetCoinFill(), 0.2f, 1e-4f);
    EXPECT_EQ(hud.GetRoleText("Text_Level_Target_Coins"), "60");
  }
}

// The text shows 40 although the level's total is already 120, because each collection counts up
// to the total queued for it and not to the newest one.
TEST_F(HUDBars, AnEmptyQueueLeavesTheBarAndTheOldestTotalIsCountedFirst)
{
  CHUD& hud = Ready();
  hud.OnTableCoinsCollected();
  EXPECT_FALSE(hud.IsCoinBarAnimating());
  EXPECT_EQ(hud.GetEmitter(Effect_CoinsGet, false)->m_iState, CEmitter::kPlaying) << "the effect plays anyway";
  Level().total = 120;
  hud.QueueCoinTotal(40);
  hud.QueueCoinTotal(120);
  hud.OnTableCoinsCollected();
  EXPECT_EQ(hud.GetRoleText("Text_Level_Target_Coins"), "40");
}

TEST_F(HUDBars, AStarReachedWhenARiseEndsSoundsOnceAndAFallBelowItResetsIt)
{
  CHUD& hud = Ready();
  // Reading the sounds also empties the record, so this call drops what building the HUD may have
  // played.
  Sounds();
  Collect(hud, 210);
  RunCoinBar(hud, 0.02f);
  // Both stars are passed in one rise to 210. The bar is already at rest, and these 0.4 s leave
  // room for sounds that follow it.
  for (int i = 0; i < 20; ++i)
    hud.Update(0.02f);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"SoundLoader.Play 39", "SoundLoader.Play 40"}));
  EXPECT_TRUE(hud.IsStarReached(0));
  EXPECT_TRUE(hud.IsStarReached(1));
  EXPECT_FALSE(hud.IsStarReached(2));
  // 220 passes no further target, so stars already reached must stay silent.
  Collect(hud, 220);
  RunCoinBar(hud, 0.02f);
  EXPECT_TRUE(Sounds().empty());
  // 150 lies between the first two targets: the first star stays and the second is taken back.
  Level().total = 150;
  dispatcher.Send(int(EUserEventType::LostCoins));
  RunCoinBar(hud, 0.02f);
  EXPECT_TRUE(hud.IsStarReached(0));
  EXPECT_FALSE(hud.IsStarReached(1));
  EXPECT_EQ(hud.GetStarEmitter(1)->m_iState, CEmitter::kPaused);
}

TEST_F(HUDBars, ResetLevelDisplayEmptiesTheQueueAndTheBar)
{
  CHUD& hud = Ready();
  Collect(hud, 250);
  RunCoinBar(hud, 0.05f);
  // This total is left in the queue on purpose. If the reset kept it, the collection at the end
  // would raise the new level's bar to the old level's coins.
  hud.QueueCoinTotal(290);
  Level().customers = 12;
  hud.ResetLevelDisplay();
  EXPECT_FLOAT_EQ(hud.GetCoinFill(), 0.0f);
  EXPECT_EQ(hud.GetCoinClip().visibleWidth, 0u);
  EXPECT_EQ(hud.GetRoleText("Text_Customers_Remaining"), "12");
  EXPECT_FALSE(hud.IsStarReached(0));
  hud.OnTableCoinsCollected();
  EXPECT_FALSE(hud.IsCoinBarAnimating()) << "the queue was emptied";
}

// Gives the player a level table and starts at level 1 with no experience. The HUD is built later
// by each test, so data changed before that is what it first shows.
class HUDExperience : public HUDBars {
protected:
  // 100 experience per level.
  void SetUp() override
  {
    HUDBars::SetUp();
    Tools::GameConfigXml config;
    for (int nr = 1; nr <= 6; ++nr)
      config.xpLevels.push_back({{"Nr", std::to_string(nr)}, {"XP", std::to_string(nr == 1 ? 0 : 100)}});
    SetConfig(config);
    data->xp = 0;
    data->xpLevel = 1;
  }
};

TEST_F(HUDExperience, TheXPRatioIsTheExperienceOverTheNextLevelsNeed)
{
  CHUD& hud = Build();
  EXPECT_FLOAT_EQ(game->GetXPRatio(), 0.0f);
  game->AddXP(40, false);
  EXPECT_FLOAT_EQ(game->GetXPRatio(), 0.4f);
  hud.RefreshXPBar();
  EXPECT_EQ(hud.GetRoleText("Text_XP"), "40/100");
}

// 250 points are two full levels and 50 points of the third. At 2 s a level that is 2 + 2 + 1 = 5
// s, or 50 updates of 0.1 s. The ticks fall on updates 1, 4, 7 and so on to 49, which makes 17.
TEST_F(HUDExperience, TwoLevelsAtOnceCountThroughTwoBarsStepByStep)
{
  CHUD& hud = Build();
  events.ids.clear();
  events.values.clear();
  game->AddXP(250, false);
  ASSERT_TRUE(hud.IsXPAnimating());
  Sounds();
  std::vector<std::string> levels{hud.GetRoleText("Text_XPLevel")};
  int updates = 0;
  while (hud.IsXPAnimating() && updates < 1000) {
    hud.Update(0.1f);
    ++updates;
    if (levels.back() != hud.GetRoleText("Text_XPLevel"))
      levels.push_back(hud.GetRoleText("Text_XPLevel"));
  }
  EXPECT_NEAR(updates, 50, 1) << "2 s a level";
  EXPECT_EQ(levels, (std::vector<std::string>{"1", "2", "3"}));
  std::vector<int> reached;
  for (size_t i = 0; i < events.ids.size(); ++i)
    if (events.ids[i] == int(EUserEventType::NewLevelReached))
      reached.push_back(events.values[i]);
  // The levels gained are 2 and 3, and the event's value is one higher than each.
  EXPECT_EQ(reached, (std::vector<int>{3, 4}));
  EXPECT_EQ(hud.GetRoleText("Text_XP"), "50/100");
  EXPECT_NEAR(hud.GetShownXPRatio(), 0.5f, 1e-4f);
  // The tick: at once, then whenever more than 0.25 s have passed (every
  // third update of 0.1 s).
  EXPECT_EQ(Sounds().size(), 17u);
}

// The bar is held while the flight effect is under way. After 6 updates the spark is at 0.75 of
// its second and the bar still waits, the seventh brings it to 0.875 and lets go, and the bar has
// moved by the eighth.
TEST_F(HUDExperience, AHeldBarWaitsUntilTheFlightEffectIsNearlyThere)
{
  CHUD& hud = Build();
  game->AddXP(50, false);
  hud.StopXPBarEffect();
  SEffectElement flight;
  flight.object = Object("XPEffect");
  flight.emitter = AcquireEffectEmitter(flight.object, flight.file);
  ASSERT_NE(flight.emitter, nullptr);
  flight.emitter->Restart();
  hud.SetUpgradeFlightEffect(&flight);
  // The spark runs one second.
  for (int i = 0; i < 6; ++i)
    hud.Update(0.125f);
  EXPECT_TRUE(hud.IsXPHeld());
  EXPECT_FLOAT_EQ(hud.GetShownXPRatio(), 0.0f);
  hud.Update(0.125f);
  EXPECT_FALSE(hud.IsXPHeld());
  hud.Update(0.125f);
  EXPECT_GT(hud.GetShownXPRatio(), 0.0f);
  // The HUD was given the address of a local element, so it has to let go of it before the test
  // returns.
  hud.SetUpgradeFlightEffect(nullptr);
}

// The HUD is built at level 4 and then told of level 2. A loss is not animated backwards: level
// and points are right straight after the event, with no update in between.
TEST_F(HUDExperience, FewerLevelsThanShownSetTheBarAtOnce)
{
  data->xpLevel = 4;
  CHUD& hud = Build();
  data->xpLevel = 2;
  data->xp = 30;
  dispatcher.Send(int(EUserEventType::LostXP));
  EXPECT_FALSE(hud.IsXPAnimating());
  EXPECT_EQ(hud.GetRoleText("Text_XPLevel"), "2");
  EXPECT_EQ(hud.GetRoleText("Text_XP"), "30/100");
}

// A step is the rate times the frame time, held between 1 and 100: 0.01 s gives 20, 0.1 s would
// give 200 but takes 100, and 0.0001 s would give 0.2 but takes 1. The shown text is the amount
// owned less what is still pending.
TEST_F(HUDBars, CountDownsStepAtTheirRateWithinOneAndTheMaximumStep)
{
  data->coins = 1000;
  CHUD& hud = Ready();
  hud.StartCoinCountDown(1000);
  // 2,000 a second.
  const struct {
    float dt;
    int pending;
  } steps[] = {{0.01f, 980}, {0.1f, 880}, {0.0001f, 879}, {0.02f, 839}};
  for (const auto& s : steps) {
    hud.Update(s.dt);
    EXPECT_EQ(hud.GetPendingCoins(), s.pending) << s.dt;
    EXPECT_EQ(hud.GetRoleText("Text_Coins"), std::to_string(1000 - s.pending));
  }
  // With the limit raised, one second would cover 2000 coins, but only the 839 left are taken, so
  // the count stops at 0 and does not go below it.
  hud.SetCoinCountDownMaxStep(1000);
  hud.Update(1.0f);
  EXPECT_EQ(hud.GetPendingCoins(), 0);
  EXPECT_EQ(hud.GetRoleText("Text_Coins"), "1000");
  // A small amount runs at the least rate, 20 gems a second.
  data->gems = 5;
  hud.StartGemCountDown(5);
  hud.Update(0.1f);
  EXPECT_EQ(hud.GetPendingGems(), 3);
  EXPECT_EQ(hud.GetRoleText("Text_Gems"), "2");
}

// An effect that is already playing is not started over: its progress is the same after the second
// call, while the stopped gem effect begins.
TEST_F(HUDBars, SpendAndEarnEffectsRestartOnlyWhenStopped)
{
  CHUD& hud = Ready();
  CEmitter* earned = hud.GetEmitter(Effect_CoinsEarned, true);
  CEmitter* gems = hud.GetEmitter(Effect_DiamondsEarned, true);
  hud.PlayEarnEffects(true, false);
  EXPECT_EQ(earned->m_iState, CEmitter::kPlaying);
  EXPECT_EQ(gems->m_iState, CEmitter::kStopped);
  hud.Update(0.5f);
  const float progress = earned->GetProgress();
  hud.PlayEarnEffects(true, true);
  EXPECT_FLOAT_EQ(earned->GetProgress(), progress) << "a playing effect runs on";
  EXPECT_EQ(gems->m_iState, CEmitter::kPlaying);
  hud.PlaySpendEffects(true, false);
  EXPECT_EQ(hud.GetEmitter(Effect_CoinsUsed, true)->m_iState, CEmitter::kPlaying);
}

// The two bars alone on a 200 x 100 headless screen (50 pixels a unit): each
// fill a white sprite exactly over its bounds, one unit wide (columns 75 to
// 125), the XP bar's above the coin bar's.
class HUDBarPixels : public HUDExperience {
protected:
  void SetUp() override
  {
    HUDExperience::SetUp();
    screen.Start(TestDir(), *Manager(), 200, 100);
  }
  void TearDown() override
  {
    screen.EndFrame();
    HUDExperience::TearDown();
    HeadlessGameScreen::Reset();
  }
  static Tools::SLayoutObject Fill(const char* name, const char* type, const char* role, const char* offset)
  {
    return Tagged(Child("Sprite2D", 1, name, {{"Size", "Vector2", "1;0.1"}, {"Offset", "Vector2", offset}}), type,
                  role);
  }
  // The first lit column of the clip's middle row and how many are lit.
  static std::pair<int, int> LitRun(const SScissorRect& clip)
  {
    // The middle row keeps clear of the upper and lower edges, where rounding decides whether a
    // pixel is lit.
    const int row = int(clip.y + clip.height / 2);
    int first = -1, lit = 0;
    for (int x = 0; x < 200; ++x)
      if ((HeadlessGameScreen::Pixel(x, row) & 0xFFFFFF) == 0xFFFFFF) {
        first = first < 0 ? x : first;
        ++lit;
      }
    // The first column is -1 when nothing is lit, as for an empty bar.
    return {first, lit};
  }

  HeadlessGameScreen screen;
};

// At 50 pixels a unit a full bar is 50 columns. 40 of 100 points light 20 of them and 150 of 300
// coins light 25. One column of tolerance covers the rounding of the clip edge.
TEST_F(HUDBarPixels, EachBarIsClippedAtItsFillsColumn)
{
  CHUD& hud = Ready(false, {Fill("XPFill", "HUD_General", "XP_FillBar", "0;0.7"),
                            Bounds("XP_FillBounds", "HUD_General", "0;0.7"),
                            Fill("CoinFill", "HUD_Game", "Coins_FillBar", "0;0.5"),
                            Bounds("Coins_FillBounds", "HUD_Game", "0;0.5")});
  game->m_iCurrentAppStateKind = GameScreen;
  hud.SetScreenMode(GameScreen, false);
  for (const char* name : {"XPFill", "CoinFill"}) {
    auto* sprite = static_cast<Ulmara::Layout::CSpriteObject*>(Object(name));
    sprite->SetImageSource(new WhitePicture(screen.sprites.white.get()));
    sprite->Update();
  }
  dispatcher.Send(int(EUserEventType::LanguageChanged)); // the parts read their pictures again
  // Rising: the coin bar climbs as tables pay. 100 XP a level; coin
  // targets 100, 200 and 300.
  const struct {
    int xp, coins;
    int xpColumns, coinColumns;
  } cases[] = {{0, 0, 0, 0}, {20, 60, 10, 10}, {40, 150, 20, 25}, {90, 300, 45, 50}};
  for (const auto& c : cases) {
    data->xp = c.xp;
    hud.RefreshXPBar();
    // With no coins there is nothing to collect, and the first case draws the coin bar as it was
    // built.
    if (c.coins > 0) {
      Collect(hud, c.coins);
      RunCoinBar(hud, 0.1f);
    }
    // The target is cleared so that only pixels drawn for this case are counted.
    Zarn::Render::ClearRenderTarget();
    hud.Render();
    const auto [xpFirst, xpLit] = LitRun(hud.GetXPClip());
    const auto [coinFirst, coinLit] = LitRun(hud.GetCoinClip());
    EXPECT_NEAR(xpLit, c.xpColumns, 1) << c.xp;
    EXPECT_NEAR(coinLit, c.coinColumns, 1) << c.coins;
    if (c.xp > 0) {
      EXPECT_EQ(xpFirst, 75) << "cut on the right only";
      EXPECT_EQ(coinFirst, 75);
    }
  }
}

} // namespace
