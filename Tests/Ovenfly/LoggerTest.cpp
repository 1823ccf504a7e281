/*
 * Checks the logger's text through an in-memory output, file lookup and stored settings.
 * GameLogger fixes the clock before each of its tests and the base fixture undoes that afterwards;
 * the settings test changes the global data folder itself and sets it back at its end.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Platform/System/Clock.h"
#include "Src/Game/ovLocalSettings.h"
#include "Src/Game/ovLogger.h"
#include "Tests/Ovenfly/LoggerCapture.h"
#include "Platform/System/DataFolder.h"
#include "Src/Game/ovResources.h"
#include "Tests/Common/DataFileFixture.h"

namespace {

using namespace Ovenfly;
using Ovenfly::Logging::Logger;
using Ovenfly::Logging::StringOutput;

class GameLogger : public LoggerCapture {
protected:
  void SetUp() override { Capture(3, 4, 5); }
};

TEST_F(GameLogger, LinesCarryTimeStampIndentAndNewLine)
{
  Logger& logger = Logger::Instance();
  // An empty text and a null one both leave no trace, not even a line end.
  logger.Write("");
  logger.Write(nullptr);
  EXPECT_EQ(output->GetText(), "");

  // A new output stays disabled until its flag is set, so this one receives nothing while the
  // captured one fills.
  auto* silent = new StringOutput;
  logger.AddOutput(silent);
  logger.Indent();
  logger.Indent();
  logger.WriteTimestamp();
  logger.Write("wallet ready");
  logger.Unindent();
  logger.Unindent();
  // One Unindent more than there were Indents: the depth stops at 0 instead of going negative.
  logger.Unindent();
  EXPECT_EQ(logger.GetIndent(), 0);
  // Entries print in key order, so a comes before b although b is given first. The counter is the
  // largest unsigned 64-bit value, which a signed conversion would print as -1.
  logger.WriteMap({{"b", "2"}, {"a", "1"}});
  logger.WriteCounters({{"requests", 18446744073709551615ull}});
  EXPECT_EQ(output->GetText(), "[03:04:05]\t\twallet ready\na : 1\nb : 2\nrequests : 18446744073709551615\n");
  EXPECT_EQ(silent->GetText(), "");
  output->Clear();
  EXPECT_EQ(output->GetText(), "");
}

TEST_F(GameLogger, AFullOutputRestartsAtALineBoundary)
{
  const std::string line(99, 'x');
  // 2,048 lines of 100 characters: 204,800, so the last line trims.
  for (int i = 0; i < 2047; ++i)
    Logger::Instance().Write(line);
  ASSERT_EQ(output->GetText().size(), 204700u);
  output->Write(0, std::string(99, 'y'));
  // 204,799 characters: no trim yet; the newline reaches the threshold.
  ASSERT_EQ(output->GetText().size(), 204799u);
  output->NewLine();
  // Cut after the newline that ends the line holding character 25,600.
  EXPECT_EQ(output->GetText().size(), 204800u - 25700u);
  EXPECT_EQ(output->GetText().front(), 'x');
  EXPECT_EQ(output->GetText().substr(output->GetText().size() - 100), std::string(99, 'y') + "\n");

  // With no newline past the trim position the cut is at that position.
  output->Clear();
  // One unbroken text reaches the threshold by itself: 25,601 characters go and 179,199 stay.
  output->Write(0, std::string(204800, 'z'));
  EXPECT_EQ(output->GetText().size(), 204800u - 25601u);
}

class GameFiles : public DataFileFixture {};

TEST_F(GameFiles, FileExistsThroughTheVirtualFileSystem)
{
  Write("Configs/here.xml", {'<', 'a', '/', '>'});
  EXPECT_TRUE(FileExists("Configs/here.xml"));
  EXPECT_FALSE(FileExists("Configs/missing.xml"));
  EXPECT_FALSE(FileExists(nullptr));
}

TEST(GameLocalSettings, EmptyKeysAreRefusedAndListsKeepTheirOrder)
{
  Platform::System::SetDataFolder(MakeTestDir("game_local_settings"));
  SetStoredValue("LastOfferPopupShownPriority", "2");
  SetStoredValue("b", "B");
  SetStoredValue("", "nothing");
  EXPECT_EQ(ReadLastOfferPopupPriority(), "2");
  // Refused and unknown keys still take their place as empty strings, so result i belongs to key
  // i.
  EXPECT_EQ(GetStoredValues({"b", "", "missing", "LastOfferPopupShownPriority"}),
            (std::vector<std::string>{"B", "", "", "2"}));
  RemoveStoredValue("b");
  EXPECT_EQ(GetStoredValue("b"), "");
  Platform::System::SetDataFolder("");
}

} // namespace
