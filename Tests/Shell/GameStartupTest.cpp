// The game's start-up: the aspect ratio it fits to the display.
#include "Shell/GameStartup.h"

#include <gtest/gtest.h>

namespace {

TEST(GameStartup, TheFittedAspectIsTheSameInBothOrientationsAndLiesBetween4to3And16to9)
{
  struct Case {
    float width, height, ratio;
  };
  const Case cases[] = {
      {2560, 1080, 16.0f / 9.0f}, // 21:9 is narrowed
      {1920, 1080, 16.0f / 9.0f},
      {1920, 1200, 1.6f},         // 16:10 is kept
      {1280, 1024, 4.0f / 3.0f},  // 5:4 is widened
      {1024, 1024, 4.0f / 3.0f},
      {1024, 768, 4.0f / 3.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(FitAspectRatio(c.width, c.height), c.ratio) << c.width << " x " << c.height;
    EXPECT_FLOAT_EQ(FitAspectRatio(c.height, c.width), c.ratio) << c.height << " x " << c.width << " (portrait)";
  }
}

} // namespace
