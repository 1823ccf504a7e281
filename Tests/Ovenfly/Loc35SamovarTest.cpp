/*
 * Runs the two-cup samovar from tap to used cup, with skeletons whose clip lengths and event keys
 * are known, so that times and fill speeds can be worked out by hand. A tap starts the body's pour
 * for an empty cup; the Start key begins the tea fill and the tea effect, and Stop ends the
 * effect. A half-filled cup then needs the single water station, whose use m_eCookState records,
 * before it is full and can be dragged. Tests move time on with Step and Run and read the outcome
 * from cup states, current clips and recorded events.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Framework/Resources/Effect/ulMagicEffectFile.h"
#include "Platform/Particles/Particles.h"
#include "Platform/Spine/Bone.h"
#include "Src/Apparatus/Location35/ovLoc35Samovar.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovItemObject.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/Loc20Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// A pour of the body for one cup: 1 s long, "Start" and "Stop" keyed at
// those times (none when negative), both naming the cup.
struct Pour {
  int cup;
  float start;
  float stop;
};

// The samovar body's skeleton: a "tea_effect" bone at (80, 160) and one
// pour per entry, named "0_<cup>".
Ulmara::CResourceBase* LoadBody(const std::string& dir, const std::string& name, const std::vector<Pour>& pours)
{
  std::string animations;
  for (const Pour& pour : pours) {
    std::string keys;
    std::vector<std::pair<float, const char*>> marks{{pour.start, "Start"}, {pour.stop, "Stop"}};
    if (pour.stop < pour.start)
      std::swap(marks[0], marks[1]); // keys in time order
    // A negative time leaves its key out, so {1, -1, -1} gives a pour without any events.
    for (const auto& [time, event] : marks)
      if (time >= 0.0f)
        keys += std::string(keys.empty() ? "" : ",") + "{\"time\":" + std::to_string(time) + ",\"name\":\"" + event +
                "\",\"int\":" + std::to_string(pour.cup) + "}";
    // The arm's turn from 0 to 1 s makes the clip 1 s long; with the event keys alone it would end
    // at the later key.
    animations += std::string(animations.empty() ? "" : ",") + "\"0_" + std::to_string(pour.cup) +
                  "\":{\"bones\":{\"arm\":{\"rotate\":[{\"time\":0,\"angle\":0},{\"time\":1,\"angle\":30}]}}" +
                  (keys.empty() ? "" : ",\"events\":[" + keys + "]") + "}";
  }
  return LoadSkeleton(dir, name,
                      "{\"skeleton\":{\"spine\":\"3.8.99\"},\"bones\":[{\"name\":\"root\"},"
                      "{\"name\":\"tea_effect\",\"parent\":\"root\",\"x\":80,\"y\":160},"
                      "{\"name\":\"arm\",\"parent\":\"root\"}],\"events\":{\"Start\":{},\"Stop\":{}},"
                      "\"animations\":{" + animations + "}}");
}

// Restaurant 35's samovar with two cups at x 0 and 1 (y 0) and its tap zone
// at x 5; a cooking time of 4 s. Each cup pours from 0.2 s to 0.6 s of the
// body's 1 s pour; "Fill_Half" lasts 0.8 s, "Fill_Full" 0.75 s and each drag
// 0.25 s, so the tea takes 0.4 s and the water 1.5 s.
class Loc35Samovars : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 35;
    tea = LevelledIngredient("Tea", 1, 0);
    Tools::ApparatusXml xml{{{"Name", "Samovar"}, {"BaseIngredient", "Tea"}}, {{"Ingredient", "Tea"}}};
    Levels(xml, 1, {{"PlaceCount", "2"}, {"CookingTime", "4"}});
    samovar = Create<CLoc35Samovar>("Loc35Samovar", xml);
    samovar->Unlock();
    body = BodyObject("Body", {{1, 0.2f, 0.6f}, {2, 0.2f, 0.6f}});
    Bind(body);
    // The lid is a second spine without the "Active" state, so the samovar has to tell it from the
    // body; the factory test at the end checks that it took the body.
    Bind(Spine("Lid", {{"Close"}, {"Open"}}, {{"ApparatusState", "DelayedActive"}}, {}));
    for (int cup = 1; cup <= 2; ++cup) {
      // Cup n is kept at index n - 1, here as in the samovar's own m_cupStates.
      cups[cup - 1] = Spine("Cup" + std::to_string(cup),
                            {{"Empty", 0.1f}, {"Fill_Half", 0.8f}, {"Drag_Half", 0.25f}, {"Fill_Full", 0.75f},
                             {"Drag_Full", 0.25f}},
                            {{"ApparatusPart", "Output"}}, {{"PlaceNR", cup}});
      Bind(cups[cup - 1]);
      Bind(CentredZone(Spot(cup), {0.4f, 0.4f}, cup));
      teaEffects[cup - 1] = Effect({{"ApparatusState", "Active"}}, {{"PlaceNR", cup}});
      Bind(teaEffects[cup - 1]);
    }
    Bind(CentredZone(kTap, {0.4f, 0.4f}, -1));
    samovar->RefreshVisuals();
    samovar->ResetAll();
    samovar->RegisterSpineEvents();
    events.sent.clear();
  }
  L::IObject* BodyObject(const std::string& name, const std::vector<Pour>& pours)
  {
    auto* spine = MakeSpineObject(LoadBody(TestDir(), name, pours));
    AddText(*spine, "ApparatusState", "Active");
    objects.emplace_back(spine);
    return spine;
  }
  void Bind(L::IObject* object) { EXPECT_FALSE(samovar->BindLayoutObject(object, nullptr)); }
  static Vector2 Spot(int cup) { return {float(cup - 1), 0.0f}; }
  int Tap(Vector2 point = kTap) { return samovar->OnTap(point, &slot); }
  // (9, 9) lies outside every zone, so a step moves time on while the pointer touches nothing.
  void Step() { samovar->Update({9.0f, 9.0f}, kFrame); }
  void Run(float seconds)
  {
    // The 1e-4 absorbs rounding in the summed float: Run(0.25f) makes five frames of 0.05 s,
    // without a sixth when the sum comes out a hair low.
    for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame)
      Step();
  }
  std::vector<int> States() const { return samovar->m_cupStates; }
  // Cup numbers in the order their cooked events were sent, so a test checks order and count at
  // once.
  std::vector<int> Cooked() const
  {
    std::vector<int> cups;
    for (const SentEvent& e : events.sent)
      if (e.id == kCooked)
        cups.push_back(e.place);
    return cups;
  }

  static constexpr Vector2 kTap{5.0f, 0.0f};
  static constexpr float kFrame = 0.05f;
  CIngredient* tea = nullptr;
  CLoc35Samovar* samovar = nullptr;
  L::IObject* body = nullptr;
  L::IObject* cups[2] = {};
  L::CEffectObject* teaEffects[2] = {};
  IItemNode* slot = nullptr;
};

TEST_F(Loc35Samovars, ATapPoursTheFirstEmptyCupAndASecondTapWaitsForThePour)
{
  EXPECT_EQ(Tap({9.0f, 9.0f}), CApparatus::kTapNotHandled) << "outside every zone";
  EXPECT_EQ(Tap(), CApparatus::kTapUsed);
  EXPECT_EQ(Track(body, 0), "0_1");
  // 0.25 s is just past the Start key at 0.2 s, so the cup has begun to fill while the body is
  // still inside its 1 s clip.
  Run(0.25f);
  EXPECT_EQ(Track(cups[0], 0), "Fill_Half");
  EXPECT_TRUE(Playing(teaEffects[0]));
  EXPECT_FALSE(Playing(teaEffects[1]));
  EXPECT_EQ(Tap(), CApparatus::kTapNotHandled) << "the body still pours";
  // Now at 0.75 s: beyond Stop at 0.6 s, yet before the clip's end. The effect obeys the key,
  // while the next tap has to wait for the end of the clip, passed at 1.05 s.
  Run(0.5f);
  EXPECT_NE(teaEffects[0]->GetEmitter()->m_iState, Ulmara::MagicParticles::CEmitter::kPlaying) << "after Stop";
  Run(0.3f);
  EXPECT_EQ(Tap(), CApparatus::kTapUsed) << "the pour is over";
  EXPECT_EQ(Track(body, 0), "0_2");
}

TEST_F(Loc35Samovars, ASecondCupWaitsHalfFilledUntilTheFirstIsFullThenTakesTheWaterAtOnce)
{
  ASSERT_EQ(Tap(), CApparatus::kTapUsed);
  bool secondPoured = false;
  bool secondWaited = false;
  // At most 120 frames of 0.05 s, 6 s in all, so a cup that does not fill ends in a failed ASSERT
  // below instead of an endless loop.
  for (int frame = 0; frame < 120 && samovar->CupState(1) != CLoc35Samovar::CUP_FULL; ++frame) {
    Step();
    // A tap is tried in every frame until one is accepted, which starts the second pour as early
    // as the body allows.
    if (!secondPoured && Tap() == CApparatus::kTapUsed)
      secondPoured = true;
    if (samovar->CupState(2) == CLoc35Samovar::CUP_HALF && samovar->CupState(1) != CLoc35Samovar::CUP_FULL) {
      secondWaited = true;
      EXPECT_EQ(Track(cups[1], 0), "Fill_Half") << "frame " << frame;
      EXPECT_EQ(samovar->m_eCookState, CBatchApparatus::COOK_COOKING);
    }
  }
  // Both flags are asserted because the checks inside the loop prove nothing if cup 2 did not have
  // to wait.
  ASSERT_TRUE(secondPoured);
  ASSERT_TRUE(secondWaited);
  ASSERT_EQ(samovar->CupState(1), CLoc35Samovar::CUP_FULL);
  EXPECT_EQ(Track(cups[1], 0), "Drag_Half") << "the station is taken in the same frame";
  // The state stays COOK_COOKING across the hand-over: cup 1 gives the station up and cup 2 takes
  // it within one Update.
  EXPECT_EQ(samovar->m_eCookState, CBatchApparatus::COOK_COOKING);
  EXPECT_EQ(Cooked(), std::vector<int>{1});
  Run(3.0f);
  EXPECT_EQ(States(), (std::vector<int>{2, 2}));
  EXPECT_EQ(samovar->m_eCookState, CBatchApparatus::COOK_IDLE);
  EXPECT_EQ(Cooked(), (std::vector<int>{1, 2}));
  EXPECT_FLOAT_EQ(game->GetLocationSave(35)->kitchenCounter, 2 * 0.74431f);
}

// A cup is free for a pour when its state is 0: {2, 0} still accepts a tap, while {1, 1} refuses
// it although neither cup is full.
TEST_F(Loc35Samovars, WithEveryCupHalfFilledOrFullATapOnTheMachineIsRefused)
{
  const struct {
    std::vector<int> states;
    int result;
  } cases[] = {{{1, 2}, CApparatus::kTapNotHandled},
               {{2, 2}, CApparatus::kTapNotHandled},
               {{1, 1}, CApparatus::kTapNotHandled},
               {{2, 0}, CApparatus::kTapUsed}};
  for (const auto& c : cases) {
    samovar->RefreshPresentation();
    samovar->m_cupStates = c.states;
    EXPECT_EQ(Tap(), c.result) << c.states[0] << c.states[1];
  }
}

TEST_F(Loc35Samovars, AFullCupIsPickedUpFromItsZoneAndIsEmptyOnceUsed)
{
  L::IObject* carried = Spine("Carried", {{"Full"}}, {{"ApparatusPart", "DragableItem"}}, {});
  Bind(carried);
  ASSERT_EQ(Tap(), CApparatus::kTapUsed);
  // The tea is in at 0.6 s; with two drags of 0.25 s and 1.5 s of water the cup is full by about
  // 2.6 s, within this 3 s run.
  Run(3.0f);
  ASSERT_EQ(States(), (std::vector<int>{2, 0}));
  EXPECT_EQ(Tap(Spot(2)), CApparatus::kTapNotHandled) << "cup 2 is empty";
  EXPECT_EQ(Tap(Spot(1)), CApparatus::kTapDragStarted);
  EXPECT_EQ(slot, samovar->m_pDragNode);
  EXPECT_FLOAT_EQ(samovar->m_pDragNode->m_grabOffset.y, 0.0f);
  // The carried glass shows its pictures.
  ASSERT_FALSE(samovar->m_pDragNode->GetItemData().m_objects.empty());
  // The assertion above matters: without any pictures this loop would pass and check nothing.
  for (const SItemObject* record : samovar->m_pDragNode->GetItemData().m_objects)
    EXPECT_TRUE(record->visible) << record->object->GetName();
  EXPECT_EQ(Tap(Spot(1)), CApparatus::kTapNotHandled) << "the cup is away";
  samovar->OnItemUsed(1);
  EXPECT_EQ(States(), (std::vector<int>{0, 0}));
}

// The cooker's reset hides every place's picture: without their own step
// the cups would fill, be carried and come back unseen.
TEST_F(Loc35Samovars, EachCupStandsEmptyFromTheLevelStartAndComesBackEmptyOnceUsed)
{
  samovar->ResetForLevel();
  for (L::IObject* cup : cups) {
    EXPECT_TRUE(cup->IsVisible()) << cup->GetName();
    EXPECT_EQ(Track(cup, 0), "Empty") << cup->GetName();
  }
  ASSERT_EQ(Tap(), CApparatus::kTapUsed);
  Run(3.0f);
  ASSERT_EQ(Tap(Spot(1)), CApparatus::kTapDragStarted);
  EXPECT_FALSE(cups[0]->IsVisible()) << "the cup is carried";
  samovar->OnItemUsed(1);
  EXPECT_TRUE(cups[0]->IsVisible());
  EXPECT_EQ(Track(cups[0], 0), "Empty");
}

// The anchor draws the carried glass at its picture's place shifted by the
// node's displacement: the drag must not move the picture along as well.
TEST_F(Loc35Samovars, ACarriedGlassIsDrawnUnderThePointer)
{
  L::IObject* glass = Sprite({{"ApparatusPart", "DragableItem"}}, {});
  Bind(glass);
  samovar->RefreshVisuals();
  ASSERT_EQ(Tap(), CApparatus::kTapUsed);
  Run(3.0f);
  ASSERT_EQ(Tap(Spot(1)), CApparatus::kTapDragStarted);
  const CItemNode* drag = samovar->m_pDragNode;
  // Two pointer positions show that the displacement follows from the current pointer and does not
  // add up from frame to frame.
  for (const Vector2 pointer : {Vector2{-1.5f, 0.75f}, Vector2{0.5f, -0.25f}}) {
    samovar->Update(pointer, kFrame);
    const L::STransform2D world = glass->GetWorldTransform();
    EXPECT_NEAR(world.x + drag->m_displacement.x, pointer.x + drag->m_grabOffset.x, 1e-4f);
    EXPECT_NEAR(world.y + drag->m_displacement.y, pointer.y + drag->m_grabOffset.y, 1e-4f);
  }
}

TEST_F(Loc35Samovars, TeaEffectsFollowTheBodysBoneOnlyWhileItPours)
{
  ASSERT_EQ(Tap(), CApparatus::kTapUsed);
  Run(0.3f);
  const Platform::Spine::Bone* bone = AnimationOf(body)->FindBone("tea_effect");
  ASSERT_NE(bone, nullptr);
  const Ulmara::MagicParticles::CEmitter* emitter = teaEffects[0]->GetEmitter();
  // Bone units reach the emitter as value * 2 / 1600 * s, with s half the emitter's reference
  // height and y turned round: x 80 gives 0.1 * s, y 160 gives -0.2 * s.
  const float s = float(emitter->m_pOwner->m_iReferenceHeight) * 0.5f;
  const Platform::Particles::Point at = Platform::Particles::Magic_GetEmitterPosition(emitter->m_iHandle);
  EXPECT_NEAR(at.x, bone->worldX * 2.0f / 1600.0f * s, 1e-3f);
  EXPECT_NEAR(at.y, -bone->worldY * 2.0f / 1600.0f * s, 1e-3f);
  // With the bone at x 0 the comparison above would also hold for an emitter left at its origin.
  EXPECT_NE(bone->worldX, 0.0f);
  Run(1.0f);
  // The emitter is moved by hand after the pour; a step that still followed the bone would
  // overwrite this position.
  Platform::Particles::Magic_SetEmitterPosition(emitter->m_iHandle, {1.0f, 1.0f});
  Step();
  const Platform::Particles::Point after = Platform::Particles::Magic_GetEmitterPosition(emitter->m_iHandle);
  EXPECT_FLOAT_EQ(after.x, 1.0f) << "the body no longer pours";
}

TEST_F(Loc35Samovars, FillSpeedsComeFromThePourAndTheCookingTimeOrKeepTheirValue)
{
  struct Case {
    const char* what;
    std::vector<Pour> pours;
    float cookingTime;
    float half;
    float full;
  };
  // A speed is the clip's length over the time available: 0.8 s of "Fill_Half" in the 0.4 s
  // between the keys gives 2, and 0.75 s of "Fill_Full" in 1.5 s gives 0.5. Where that time is
  // missing, zero or negative, the speed keeps the 1 set before the call.
  const Case cases[] = {
      {"keys and time", {{1, 0.2f, 0.6f}}, 4.0f, 0.8f / 0.4f, 0.75f / 1.5f},
      {"no keys", {{1, -1.0f, -1.0f}}, 4.0f, 1.0f, 0.75f / 1.5f},
      {"stop before start", {{1, 0.6f, 0.2f}}, 4.0f, 1.0f, 0.75f / 1.5f},
      {"start and stop at once", {{1, 0.4f, 0.4f}}, 4.0f, 1.0f, 0.75f / 1.5f},
      {"no time left for the water", {{1, 0.2f, 0.6f}}, 1.0f, 0.8f / 0.4f, 1.0f},
      {"no pour for the cup", {{2, 0.2f, 0.6f}}, 0.0f, 1.0f, 1.0f},
  };
  int n = 0;
  for (const Case& c : cases) {
    samovar->m_pcUpgrade->CookingTime = c.cookingTime;
    // Both go back to 1 because a skipped computation leaves the old value, which would otherwise
    // be the previous case's result.
    samovar->m_fHalfFillSpeed = samovar->m_fFullFillSpeed = 1.0f;
    // Each case binds a new body under its own name, and the samovar measures the one bound last.
    Bind(BodyObject("Pours" + std::to_string(n++), c.pours));
    samovar->ComputeFillSpeeds(cups[0]);
    EXPECT_FLOAT_EQ(samovar->m_fHalfFillSpeed, c.half) << c.what;
    EXPECT_FLOAT_EQ(samovar->m_fFullFillSpeed, c.full) << c.what;
  }
}

TEST_F(Loc35Samovars, ABusyStateOtherThanIdleOrStationTakenIsFatal)
{
  samovar->m_eCookState = 7;
  SR_EXPECT_FATAL(Step(), "Samovar m_pcItemData->m_eState not defined");
  // Back to a valid state, so that a later update of this samovar does not stop again.
  samovar->m_eCookState = CBatchApparatus::COOK_IDLE;
}

TEST_F(Loc35Samovars, TheFactoryMakesTheSamovar)
{
  EXPECT_EQ(samovar->m_iKind, int(EApparatusKind::AutoCooker));
  EXPECT_EQ(samovar->m_pSamovarAnimation, body);
  EXPECT_EQ(States(), (std::vector<int>{0, 0}));
}

} // namespace
