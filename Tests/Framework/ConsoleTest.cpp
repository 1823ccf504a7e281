/*
 * Exercises the console without drawing it: printed lines and their measured sizes, command
 * completion and execution, scrolling and cursor blinking. Lines are kept newest first, so index 0
 * is the last one printed. Typed text builds up a command line, which a line feed executes and a
 * space can complete or replace with the last command. Line sizes come from the font passed at
 * construction, so the fixture keeps that font alive for as long as the console.
 */
#include "Framework/Core/Debug/Console/ulConsole.h"
#include "Tests/Common/DiskVolume.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Common/TestFont.h"
#include "ZarN/Font.h"

#include <cmath>
#include <gtest/gtest.h>

#include <string>

using namespace Ulmara;

namespace {

class ConsoleTest : public ::testing::Test {
protected:
  // Members are built in this order and destroyed in reverse: the volume must exist before the
  // font is loaded, and the console, which is given a pointer to the font, has to go first.
  ScopedDiskVolume disk;
  const std::string dir = MakeTestDir("console");
  std::unique_ptr<CFont> loaded = LoadBoxFont(dir, dir + "/Box.fnt", false);
  CFont& font = *loaded;
  Console console{&font};
};

} // namespace

TEST_F(ConsoleTest, KeepsTheNewestTwoThousandLines)
{
  // Prints 2001 lines, "0" to "2000", one more than is kept.
  for (int i = 0; i <= 2000; ++i)
    console.Print(std::to_string(i).c_str());
  ASSERT_EQ(console.GetLines().size(), 2000u);
  EXPECT_EQ(console.GetLines().front().text, "2000");
  EXPECT_EQ(console.GetLines().back().text, "1"); // "0" fell out
  console.Clear();
  EXPECT_TRUE(console.GetLines().empty());
  EXPECT_FLOAT_EQ(console.GetScrollableHeight(), 0.0f);
}

TEST_F(ConsoleTest, LinesAreMeasuredWithTheFontAtTheConsoleSize)
{
  // Setting the size to the font's own line height makes the scale 1, so the console's numbers are
  // the font's divided by 256.
  console.SetFontSize(font.m_fLineHeight); // scale 1
  console.Print("abcd");
  const Console::SLine& line = console.GetLines().front();
  float width = 0.0f, height = 0.0f;
  font.GetTextSize("abcd", 0, &width, &height);
  EXPECT_FLOAT_EQ(line.width, width / 256.0f);
  EXPECT_FLOAT_EQ(line.height, height / 256.0f);
  EXPECT_FLOAT_EQ(console.GetLineHeight(), height / 256.0f);
  EXPECT_GT(line.height, 0.0f);
}

TEST_F(ConsoleTest, TextIsKeptAsItIsAndCutAt1023Characters)
{
  // The text is not treated as a format string; otherwise %s, %d and %n would read or write
  // through arguments that were never passed.
  console.Print("%s %d %n");
  EXPECT_EQ(console.GetLines().front().text, "%s %d %n");
  console.Print(std::string(3000, 'x').c_str());
  EXPECT_EQ(console.GetLines().front().text.size(), 1023u);
}

TEST_F(ConsoleTest, SuggestsAndCompletesTheFirstCommandInCaseInsensitiveOrder)
{
  console.RegisterCommand("Console", "PrintHelp", "");
  // Registered after PrintHelp but sorted before it, so the suggestion for "pri" comes from Print.
  console.RegisterCommand("Console", "Print", "<text>");
  console.RegisterCommand("System", "quit", "");
  console.Type("pri");
  // One space for each character already typed, then the rest of the name: three spaces and "nt".
  EXPECT_EQ(console.GetSuggestion(), "   nt");
  // With a match, the space completes the command in its registered spelling, so "pri" becomes
  // "Print ".
  console.Type(" ");
  EXPECT_EQ(console.GetCommandLine(), "Print ");
  EXPECT_EQ(console.GetSuggestion(), "");

  // Running an empty command also clears the input line, so the next Type starts afresh.
  console.ExecuteCommand("");
  console.Type("Q");
  EXPECT_EQ(console.GetSuggestion(), " uit");
  console.Type("x");
  EXPECT_EQ(console.GetSuggestion(), "");
  console.Type(" "); // nothing matches: the line keeps its space
  EXPECT_EQ(console.GetCommandLine(), "Qx ");
}

TEST_F(ConsoleTest, ALineFeedExecutesAndASpaceRecallsTheLastCommand)
{
  // The carriage return is dropped and the line feed executes, so neither ends up in the stored
  // command.
  console.Type("say \"hello there\" 'x y'\r\n");
  EXPECT_EQ(console.GetCommandLine(), "");
  EXPECT_EQ(console.GetLastCommand(), "say \"hello there\" 'x y'");
  ASSERT_EQ(console.GetLines().size(), 2u);
  // The echo is printed before the reply and therefore sits behind it at index 1.
  EXPECT_EQ(console.GetLines()[1].text, ">say \"hello there\" 'x y'");
  EXPECT_EQ(console.GetLines()[0].text, "Do not use framework console, please.");
  EXPECT_EQ(console.GetLines()[0].severity, Console::kSeverityError);

  // On an empty input line there is nothing to complete, so the space brings back the last
  // command, quotes included.
  console.Type(" ");
  EXPECT_EQ(console.GetCommandLine(), "say \"hello there\" 'x y'");

  console.ExecuteCommand("");
  EXPECT_EQ(console.GetLines().size(), 2u); // an empty line runs nothing
  console.ExecuteCommand(nullptr);
  EXPECT_EQ(console.GetLines().size(), 2u);
}

TEST_F(ConsoleTest, HelpListsItsTextAndTheConsoleAndSystemGroups)
{
  console.RegisterCommand("Console", "Clear", "");
  console.RegisterCommand("System", "Gone", "");
  console.RegisterCommand("System", "Quit", "[code=0]");
  console.PrintHelp();
  std::vector<std::string> lines;
  // Walked from the back to get the lines in the order they were printed.
  for (auto it = console.GetLines().rbegin(); it != console.GetLines().rend(); ++it)
    lines.push_back(it->text);
  // Nine lines of help text, then a heading and a closing rule for each group around its one and
  // two commands: 9 + 3 + 4 = 16.
  ASSERT_EQ(lines.size(), 9u + 3u + 4u);
  EXPECT_EQ(lines[0], " - Console help - ");
  EXPECT_EQ(lines[8], "------------------------------------");
  // Each entry is the name, a space and the arguments, so a command without arguments ends in a
  // space.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 9, lines.end()),
            (std::vector<std::string>{" - Console commands - ", "Clear ", "------------------------------------",
                                      " - System commands - ", "Gone ", "Quit [code=0]",
                                      "------------------------------------"}));
}

TEST_F(ConsoleTest, FontSizesAtOrBelowZeroAreIgnored)
{
  console.SetFontSize(20.0f);
  const float lineHeight = console.GetLineHeight();
  console.SetFontSize(0.0f);
  console.SetFontSize(-3.0f);
  EXPECT_FLOAT_EQ(console.GetFontSize(), 20.0f);
  EXPECT_FLOAT_EQ(console.GetLineHeight(), lineHeight);
  // Line height grows in proportion to the font size: from 20 to 40 it doubles.
  console.SetFontSize(40.0f);
  EXPECT_FLOAT_EQ(console.GetLineHeight(), lineHeight * 2.0f);
}

TEST_F(ConsoleTest, ScrollingStaysBetweenNewestAndOldest)
{
  console.ScrollLineUp();
  EXPECT_FLOAT_EQ(console.GetScrollPosition(), 0.0f); // nothing to scroll
  console.SetWindowSize(1.0f, 0.5f);
  for (int i = 0; i < 100; ++i)
    console.Print("line");
  const float scrollable = console.GetScrollableHeight();
  ASSERT_GT(scrollable, 0.0f);
  console.ScrollLineUp();
  // The position is a fraction of the scrollable height, 0 at the newest line and 1 at the oldest,
  // so one line moves it by line height / scrollable height.
  EXPECT_FLOAT_EQ(console.GetScrollPosition(), console.GetLineHeight() / scrollable);
  console.Scroll(1000.0f);
  EXPECT_FLOAT_EQ(console.GetScrollPosition(), 1.0f);
  console.ScrollPageDown();
  EXPECT_LT(console.GetScrollPosition(), 1.0f);
  console.Scroll(-1000.0f);
  EXPECT_FLOAT_EQ(console.GetScrollPosition(), 0.0f);
  console.ScrollToTop();
  EXPECT_FLOAT_EQ(console.GetScrollPosition(), 1.0f);
  // Amounts that are no number leave the position alone.
  for (float bad : {NAN, INFINITY, -INFINITY}) {
    // Clamping alone would not do: -INFINITY would then land on 0, so such amounts have to be
    // dropped before they reach the position.
    console.Scroll(bad);
    EXPECT_FLOAT_EQ(console.GetScrollPosition(), 1.0f) << bad;
  }
}

TEST_F(ConsoleTest, ShowingClearsTheInputAndBlinksTheCursorWhileVisible)
{
  console.Type("abc");
  console.Update(1.0f);
  EXPECT_TRUE(console.GetCursorVisible()); // hidden window: no blinking
  console.Show();
  EXPECT_EQ(console.GetCommandLine(), "");
  // Elapsed time adds up between calls: 0.6 hides the cursor, a further 0.3 is not enough to
  // change it, and the next 0.3 brings it back.
  console.Update(0.6f);
  EXPECT_FALSE(console.GetCursorVisible());
  console.Update(0.3f);
  EXPECT_FALSE(console.GetCursorVisible());
  console.Update(0.3f);
  EXPECT_TRUE(console.GetCursorVisible());
}

