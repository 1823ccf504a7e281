/*
 * Checks which messages the RVS console lets through, how it alters them and where they end up. A
 * message that passes the level threshold is formatted, stripped of its tags and handed to the
 * output hook; if the hook answers false, or none is set, the text goes to the platform log.
 */
#include <gtest/gtest.h>

#include "Platform/System/Log.h"
#include "RVS/Utils/BaseConsole.h"
#include "Tests/Common/LogLines.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using RVS::Utils::BaseConsole;

struct ConsoleHookLines {
  std::vector<std::pair<int, std::string>> lines;
  bool answer = true;
  BaseConsole::Output Hook()
  {
    // Captures this, so the struct must stay in place for as long as the console may still log.
    return [this](int level, const char* text) {
      lines.emplace_back(level, text);
      return answer;
    };
  }
};

TEST(RvsConsole, ThresholdDecidesWhichLevelsAreWritten)
{
  struct Case {
    int threshold;
    bool written[5];
  };
  // Levels 0 and 4 are written at every threshold, level 1 from threshold 1 on, levels 2 and 3
  // only at threshold 2.
  const Case cases[] = {
    {0, {true, false, false, false, true}},
    {1, {true, true, false, false, true}},
    {2, {true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    BaseConsole console;
    ConsoleHookLines hook;
    console.SetOutput(hook.Hook());
    // Threshold 1 is not set, so that its row tests the default.
    if (c.threshold != 1)
      console.SetLevel(c.threshold);
    for (int level = 0; level < 5; ++level)
      EXPECT_EQ(console.Log(level, "level %d", level), c.written[level]) << c.threshold << " " << level;
  }
  EXPECT_EQ(BaseConsole().GetLevel(), 1);
}

TEST(RvsConsole, TagsAreRemovedAfterFormatting)
{
  BaseConsole console;
  ConsoleHookLines hook;
  console.SetOutput(hook.Hook());
  // Formatting gives "<red>word</> and <green>split</>"; the green tag exists only after the
  // arguments are joined in.
  console.Log(RVS::Utils::kError, "<red>word</> and %s%s>split%s", "<", "green", "</>");
  ASSERT_EQ(hook.lines.size(), 1u);
  EXPECT_EQ(hook.lines[0].second, "word and split");
  EXPECT_EQ(hook.lines[0].first, RVS::Utils::kError);
}

TEST(RvsConsole, HookAnsweringFalseLetsTheTextThroughToTheLog)
{
  LogLines().clear();
  Platform::System::SetLogSink([](const char* line) { LogLines().push_back(line); });
  BaseConsole console;
  ConsoleHookLines hook;
  console.SetOutput(hook.Hook());
  console.Log(RVS::Utils::kConsole, "kept by the hook");
  hook.answer = false;
  console.Log(RVS::Utils::kConsole, "shared with the log");
  console.SetOutput(nullptr);
  console.Log(RVS::Utils::kConsole, "log only");
  // The sink is shared by the whole process, so it is removed before an ASSERT can leave the test
  // early.
  Platform::System::SetLogSink(nullptr);
  EXPECT_EQ(hook.lines.size(), 2u);
  ASSERT_EQ(LogLines().size(), 2u);
  EXPECT_NE(LogLines()[0].find("shared with the log"), std::string::npos);
  EXPECT_NE(LogLines()[1].find("log only"), std::string::npos);
}

TEST(RvsConsole, LongMessageIsCutAt16383Bytes)
{
  BaseConsole console;
  ConsoleHookLines hook;
  console.SetOutput(hook.Hook());
  console.Log(RVS::Utils::kError, "%s", std::string(20000, 'a').c_str());
  ASSERT_EQ(hook.lines.size(), 1u);
  EXPECT_EQ(hook.lines[0].second, std::string(16383, 'a'));
}

} // namespace
