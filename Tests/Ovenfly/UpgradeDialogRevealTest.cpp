// A bought appliance upgrade is revealed by the level screen's next level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Src/AppStates/ovGame.h"
#include "Src/Game/ovLockedTableApparatusItem.h"
#include "Src/Game/ovUserEvents.h"
#include "Tests/Ovenfly/GameTestSupport.h"
#include "Tests/Ovenfly/UpgradeDialogSupport.h"

namespace {

using namespace Ovenfly;
using KitchenRow = SKitchenUpgradeRow;

// Joins the upgrade dialog's fixture to a level screen, so that a purchase made in the dialog can
// reach the level's list of pending reveals.
class UpgradeReveal : public UpgradeDialogTest {
protected:
  void SetUp() override
  {
    UpgradeDialogTest::SetUp();
    level = std::make_unique<CGame>(nullptr, nullptr);
    // The game gets a plain pointer; the fixture keeps ownership of the level.
    game->m_pGameState = level.get();
  }
  void TearDown() override
  {
    // The pointer is cleared before the level is destroyed, so the base's teardown does not meet a
    // dead game state.
    game->m_pGameState = nullptr;
    level.reset();
    UpgradeDialogTest::TearDown();
  }
  // A cover over the place that the appliance's upgrade level opens.
  CLockedTableApparatusItem* Cover(const char* apparatus, int upgrade)
  {
    auto sprite = std::make_unique<Ulmara::Layout::CSpriteObject>(nullptr);
    AddInt(*sprite, "ApparatusUpgrade", upgrade);
    sprite->SetVisible(true);
    // The cover takes the sprite's address before the sprite moves into objects. Moving the owning
    // pointer leaves the sprite where it is, so that address stays valid for as long as the
    // fixture lives.
    location->m_lockedTableObjects.push_back(std::make_unique<CLockedTableApparatusLayoutObj>(sprite.get(), apparatus));
    objects.push_back(std::move(sprite));
    return location->m_lockedTableObjects.back().get();
  }
  // The event pays for the upgrade, but the purchase is completed by later updates, so two frames
  // are run before a test looks at the pending reveals.
  void Buy(const char* name)
  {
    Select(name);
    dispatcher.Send(int(EUserEventType::PreUpgrade));
    dialog->Update(0.016f);
    dialog->Update(0.016f);
  }

  std::unique_ptr<CGame> level;
};

TEST_F(UpgradeReveal, ABoughtApplianceUpgradeIsRevealedWhenTheNextLevelIsSetUp)
{
  // The three purchases cost 100, 200 and 10 coins, 310 of the fixture's 1000, so none of them
  // ends in the shop prompt.
  Appliance("Grill", {{0, 0, 0}, {100, 0, 5}, {200, 0, 9}});
  Appliance("Oven", {{0, 0, 0}, {10, 0, 1}});
  Rows({{"Grill", KitchenRow::KIND_APPARATUS}, {"Oven", KitchenRow::KIND_APPARATUS}});
  CLockedTableApparatusItem* second = Cover("Grill", 1);
  CLockedTableApparatusItem* third = Cover("Grill", 2);

  Buy("Grill");
  ASSERT_EQ(events.Count(int(EUserEventType::Upgrade)), 1);
  EXPECT_EQ(level->GetPendingReveals(), std::vector<std::string>{"Grill"});
  EXPECT_FALSE(second->m_bActive) << "nothing runs on the restaurant screen";

  Buy("Grill");
  Buy("Oven");
  // The grill was bought twice but is listed once, in the place of its first purchase.
  EXPECT_EQ(level->GetPendingReveals(), (std::vector<std::string>{"Grill", "Oven"})) << "one reveal per appliance";

  // The grill stands at level 2 by now, so its single reveal has to start the covers of both level
  // 1 and level 2.
  level->StartPendingReveals();
  EXPECT_TRUE(second->m_bActive);
  EXPECT_TRUE(third->m_bActive);
  EXPECT_TRUE(level->GetPendingReveals().empty());
}

TEST_F(UpgradeReveal, AnApplianceTheRestaurantNoLongerHasRevealsNothing)
{
  Appliance("Grill", {{0, 0, 0}, {100, 0, 5}});
  CLockedTableApparatusItem* cover = Cover("Grill", 1);
  // A name without an appliance starts no cover, yet it still has to leave the list, or it would
  // wait there for good.
  level->RevealApparatusUpgrade("Gone");
  level->StartPendingReveals();
  EXPECT_FALSE(cover->m_bActive);
  EXPECT_FALSE(location->m_bRevealRunning);
  EXPECT_TRUE(level->GetPendingReveals().empty());
}

TEST_F(GameTest, TheNextLevelRevealsABoughtUpgradeOnceItsSceneIsSetUp)
{
  FakeApparatus* grill = Apparatus("Grill");
  grill->level = 1;
  const int index = location->GetApparatusIndex("Grill");
  // Ties save entry 2 to the grill, so the reveal's step for level 1 can be read back from that
  // entry at the end.
  Block().apparatus[2].saveIndex = index;
  Ulmara::Layout::CSpriteObject sprite(nullptr);
  AddInt(sprite, "ApparatusUpgrade", 1);
  location->m_lockedTableObjects.push_back(std::make_unique<CLockedTableApparatusLayoutObj>(&sprite, "Grill"));
  CLockedTableApparatusItem* cover = location->m_lockedTableObjects.back().get();
  RegisterLevelFiles();
  location->m_iLevelNr = 2;

  // The reveal is requested before the level is entered and so has to last through the whole
  // loading phase.
  level->RevealApparatusUpgrade("Grill");
  Enter();
  for (int frame = 0; frame < 3; ++frame)
    Frame();
  EXPECT_FALSE(cover->m_bActive) << "not while the restaurant loads";
  RunUntilShown();
  ASSERT_TRUE(level->IsSceneShown());
  EXPECT_TRUE(cover->m_bActive);
  EXPECT_EQ(Block().apparatus[2].upgradeSteps[1], 1);
  EXPECT_TRUE(level->GetPendingReveals().empty());
  // The cover was built on a sprite that lives on this function's stack, so it is dropped before
  // that sprite goes out of scope.
  location->m_lockedTableObjects.clear();
}

} // namespace
