/*
 * Checks how a loop delayer lets the members of a group play in turn with pauses between them, and
 * the random numbers behind those pauses. Fake assets write their starts and stops into the
 * fixture's log, and Run moves time on in fixed steps, so a test reads the log to see whose turn
 * it is. The last test puts real effect members on an emitter instead. Tests that depend on drawn
 * numbers seed the generator first, because its sequence is shared state.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Effect/ulResourceEffect.h"
#include "Src/Game/ovLoopDelayer.h"
#include "Src/Game/ovRandom.h"
#include "Tests/Ovenfly/GameDataTestSupport.h"
#include "Tests/Ovenfly/SparkEffect.h"
#include "Tools/ParticleWriter.h"

namespace {

using Ovenfly::CLoopDelayer;

// Notes its starts and stops as "+A" and "-A".
class FakeAsset : public CLoopDelayer::IAsset {
public:
  FakeAsset(std::vector<std::string>& log, std::string name, float duration, float minDelay, float maxDelay)
    : m_log(log), m_name(std::move(name))
  {
    this->duration = duration;
    this->minDelay = minDelay;
    this->maxDelay = maxDelay;
  }
  void Start() override { m_log.push_back("+" + m_name); }
  void Stop() override { m_log.push_back("-" + m_name); }

private:
  // A reference to the fixture's log, which has to outlive the asset.
  std::vector<std::string>& m_log;
  std::string m_name;
};

class LoopDelayerTest : public ::testing::Test {
protected:
  FakeAsset* Add(const char* group, const char* name, float duration, float minDelay, float maxDelay)
  {
    auto* asset = new FakeAsset(log, name, duration, minDelay, maxDelay);
    delayer.AddAsset(group, asset);
    return asset;
  }
  // Steps every group n times by dt.
  void Run(int n, float dt)
  {
    for (int i = 0; i < n; ++i)
      for (const auto& group : delayer.GetGroups())
        group->Update(dt);
  }

  // Declared before the delayer and so destroyed after it, since the assets refer to this log.
  std::vector<std::string> log;
  CLoopDelayer delayer;
};

TEST_F(LoopDelayerTest, MembersOfAGroupTakeTurnsWithTheirOwnDelays)
{
  Ovenfly::SeedRandom(7);
  Add("birds", "A", 1.0f, 2.0f, 2.0f);
  Add("birds", "B", 0.5f, 3.0f, 3.0f);
  // Joining a group that already has a member stops the newcomer; the first member gets no call at
  // all.
  EXPECT_EQ(log, (std::vector<std::string>{"-B"})) << "only the first member plays at start";
  log.clear();

  const auto& group = *delayer.GetGroups().front();
  // Three steps give 1.2 s, past A's 1.0 s. The 0.2 s left over is not counted towards the pause,
  // or the five steps below would make 2.2 s and already start B.
  Run(3, 0.4f); // 1.2 s: A has played its second
  EXPECT_EQ(log, (std::vector<std::string>{"-A"}));
  EXPECT_TRUE(group.waiting);
  EXPECT_FLOAT_EQ(group.members[0]->currentDelay, 2.0f);
  Run(5, 0.4f); // 2.0 s of waiting is not more than the delay
  EXPECT_EQ(log.size(), 1u);
  // The sixth step brings the pause to 2.4 s, more than A's 2.0 s. The pause is that of the member
  // that has just played, not of the one to come.
  Run(1, 0.4f);
  EXPECT_EQ(log.back(), "+B");
  EXPECT_EQ(group.current, 1);
  Run(2, 0.4f); // B's 0.5 s
  EXPECT_EQ(log.back(), "-B");
  EXPECT_FLOAT_EQ(group.members[1]->currentDelay, 3.0f);
  // Eight steps make 3.2 s, just over B's 3.0 s.
  Run(8, 0.4f);
  EXPECT_EQ(log.back(), "+A") << "after B's own delay the turn wraps to A";
  EXPECT_EQ(group.current, 0);
}

TEST_F(LoopDelayerTest, GroupsAreFoundByExactNameAndANullNameIsAlwaysNew)
{
  Add("Birds", "A", 1.0f, 1.0f, 1.0f);
  Add("birds", "B", 1.0f, 1.0f, 1.0f);
  Add(nullptr, "C", 1.0f, 1.0f, 1.0f);
  Add(nullptr, "D", 1.0f, 1.0f, 1.0f);
  Add("Birds", "E", 1.0f, 1.0f, 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"-E"}));
  // A and E share "Birds", B has "birds", and C and D each get a group of their own: four groups
  // from five members.
  ASSERT_EQ(delayer.GetGroups().size(), 4u);
  EXPECT_EQ(delayer.GetGroups()[0]->members.size(), 2u);
  EXPECT_EQ(delayer.GetGroups()[2]->name, "");
  delayer.Clear();
  EXPECT_TRUE(delayer.GetGroups().empty());
}

TEST_F(LoopDelayerTest, ASingleMemberReplaysAfterEachPause)
{
  Add("one", "A", 0.5f, 1.0f, 1.0f);
  // 0.6 s ends the 0.5 s of play, 1.2 s then ends the 1.0 s pause, and 0.6 s ends the second
  // round.
  Run(2, 0.3f);
  Run(4, 0.3f);
  Run(2, 0.3f);
  EXPECT_EQ(log, (std::vector<std::string>{"-A", "+A", "-A"}));
}

TEST_F(LoopDelayerTest, TheDelayIsDrawnOnlyBetweenADifferentMinimumAndMaximum)
{
  // Fixed delays leave the random sequence untouched.
  Ovenfly::SeedRandom(11);
  const int first = Ovenfly::Random();
  Ovenfly::SeedRandom(11);
  Add("fixed", "A", 0.1f, 2.0f, 2.0f);
  Add("reversed", "B", 0.1f, 3.0f, 1.0f);
  Run(1, 0.2f);
  EXPECT_FLOAT_EQ(delayer.GetGroups()[0]->members[0]->currentDelay, 2.0f);
  EXPECT_FLOAT_EQ(delayer.GetGroups()[1]->members[0]->currentDelay, 3.0f) << "a maximum below the minimum";
  // Still the first number of the seed, so neither group has drawn one when its play ended.
  EXPECT_EQ(Ovenfly::Random(), first);

  Ovenfly::SeedRandom(11);
  Add("drawn", "C", 0.1f, 1.0f, 5.0f);
  Run(1, 0.2f);
  // The low 15 bits are scaled onto the span of 4 between 1 and 5: 0 gives 1.0 and 32767 gives
  // 5.0. The two older groups are updated by the same Run but only wait, so they take no number
  // before this one.
  const float expected = 1.0f + float(first & 0x7fff) * 4.0f / 32767.0f;
  EXPECT_FLOAT_EQ(delayer.GetGroups()[2]->members[0]->currentDelay, expected);
}

TEST(Random, ASeedFixesTheSequenceWithinTheRangeOfRand)
{
  Ovenfly::SeedRandom(3);
  std::vector<int> first;
  for (int i = 0; i < 1000; ++i) {
    first.push_back(Ovenfly::Random());
    EXPECT_GE(first.back(), 0);
    EXPECT_LE(first.back(), 32767);
  }
  // About 2.3% of the range lies above 32000, so a thousand draws over the whole range are
  // practically certain to reach it.
  EXPECT_GT(*std::max_element(first.begin(), first.end()), 32000) << "the whole 15-bit range is drawn";
  Ovenfly::SeedRandom(3);
  for (int value : first)
    EXPECT_EQ(Ovenfly::Random(), value);
}

// An effect member plays and kills the object's emitter and lasts as long
// as the emitter's interval.
TEST_F(GameDataTest, LoopDelayerEffectMembersDriveTheEmitter)
{
  auto resource = OvenflyTest::LoadSpark(TestDir());
  ASSERT_TRUE(resource);
  {
    // The inner block ends the delayer and then the object before the effect resource they use is
    // released.
    Ulmara::Layout::CEffectObject object(nullptr);
    object.m_pEmitterName->SetValue("Spark");
    object.m_pAsset->SetValue(resource.get());
    object.Update();
    ASSERT_NE(object.GetEmitter(), nullptr);

    CLoopDelayer delayer;
    auto* member = new CLoopDelayer::SEffect(&object, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(member->duration, 1.0f);
    member->Start();
    EXPECT_EQ(object.GetEmitter()->m_iState, Ulmara::MagicParticles::CEmitter::kPlaying);
    // A first member takes the group's opening turn, so the already playing one joins second and
    // is stopped.
    delayer.AddAsset("sparks", new CLoopDelayer::SEffect(&object, 1.0f, 1.0f));
    delayer.AddAsset("sparks", member);
    EXPECT_EQ(object.GetEmitter()->m_iState, Ulmara::MagicParticles::CEmitter::kStopped) << "joining stops it";
  }
  resource.reset();
}

} // namespace
