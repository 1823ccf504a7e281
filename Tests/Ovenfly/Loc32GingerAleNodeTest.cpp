/*
 * Checks the ginger-ale node, which keeps one drink animation per pair of tap and ingredient
 * levels and times its "Fill" against the tap's cooking time. The fixture registers the spine
 * loader, builds the tap and then the node, and hands the node sixteen drinks. Start brings the
 * node into its working state, after which the tests step Update in half seconds and read the
 * animation's clock. Other tests change the two levels to see which drink is current, or feed the
 * node drinks and a state it must reject.
 */
#include <algorithm>

#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Spine/ulResourceSpineAnim.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/System/Log.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Nodes/ovLoc32GingerAleNode.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/Loc7Support.h"
#include "Tests/Ovenfly/SpineFixture.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// A ginger-ale tap of four levels making its drink in 6 s, and a drink
// for every pair of tap and ingredient levels whose "Fill" lasts 8 s.
class Loc32GingerAle : public Loc7Kitchen {
protected:
  void SetUp() override
  {
    Loc7Kitchen::SetUp();
    game->m_iCurrentLocation = 32;
    // The loader has to be registered before the spine resource is loaded on the next line.
    Ulmara::CResourceManager::GetInstance()->AddLoader(new Ulmara::CResourceSpineAnim::CLoader(11));
    drinkSpine = LoadSpineResource(TestDir(), "GingerAle", {SpineClip("Fill", 8.0f), SpineClip("Idle", 1.0f)});
    ale = LevelledIngredient("GingerAle", 4, 0);
    Tools::ApparatusXml xml{{{"Name", "AleTap"}}};
    Levels(xml, 4, {{"PlaceCount", "1"}, {"CookingTime", "6"}});
    tap = Parse<NotingApparatus>(xml, int(EApparatusKind::Spawner));
    tap->m_pcBaseIngredient = ale;
    tap->SetUpgradeLevel(0, true);
    // The node gets a bare pointer to the tap, so the tap must exist first and outlive it;
    // TearDown releases them in the reverse order.
    node = std::make_unique<CLoc32GingerAleNode>("GingerAle_1", tap.get(), false);
    node->m_iPlace = 1;
    node->m_bShown = node->m_bActive = true;
    // Level pairs 0/0 to 3/3. The node has to file them by their properties, not by the order they
    // arrive in.
    for (int apparatus = 0; apparatus < 4; ++apparatus)
      for (int ingredient = 0; ingredient < 4; ++ingredient)
        node->AddDrinkObject(Drink(ingredient, apparatus));
  }
  void TearDown() override
  {
    node.reset();
    tap.reset();
    Loc7Kitchen::TearDown();
  }
  L::CSpineAnimObject* Drink(int ingredient, int apparatus)
  {
    auto* drink = Object<L::CSpineAnimObject>({}, {{"IngredientUpgrade", ingredient}, {"ApparatusUpgrade", apparatus}});
    drink->m_pAsset->SetValue(drinkSpine);
    // The asset is set first and then one update is run, so the drink is complete before the node
    // receives it.
    drink->Update();
    return drink;
  }
  // Puts a drink on the place and runs the frames that start its work.
  void Start()
  {
    // The update of 0 s lets the node handle being placed without using up cooking time, so the
    // full 6 s remain when the state becomes working.
    node->GetItemData().m_eNodeState = ITEM_NODE_PLACED;
    node->Update(kNowhere, 0.0f);
    node->GetItemData().m_eNodeState = ITEM_NODE_WORKING;
  }
  // Time on track 0 of the drink for the current levels; changing a level in between would read
  // another drink's clock.
  float FillTime() const { return node->CurrentDrink()->GetAnimation()->GetAnimationTime(0); }

  static constexpr Vector2 kNowhere{0.0f, 0.0f};
  Ulmara::CResourceBase* drinkSpine = nullptr;
  CIngredient* ale = nullptr;
  std::unique_ptr<NotingApparatus> tap;
  std::unique_ptr<CLoc32GingerAleNode> node;
};

// Of the 6 s, nine frames of 0.5 s use 4.5 and the drink stays frozen. The tenth reaches 5.0 and
// releases it, though its clock still reads 0. Frames eleven and twelve then advance it to 0.5 and
// 1.0, and at 6.0 the work ends with stage 2 and one Cooked event. So just 1 s of the 8 s clip is
// seen.
TEST_F(Loc32GingerAle, ThePausedDrinkStandsAtTheFirstFrameOfFillAndFillsInTheLastSecond)
{
  Start();
  node->StartFill();
  EXPECT_TRUE(node->CurrentDrink()->IsVisible());
  for (int frame = 1; frame < 10; ++frame) {
    node->Update(kNowhere, 0.5f);
    // Exact comparison is fine, as a paused clock adds nothing, and 0.5 has no rounding error in
    // binary.
    ASSERT_EQ(FillTime(), 0.0f) << "frame " << frame;
    ASSERT_TRUE(node->CurrentDrink()->m_bPaused);
  }
  node->Update(kNowhere, 0.5f); // 1 s left
  EXPECT_FALSE(node->CurrentDrink()->m_bPaused);
  EXPECT_EQ(FillTime(), 0.0f);
  node->Update(kNowhere, 0.5f);
  EXPECT_FLOAT_EQ(FillTime(), 0.5f);
  EXPECT_EQ(node->GetItemData().m_eNodeState, ITEM_NODE_WORKING);
  node->Update(kNowhere, 0.5f);
  EXPECT_FLOAT_EQ(FillTime(), 1.0f);
  EXPECT_EQ(node->GetItemData().m_eNodeState, ITEM_NODE_IDLE);
  EXPECT_EQ(node->GetItemData().m_iCookStage, 2);
  EXPECT_EQ(events.Ids(), std::vector<int>{int(EUserEventType::Cooked)});
}

// StartFill is left out, so the drink runs from the start. Frame ten crosses into the last second;
// a restart there would make the clock read 0.5 after frame eleven instead of 5.5.
TEST_F(Loc32GingerAle, ADrinkNeverPausedDoesNotRestartFill)
{
  Start();
  node->PlayDrinkAnimation("Fill", false);
  EXPECT_EQ(FillTime(), 0.0f);
  for (int frame = 0; frame < 11; ++frame)
    node->Update(kNowhere, 0.5f);
  EXPECT_FLOAT_EQ(FillTime(), 5.5f) << "the fill ran on through the last second";
  EXPECT_FALSE(node->CurrentDrink()->m_bPaused);
}

TEST_F(Loc32GingerAle, TheDrinkIsThatOfTheCurrentLevelsOfTapAndIngredient)
{
  struct Case {
    int apparatus;
    int ingredient;
  };
  // The pairs 0/3 and 2/1 would expose swapped indices, which equal levels can't show; 0/0 and 3/3
  // are the ends of the table.
  const Case cases[] = {{0, 0}, {0, 3}, {2, 1}, {3, 3}};
  for (const Case& c : cases) {
    tap->SetUpgradeLevel(c.apparatus, true);
    ale->SetUpgradeLevel(c.ingredient, true);
    L::CSpineAnimObject* drink = node->CurrentDrink();
    ASSERT_NE(drink, nullptr);
    EXPECT_EQ(GetPropertyApparatusUpgrade(drink), c.apparatus);
    EXPECT_EQ(GetPropertyIngredientUpgrade(drink), c.ingredient);
    // Hidden first, so that being visible afterwards can only come from SetDrinkVisible acting on
    // this same drink.
    drink->SetVisible(false);
    node->SetDrinkVisible(true);
    EXPECT_TRUE(drink->IsVisible());
  }
}

TEST_F(Loc32GingerAle, ADrinkWithoutBothLevelsIsLeftOutWithALogLine)
{
  Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
  L::CSpineAnimObject* before = node->CurrentDrink();
  struct Case {
    std::vector<std::pair<const char*, int>> levels;
    const char* line;
  };
  // The log line names the ingredient level before the apparatus level. A property that is absent
  // reads as -1, just like an explicit -1, and 4 is one past the last level.
  const Case cases[] = {{{{"ApparatusUpgrade", 0}}, "levels -1/0"},
                        {{{"IngredientUpgrade", -1}, {"ApparatusUpgrade", 0}}, "levels -1/0"},
                        {{{"IngredientUpgrade", 0}, {"ApparatusUpgrade", 4}}, "levels 0/4"}};
  for (const Case& c : cases) {
    LogLines().clear();
    node->AddDrinkObject(Object<L::CSpineAnimObject>({}, c.levels));
    const bool logged = std::any_of(LogLines().begin(), LogLines().end(),
                                    [&c](const std::string& line) { return line.find(c.line) != std::string::npos; });
    // An EXPECT, not an ASSERT: leaving the test here would skip the call below that removes the
    // global log sink.
    EXPECT_TRUE(logged) << c.line;
  }
  Platform::System::SetLogSink(nullptr);
  // The rejected drinks must not have displaced the one filed for levels 0/0.
  EXPECT_EQ(node->CurrentDrink(), before);
}

TEST_F(Loc32GingerAle, AStateAboveSixStopsTheProgram)
{
  // The state field takes a plain number, so a value outside the enum can be stored; the next
  // Update has to catch it.
  node->GetItemData().m_eNodeState = 7;
  SR_EXPECT_FATAL(node->Update(kNowhere, 0.1f), "BAD EItemNodeState");
}

} // namespace
