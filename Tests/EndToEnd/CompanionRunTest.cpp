// The companion's answers as a player meets them: the update question once
// the map has loaded, when the companion says an update exists, and the
// newsletter mail sent from a locked restaurant's unlock dialog, with the
// finger and with the mouse.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// No desktop: the program only logs the addresses it would open.
const std::vector<std::pair<std::string, std::string>> kNoDesktop = {
    {"LANGUAGE", "en"}, {"LC_ALL", ""}, {"LANG", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};

size_t Count(const std::string& text, const std::string& part)
{
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
    ++count;
  return count;
}

SRun RunWithoutDesktop(const std::string& dir, const std::vector<std::string>& arguments)
{
  return RunCommand(HeadlessCommand(dir, arguments), dir, kNoDesktop);
}

TEST(CompanionRun, TheUpdateQuestionIsAskedOnceTheMapHasLoadedWhenAnUpdateExists)
{
  const std::string question =
      "Update available\nA new version of Saucepan Rush is waiting in the store. Update now?\n";
  const struct {
    const char* answers;
    size_t asked;
  } cases[] = {{"", 0}, {"update-available=yes\n", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answers);
    const std::string dir = MakeTestDir("CompanionUpdate");
    std::filesystem::create_directories(dir + "/data");
    std::ofstream(dir + "/data/companion-answers") << c.answers;
    const SRun run = RunWithoutDesktop(
        dir, {"--frames", kOnTheMap, "--screenshot", dir + "/map.png", "--input", WriteInput(dir, SkipLogos())});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;
    EXPECT_EQ(Count(run.err, question), c.asked) << run.err;
    // Headless, the question takes its first answer: the store's product
    // page, or the no-internet message where there is no route out.
    if (c.asked)
      EXPECT_LE(Count(run.err, "OpenUrl: ms-windows-store:pdp?PFN="), 1u);
    else
      EXPECT_EQ(Count(run.err, "OpenUrl: "), 0u);
    // The map was drawn behind it.
    EXPECT_TRUE(std::filesystem::exists(dir + "/map.png"));
  }
}

// The map's merchandise button and the merchandise dialog's title.
constexpr SPoint kMerchandiseButton{122, 194}, kMerchandiseTitle{640, 184};
bool IsMerchandiseFace(const SRgba& p) { return p.r > 130 && p.b > 190 && p.g < 120; }

// The companion answers that no update exists, names a merchandise shop and
// awards points. The map shows its merchandise button, which the mouse
// opens; the awarded coins are told and counted. The window is then
// minimised and restored, and the record keeps the coins.
TEST(CompanionRun, TheNamedShopShowsTheMerchandiseButtonAndThePauseKeepsTheAwardedCoins)
{
  const std::string dir = MakeTestDir("CompanionShop");
  std::filesystem::create_directories(dir + "/data");
  // "https://shop.example" in Base64.
  std::ofstream(dir + "/data/companion-answers")
      << "update-available=no\nshop={\"shop\": \"aHR0cHM6Ly9zaG9wLmV4YW1wbGU=\", \"v\": [1, 2.5, true, null]}\n"
         "points=pts 25 0\n";
  CPlayScript play(SkipLogos());
  play.Shot(150, dir + "/map.png");
  play.Click(160, kMerchandiseButton);
  play.Shot(210, dir + "/merchandise.png");
  play.Page(212, "hide");
  play.Page(220, "show");
  const SRun run = RunWithoutDesktop(dir, {"--frames", "230", "--input", WriteInput(dir, play.Text())});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  EXPECT_EQ(Count(run.err, "Update available"), 0u) << run.err;
  EXPECT_EQ(Count(run.err, "OpenUrl: "), 0u) << run.err;
  EXPECT_EQ(Count(run.err, "You received 25 coins."), 1u) << run.err;
  EXPECT_TRUE(AnyPixelNear(dir + "/map.png", kMerchandiseButton.x, kMerchandiseButton.y, IsMerchandiseFace));
  EXPECT_TRUE(HasDarkTextNear(dir + "/merchandise.png", kMerchandiseTitle.x, kMerchandiseTitle.y));
  auto record = std::make_unique<Ovenfly::SSaveData>();
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  EXPECT_EQ(record->coins, 25u);
}

// The map dragged to the left by 400 pixels: the second restaurant's sale
// button, then its unlock dialog's newsletter button and caption, left of
// the buy button.
constexpr SPoint kMailDragFrom{1000, 300}, kMailDragTo{600, 300};
constexpr SPoint kMailForSale{960, 540};
constexpr SPoint kMailButton{478, 458};
constexpr SPoint kMailCaption{478, 418};

TEST(CompanionRun, TheNewsletterMailIsSentFromTheUnlockDialogByFingerAndMouse)
{
  const std::string link = "OpenUrl: mailto:newsletter@example.org?subject=Saucepan%20Rush%20newsletter&body="
                           "Please%20sign%20me%20up%20for%20the%20Saucepan%20Rush%20newsletter.%0ADeviceID%3A%20";
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "finger");
    const std::string dir = MakeTestDir(mouse ? "CompanionMailMouse" : "CompanionMailFinger");
    // Level 3 puts the second restaurant on sale.
    ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) {
      EXPECT_EQ(record.unlockDialogFlag, 0);
      record.xpLevel = 3;
      record.xp = 300;
    }));

    CPlayScript play(SkipLogos());
    play.Drag(160, kMailDragFrom, kMailDragTo);
    play.Tap(240, kMailForSale);
    play.Shot(280, dir + "/offer.png");
    play.Tap(290, kMailButton);
    const std::string script = mouse ? WithMouse(play.Text()) : play.Text();
    const SRun run = RunWithoutDesktop(
        dir, {"--frames", "320", "--screenshot", dir + "/mailed.png", "--input", WriteInput(dir, script)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;

    EXPECT_TRUE(HasDarkTextNear(dir + "/offer.png", kMailCaption.x, kMailCaption.y));
    ASSERT_EQ(Count(run.err, link), 1u) << run.err;
    EXPECT_NE(run.err.find("%2C%20GameID%3A%2053%2C%20Language%3A%20en"), std::string::npos) << run.err;
    // The dialog stays open over the map, and the record says subscribed
    // though the run ends half a second later, before the autosave's two
    // seconds have passed.
    EXPECT_TRUE(HasDarkTextNear(dir + "/mailed.png", kMailCaption.x, kMailCaption.y));
    auto record = std::make_unique<Ovenfly::SSaveData>();
    ASSERT_TRUE(ReadGameRecord(dir, *record));
    EXPECT_EQ(record->unlockDialogFlag, 1);
  }
}

} // namespace
