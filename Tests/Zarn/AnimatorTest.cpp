/*
 * Loads streams of nested animator entries and checks how mixes turn parameters, weights and time
 * into one blended value. The child packs hold constants, so the blended number shows the weights
 * directly: 2 and 4 with weights 1 and 3 give 3.5. An animator owns the prototypes of its
 * parameters, while a player works on instances in its own list unless a shared parameter list is
 * passed to the load. Animators are loaded first and players made from them, and the fixture takes
 * them down in the opposite order.
 */
#include "Tests/Zarn/AnimFixture.h"

namespace {

using namespace Zarn::Animation;
using Tools::MakeTracksEntry;
using Zarn::CNamedParamFloat;
using Zarn::CNamedParamList;
using Zarn::ParamAs;

using Animators = AnimFixture;

// Looks in the player's own list, which holds instances, not in the animator's list of prototypes.
// The name has to exist there: EXPECT_NE records a failure but does not stop the test.
Zarn::CNamedParam* PlayerParam(CAnimator::CPlayer* player, const char* name)
{
  auto* entry = player->params->Find(name);
  EXPECT_NE(entry, nullptr) << name;
  return static_cast<Zarn::CNamedParam*>(entry);
}

// Writes the value the way a game would: first the value, then one step of the version, so that
// whoever compares versions finds a new one.
void SetFloat(Zarn::CNamedParam* param, float value)
{
  ParamAs<CNamedParamFloat>(param).value = value;
  ++param->version;
}

TEST_F(Animators, BuiltInKindsAreRegisteredByName)
{
  EXPECT_EQ(FindAnimatorKind("MixByHand"), &g_KindMixByHand);
  EXPECT_EQ(FindAnimatorKind("MixByValue"), &g_KindMixByValue);
  EXPECT_EQ(FindAnimatorKind("Switch"), &g_KindSwitch);
  EXPECT_EQ(FindAnimatorKind("Tracks"), &g_KindTracks);
  // Kind names are matched with their case.
  EXPECT_EQ(FindAnimatorKind("tracks"), nullptr);

  SAnimatorKind again;
  SR_EXPECT_FATAL(RegisterAnimatorKind(&again, "Switch", LoadSwitch), "\"Switch\" already registered");

  SAnimatorKind custom;
  RegisterAnimatorKind(&custom, "Custom", LoadSwitch);
  EXPECT_EQ(FindAnimatorKind("Custom"), &custom);
  // The registry hands back the address of the local record itself, so the record has to be taken
  // out before it goes out of scope.
  UnregisterAnimatorKind(&custom);
  EXPECT_EQ(FindAnimatorKind("Custom"), nullptr);
  // Neither the refused second "Switch" nor the removal of "Custom", which shares its loader, may
  // disturb the built-in entry.
  EXPECT_EQ(FindAnimatorKind("Switch"), &g_KindSwitch);
}

TEST_F(Animators, UnknownKindIsSkippedBySize)
{
  WriteConstantPack("One", 1);
  // The unknown entry carries seven bytes that no loader reads. They must be skipped by the stored
  // size, or the next call would start in the middle of them.
  Zarn::VirtualFileSystem::CFile* file = OpenStream({
      Tools::MakeAnimatorEntry("Spline", 0x0100, {1, 2, 3, 4, 5, 6, 7}),
      MakeTracksEntry("One"),
  });
  // Null stands for an unknown kind as well as for the end of the file; only the position in the
  // file differs.
  EXPECT_EQ(LoadAnimator(file, "Anim", nullptr), nullptr);
  CAnimator* tracks = LoadAnimator(file, "Anim", nullptr);
  ASSERT_NE(tracks, nullptr);
  // LoadAnimator is called directly here, so the result has to be given to the fixture to be
  // freed.
  m_animators.emplace_back(tracks);
  EXPECT_EQ(tracks->kind, &g_KindTracks);
  EXPECT_EQ(LoadAnimator(file, "Anim", nullptr), nullptr) << "end of file";
  Zarn::VirtualFileSystem::Close(file);
}

TEST_F(Animators, MixVersionMustBe0x100)
{
  WriteConstantPack("One", 1);
  // One version just above 0x100, one far above and one below: the test is for equality, not for a
  // minimum or a matching high byte.
  const std::vector<Tools::AnimatorEntry> entries = {
      Tools::MakeMixByHandEntry(false, {{1, "", 1, MakeTracksEntry("One")}}, 0x0101),
      Tools::MakeMixByValueEntry(0, "", false, {{0, 1, MakeTracksEntry("One")}}, 0x0200),
      Tools::MakeSwitchEntry(false, {{"a", 1, 1, MakeTracksEntry("One")}}, 0x00FF),
  };
  const char* messages[] = {"Unsupported version 0x101", "Unsupported version 0x200", "Unsupported version 0xFF"};
  for (size_t i = 0; i < entries.size(); ++i) {
    SR_EXPECT_FATAL(Load(entries[i]), messages[i]);
    // The failed load does not reach the closing of its stream, so the volume is reset before the
    // next entry is written and opened.
    Zarn::VirtualFileSystem::Shutdown();
    m_volume->Mount();
  }
}

// Time stepping of a player of duration 2.
struct StepCase {
  const char* label;
  int loopMode;
  // The direction before the step. It combines with the sign of the speed: a backward player with
  // speed -1 moves towards the end.
  bool forward;
  float speed;
  float time;
  float dt;
  float expectedTime;
  // Of the three loop modes only ping-pong turns the direction round; a negative speed leaves it
  // as it is.
  bool expectedForward;
};

TEST_F(Animators, PlayerTimeSteps)
{
  WriteConstantPack("Two", 1, 2.0f);
  CAnimator* animator = Load(MakeTracksEntry("Two"));
  SFloatTarget target{};
  CAnimator::CPlayer* player = Play(animator, &target);
  ASSERT_EQ(player->duration, 2.0f);
  EXPECT_EQ(player->loopMode, kLoopRepeat);
  EXPECT_TRUE(player->forward);
  EXPECT_EQ(player->speed, 1.0f);

  // Ping-pong acts like a loop of twice the duration, 4, whose second half runs backwards: 1.5 + 3
  // = 4.5 wraps to 0.5, forwards again. Going backwards from 0.5 by 3.5 uses 0.5 to reach the
  // start and 2 to reach the end, and the last 1 leads back to 1.0. The plain loop takes 1.5 + 5 =
  // 6.5 modulo 2, which is 0.5.
  const std::vector<StepCase> cases = {
      {"loop wraps", kLoopRepeat, true, 1, 1.5f, 1, 0.5f, true},
      {"ping-pong turns", kLoopPingPong, true, 1, 1.5f, 1, 1.5f, false},
      {"clamp stops at the end", kLoopClamp, true, 1, 1.5f, 1, 2.0f, true},
      {"inside", kLoopRepeat, true, 1, 0.5f, 1, 1.5f, true},
      {"speed scales", kLoopRepeat, true, 0.5f, 0.5f, 1, 1.0f, true},
      {"loop backwards", kLoopRepeat, false, 1, 0.5f, 1, 1.5f, false},
      {"ping-pong at start", kLoopPingPong, false, 1, 0.5f, 1, 0.5f, true},
      {"clamp at start", kLoopClamp, false, 1, 0.5f, 1, 0.0f, false},
      {"negative speed runs backwards", kLoopRepeat, true, -1, 0.5f, 1, 1.5f, true},
      {"negative speed on a backward player", kLoopRepeat, false, -1, 1.5f, 1, 0.5f, false},
      {"ping-pong over two bounces", kLoopPingPong, true, 1, 1.5f, 3, 0.5f, true},
      {"ping-pong back to the start", kLoopPingPong, true, 1, 1.5f, 2.5f, 0.0f, true},
      {"ping-pong backwards over two bounces", kLoopPingPong, false, 1, 0.5f, 3.5f, 1.0f, false},
      {"loop over several turns", kLoopRepeat, true, 1, 1.5f, 5, 0.5f, true},
  };
  for (const StepCase& c : cases) {
    // One player serves all cases, so mode, direction, speed and time are all set anew; a bounce
    // in the previous case may have changed the direction.
    player->SetLoopMode(c.loopMode);
    player->SetDirection(c.forward);
    player->speed = c.speed;
    player->time = c.time;
    player->Advance(c.dt);
    EXPECT_FLOAT_EQ(player->time, c.expectedTime) << c.label;
    EXPECT_EQ(player->forward, c.expectedForward) << c.label;
  }

  player->speed = 1;
  player->time = 1;
  player->Pause();
  EXPECT_TRUE(player->IsPaused());
  // Paused time is lost and not made up later: after Resume the player goes from 1 to 1.5, not to
  // 2.
  player->Advance(0.5f);
  EXPECT_EQ(player->time, 1.0f);
  player->Resume();
  player->Advance(0.5f);
  EXPECT_EQ(player->time, 1.5f);

  // Wrapping over a duration close to 0 would make no sense, so such a player is held at time 0.
  player->duration = 0.00005f;
  player->Advance(0.5f);
  EXPECT_EQ(player->time, 0.0f) << "too short to play";
}

TEST_F(Animators, MixByValueBlendsBetweenThresholds)
{
  WriteConstantPack("A", 100);
  WriteConstantPack("B", 200);
  WriteConstantPack("C", 300);
  auto* animator = Load<CAnimatorMixByValue>(Tools::MakeMixByValueEntry(
      5, "Speed", false,
      {{0, 1, MakeTracksEntry("A")}, {10, 1, MakeTracksEntry("B")}, {20, 1, MakeTracksEntry("C")}}));
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->thresholds, (std::vector<float>{0, 10, 20}));
  // The animator keeps only the prototype; the value that SetFloat changes below is the player's
  // instance.
  EXPECT_TRUE(animator->params->Find("Speed")->IsPrototype());

  SFloatTarget target{};
  auto* player = Play<CAnimatorMixByValue::CPlayer>(animator, &target);
  ASSERT_NE(player, nullptr);
  Zarn::CNamedParam* speed = PlayerParam(player, "Speed");
  EXPECT_EQ(player->valueParam, speed);

  struct Case {
    float value;
    std::vector<float> weights;
    float blended;
  };
  // Only the two thresholds around the value get weight, in proportion to the distance: 15 lies
  // halfway from 10 to 20, giving 0.5 x 200 + 0.5 x 300 = 250, and 2.5 gives 0.75 x 100 + 0.25 x
  // 200 = 125. Outside the thresholds the nearest child plays alone. The last case must stay 10,
  // since the check after the loop starts from it.
  const std::vector<Case> cases = {
      {15, {0, 0.5f, 0.5f}, 250}, {-3, {1, 0, 0}, 100},     {20, {0, 0, 1}, 300},
      {25, {0, 0, 1}, 300},       {2.5f, {0.75f, 0.25f, 0}, 125}, {10, {0, 1, 0}, 200},
  };
  for (const Case& c : cases) {
    SetFloat(speed, c.value);
    EXPECT_FLOAT_EQ(Blend(player, target), c.blended) << c.value;
    EXPECT_EQ(player->weights, c.weights) << c.value;
  }

  // A change below 1e-4 keeps the weights.
  SetFloat(speed, 10.00005f);
  Blend(player, target);
  // The value moved by only 0.00005, so the player still remembers the 10 for which it computed
  // its weights.
  EXPECT_EQ(player->lastValue, 10.0f);
}

TEST_F(Animators, MixByValueWithoutParameterUsesTheDefault)
{
  WriteConstantPack("A", 100);
  WriteConstantPack("B", 200);
  auto* animator = Load(Tools::MakeMixByValueEntry(
      2.5f, "", false, {{0, 1, MakeTracksEntry("A")}, {10, 1, MakeTracksEntry("B")}}));
  SFloatTarget target{};
  auto* player = Play<CAnimatorMixByValue::CPlayer>(animator, &target);
  // The starting value is far from any threshold, so the first blend sees a change and computes
  // the weights.
  EXPECT_EQ(player->lastValue, -1000000.0f);
  // The value is the 2.5 stored in the entry: a quarter of the way from 100 to 200.
  EXPECT_FLOAT_EQ(Blend(player, target), 125);
  EXPECT_EQ(player->params->Count(), 0);
}

TEST_F(Animators, MixByHandWeightsComeFromInitialValuesAndParameters)
{
  WriteConstantPack("Two", 2);
  WriteConstantPack("Four", 4);
  auto* animator = Load<CAnimatorMixByHand>(Tools::MakeMixByHandEntry(
      false, {{1, "", 1, MakeTracksEntry("Two")}, {3, "Run", 1, MakeTracksEntry("Four")}}));
  ASSERT_NE(animator, nullptr);
  SFloatTarget target{};
  auto* player = Play<CAnimatorMixByHand::CPlayer>(animator, &target);
  ASSERT_NE(player, nullptr);
  // Before the first blend the weights are the initial ones from the entry, even for the child
  // that has a parameter.
  EXPECT_EQ(player->weights, (std::vector<float>{1, 3}));
  EXPECT_EQ(player->weightParams[0], nullptr);
  Zarn::CNamedParam* run = PlayerParam(player, "Run");
  EXPECT_EQ(player->weightParams[1], run);
  EXPECT_EQ(run->prototype, animator->params->Find("Run"));
  // An unsynchronized mix does not derive its duration from its children, whose packs last 1
  // second here.
  EXPECT_EQ(player->duration, 10.0f) << "not synchronized";

  // The instance starts at the prototype's default (0), which wins at once.
  EXPECT_FLOAT_EQ(Blend(player, target), 2);
  SetFloat(run, 3);
  EXPECT_FLOAT_EQ(Blend(player, target), 3.5f); // (2 x 1 + 4 x 3) / 4
  EXPECT_FLOAT_EQ(target.weight, 1.0f);

  // Weights are normalised: the mix hands its own weight down.
  target = {};
  // The children get 1/4 and 3/4 of the 0.5, so the target sees 0.5 in total and the same value as
  // before.
  animator->Apply(player, 0.5f);
  EXPECT_FLOAT_EQ(target.weight, 0.5f);
  EXPECT_FLOAT_EQ(target.value, 3.5f);
}

TEST_F(Animators, MixWithNoWeightPassesTheWeightUnchanged)
{
  WriteConstantPack("Two", 2);
  WriteConstantPack("Four", 4);
  auto* animator = Load(Tools::MakeMixByHandEntry(
      false, {{0.00005f, "", 1, MakeTracksEntry("Two")}, {0, "", 1, MakeTracksEntry("Four")}}));
  SFloatTarget target{};
  auto* player = Play(animator, &target);
  EXPECT_FLOAT_EQ(Blend(player, target), 2);
  // A sum this small is not used as the divisor. Dividing by it would raise the child to the full
  // weight of 1; so it is applied with its own 0.00005. The value is still 2, as it is the only
  // contribution to the average.
  EXPECT_FLOAT_EQ(target.weight, 0.00005f) << "divisor 1, not the sum";
}

TEST_F(Animators, SharedParameterIsUsedByEveryPlayer)
{
  WriteConstantPack("Two", 2);
  WriteConstantPack("Four", 4);
  CNamedParamList shared;
  // The parameter has to be in the list before the load, which finds it by name. No player then
  // gets an instance of its own, so one change reaches both: (2 x 1 + 4 x 1) / 2 = 3.
  Zarn::CNamedParam* run = shared.CreateParam(Zarn::paramtype_Float, "Run");
  auto* animator = Load(
      Tools::MakeMixByHandEntry(false, {{1, "", 1, MakeTracksEntry("Two")}, {0, "Run", 1, MakeTracksEntry("Four")}}),
      &shared);
  SFloatTarget a{}, b{};
  auto* first = Play<CAnimatorMixByHand::CPlayer>(animator, &a);
  auto* second = Play<CAnimatorMixByHand::CPlayer>(animator, &b);
  EXPECT_EQ(first->weightParams[1], run);
  EXPECT_EQ(second->weightParams[1], run);
  SetFloat(run, 1);
  EXPECT_FLOAT_EQ(Blend(first, a), 3);
  EXPECT_FLOAT_EQ(Blend(second, b), 3);
}

TEST_F(Animators, WeightParameterOfAnotherTypeIsFatal)
{
  WriteConstantPack("Two", 2);
  CNamedParamList list;
  // The name is already taken by a parameter with two components, so the clash shows while
  // loading, before a player exists.
  list.CreateParam(Zarn::paramtype_V2, "Run");
  SR_EXPECT_FATAL(Load(Tools::MakeMixByHandEntry(false, {{1, "Run", 1, MakeTracksEntry("Two")}}), &list),
                  "\"Run\" has type paramtype_V2 instead of requested paramtype_Float");
}

TEST_F(Animators, SynchronizedMixSpreadsItsTimeOverTheChildren)
{
  WriteConstantPack("Short", 1, 2.0f);
  WriteConstantPack("Long", 1, 4.0f);
  auto* animator = Load(Tools::MakeMixByHandEntry(
      true, {{0.5f, "", 1, MakeTracksEntry("Short")}, {0.5f, "", 1, MakeTracksEntry("Long")}}));
  SFloatTarget target{};
  auto* player = Play<CAnimatorMixByHand::CPlayer>(animator, &target);
  EXPECT_FLOAT_EQ(player->duration, 3.0f); // 0.5 x 2 + 0.5 x 4
  // Each child runs at its own duration divided by that of the mix, 2 / 3 and 4 / 3, so both reach
  // their ends together. Halfway through the mix, at 1.5, they are halfway too, at 1 and 2.
  EXPECT_FLOAT_EQ(player->children[0]->speed, 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(player->children[1]->speed, 4.0f / 3.0f);

  player->Advance(1.5f);
  EXPECT_FLOAT_EQ(player->time, 1.5f);
  EXPECT_FLOAT_EQ(player->children[0]->time, 1.0f);
  EXPECT_FLOAT_EQ(player->children[1]->time, 2.0f);

  // Time scales weigh the children's durations.
  auto* scaled = Load(Tools::MakeMixByHandEntry(
      true, {{1, "", 2, MakeTracksEntry("Short")}, {1, "", 0.5f, MakeTracksEntry("Long")}}));
  SFloatTarget other{};
  // The weights add up to 2 and are not divided out here, or the result would be 3.
  EXPECT_FLOAT_EQ(Play(scaled, &other)->duration, 6.0f); // 2 x 2 + 0.5 x 4
}

TEST_F(Animators, UnsynchronizedChildrenKeepTheirOwnTime)
{
  WriteConstantPack("Short", 1, 2.0f);
  WriteConstantPack("Long", 1, 4.0f);
  auto* animator = Load(Tools::MakeMixByHandEntry(
      false, {{1, "", 1, MakeTracksEntry("Short")}, {1, "", 1, MakeTracksEntry("Long")}}));
  SFloatTarget target{};
  auto* player = Play<CAnimatorMix::CPlayer>(animator, &target);
  player->Advance(2.5f);
  EXPECT_FLOAT_EQ(player->time, 2.5f);
  // The short child wraps at its own end, 2.5 - 2 = 0.5, while the mix and the long child run on.
  EXPECT_FLOAT_EQ(player->children[0]->time, 0.5f);
  EXPECT_FLOAT_EQ(player->children[1]->time, 2.5f);
}

TEST_F(Animators, SwitchMovesWeightsBySpeed)
{
  WriteConstantPack("Two", 2);
  WriteConstantPack("Four", 4);
  auto* animator = Load<CAnimatorSwitch>(Tools::MakeSwitchEntry(
      true, {{"idle", 7, 1, MakeTracksEntry("Two")}, {"run", 9, 1, MakeTracksEntry("Four")}}));
  ASSERT_NE(animator, nullptr);
  ASSERT_EQ(animator->cases.size(), 2u);
  EXPECT_EQ(animator->cases[1].name, "run");
  EXPECT_EQ(animator->cases[1].value, 9u);

  SFloatTarget target{};
  auto* player = Play<CAnimatorSwitch::CPlayer>(animator, &target);
  // A switch starts with its first case at full weight and the others at 0.
  EXPECT_EQ(player->weights, (std::vector<float>{1, 0}));
  EXPECT_FLOAT_EQ(player->duration, 1.0f);
  EXPECT_FLOAT_EQ(Blend(player, target), 2);

  // Speeds are changes of weight per second. A quarter of a second gives 0.75 and 0.25, so the
  // blend is 0.75 x 2 + 0.25 x 4 = 2.5. A further second would lead to -0.25 and 1.25, and the
  // weights stop at 0 and 1.
  player->SetWeightSpeed(0, -1);
  player->SetWeightSpeed(1, 1);
  player->Advance(0.25f);
  EXPECT_EQ(player->weights, (std::vector<float>{0.75f, 0.25f}));
  EXPECT_FLOAT_EQ(Blend(player, target), 2.5f);
  player->Advance(1);
  EXPECT_EQ(player->weights, (std::vector<float>{0, 1}));
  EXPECT_FLOAT_EQ(Blend(player, target), 4);
}

TEST_F(Animators, NestedMixesCollectPlayersAndDropUnknownChildren)
{
  WriteConstantPack("Two", 2);
  WriteConstantPack("Four", 4);
  const Tools::AnimatorEntry inner = Tools::MakeMixByHandEntry(
      false, {{1, "", 1, MakeTracksEntry("Two")}, {1, "", 1, MakeTracksEntry("Four")}});
  auto* animator = Load<CAnimatorMix>(Tools::MakeSwitchEntry(
      false, {{"odd", 1, 1, Tools::MakeAnimatorEntry("Spline", 0x0100, {1, 2})}, {"mix", 2, 1, inner}}));
  ASSERT_NE(animator, nullptr);
  // The loader returns null for the unknown child, and the mix keeps only real ones.
  EXPECT_EQ(animator->children.size(), 1u) << "the unknown child is dropped";

  SFloatTarget target{};
  CAnimator::CPlayer* player = Play(animator, &target);
  std::vector<CAnimator::CPlayer*> all, tracks;
  // Without a kind every player is collected, parents first: the switch, the inner mix and its two
  // track players.
  player->CollectPlayers(all, nullptr);
  player->CollectPlayers(tracks, &g_KindTracks);
  EXPECT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0], player);
  EXPECT_EQ(tracks.size(), 2u);
  // The dropped case was the first one. A result of 3 shows that the starting weight went to the
  // first child that was kept.
  EXPECT_FLOAT_EQ(Blend(player, target), 3);
}

} // namespace
