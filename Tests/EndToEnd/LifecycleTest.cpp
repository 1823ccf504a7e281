// The program hidden, suspended, resumed and shown again mid-run.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/ProgramRun.h"

#include <gtest/gtest.h>

namespace {

// The screenshots are compared as whole files, not by pixel positions: equal ones mean the picture
// stood still from frame 20 to 60, different ones that it had moved on by 140.
TEST(ProgramLifecycle, AHiddenAndSuspendedRunDrawsNothingUntilShownAgainAndEndsWell)
{
  const std::string dir = MakeTestDir("Lifecycle");
  // Each screenshot holds the last frame presented before its pass.
  const std::string script = "20 screenshot " + dir + "/before.png\n"
                             "20 hide\n"
                             "60 screenshot " + dir + "/hidden.png\n"
                             "60 suspend\n"
                             "61 resume\n"
                             "62 deactivate\n"
                             "63 activate\n"
                             "64 show\n"
                             "140 screenshot " + dir + "/after.png\n";
  // The 150 frames outlast the script's last line, at 140, so the run ends by its own frame count.
  const SRun run = RunHeadless(dir, {"--frames", "150", "--input", WriteInput(dir, script)});
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string before = ReadText(dir + "/before.png"), hidden = ReadText(dir + "/hidden.png"),
                    after = ReadText(dir + "/after.png");
  // Two screenshots that both read as empty would pass the equality below.
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(hidden, before) << "no frame while hidden";
  EXPECT_NE(after, hidden) << "frames again once shown";
}

} // namespace
