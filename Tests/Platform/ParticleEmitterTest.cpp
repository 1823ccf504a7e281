#include "Tests/Platform/ParticleTestFiles.h"

#include "Platform/Particles/Emitter.h"

#include <gmock/gmock.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

using namespace ParticleTest;
using pp::Emitter;
using ::testing::ElementsAre;
using ::testing::FloatNear;

// The emitter of a file, started with interpolation on.
struct Started {
  explicit Started(pp::FileData data) : file(std::make_shared<pp::FileData>(std::move(data)))
  {
    emitter.SetInterpolation(true);
    emitter.ToInterval1();
  }
  std::shared_ptr<pp::FileData> file;
  Emitter emitter{file, file->root.emitters[0], 0};
};

std::vector<float> Xs(const Emitter& e, size_t type = 0)
{
  std::vector<float> xs;
  for (const pp::Particle& p : e.Particles(type))
    xs.push_back(e.Look(type, p).x);
  return xs;
}

std::vector<int> EventTypes(Emitter& e)
{
  std::vector<int> types;
  for (pp::Event event; e.NextEvent(event);)
    types.push_back(event.type);
  return types;
}

TEST(ParticleEmitter, BirthsAndPositionsFollowRateSpeedAndLife)
{
  Started s(LineFile());
  Emitter& e = s.emitter;
  // Births at 0, 100 and 200 ms.
  EXPECT_TRUE(e.Update(250.0));
  EXPECT_THAT(Xs(e), ElementsAre(25.0f, 15.0f, 5.0f));
  EXPECT_THAT(EventTypes(e), ElementsAre(pp::kEventParticleBorn, pp::kEventParticleBorn, pp::kEventParticleBorn));

  // The first dies at 500 ms, two more are born at 300 and 400 ms.
  EXPECT_TRUE(e.Update(250.0));
  EXPECT_THAT(Xs(e), ElementsAre(40.0f, 30.0f, 20.0f, 10.0f));
  pp::Event died;
  ASSERT_TRUE(e.NextEvent(died));
  EXPECT_EQ(died.type, pp::kEventParticleDied);
  EXPECT_FLOAT_EQ(died.x, 50.0f);
  EXPECT_THAT(EventTypes(e), ElementsAre(pp::kEventParticleBorn, pp::kEventParticleBorn));
  EXPECT_DOUBLE_EQ(e.GetPosition(), 500.0);

  // Emission ends at interval 2 (1000 ms); the last birth, at 900 ms, dies at
  // 1400 ms and the emitter ends with it.
  EXPECT_TRUE(e.Update(500.0));
  EXPECT_THAT(Xs(e), ElementsAre(40.0f, 30.0f, 20.0f, 10.0f));
  EXPECT_DOUBLE_EQ(e.GetPosition(), 1000.0);
  EXPECT_TRUE(e.Update(399.0));
  EXPECT_EQ(e.ParticleCount(), 1u);
  EXPECT_FALSE(e.Update(1.0));
  EXPECT_EQ(e.ParticleCount(), 0u);
  EXPECT_FALSE(e.IsRunning());
  EXPECT_FALSE(e.Update(100.0)) << "an ended emitter stays ended";
}

TEST(ParticleEmitter, ResultsDoNotDependOnHowTimeIsCut)
{
  pp::FileData file = LineFile();
  pp::ParticleTypeDef& type = file.root.emitters[0].types[0];
  type.speedSpread = 40.0f;
  type.angleSpread = 90.0f;
  type.spinStart = 30.0f;
  type.spinEnd = 90.0f;
  Started whole(file), cut(file);
  whole.emitter.Update(730.0);
  for (double step : {10.0, 0.5, 200.0, 19.5, 300.0, 200.0})
    cut.emitter.Update(step);
  ASSERT_EQ(whole.emitter.ParticleCount(), cut.emitter.ParticleCount());
  for (size_t i = 0; i < whole.emitter.ParticleCount(); ++i) {
    const pp::ParticleLook a = whole.emitter.Look(0, whole.emitter.Particles(0)[i]);
    const pp::ParticleLook b = cut.emitter.Look(0, cut.emitter.Particles(0)[i]);
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
    EXPECT_NEAR(a.angle, b.angle, 1e-3);
  }
}

TEST(ParticleEmitter, SpreadsStayInRangeAndFollowTheSeed)
{
  pp::FileData file = LineFile();
  pp::ParticleTypeDef& type = file.root.emitters[0].types[0];
  type.rate = 1000.0f;
  type.speedSpread = 40.0f;  // 80 to 120
  type.angle = 90.0f;
  type.angleSpread = 60.0f;  // 60 to 120 degrees
  Started a(file), b(file);
  file.root.emitters[0].seed = 2;
  Started other(file);
  for (Started* s : {&a, &b, &other})
    s->emitter.Update(100.0);

  ASSERT_EQ(a.emitter.ParticleCount(), 100u);
  bool differs = false;
  for (size_t i = 0; i < 100; ++i) {
    const pp::Particle& p = a.emitter.Particles(0)[i];
    const float speed = std::hypot(p.vx, p.vy);
    const float degrees = std::atan2(p.vy, p.vx) * 180.0f / 3.14159265f;
    EXPECT_GE(speed, 80.0f - 1e-3f);
    EXPECT_LE(speed, 120.0f + 1e-3f);
    EXPECT_GE(degrees, 60.0f - 1e-3f);
    EXPECT_LE(degrees, 120.0f + 1e-3f);
    EXPECT_EQ(p.vx, b.emitter.Particles(0)[i].vx) << "same seed, same particles";
    differs |= p.vx != other.emitter.Particles(0)[i].vx;
  }
  EXPECT_TRUE(differs) << "another seed, other particles";
}

TEST(ParticleEmitter, LookOverLife)
{
  pp::FileData file = LineFile();
  pp::ParticleTypeDef& type = file.root.emitters[0].types[0];
  type.rate = 1.0f;
  type.life = 2000.0f;
  type.speed = 0.0f;
  type.sizeStart = 10.0f;
  type.sizeEnd = 30.0f;
  type.spinStart = 90.0f;
  type.spinEnd = 270.0f;
  const uint8_t start[4] = {0, 0, 0, 255}, end[4] = {200, 100, 51, 55};
  std::copy(start, start + 4, type.colourStart);
  std::copy(end, end + 4, type.colourEnd);
  Started s(file);
  s.emitter.Update(1000.0); // half way through life
  ASSERT_EQ(s.emitter.ParticleCount(), 1u);
  const pp::ParticleLook look = s.emitter.Look(0, s.emitter.Particles(0)[0]);
  EXPECT_FLOAT_EQ(look.size, 20.0f);
  // Spin grows from 90 to 180 degrees a second over the first second.
  EXPECT_FLOAT_EQ(look.angle, 135.0f);
  EXPECT_THAT(look.colour, ElementsAre(100, 50, 26, 155)); // 25.5 rounds up
}

TEST(ParticleEmitter, IntervalsAndLooping)
{
  pp::FileData file = LineFile();
  pp::EmitterDef& def = file.root.emitters[0];
  def.interval1 = 200.0f;
  def.interval2 = 600.0f;
  def.loop = pp::LoopMode::Loop;
  Started s(file);
  Emitter& e = s.emitter;
  // Started warmed up: the births at 0 and 100 ms are already on their way.
  EXPECT_DOUBLE_EQ(e.GetPosition(), 200.0);
  EXPECT_THAT(Xs(e), ElementsAre(20.0f, 10.0f));
  pp::Event event;
  EXPECT_FALSE(e.NextEvent(event)) << "warm-up events are not reported";

  EXPECT_TRUE(e.Update(500.0));
  EXPECT_DOUBLE_EQ(e.GetPosition(), 300.0) << "700 ms wraps to interval 1 + 100";
  std::vector<int> types = EventTypes(e);
  EXPECT_EQ(std::count(types.begin(), types.end(), pp::kEventLooped), 1);
  // The birth at 0 ms of this update would have died by its end.
  EXPECT_EQ(std::count(types.begin(), types.end(), pp::kEventParticleBorn), 4);

  for (int i = 0; i < 50; ++i)
    ASSERT_TRUE(e.Update(100.0)) << "a looping emitter goes on";
  EXPECT_EQ(e.ParticleCount(), 4u);

  e.SetLoopMode(pp::LoopMode::Once);
  while (e.GetPosition() < 600.0)
    ASSERT_TRUE(e.Update(50.0));
  int lastLife = 0;
  while (e.Update(1.0))
    ASSERT_LT(++lastLife, 500) << "once mode ends when the last particle dies";
}

TEST(ParticleEmitter, InterruptLetsParticlesDieOut)
{
  pp::FileData file = LineFile();
  file.root.emitters[0].loop = pp::LoopMode::Loop;
  Started s(file);
  Emitter& e = s.emitter;
  e.Update(250.0); // births at 0, 100, 200
  e.SetInterrupt(true);
  EXPECT_TRUE(e.Update(200.0));
  EXPECT_THAT(Xs(e), ElementsAre(45.0f, 35.0f, 25.0f)) << "no births";
  EXPECT_TRUE(e.Update(249.0));
  EXPECT_FALSE(e.Update(1.0));

  e.ToInterval1();
  EXPECT_FALSE(e.IsInterrupted()) << "a new start clears the interrupt";
  EXPECT_TRUE(e.Update(10.0));
  EXPECT_EQ(e.ParticleCount(), 1u);
}

TEST(ParticleEmitter, WithoutInterpolationWholeStepsPass)
{
  Started s(LineFile()); // update time 100 ms
  Emitter& e = s.emitter;
  e.SetInterpolation(false);
  e.Update(250.0);
  EXPECT_DOUBLE_EQ(e.GetPosition(), 200.0);
  EXPECT_THAT(Xs(e), ElementsAre(20.0f, 10.0f));
  e.Update(50.0);
  EXPECT_DOUBLE_EQ(e.GetPosition(), 300.0) << "the kept 50 ms make a step";
  e.Update(99.0);
  EXPECT_DOUBLE_EQ(e.GetPosition(), 300.0);
}

TEST(ParticleEmitter, StopClearsAndNeedsANewStart)
{
  Started s(LineFile());
  Emitter& e = s.emitter;
  e.Update(250.0);
  e.Stop();
  EXPECT_EQ(e.ParticleCount(), 0u);
  EXPECT_FALSE(e.IsRunning());
  EXPECT_DOUBLE_EQ(e.GetPosition(), 0.0);
  EXPECT_FALSE(e.Update(100.0));
  EXPECT_EQ(e.ParticleCount(), 0u);
}

TEST(ParticleEmitter, ParticleLimit)
{
  pp::FileData file = LineFile();
  pp::ParticleTypeDef& type = file.root.emitters[0].types[0];
  type.rate = 1000.0f;
  type.life = 10000.0f;
  type.maxParticles = 5;
  Started s(file);
  s.emitter.Update(100.0);
  EXPECT_THAT(Xs(s.emitter), ElementsAre(10.0f, 9.9f, 9.8f, 9.7f, 9.6f)) << "the first five, born 0 to 4 ms";
}

TEST(ParticleEmitter, HugeStepsStayCheap)
{
  pp::FileData file = LineFile();
  file.root.emitters[0].loop = pp::LoopMode::Loop;
  pp::ParticleTypeDef& type = file.root.emitters[0].types[0];
  type.rate = 1e6f;
  type.maxParticles = pp::kMaxParticlesPerType;
  Started s(file);
  EXPECT_TRUE(s.emitter.Update(1e9));
  EXPECT_EQ(s.emitter.ParticleCount(), pp::kMaxParticlesPerType);
  EXPECT_GE(s.emitter.GetPosition(), 0.0);
  EXPECT_LT(s.emitter.GetPosition(), 1000.0);
  EXPECT_TRUE(s.emitter.Update(-5.0)) << "negative time counts as none";
}

// Births skipped at the largest rate outnumber a 64-bit serial.
TEST(ParticleEmitter, TheLargestRateSkipsBirthsWithoutOverflow)
{
  pp::FileData file = LineFile();
  file.root.emitters[0].loop = pp::LoopMode::Loop;
  pp::ParticleTypeDef& type = file.root.emitters[0].types[0];
  type.rate = std::numeric_limits<float>::max();
  type.life = 1e30f;
  type.maxParticles = 3;
  Started s(file);
  EXPECT_TRUE(s.emitter.Update(1e9));
  EXPECT_TRUE(s.emitter.Update(1e9));
  EXPECT_EQ(s.emitter.ParticleCount(), 3u);
}

// Births far closer together than the timeline can tell apart end the
// update all the same: when adding one period no longer moves the timeline
// (particles dying at once), and when the first births round to exactly
// their life's end (a full update's worth of births at that precision).
TEST(ParticleEmitter, BirthsBelowTheTimelinesPrecisionEndTheUpdate)
{
  const struct {
    float rate, life;
  } cases[] = {{std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min()}, {2.65e32f, 1000.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    pp::FileData file = LineFile();
    file.root.emitters[0].loop = pp::LoopMode::Loop;
    pp::ParticleTypeDef& type = file.root.emitters[0].types[0];
    type.rate = c.rate;
    type.life = c.life;
    type.maxParticles = 68;
    Started s(file);
    for (double ms : {16.0, 250.0, 749.40428733825684, 1000.0})
      s.emitter.Update(ms);
    EXPECT_LE(s.emitter.ParticleCount(), type.maxParticles);
  }
}

TEST(ParticleEmitter, PositionMode)
{
  Started s(LineFile());
  Emitter& e = s.emitter;
  e.Update(250.0); // particles at x = 25, 15, 5

  e.SetPosition(0.0f, 100.0f); // mode off: the particles stay
  EXPECT_EQ(e.Look(0, e.Particles(0)[0]).y, 0.0f);
  e.Update(100.0); // born at 300 ms, 50 ms old
  EXPECT_EQ(e.Look(0, e.Particles(0).back()).x, 5.0f);
  EXPECT_EQ(e.Look(0, e.Particles(0).back()).y, 100.0f);

  e.SetPositionMode(true);
  e.SetPosition(10.0f, 100.0f);
  EXPECT_EQ(e.Look(0, e.Particles(0)[0]).x, 45.0f);
  EXPECT_EQ(e.Look(0, e.Particles(0)[0]).y, 0.0f);
}

TEST(ParticleEmitter, DirectionModeAndRotation)
{
  Started s(LineFile());
  Emitter& e = s.emitter;
  e.Update(250.0); // particles at x = 25, 15, 5

  e.SetDirection(90.0f); // mode off: only new particles go along +y
  e.Update(100.0);       // born at 300 ms, 50 ms old
  const std::vector<pp::Particle>& ps = e.Particles(0);
  EXPECT_NEAR(ps.front().vy, 0.0f, 1e-4);
  EXPECT_NEAR(e.Look(0, ps.back()).x, 0.0f, 1e-4);
  EXPECT_NEAR(e.Look(0, ps.back()).y, 5.0f, 1e-4);

  // Turning the particles swings them about the emitter, sprites included.
  e.RotateParticles(-90.0f);
  pp::ParticleLook first = e.Look(0, ps.front()); // 35 units along +x before
  EXPECT_NEAR(first.x, 0.0f, 1e-4);
  EXPECT_NEAR(first.y, -35.0f, 1e-4);
  EXPECT_NEAR(first.angle, -90.0f, 1e-4);

  e.SetDirectionMode(true);
  e.SetDirection(180.0f); // turns them a further 90 degrees
  first = e.Look(0, ps.front());
  EXPECT_NEAR(first.x, 35.0f, 1e-4);
  EXPECT_NEAR(first.y, 0.0f, 1e-4);
  EXPECT_NEAR(first.angle, 0.0f, 1e-4);
}

TEST(ParticleEmitter, ScaleAppliesToNewParticles)
{
  Started s(LineFile());
  Emitter& e = s.emitter;
  e.Update(50.0);
  e.SetScale(2.0f);
  e.Update(100.0); // born at 100 ms, 50 ms old
  const pp::ParticleLook old = e.Look(0, e.Particles(0)[0]), young = e.Look(0, e.Particles(0)[1]);
  EXPECT_FLOAT_EQ(old.size, 10.0f);
  EXPECT_FLOAT_EQ(old.x, 15.0f);
  EXPECT_FLOAT_EQ(young.size, 20.0f);
  EXPECT_FLOAT_EQ(young.x, 10.0f);
}

TEST(ParticleEmitter, CopiesAreIndependent)
{
  Started s(LineFile());
  s.emitter.Update(250.0);
  Emitter copy = s.emitter;
  s.emitter.Stop();
  EXPECT_EQ(copy.ParticleCount(), 3u);
  copy.Update(100.0);
  EXPECT_THAT(Xs(copy), ElementsAre(35.0f, 25.0f, 15.0f, 5.0f));
  EXPECT_EQ(s.emitter.ParticleCount(), 0u);
}

} // namespace
