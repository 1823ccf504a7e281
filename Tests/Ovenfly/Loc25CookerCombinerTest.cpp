/*
 * Tests a stove whose plates each run a row of processing stages. An ingredient's rule says which
 * stage it starts and how long that cooks and burns; a tap serves the base ingredient, and
 * received or seasoned items start the next stage. Updates carry a row from processing to done or
 * cooked and then to spoiled, while the plate's item data follows with its cook stage, condition
 * and events.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "Framework/Resources/Effect/ulMagicEffectFile.h"
#include "Src/Apparatus/Location25/ovLoc25CookerCombiner.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovItemObject.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/Loc20Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::MagicParticles::CEmitter;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;
using Mech = CLoc25ProcessingMech;

constexpr Vector2 kStove{0.0f, 0.6f};
constexpr Vector2 kPlate1{-0.25f, 0.0f};

// A stage count of 2 and three rules: dough starts stage 0 and never
// spoils, taking the level's time; sauce finishes stage 1 in 1 s and burns
// 3 s after; salt has no stage. Level 0 cooks 4 s, level 1 6 s (burning
// 5 s later); both have two plates.
Tools::ApparatusXml StoveXml(std::vector<Tools::XmlAttributes> rules)
{
  Tools::ApparatusXml xml{{{"Name", "Stove"}, {"BaseIngredient", "Dough"}}, {{"Dish", "Pizza"}}};
  Tools::XmlNode input{"Input", {}, {}, {}};
  for (Tools::XmlAttributes& rule : rules)
    input.children.push_back({"Ingredient", std::move(rule), {}, {}});
  xml.extra = {input, {"ProcessingStages", {{"Count", "2"}}, {}, {}}};
  xml.upgrades = {{{"Level", "0"}, {"PlaceCount", "2"}, {"CookingTime", "4"}, {"BurnTime", "5"}},
                  {{"Level", "1"}, {"PlaceCount", "2"}, {"CookingTime", "6"}, {"BurnTime", "5"}}};
  return xml;
}

class Loc25Stove : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 25;
    dough = LevelledIngredient("Dough", 1, 0);
    sauce = LevelledIngredient("Sauce", 1, 1);
    salt = LevelledIngredient("Salt", 1, 2);
    Dish("Pizza", {dough, sauce, salt});
    // The rule for Unknown names no ingredient of this kitchen, and salt gets no rule at all.
    stove = Create<CLoc25CookerCombiner>(
        "Loc25CookerCombiner",
        StoveXml({{{"Name", "Dough"}, {"ProcessingStageNr", "0"}, {"CanBeSpoiled", "false"}},
                  {{"Name", "Sauce"}, {"ProcessingStageNr", "1"}, {"CookingTime", "1"}, {"BurnTime", "3"}},
                  {{"Name", "Unknown"}, {"ProcessingStageNr", "1"}}}));
    // The zone without a PlaceNR is the stove itself; those with one are its plates.
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, kStove, {0.6f, 0.2f}));
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", 1}}, kPlate1, {0.3f, 0.3f}));
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", 2}}, {0.25f, 0.0f}, {0.3f, 0.3f}));
    stove->RegisterSpineEvents();
    stove->RefreshVisuals();
    stove->ResetAll();
    // Drops whatever the setup sent, so the tests see only their own events.
    events.sent.clear();
  }
  void Bind(L::IObject* object) { EXPECT_FALSE(stove->BindLayoutObject(object, nullptr)); }
  void Run(float seconds)
  {
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f)
      stove->Update({9.0f, 9.0f}, 0.1f);
  }
  // Places count from 1; the row is dereferenced directly, so the place must exist.
  Mech::SRow& Row(int place) { return *stove->GetCooking().GetRow(place); }
  CItemData& Item(int place) { return stove->FindPlate(place)->GetItemData(); }
  void Give(CIngredient* ingredient) { stove->ReceiveItem({ingredient, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0}, nullptr); }
  // Dough done on plate 1, and its sauce started.
  void SauceOnDough()
  {
    ASSERT_EQ(stove->OnTap(kStove, &slot), CApparatus::kTapUsed);
    // Just past the dough's 4 s at level 0.
    Run(4.1f);
    ASSERT_EQ(Row(1).state, Mech::ROW_DONE);
    Give(sauce);
    ASSERT_EQ(Row(1).state, Mech::ROW_PROCESSING);
  }
  int Count(EUserEventType id) const
  {
    const std::vector<int> ids = events.Ids();
    return int(std::count(ids.begin(), ids.end(), int(id)));
  }

  CLoc25CookerCombiner* stove = nullptr;
  CIngredient* dough = nullptr;
  CIngredient* sauce = nullptr;
  CIngredient* salt = nullptr;
  IItemNode* slot = nullptr;
};

TEST_F(Loc25Stove, ARuleWithoutCookingTimeFollowsTheLevelOfTheLastReset)
{
  const Mech::SInputRule* doughRule = stove->GetCooking().FindRule(dough);
  const Mech::SInputRule* sauceRule = stove->GetCooking().FindRule(sauce);
  ASSERT_NE(doughRule, nullptr);
  EXPECT_FLOAT_EQ(doughRule->CookingTime, 4.0f);
  EXPECT_FLOAT_EQ(sauceRule->CookingTime, 1.0f);
  EXPECT_FLOAT_EQ(sauceRule->BurnTime, 3.0f);
  // The rule pointers are kept across the level change and the reset, which rewrites the dough's
  // time in place from 4 to 6 s.
  stove->SetUpgradeLevel(1, true);
  EXPECT_FLOAT_EQ(doughRule->CookingTime, 4.0f) << "until the next reset";
  stove->ResetAll();
  EXPECT_FLOAT_EQ(doughRule->CookingTime, 6.0f);
  EXPECT_FLOAT_EQ(sauceRule->CookingTime, 1.0f) << "its own time stays";
  EXPECT_EQ(stove->GetCooking().FindRule(salt), nullptr) << "an unknown ingredient makes no rule";
}

TEST_F(Loc25Stove, ATapServesTheBaseAndANonSpoilableStageLeavesItsRowDone)
{
  const float counted = game->GetCurrentLocationSave()->kitchenCounter;
  ASSERT_EQ(stove->OnTap(kStove, &slot), CApparatus::kTapUsed);
  EXPECT_FLOAT_EQ(game->GetCurrentLocationSave()->kitchenCounter - counted, 0.009f);
  EXPECT_EQ(Row(1).state, Mech::ROW_PROCESSING);
  // Stage 1 marks an item in work, and the served dough counts as grilled from the start, not when
  // its time is up.
  EXPECT_EQ(Item(1).m_iCookStage, 1);
  EXPECT_EQ(Item(1).m_held.back().condition, ITEM_CONDITION_GRILLED);
  Run(3.9f);
  EXPECT_EQ(Row(1).state, Mech::ROW_PROCESSING);
  Run(0.2f);
  EXPECT_EQ(Row(1).state, Mech::ROW_DONE);
  // A done row stops running, and its current stage is already the next one, index 1.
  EXPECT_FALSE(Row(1).active);
  EXPECT_EQ(Row(1).current, 1) << "on to the sauce";
  EXPECT_EQ(Count(EUserEventType::Cooked), 0) << "the next stage shows as processing";
  // Four times the level's BurnTime of 5 s, which the rule's CanBeSpoiled of false overrides.
  Run(20.0f);
  EXPECT_EQ(Row(1).state, Mech::ROW_DONE) << "it never spoils";
  EXPECT_EQ(stove->OnTap(kStove, &slot), CApparatus::kTapUsed);
  EXPECT_EQ(Row(2).state, Mech::ROW_PROCESSING) << "plate 1 is busy with its stage";
}

TEST_F(Loc25Stove, ASpoilableStageSpoilsAfterItsBurnTimeButNotWhileFrozen)
{
  SauceOnDough();
  // The sauce takes 1 s. It is the last of the two stages, so the row turns cooked rather than
  // done and the one Cooked event is sent.
  Run(1.1f);
  ASSERT_EQ(Row(1).state, Mech::ROW_COOKED);
  EXPECT_EQ(Item(1).m_iCookStage, 2);
  EXPECT_EQ(Count(EUserEventType::Cooked), 1);
  stove->SetCookingFrozen(true);
  Run(5.0f);
  EXPECT_EQ(Row(1).state, Mech::ROW_COOKED);
  stove->SetCookingFrozen(false);
  // One frame is enough, since the timer ran on through the 5 s freeze and passed the 3 s of burn
  // time; the freeze only held back the spoiling.
  Run(0.1f);
  EXPECT_EQ(Row(1).state, Mech::ROW_SPOILED);
  EXPECT_FALSE(Row(1).active);
  EXPECT_EQ(Item(1).m_iCookStage, 3);
  EXPECT_EQ(Count(EUserEventType::Burned), 1);
  EXPECT_EQ(Item(1).m_eCondition, ITEM_CONDITION_BURNED);
  // Burning reaches back to the dough, not just the sauce that burned.
  for (const SItemRecord& held : Item(1).m_held)
    EXPECT_EQ(held.condition, ITEM_CONDITION_BURNED);
}

TEST_F(Loc25Stove, ATakenPlateStopsItsRowWhichResumesOnReturn)
{
  SauceOnDough();
  Run(1.1f);
  // About 1 s of the 3 s of burn time is used up when the plate is taken.
  Run(1.0f);
  const float timer = Row(1).timer;
  ASSERT_EQ(stove->OnTap(kPlate1, &slot), CApparatus::kTapDragStarted);
  ASSERT_EQ(slot, stove->m_pcKindDragNode);
  EXPECT_FALSE(Row(1).active);
  EXPECT_EQ(slot->GetItemData().m_eNodeState, ITEM_NODE_DRAGGED);
  ASSERT_FALSE(events.sent.empty());
  EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::DragStarted), "Stove", "NoOutput", 1}));
  Run(10.0f);
  EXPECT_EQ(Row(1).state, Mech::ROW_COOKED) << "no burning while away";
  EXPECT_FLOAT_EQ(Row(1).timer, timer);
  // The release puts the plate back in the same call: the row is active and the event sent before
  // any update.
  stove->OnItemReleased(slot);
  EXPECT_TRUE(Row(1).active);
  EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::ItemReturned), "Stove", "", 1}));
  // With about 2 s left, 2.1 s spoils it; a timer started afresh would need 3.
  Run(2.1f);
  EXPECT_EQ(Row(1).state, Mech::ROW_SPOILED) << "counting on from where it stopped";
}

TEST_F(Loc25Stove, APickedUpPlateTakesARunningDragEffectToItsShownPicture)
{
  // The plate's cooked sauce picture, placed by its scene, and a playing
  // drag effect the plate has no counterpart for.
  const Tools::SLayoutObject sauced =
      Picture("Sauced", "Sauce", {{"IngredientUpgrade", 0}},
              {{"IngredientCondition", "string", "Cooked"}, {"Offset", "Vector2", "-0.2;0.1"}});
  Bind(Scene("SaucedPlate", {sauced}, {{"ApparatusPart", "string", "Output"}, {"PlaceNR", "int", "1"}}));
  Bind(Effect({{"ApparatusPart", "DragableItem"}}, {}));
  CItemData& dragged = stove->m_pcKindDragNode->GetItemData();
  dragged.ArmEffects();
  ASSERT_EQ(dragged.m_effects.size(), 1u);
  CEmitter* emitter = dragged.m_effects[0].emitter;
  ASSERT_TRUE(emitter);
  emitter->SetLoopMode(1);
  emitter->Play();
  // Parked far from the plate, so that only a move made by the pick-up can bring it to the
  // picture.
  emitter->SetPosition({0.9f, 0.9f}, false);
  SauceOnDough();
  Run(1.1f);
  const auto shown = std::find_if(Item(1).m_objects.begin(), Item(1).m_objects.end(),
                                  [](const SItemObject* record) { return record->visible; });
  ASSERT_NE(shown, Item(1).m_objects.end());
  const Vector2 picture = (*shown)->object->GetPosition();
  // Without a gap between picture and plate the final check could not tell which of the two the
  // effect went to.
  ASSERT_NE(picture.x, stove->FindPlate(1)->m_home.x) << "the picture stands apart from the plate";
  ASSERT_NE(picture.y, 0.0f);
  ASSERT_EQ(stove->OnTap(kPlate1, &slot), CApparatus::kTapDragStarted);
  // Framework units are half the effect's reference height, y pointing up.
  const float half = float(emitter->m_pOwner->m_iReferenceHeight) * 0.5f;
  const Platform::Particles::Point at = Platform::Particles::Magic_GetEmitterPosition(emitter->m_iHandle);
  EXPECT_FLOAT_EQ(at.x, picture.x * half);
  // At a reference height of 800, a picture at y 0.1 would read back as -0.1 x 400 = -40.
  EXPECT_FLOAT_EQ(at.y, -picture.y * half);
  dragged.DestroyEffects(); // before the fixture drops the effect file
}

TEST_F(Loc25Stove, AStageWithoutARuleStopsItsRow)
{
  // Started directly, without asking CanAccept: the row is active at first, and updating then
  // stops it with its timer at 0.
  stove->GetCooking().StartStage(1, salt);
  ASSERT_TRUE(Row(1).active);
  Run(1.0f);
  EXPECT_FALSE(Row(1).active);
  EXPECT_FLOAT_EQ(Row(1).timer, 0.0f);
  EXPECT_FALSE(stove->GetCooking().CanAccept(1, salt));
}

TEST_F(Loc25Stove, ASeasonedDishStartsTheNextStageOfTheFirstPlateThatTakesIt)
{
  ASSERT_EQ(stove->OnTap(kStove, &slot), CApparatus::kTapUsed);
  EXPECT_FALSE(stove->AcceptSeasoned({{salt, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0}})) << "salt starts no stage";
  const std::vector<SItemRecord> seasoned{{dough, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0},
                                          {sauce, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0}};
  // Plate 1 now waits at stage 1, so the sauce among the records can start there; the dough in the
  // list does not prevent it.
  Run(4.1f);
  ASSERT_TRUE(stove->AcceptSeasoned(seasoned));
  EXPECT_EQ(Row(1).state, Mech::ROW_PROCESSING);
  EXPECT_EQ(Row(1).stages[1].rule, stove->GetCooking().FindRule(sauce));
  EXPECT_EQ(Item(1).m_eCondition, ITEM_CONDITION_GRILLED);
  // The dough served first plus the two records handed in.
  EXPECT_EQ(Item(1).m_held.size(), 3u);
}

} // namespace
