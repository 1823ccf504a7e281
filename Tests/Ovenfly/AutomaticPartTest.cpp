/*
 * Runs an appliance's automatic part through its cycle of working, being taken, and being used or
 * put back, and checks its state bits, pictures, effects and sounds. The fixture attaches the
 * part, then a machine with a 4 second cycle, then switches the mode on, and each test binds the
 * layout objects it needs before ResetAll starts the cycle. Time moves only through Run. What ends
 * the work depends on the picture: with a Spine object it is the end of the Working animation,
 * without one it is the machine's timer.
 */
#include <algorithm>
#include <memory>
#include <string>

#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Spine/ulResourceSpineAnim.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/ovAutomaticMachine.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovUpgradeRecord.h"
#include "Tests/Ovenfly/KitchenFakes.h"
#include "Tests/Ovenfly/KitchenNodeSupport.h"
#include "Tests/Ovenfly/SparkEffect.h"
#include "Tests/Ovenfly/SpineFixture.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;
using MP = Ulmara::MagicParticles::CEmitter;

// Counts the cycles its automatic part finishes.
class CountingApparatus : public CGenericApparatus {
public:
  using CGenericApparatus::CGenericApparatus;
  // The base handler is replaced and not called, so a finished cycle has no effect here beyond the
  // count.
  void OnAutomaticCycleDone() override { ++cyclesDone; }
  int cyclesDone = 0;
};

// A grill of meat with an automatic part driven by a machine of 4 s cycles;
// the part's output waits in a zone of 0.4 around (0.5, 0.5).
class AutomaticParts : public KitchenNodeTest {
protected:
  void SetUp() override
  {
    KitchenNodeTest::SetUp();
    Ulmara::CResourceManager::GetInstance()->AddLoader(new Ulmara::CResourceSpineAnim::CLoader(11));
    Ingredient("Meat");
    Tools::ApparatusXml xml{{{"Name", "Grill"}, {"BaseIngredient", "Meat"}}, {{"Ingredient", "Meat"}}};
    for (int level = 0; level < 3; ++level)
      xml.upgrades.push_back({{"Level", std::to_string(level)}, {"CookingTime", "5"}});
    grill = Add(Parse<CountingApparatus>(xml).release());
    grill->AttachAutomaticPart("AutoGrill", "AUTO");
    grill->SetUpgradeLevel(0, true);
    // The sounds need handles of their own, because AutomaticPlays recognises a play by the
    // address of its handle.
    GiveSound(*grill, APPARATUS_SOUND_AUTOMATIC_STARTED);
    GiveSound(*grill, APPARATUS_SOUND_OBJ_PICKED_UP);
    machine = std::make_unique<SAutomaticMachine>("AutomaticAutoCooker", "AUTO_GRILL", 1, 0, 0, 10, 5, 0, 1, 24, 4.0f,
                                                  1, game.get(), false, false);
    machine->apparatusNames = {"Grill"};
    machine->AttachToApparatus();
    // Attaching gives the part the mode kept in the save, so the mode is switched on after it. The
    // other way round, the attach could overwrite it.
    grill->SetAutomaticMode(true);
    Bind(Object<L::CDummyObject>({{"ApparatusPart", "SelectionZone"}}, {}, kOutput, {0.4f, 0.4f}));
  }
  void TearDown() override
  {
    machine.reset();
    // The steam effect refers to the spark resource as its asset, so the layout objects go before
    // the resource does.
    objects.clear();
    spark.reset();
    KitchenNodeTest::TearDown();
  }

  void Bind(L::IObject* object)
  {
    // The property marks the object as one of the automatic part's and must be there before
    // binding, which is when it is looked at.
    AddBool(*object, "ApparatusAutomatic", true);
    EXPECT_TRUE(grill->BindLayoutObject(object, nullptr));
  }
  // The part's Spine picture; "Working" calls for steam after 1 s.
  L::CSpineAnimObject* BindSpine()
  {
    // Working lasts 2 s, Taken 1 s and Placed 0.5 s. The waits in the tests are chosen to run past
    // these lengths.
    auto* spine = MakeSpineObject(LoadSpineResource(
        TestDir(), "AutoGrill", {{"Working", 2.0f, {{1.0f, "SteamFX"}}}, {"Taken", 1.0f}, {"Placed", 0.5f}}));
    objects.emplace_back(spine);
    Bind(spine);
    return spine;
  }
  L::CEffectObject* BindSteam(float delay)
  {
    if (!spark)
      spark = OvenflyTest::LoadSpark(TestDir());
    auto* steam = Object<L::CEffectObject>({}, {});
    steam->m_pEmitterName->SetValue("Spark");
    steam->m_pAsset->SetValue(spark.get());
    steam->Update();
    // Delay is read at binding and becomes the part's lead time: 1.0 here gives an effectLeadTime
    // of 1.0.
    AddFloat(*steam, "Delay", delay);
    Bind(steam);
    return steam;
  }
  void Run(float seconds, float dt = 0.5f)
  {
    // The small margin keeps rounding in the summed steps from adding one more update. Run(2.5f)
    // makes five steps of 0.5, starting at 0, 0.5, 1, 1.5 and 2.
    for (float t = 0.0f; t < seconds - 0.001f; t += dt)
      grill->Update({0.0f, 0.0f}, dt);
  }
  bool Has(int bits) const { return grill->GetAutomaticPart()->Has(bits); }
  // Plays of the automatic row of level 0.
  int AutomaticPlays(int id) const
  {
    const Ulmara::SSoundHandle* handle = &grill->m_asSoundHandle[CApparatus::kLevelSoundRows][id];
    return int(std::count(gameSounds->played.begin(), gameSounds->played.end(), handle));
  }
  int Tap(Vector2 at) { return grill->OnTapAutomatic(at, &dragSlot); }
  static std::string Playing(const L::CSpineAnimObject* spine)
  {
    // The name can be null, from which a std::string must not be built, so it is turned into an
    // empty text.
    const char* name = spine->GetAnimation()->GetCurrentAnimationName(0);
    return name ? name : "";
  }

  static constexpr Vector2 kOutput{0.5f, 0.5f};
  CountingApparatus* grill = nullptr;
  std::unique_ptr<SAutomaticMachine> machine;
  std::unique_ptr<Ulmara::CResourceEffect> spark;
  IItemNode* dragSlot = nullptr;
};

TEST_F(AutomaticParts, AttachingGivesThePartADoneItemOfTheBaseIngredientThatResetsKeep)
{
  SAutomaticPart* part = grill->GetAutomaticPart();
  ASSERT_NE(part->itemNode, nullptr);
  EXPECT_EQ(part->itemNode->GetName(), "AutomaticApparatusNode");
  EXPECT_FALSE(part->itemNode->m_bDragNode);
  CItemData& item = part->itemNode->GetItemData();
  ASSERT_EQ(item.m_held.size(), 1u);
  EXPECT_STREQ(item.m_pOutputItem->GetName(), "Meat");
  // The item is already at cook stage 2 when the part is attached; no cycle has run yet.
  EXPECT_EQ(item.m_iCookStage, 2);
  part->itemNode->Reset();
  EXPECT_EQ(item.m_iCookStage, 2) << "the automatic node keeps its item";
  EXPECT_EQ(part->machine, machine.get());
  // The machine's 4 seconds count here, not the CookingTime of 5 given in the upgrade levels.
  EXPECT_FLOAT_EQ(grill->GetAutomaticCookingTime(), 4.0f);
  EXPECT_TRUE(part->itemNode->IsShown()) << "shown in automatic mode";
  EXPECT_TRUE(Has(SAutomaticPart::kAutomaticAvailable | SAutomaticPart::kAutomaticMode));
}

TEST_F(AutomaticParts, TheOutputIsTakenOnlyWhenTheMachineIsDoneAndNotWhileTakenPlays)
{
  L::CSpineAnimObject* spine = BindSpine();
  grill->ResetAll();
  EXPECT_EQ(Playing(spine), "Working");
  EXPECT_TRUE(Has(SAutomaticPart::kWorking));
  EXPECT_EQ(Tap(kOutput), CApparatus::kTapNotHandled) << "still working";
  // 2.5 s is past the 2 s Working animation but short of the machine's 4 s cycle, so the output is
  // ready because the animation has ended.
  Run(2.5f);
  EXPECT_EQ(Tap({-0.5f, -0.5f}), CApparatus::kTapNotHandled) << "beside the output";
  EXPECT_EQ(Tap(kOutput), CApparatus::kTapDragStarted);
  EXPECT_EQ(Playing(spine), "Taken");
  EXPECT_TRUE(Has(SAutomaticPart::kTaken));
  EXPECT_FALSE(Has(SAutomaticPart::kWorking | SAutomaticPart::kFinished));
  EXPECT_EQ(AutomaticPlays(APPARATUS_SOUND_OBJ_PICKED_UP), 1);
  // No time has passed since the last tap, so the 1 s Taken animation is still at its start and
  // blocks a second drag.
  EXPECT_EQ(Tap(kOutput), CApparatus::kTapNotHandled) << "Taken still plays";

  // Used: the cycle starts over.
  grill->OnItemUsed(-1);
  // Called with -1, OnItemUsed acts on the automatic part: it goes straight back to Working and
  // its timer returns to zero.
  EXPECT_EQ(Playing(spine), "Working");
  EXPECT_TRUE(Has(SAutomaticPart::kWorking));
  EXPECT_FLOAT_EQ(grill->GetAutomaticPart()->timer, 0.0f);
  EXPECT_EQ(AutomaticPlays(APPARATUS_SOUND_AUTOMATIC_STARTED), 1) << "the level reset starts quietly";

  // Taken again and brought back: it waits, finished.
  Run(2.5f);
  ASSERT_EQ(Tap(kOutput), CApparatus::kTapDragStarted);
  // Raised by hand so that the check after the arrival can see OnItemArrived clear it.
  grill->GetAutomaticPart()->itemNode->m_bTakeable = true;
  grill->OnItemArrived(-1);
  EXPECT_EQ(Playing(spine), "Placed");
  EXPECT_TRUE(Has(SAutomaticPart::kFinished));
  EXPECT_FALSE(Has(SAutomaticPart::kWorking | SAutomaticPart::kTaken));
  EXPECT_FALSE(grill->GetAutomaticPart()->itemNode->m_bTakeable);
  // Long enough for the 0.5 s Placed animation to finish before the next tap.
  Run(1.0f);
  EXPECT_EQ(Tap(kOutput), CApparatus::kTapDragStarted) << "finished output can be taken again";
}

TEST_F(AutomaticParts, WithoutSpineTheEffectsStopTheirLeadTimeBeforeTheCycleEnds)
{
  L::CEffectObject* steam = BindSteam(1.0f);
  EXPECT_FLOAT_EQ(grill->GetAutomaticPart()->effectLeadTime, 1.0f);
  grill->ResetAll();
  EXPECT_EQ(steam->GetEmitter()->m_iState, MP::kPlaying);
  EXPECT_TRUE(steam->IsVisible());
  // The cycle is 4 s and the lead time 1 s, so the effect has to stop at 3 s. At 2.5 s it still
  // plays, at 3 s it is stopping while the part works on, and at 4 s the part is finished.
  Run(2.5f);
  EXPECT_EQ(steam->GetEmitter()->m_iState, MP::kPlaying);
  EXPECT_FALSE(grill->IsAutomaticCycleOver());
  Run(0.5f);
  EXPECT_EQ(steam->GetEmitter()->m_iState, MP::kStopping) << "3 s: 1 s before the end";
  EXPECT_TRUE(Has(SAutomaticPart::kWorking));
  Run(1.0f);
  EXPECT_TRUE(Has(SAutomaticPart::kFinished));
  EXPECT_FALSE(Has(SAutomaticPart::kWorking));
  EXPECT_EQ(grill->cyclesDone, 1);
  EXPECT_TRUE(grill->IsAutomaticCycleOver());
  // Another 2 s bring neither a second finish nor a restart: a new cycle waits until the output is
  // used or the level is reset.
  Run(2.0f);
  EXPECT_EQ(grill->cyclesDone, 1) << "the timer stops with the cycle";
}

TEST_F(AutomaticParts, SteamFXOfTheSpineMachineRestartsItsEffects)
{
  L::CSpineAnimObject* spine = BindSpine();
  L::CEffectObject* steam = BindSteam(-1.0f);
  grill->RegisterSpineEvents();
  grill->ResetAll();
  EXPECT_EQ(steam->GetEmitter()->m_iState, MP::kStopped) << "a Spine machine leaves its effects to the animation";
  spine->SetVisible(true);
  // The SteamFX event lies 1 s into Working, so these three steps pass it and the effect starts to
  // play.
  Run(1.5f);
  EXPECT_EQ(steam->GetEmitter()->m_iState, MP::kPlaying);
}

TEST_F(AutomaticParts, OutOfAutomaticModeTheLevelResetHidesThePart)
{
  L::CSpineAnimObject* spine = BindSpine();
  auto* sprite = Object<L::CSpriteObject>({}, {});
  Bind(sprite);
  EXPECT_FALSE(sprite->IsVisible()) << "sprites bind hidden";
  grill->ResetAll();
  EXPECT_TRUE(sprite->IsVisible());
  EXPECT_TRUE(spine->IsVisible());
  grill->SetAutomaticMode(false);
  // The item node follows the mode switch at once. The bound sprite and Spine picture are checked
  // after the next ResetAll, which sets their visibility from the mode.
  EXPECT_FALSE(grill->GetAutomaticPart()->itemNode->IsShown());
  grill->ResetAll();
  EXPECT_FALSE(sprite->IsVisible());
  EXPECT_FALSE(spine->IsVisible());
  EXPECT_EQ(grill->OnTapAutomatic(kOutput, &dragSlot), CApparatus::kTapNotHandled);
}

} // namespace
