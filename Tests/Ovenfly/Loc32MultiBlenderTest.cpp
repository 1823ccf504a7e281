/*
 * Checks a blender that makes salsa on several places and passes it to a cooker named in its XML,
 * and a nacho machine's return to its idle pose. Blender builds the appliance with start and take
 * zones for two levels and a zone for the automatic part; tests then tap those zones or call
 * FinishPlace in place of waiting. Two strings of digits, from Idle and Holding, show which places
 * are ready and which hold a product. Sounds are counted from the kitchen's record, and refused
 * zones from the captured log.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Location32/ovLoc32MultiBlender.h"
#include "Src/Apparatus/Location32/ovLoc32NachoMachine.h"
#include "Src/Apparatus/ovCooker.h"
#include "Src/Apparatus/ovGenericApparatus.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/Loc32Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// A salsa blender of two places (three at level 1) feeding a one-place
// oven. Level 0 starts in the zone at (0, 0.5) and takes in the one at
// (0, -0.5); level 1's zones lie at x 1; the automatic part's zone is at
// (-1, 0).
class Loc32Blenders : public Loc32Kitchen {
protected:
  void SetUp() override
  {
    Loc32Kitchen::SetUp();
    salsa = LevelledIngredient("Salsa", 1, 0);
    Tools::ApparatusXml ovenXml{{{"Name", "Oven"}, {"BaseIngredient", "Salsa"}}, {{"Ingredient", "Salsa"}}};
    Levels(ovenXml, 1, {{"PlaceCount", "1"}, {"CookingTime", "5"}});
    // The blender finds this cooker by the name "Oven"; the shelf below is a target that exists
    // but isn't a cooker.
    oven = Create<CCooker>("Loc25SodaMachine", ovenXml);
    oven->ResetAll();
    shelf = Add(new CGenericApparatus("Shelf", "", 2, game.get(), &dispatcher));
    // Cleared and hooked up last, so lines logged during this set-up don't enter the counts.
    LogLines().clear();
    Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
  }
  void TearDown() override
  {
    Platform::System::SetLogSink(nullptr);
    Loc32Kitchen::TearDown();
  }

  CLoc32MultiBlender* Blender(const char* target = "Oven", bool automatic = false)
  {
    Tools::ApparatusXml xml{
        {{"Name", "Blender"}, {"BaseIngredient", "Salsa"}, {"Action", "Click"}, {"TargetApparatus", target}},
        {{"Ingredient", "Salsa"}}};
    // Written out by hand because the place count differs between the levels.
    xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", "2"}, {"CookingTime", "3"}});
    xml.upgrades.push_back({{"Level", "1"}, {"PlaceCount", "3"}, {"CookingTime", "3"}});
    auto* blender = Create<CLoc32MultiBlender>("Loc32MultiBlender", xml);
    GiveSound(*blender, APPARATUS_SOUND_FINISHED);
    GiveSound(*blender, APPARATUS_SOUND_WORKING);
    GiveSound(*blender, APPARATUS_SOUND_AUTOMATIC_STARTED);
    // The part is attached before the zones are bound, and the automatic zone is bound even
    // without the part.
    if (automatic)
      blender->AttachAutomaticPart("AutoBlender", "");
    for (int level = 0; level < 2; ++level) {
      Bind(blender, Zone(Start(level), "SelectionZone", level));
      Bind(blender, Zone(Take(level), "Output", level));
    }
    // Has no part name or level; the flag added below is what marks it as the automatic zone.
    L::CDummyObject* automaticZone = Square(kAutomatic, {});
    AddBool(*automaticZone, "ApparatusAutomatic", true);
    Bind(blender, automaticZone);
    // As the restaurant loads: the layout first, then the level, then the
    // late set-up.
    blender->SetUpgradeLevel(0, true);
    blender->RegisterSpineEvents();
    blender->RefreshVisuals();
    blender->ResetAll();
    return blender;
  }
  // A level of -1 leaves the property off altogether, which is how a test gets a zone that belongs
  // to no level.
  L::CDummyObject* Zone(Vector2 at, const char* part, int level)
  {
    L::CDummyObject* zone = Square(at, {{"ApparatusPart", part}});
    if (level != -1)
      AddInt(*zone, "ApparatusUpgrade", level);
    return zone;
  }
  // BindLayoutObject must return false for the objects bound here, so each binding is itself a
  // small check.
  static void Bind(CApparatus* apparatus, L::IObject* object) { EXPECT_FALSE(apparatus->BindLayoutObject(object, nullptr)); }
  static Vector2 Start(int level) { return {float(level), 0.5f}; }
  static Vector2 Take(int level) { return {float(level), -0.5f}; }
  // One digit per place from 1 to 3, where 1 means ready to start. Level 0 uses two places, so the
  // third digit stays 1 in the steps below.
  static std::string Idle(const CLoc32MultiBlender* blender)
  {
    std::string idle;
    for (int n = 1; n <= 3; ++n)
      idle += std::to_string(blender->m_aPlaceStates[n - 1].idle);
    return idle;
  }
  // One digit per place node, 1 where a product waits. The node list has three entries even at
  // level 0.
  static std::string Holding(const CLoc32MultiBlender* blender)
  {
    std::string holding;
    for (const CApparatusNode* place : blender->m_lPlaces)
      holding += place->m_bActive ? "1" : "0";
    return holding;
  }

  // Plays of the sound in automatic mode's row of the sound table.
  int AutomaticPlays(const CApparatus& apparatus, int id) const
  {
    // Compared by address: the handle in the row after the levels' rows is the one that stands for
    // automatic mode, so plays from a level's own row don't count.
    const Ulmara::SSoundHandle* handle = &apparatus.m_asSoundHandle[CApparatus::kLevelSoundRows][id];
    return int(std::count(gameSounds->played.begin(), gameSounds->played.end(), handle));
  }

  static constexpr Vector2 kAutomatic{-1.0f, 0.0f};
  CIngredient* salsa = nullptr;
  CCooker* oven = nullptr;
  CApparatus* shelf = nullptr;
};

// After "finish 1", place 1 is ready but holds a product, so the next tap picks the empty place 2.
// With products on both, taps fall back to ready places in order: 1, then 2, then nothing.
TEST_F(Loc32Blenders, TheStartZonePrefersAnEmptyReadyPlace)
{
  CLoc32MultiBlender* blender = Blender();
  struct Step {
    const char* action; // "tap" or "finish N"
    const char* idle;
    const char* holding;
  };
  const Step steps[] = {
      {"tap", "011", "000"},      {"finish 1", "111", "100"}, {"tap", "101", "100"},
      {"finish 2", "111", "110"}, {"tap", "011", "110"},      {"tap", "001", "110"},
      {"tap", "001", "110"}, // nothing ready
  };
  for (const Step& step : steps) {
    const std::string action = step.action;
    // The answer is "not handled" even when a place was started, so the change has to be read from
    // the place states.
    if (action == "tap")
      EXPECT_EQ(blender->OnTap(Start(0), nullptr), CApparatus::kTapNotHandled);
    else
      blender->FinishPlace(action.back() - '0');
    EXPECT_EQ(Idle(blender), step.idle) << action;
    EXPECT_EQ(Holding(blender), step.holding) << action;
  }
}

// A refused take must leave the product on the blender's place; it is neither lost nor moved. The
// oven's place is thus occupied either by the product or by what made it busy.
TEST_F(Loc32Blenders, ATakeHandsTheProductOnlyToACookerWithAFreePlace)
{
  struct Case {
    const char* name;
    const char* target;
    bool ovenBusy;
    bool taken;
  };
  const Case cases[] = {
      {"a free cooker", "Oven", false, true},
      {"a busy cooker", "Oven", true, false},
      {"no cooker", "Shelf", false, false},
      {"no such appliance", "Nowhere", false, false},
  };
  for (const Case& c : cases) {
    CLoc32MultiBlender* blender = Blender(c.target);
    // The oven is shared by the cases and still holds the first one's product unless it is
    // emptied.
    oven->ResetAll();
    if (c.ovenBusy) {
      ASSERT_EQ(oven->LoadItem(nullptr), CApparatus::kTapUsed);
    }
    blender->FinishPlace(1);
    // The point is 0.1 off the centre, inside a zone reaching 0.2 each way. As with starting, a
    // successful take still reports "not handled".
    EXPECT_EQ(blender->OnTap({Take(0).x + 0.1f, Take(0).y}, nullptr), CApparatus::kTapNotHandled) << c.name;
    EXPECT_EQ(blender->FindPlace(1)->m_bActive, !c.taken) << c.name;
    EXPECT_EQ(oven->FindPlaceNode(1)->m_bActive, c.taken || c.ovenBusy) << c.name;
  }
}

TEST_F(Loc32Blenders, ATapOutsideTheTakeZoneTakesNothing)
{
  CLoc32MultiBlender* blender = Blender();
  blender->FinishPlace(1);
  // In turn: level 1's take zone while at level 0, the automatic zone with automatic mode off, and
  // the gap between the start zone, which begins at y 0.3, and the take zone, which ends at y
  // -0.3.
  for (const Vector2 at : {Take(1), kAutomatic, Vector2{0.0f, 0.0f}})
    blender->OnTap(at, nullptr);
  EXPECT_TRUE(blender->FindPlace(1)->m_bActive);
  EXPECT_FALSE(oven->FindPlaceNode(1)->m_bActive);
}

// The take zone follows whichever call came last. Automatic mode points it at the automatic zone,
// an upgrade points it at the new level's output zone without leaving that mode, and setting the
// mode again moves it back. Turning the mode off must return to level 1's zone, not level 0's.
TEST_F(Loc32Blenders, AfterAnUpgradeInAutomaticModeTheLevelsOutputZoneTakes)
{
  CLoc32MultiBlender* blender = Blender("Oven", true);
  blender->SetAutomaticMode(true);
  EXPECT_EQ(blender->m_pTakeZone, blender->m_pAutomaticZone);
  ASSERT_TRUE(blender->SetUpgradeLevel(1, true));
  EXPECT_EQ(blender->m_pTakeZone, blender->m_apOutputZones[1]);
  EXPECT_EQ(blender->m_pStartZone, blender->m_apSelectionZones[1]);
  blender->FinishPlace(1);
  blender->OnTap(Take(1), nullptr);
  EXPECT_TRUE(oven->FindPlaceNode(1)->m_bActive) << "taken through level 1's zone";
  blender->SetAutomaticMode(true);
  EXPECT_EQ(blender->m_pTakeZone, blender->m_pAutomaticZone);
  blender->SetAutomaticMode(false);
  EXPECT_EQ(blender->m_pTakeZone, blender->m_apOutputZones[1]);
}

TEST_F(Loc32Blenders, AFinishedPlaceSoundsInAutomaticModeToo)
{
  CLoc32MultiBlender* blender = Blender("Oven", true);
  blender->SetAutomaticMode(true);
  // Marks place 1 as working without a tap, since FinishPlace sounds only when it ends work in
  // progress.
  blender->m_aPlaceStates[0].idle = 0;
  blender->FinishPlace(1);
  EXPECT_EQ(AutomaticPlays(*blender, APPARATUS_SOUND_FINISHED), 1);
  EXPECT_EQ(blender->m_aPlaceStates[0].idle, 1);
  blender->FinishPlace(1);
  // The count runs on from the first finish, so a second sound would make it 2.
  EXPECT_EQ(AutomaticPlays(*blender, APPARATUS_SOUND_FINISHED), 1) << "only a working place finishes with a sound";
}

// The argument decides whether the sounds are heard: false must leave the working sound out, and
// true plays both. The counts add up over the two calls.
TEST_F(Loc32Blenders, StartingWorkPlaysTheAutomaticAndTheWorkingSound)
{
  CLoc32MultiBlender* blender = Blender("Oven", true);
  blender->SetAutomaticMode(true);
  blender->StartWorking(false);
  EXPECT_EQ(AutomaticPlays(*blender, APPARATUS_SOUND_WORKING), 0);
  blender->StartWorking(true);
  EXPECT_EQ(AutomaticPlays(*blender, APPARATUS_SOUND_AUTOMATIC_STARTED), 1);
  EXPECT_EQ(AutomaticPlays(*blender, APPARATUS_SOUND_WORKING), 1);
}

TEST_F(Loc32Blenders, ZonesOutsideTheFourLevelsAreIgnoredWithALogLine)
{
  CLoc32MultiBlender* blender = Blender();
  struct Case {
    int level; // -1: no "ApparatusUpgrade"
    bool stored;
  };
  // Levels 0 to 3 have a slot, so -1 and 4 fall just outside at either end and 3 is the last that
  // fits.
  for (const Case& c : {Case{-1, false}, Case{4, false}, Case{3, true}}) {
    LogLines().clear();
    // Emptied for each case, so that a zone found in slot 3 can only be the one bound below.
    blender->m_apOutputZones.fill(nullptr);
    L::CDummyObject* zone = Zone({5.0f, 5.0f}, "Output", c.level);
    Bind(blender, zone);
    EXPECT_EQ(blender->m_apOutputZones[3] == zone, c.stored) << c.level;
    EXPECT_EQ(LogLines().size(), c.stored ? 0u : 1u) << c.level;
  }
}

// Level 1's picture is bound first and level 0's second, and the blender is at level 0, so the
// answer must come from the second picture and not from the start zone at (0, 0.5). An unknown
// part gives the origin; place 2's picture would add up to 1.0.
TEST_F(Loc32Blenders, ThePartPositionsComeFromTheLevelsPictures)
{
  CLoc32MultiBlender* blender = Blender();
  Bind(blender, Sprite({}, {{"PlaceNR", 2}, {"ApparatusUpgrade", 1}}, {3.0f, 3.0f}));
  Bind(blender, Sprite({}, {{"PlaceNR", 2}, {"ApparatusUpgrade", 0}}, {0.25f, 0.75f}));
  const Vector2 start = blender->GetPartPosition("SelectionZone", 2);
  EXPECT_FLOAT_EQ(start.x, 0.25f);
  EXPECT_FLOAT_EQ(start.y, 0.75f);
  const Vector2 none = blender->GetPartPosition("Anything", 2);
  EXPECT_FLOAT_EQ(none.x + none.y, 0.0f);
}

// The nacho machine is restaurant 28's soup maker with an "Idle" pose.
class Loc32Nachos : public Loc32Kitchen {
protected:
  // Keeps the spine in the fixture so a test can drive its clock directly. Its level property
  // matches the machine's level 0, which makes it the level's animation.
  ovLoc32NachoMachine* Machine()
  {
    LevelledIngredient("Nachos", 1, 0);
    Tools::ApparatusXml xml{{{"Name", "Nachos"}, {"BaseIngredient", "Nachos"}}, {{"Ingredient", "Nachos"}}};
    Levels(xml, 1, {{"PlaceCount", "1"}, {"CookingTime", "2"}});
    auto* machine = Create<ovLoc32NachoMachine>("Loc32NachoMachine", xml);
    spine = Spine("NachoSpine", {{"Idle", 1.0f}, {"Work", 2.0f}}, {}, {{"ApparatusUpgrade", 0}});
    machine->BindLayoutObject(spine, nullptr);
    machine->RefreshVisuals();
    machine->ResetAll();
    return machine;
  }
  L::CSpineAnimObject* spine = nullptr;
};

// "Work" lasts 2 s and is asked to take 4. If that half pace carried over, 1.1 s of updates would
// bring "Idle" to just 0.55 s and it would not be complete. At its own pace it is unfinished at
// 0.9 s and done at 1.1 s.
TEST_F(Loc32Nachos, AResetWorkSpeedPlaysIdleOnceAtItsOwnPace)
{
  ovLoc32NachoMachine* machine = Machine();
  ASSERT_EQ(machine->LevelAnimation(), spine);
  spine->GetAnimation()->SetAnimation("Work", true, 0);
  machine->SetWorkDuration(4.0f);
  machine->ResetWorkSpeed();
  EXPECT_EQ(Track(spine, 0), "Idle");
  // At its own pace and once: "Idle" lasts one second.
  spine->GetAnimation()->Update(0.9f);
  EXPECT_FALSE(spine->GetAnimation()->IsComplete(0));
  spine->GetAnimation()->Update(0.2f);
  EXPECT_TRUE(spine->GetAnimation()->IsComplete(0));
}

} // namespace
