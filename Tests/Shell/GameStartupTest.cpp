// The game's start-up: the aspect ratio it fits to the display; its end.
#include "Shell/GameStartup.h"
#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovRandom.h"
#include "Src/Registry/ovGameParts.h"
#include "Tests/Common/NullManagers.h"

#include <gtest/gtest.h>

#include <vector>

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

// Runs of a set number of frames draw the same numbers from the game's own
// generator every time, so their pictures repeat.
TEST(GameStartup, AFixedSeedRepeatsTheGamesOwnSequence)
{
  std::vector<int> first, second;
  SeedRandom(true);
  for (int i = 0; i < 4; ++i)
    first.push_back(Ovenfly::Random());
  Ovenfly::SeedRandom(99);
  SeedRandom(true);
  for (int i = 0; i < 4; ++i)
    second.push_back(Ovenfly::Random());
  EXPECT_EQ(first, second);
}

// A store that counts its deletions.
class CCountedStore : public Ovenfly::NullStore {
public:
  explicit CCountedStore(int& deleted) : m_deleted(deleted) {}
  ~CCountedStore() override { ++m_deleted; }

private:
  int& m_deleted;
};

// The end releases the game's parts as well when the run ends while the
// window is hidden and the game suspended.
TEST(GameStartup, TheEndReleasesTheGameAlsoWhileItsWindowIsHidden)
{
  for (bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "hidden" : "shown");
    int deleted = 0;
    Ovenfly::SGameParts parts;
    parts.store = [&deleted](Ovenfly::CGameData&) -> Ovenfly::IStore* { return new CCountedStore(deleted); };
    Ulmara::CEventDispatcher dispatcher;
    SGameStartup startup;
    startup.game = new Ovenfly::CGameData(&dispatcher, nullptr, nullptr,
                                          Ovenfly::Registry::WithRequiredParts(std::move(parts)));
    ASSERT_NE(startup.game->GetStore(), nullptr);
    if (hidden)
      startup.game->OnEnterBackground();
    EndGame(startup);
    EXPECT_EQ(startup.game, nullptr);
    EXPECT_EQ(deleted, 1);
  }
}

} // namespace
