// The support screen reached from the options, and its copied notice.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The path to the options as the options run takes it, then the options'
// support button and the support screen's copy button.
constexpr SPoint kSupportRunInfoInterior{802, 472}, kSupportRunMenuButton{42, 25}, kSupportRunOptions{496, 438};
constexpr SPoint kSupportRunSupport{550, 424}, kSupportRunCopy{496, 438};

TEST(SupportRun, TheOptionsSupportButtonOpensTheSupportScreenAndCopyItsNotice)
{
  const std::string dir = MakeTestDir("SupportRun");
  ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) { record.firstLevelCompleted = 1; }));
  CPlayScript script(SkipLogos());
  script.Tap(180, {kHouseX, kPlayY});
  script.Tap(300, kSupportRunInfoInterior);
  script.Tap(490, kSupportRunMenuButton);
  script.Tap(530, kSupportRunOptions);
  script.Tap(570, kSupportRunSupport);
  script.Shot(610, dir + "/support.png");
  script.Tap(620, kSupportRunCopy);
  script.Shot(660, dir + "/copied.png");
  const std::string input = WriteInput(dir, script.Text());
  const SRun run = RunHeadless(dir, {"--frames", "670", "--input", input});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  // The title and the version line of the support screen, then the notice's
  // text over it.
  EXPECT_TRUE(HasWhiteTextNear(dir + "/support.png", 640, 200)) << "the title";
  EXPECT_TRUE(HasWhiteTextNear(dir + "/support.png", 640, 316)) << "the version";
  EXPECT_TRUE(HasWhiteTextNear(dir + "/copied.png", 640, 294)) << "the notice";
}

} // namespace
