/*
 * Simulates one particle emitter over time. Update turns elapsed milliseconds into whole steps or
 * a free amount and passes it to Advance, which ages the particles, lets Emit add new ones and
 * then moves the timeline. A particle stores only its birth values and age, and Look derives its
 * appearance from them. Random draws are keyed by birth serial, so births that are skipped still
 * have to be counted. Jumps in time clear the state and replay it from zero through the same
 * Advance.
 */
#include "Platform/Particles/Emitter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform::Particles {

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

void Rotate(float& x, float& y, float degrees)
{
  const double c = std::cos(degrees * kRadiansPerDegree), s = std::sin(degrees * kRadiansPerDegree);
  // Both results are computed before either reference is written, since each needs the old x and
  // y.
  const double rx = c * x - s * y, ry = s * x + c * y;
  x = static_cast<float>(rx);
  y = static_cast<float>(ry);
}

// Serials only seed the random draws, so they wrap; a huge rate skips more
// births than a 64-bit count holds.
uint64_t WrappedCount(double count) { return static_cast<uint64_t>(std::fmod(count, 18446744073709551616.0)); }

} // namespace

// def must lie inside the data that file owns, because only that shared pointer keeps m_def valid.
Emitter::Emitter(std::shared_ptr<const FileData> file, const EmitterDef& def, int fileHandle)
    : m_file(std::move(file)), m_def(&def), m_fileHandle(fileHandle), m_random(def.seed),
      m_types(def.types.size()), m_loop(def.loop)
{
}

void Emitter::Clear()
{
  // This also returns the serials to 0, so a replay draws the same random numbers as the first
  // run.
  for (TypeState& type : m_types)
    type = TypeState();
  m_events.clear();
  m_nextEvent = 0;
  m_position = 0.0;
  m_pending = 0.0;
  m_interrupted = false;
}

void Emitter::Stop()
{
  Clear();
  m_running = false;
}

void Emitter::ToInterval1()
{
  Clear();
  m_running = true;
  Advance(m_def->interval1);
  // Births and deaths during the warm-up are not reported to the caller.
  m_events.clear();
}

void Emitter::SetTimePosition(double milliseconds)
{
  if (!m_running)
    return;
  if (!std::isfinite(milliseconds) || milliseconds < 0.0)
    milliseconds = 0.0;
  // Clear resets the interrupt, so it is carried across by hand; an interrupted emitter replays
  // without making particles.
  const bool interrupted = m_interrupted;
  Clear();
  m_interrupted = interrupted;
  Advance(std::min(milliseconds, double(m_def->interval2)));
  m_events.clear();
}

bool Emitter::Update(double milliseconds)
{
  // Events the caller did not fetch since the last update are dropped here.
  m_events.clear();
  m_nextEvent = 0;
  if (!m_running)
    return false;
  if (!std::isfinite(milliseconds) || milliseconds < 0.0)
    milliseconds = 0.0;
  if (!m_interpolation) {
    m_pending += milliseconds;
    // With an update time of 20, 15 ms pending and 30 ms added make 45: 40 are played now and 5
    // stay pending.
    milliseconds = std::floor(m_pending / m_def->updateTime) * m_def->updateTime;
    m_pending -= milliseconds;
  }
  Advance(milliseconds);

  // A finished or interrupted emitter keeps running until its last particle is gone.
  const bool emitting = !m_interrupted && (m_loop == LoopMode::Loop || m_position < m_def->interval2);
  if (!emitting && ParticleCount() == 0)
    m_running = false;
  return m_running;
}

void Emitter::Advance(double elapsed)
{
  // Ageing comes before Emit because newborn particles already get their age at the end of the
  // update.
  for (size_t t = 0; t < m_types.size(); ++t) {
    const double life = m_def->types[t].life;
    std::vector<Particle>& particles = m_types[t].particles;
    for (Particle& p : particles) {
      p.age += elapsed;
      if (p.age >= life) {
        // The step may overshoot the end of life, so the death is placed where the particle was at
        // exactly its full life.
        Particle last = p;
        last.age = life;
        const ParticleLook look = Look(t, last);
        m_events.push_back({kEventParticleDied, int32_t(t), look.x, look.y});
      }
    }
    std::erase_if(particles, [life](const Particle& p) { return p.age >= life; });
  }

  const double interval1 = m_def->interval1, interval2 = m_def->interval2;
  const bool loop = m_loop == LoopMode::Loop;
  if (!m_interrupted && (loop || m_position < interval2)) {
    // A one-shot emitter stops giving birth at interval 2 even in mid-update: at 990 of 1000 with
    // 50 ms elapsed the window is 10 ms, yet its newborns age to the end of the 50.
    const double window = loop ? elapsed : std::min(elapsed, interval2 - m_position);
    for (size_t t = 0; t < m_types.size(); ++t)
      Emit(t, elapsed, window);
  }

  m_position += elapsed;
  if (m_position >= interval2) {
    if (loop) {
      // With intervals 200 and 1000, position 1900 becomes 200 + (1700 mod 800) = 300. One event
      // is sent even if the step spans several loops.
      m_position = interval1 + std::fmod(m_position - interval1, interval2 - interval1);
      m_events.push_back({kEventLooped, -1, m_x, m_y});
    } else {
      m_position = interval2;
    }
  }
}

// Births fall every 1000 / rate milliseconds of emitting time, the first at
// once. A particle born `b` milliseconds into this update is `elapsed - b` old
// at its end.
void Emitter::Emit(size_t t, double elapsed, double window)
{
  const ParticleTypeDef& def = m_def->types[t];
  if (def.rate <= 0.0f)
    return;
  TypeState& state = m_types[t];
  const double period = 1000.0 / def.rate;
  double b = state.untilNext;

  // Those that would die before the update ends are never made.
  const double lastDying = elapsed - def.life;
  if (b <= lastDying && b < window) {
    // With a period of 10, life 300, elapsed 1000 and b at 0, 71 births are skipped and b becomes
    // 710, whose particle is 290 ms old. Skipped births send no events.
    const double skipped = std::floor((lastDying - b) / period) + 1.0;
    b += skipped * period;
    state.serial += WrappedCount(skipped);
  }
  while (b < window) {
    // At the limit the remaining births of this window are lost, not postponed; the serial still
    // counts them so later particles keep their draws.
    if (state.particles.size() >= def.maxParticles) {
      const double skipped = std::ceil((window - b) / period);
      b += skipped * period;
      state.serial += WrappedCount(skipped);
      break;
    }
    const double age = elapsed - b;
    if (age < def.life) {
      const uint64_t serial = state.serial;
      // A speed of 100 with spread 40 gives 80 up to 120. Draw 0 is for speed and 1 for angle;
      // each value needs its own number, and the generator has room for 0 to 3 per serial.
      const float speed = (def.speed + (m_random.Draw(uint32_t(t), serial, 0) - 0.5f) * def.speedSpread) * m_scale;
      const float angle =
          m_direction + def.angle + (m_random.Draw(uint32_t(t), serial, 1) - 0.5f) * def.angleSpread;
      float vx = speed, vy = 0.0f;
      Rotate(vx, vy, angle);
      state.particles.push_back({m_x, m_y, vx, vy, m_scale, 0.0f, age});
      m_events.push_back({kEventParticleBorn, int32_t(t), m_x, m_y});
    } else {
      // Only rounding at the life boundary gets here. Births far closer
      // together than the update's end can tell apart would crawl across
      // it one at a time, so they move on by that precision at least.
      const double skipped = std::floor(elapsed * std::numeric_limits<double>::epsilon() / period);
      if (skipped >= 1.0) {
        b += skipped * period;
        state.serial += WrappedCount(skipped);
      }
    }
    ++state.serial;
    // Births closer together than the timeline can tell apart would never
    // move it on: the rest of the window is skipped.
    if (b + period <= b) {
      b = window;
      break;
    }
    b += period;
  }
  // The overshoot carries over: a next birth at 120 in a window of 100 leaves 20 for the next
  // update.
  state.untilNext = b - window;
}

void Emitter::SetPosition(float x, float y)
{
  if (m_positionMode)
    for (TypeState& type : m_types)
      for (Particle& p : type.particles) {
        // Moving the start point shifts the whole path, as positions are computed from it.
        p.x0 += x - m_x;
        p.y0 += y - m_y;
      }
  m_x = x;
  m_y = y;
}

void Emitter::SetDirection(float degrees)
{
  // The turn is the difference from the old direction, so it has to happen before the new one is
  // stored.
  if (m_directionMode)
    RotateParticles(degrees - m_direction);
  m_direction = degrees;
}

void Emitter::RotateParticles(float degrees)
{
  for (TypeState& type : m_types)
    for (Particle& p : type.particles) {
      // The start offset and the velocity turn by the same angle, so the whole path swings about
      // the emitter.
      float dx = p.x0 - m_x, dy = p.y0 - m_y;
      Rotate(dx, dy, degrees);
      p.x0 = m_x + dx;
      p.y0 = m_y + dy;
      Rotate(p.vx, p.vy, degrees);
      p.turn += degrees;
    }
}

bool Emitter::NextEvent(Event& event)
{
  if (m_nextEvent >= m_events.size())
    return false;
  event = m_events[m_nextEvent++];
  return true;
}

size_t Emitter::ParticleCount() const
{
  size_t count = 0;
  for (const TypeState& type : m_types)
    count += type.particles.size();
  return count;
}

ParticleLook Emitter::Look(size_t type, const Particle& p) const
{
  const ParticleTypeDef& def = m_def->types[type];
  const double seconds = p.age / 1000.0, lifeSeconds = def.life / 1000.0;
  const double t = std::clamp(p.age / def.life, 0.0, 1.0);
  ParticleLook look;
  look.x = static_cast<float>(p.x0 + p.vx * seconds);
  look.y = static_cast<float>(p.y0 + p.vy * seconds);
  look.size = static_cast<float>(p.scale * (def.sizeStart + (def.sizeEnd - def.sizeStart) * t));
  // Spin changes linearly over life; the angle is its integral.
  look.angle = static_cast<float>(p.turn + def.spinStart * seconds +
                                  (def.spinEnd - def.spinStart) * seconds * seconds / (2.0 * lifeSeconds));
  // Each channel is blended and rounded: from 255 to 0 at a quarter of life gives 191.25, stored
  // as 191.
  for (int i = 0; i < 4; ++i)
    look.colour[i] = static_cast<uint8_t>(
        std::lround(def.colourStart[i] + (double(def.colourEnd[i]) - def.colourStart[i]) * t));
  return look;
}

} // namespace Platform::Particles
