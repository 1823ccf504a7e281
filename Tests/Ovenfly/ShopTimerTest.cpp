/*
 * Tests the shop's countdown on a clock the tests move by hand. An end time and the current time
 * are split into days, hours, minutes and seconds; from one day on the timer fills the long text,
 * below that the short one, and after the end it hides both. SetEndTime already updates the
 * visibility, while Update follows the moving clock.
 */
#include <gtest/gtest.h>

#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Src/Dialogs/Shop/ovShopTimer.h"
#include "Tests/Ovenfly/GameDataTestSupport.h"

namespace {

using Ovenfly::Shop::CShopTimer;
namespace L = Ulmara::Layout;

// Times are in milliseconds. The fixed start value keeps the results independent of the real
// clock.
constexpr uint64_t kShopTimerNow = 1'700'000'000'000ull;
constexpr uint64_t kShopTimerSecond = 1000, kShopTimerMinute = 60 * kShopTimerSecond,
                   kShopTimerHour = 60 * kShopTimerMinute, kShopTimerDay = 24 * kShopTimerHour;

TEST(ShopTimer, SplitsTheTimeLeftIntoDaysHoursMinutesAndSeconds)
{
  // One second less than a day is 86,399,000 ms and splits into 23:59:59. With 999 ms left all
  // fields are 0 and yet the timer is not done, so the fields alone cannot tell the end.
  const struct {
    uint64_t left;
    int days, hours, minutes, seconds;
    bool done;
  } cases[] = {{kShopTimerDay + 5 * kShopTimerMinute, 1, 0, 5, 0, false},
               {kShopTimerDay - kShopTimerSecond, 0, 23, 59, 59, false},
               {999, 0, 0, 0, 0, false},
               {0, 0, 0, 0, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left);
    const CShopTimer::SRemaining left = CShopTimer::Split(kShopTimerNow + c.left, kShopTimerNow);
    EXPECT_EQ(left.days, c.days);
    EXPECT_EQ(left.hours, c.hours);
    EXPECT_EQ(left.minutes, c.minutes);
    EXPECT_EQ(left.seconds, c.seconds);
    EXPECT_EQ(left.done, c.done);
  }
  // An end before now must be recognized before subtracting, since the unsigned difference would
  // wrap to a huge time left.
  EXPECT_TRUE(CShopTimer::Split(kShopTimerNow - 1, kShopTimerNow).done);
}

class ShopTimerTexts : public ::testing::Test {
protected:
  void SetUp() override
  {
    shortText.SetTextSource(new L::CPlainText("--"));
    longText.SetTextSource(new L::CPlainText("%d days %d h %d min %s"));
    // The lambda reads the member at each call, so changing now moves the timer's clock.
    timer.SetClock([this] { return now; });
    timer.SetShortText(&shortText);
    timer.SetLongText(&longText);
  }
  static std::string Shown(const L::CTextObject& text) { return text.GetText() ? text.GetText() : ""; }

  uint64_t now = kShopTimerNow;
  L::CTextObject shortText{nullptr};
  L::CTextObject longText{nullptr};
  // Declared after the two texts it points to, so it is destroyed before them.
  CShopTimer timer{"%02d:%02d:%02d"};
};

TEST_F(ShopTimerTexts, ShowsTheShortFormBelowOneDayAndTheLongPhraseFromOneDayOn)
{
  // With no end time yet the raw phrase and its placeholders must not be seen.
  EXPECT_EQ(Shown(longText), "");
  timer.SetEndTime(kShopTimerNow + kShopTimerDay + 5 * kShopTimerMinute);
  timer.Update(0.0f);
  EXPECT_TRUE(longText.IsVisible());
  EXPECT_FALSE(shortText.IsVisible());
  // Only the phrase's numbers are filled; anything else stays as written.
  EXPECT_EQ(Shown(longText), "1 days 0 h 5 min %s");
  // One day and 5 minutes less 5 minutes and 1 second leaves 23:59:59, just under the limit, so
  // the two texts change places.
  now += 5 * kShopTimerMinute + kShopTimerSecond;
  timer.Update(0.0f);
  EXPECT_FALSE(longText.IsVisible());
  EXPECT_TRUE(shortText.IsVisible());
  EXPECT_EQ(Shown(shortText), "23:59:59");
}

// The demo's long countdown is a phrase of the shop's dictionary: a language
// chosen while the shop shows it reaches the countdown at its next tick.
class ShopTimerLanguages : public GameDataTest {};

TEST_F(ShopTimerLanguages, ALanguageChosenWhileTheTimerRunsReachesItsNextTick)
{
  Ulmara::CResourceDictionary* words = LoadDictionaryIn(
      "ShopTimes", {{"en", {{"SHOP_ENDS", "%d days %d h"}}}, {"de", {{"SHOP_ENDS", "%d Tage %d Std."}}}});
  L::CTextObject longText{nullptr};
  // The text comes from the dictionary through its key. The timer has to take the phrase anew at
  // each tick; a copy kept from the first one would stay English.
  longText.SetTextSource(new L::CPhraseText(words, "SHOP_ENDS"));
  uint64_t now = kShopTimerNow;
  CShopTimer timer{"%02d:%02d:%02d"};
  timer.SetClock([&now] { return now; });
  timer.SetLongText(&longText);
  timer.SetEndTime(kShopTimerNow + 2 * kShopTimerDay + 3 * kShopTimerHour);
  timer.Update(0.0f);
  EXPECT_STREQ(longText.GetText(), "2 days 3 h");
  ChangeLanguage("de");
  timer.Update(0.0f);
  EXPECT_STREQ(longText.GetText(), "2 Tage 3 Std.");
  // Puts the language back, so that the German choice does not stay behind this test.
  ChangeLanguage("en");
}

TEST_F(ShopTimerTexts, ExpiryHidesTheTimerAndALaterEndTimeBringsItBack)
{
  timer.SetEndTime(kShopTimerNow + kShopTimerSecond);
  EXPECT_FALSE(timer.HasExpired());
  // The clock now equals the end time exactly, and that already counts as expired.
  now += kShopTimerSecond;
  timer.Update(0.0f);
  EXPECT_TRUE(timer.HasExpired());
  EXPECT_FALSE(shortText.IsVisible());
  EXPECT_FALSE(longText.IsVisible());
  // No Update follows before the checks, so setting the time must by itself bring the text back.
  timer.SetEndTime(now + kShopTimerHour);
  EXPECT_FALSE(timer.HasExpired());
  EXPECT_TRUE(shortText.IsVisible());
  // An end time of 0, or of now, hides it at once.
  for (const uint64_t end : {uint64_t(0), now}) {
    timer.SetEndTime(end);
    EXPECT_TRUE(timer.HasExpired());
    EXPECT_FALSE(shortText.IsVisible());
    // Shows the timer again, so that the next end time has something to hide.
    timer.SetEndTime(now + kShopTimerHour);
  }
}

} // namespace
