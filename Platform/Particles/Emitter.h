#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Particles/ParticleFile.h"
#include "Platform/Particles/ParticleRandom.h"

namespace Platform::Particles {

// Kinds of emitter events (the first word of an event record).
enum EventType : int32_t {
  kEventParticleBorn = 0,
  kEventParticleDied = 1,
  kEventLooped = 2, // the timeline went back from interval 2 to interval 1
};

struct Event {
  int32_t type;
  int32_t particleType; // -1 for kEventLooped
  float x, y;           // where the particle was born or died
};

// One live particle. Motion is closed-form (start point plus velocity times
// age), so a particle's state depends only on its age, whatever the steps.
struct Particle {
  float x0, y0;   // position at age 0
  float vx, vy;   // units per second
  float scale;    // the emitter's scale at birth
  float turn;     // degrees added by rotating the emitter's particles
  double age;     // milliseconds
};

// What a particle looks like at its current age.
struct ParticleLook {
  float x, y;
  float size;
  float angle; // degrees
  uint8_t colour[4];
};

// One emitter instance: its timeline between the two intervals, its
// particles and its settings. Copying gives an independent duplicate.
class Emitter {
public:
  Emitter(std::shared_ptr<const FileData> file, const EmitterDef& def, int fileHandle);

  const EmitterDef& Def() const { return *m_def; }
  int FileHandle() const { return m_fileHandle; }

  // Back to the loaded state: no particles, timeline at 0, not running.
  void Stop();
  // Restarts the timeline at 0 and plays it up to interval 1 at once, so the
  // effect starts warmed up; clears the interrupt.
  void ToInterval1();
  // Replays the timeline from 0 to that position (clamped to 0 and interval
  // 2) at once; only while running.
  void SetTimePosition(double milliseconds);
  // Advances by milliseconds; false once the emitter has ended (or was not
  // running). Without interpolation only whole update steps pass and the
  // rest is kept for the next call.
  bool Update(double milliseconds);
  // Interrupted emitters make no new particles and end when the last one dies.
  void SetInterrupt(bool interrupt) { m_interrupted = interrupt; }
  bool IsInterrupted() const { return m_interrupted; }
  void SetLoopMode(LoopMode mode) { m_loop = mode; }
  LoopMode GetLoopMode() const { return m_loop; }
  // From the jump to interval 1 until the emitter ends or is stopped.
  bool IsRunning() const { return m_running; }
  double GetPosition() const { return m_position; }

  void SetInterpolation(bool on) { m_interpolation = on; }
  bool GetInterpolation() const { return m_interpolation; }

  // Mode true: live particles move along with the emitter.
  void SetPosition(float x, float y);
  float GetX() const { return m_x; }
  float GetY() const { return m_y; }
  void SetPositionMode(bool withParticles) { m_positionMode = withParticles; }
  bool GetPositionMode() const { return m_positionMode; }
  // Degrees; mode true: live particles turn along with the emitter.
  void SetDirection(float degrees);
  void SetDirectionMode(bool withParticles) { m_directionMode = withParticles; }
  float GetDirection() const { return m_direction; }
  // Turns the live particles about the emitter's position.
  void RotateParticles(float degrees);
  // Size and speed of particles born from now on.
  void SetScale(float scale) { m_scale = scale; }
  float GetScale() const { return m_scale; }

  bool NextEvent(Event& event);

  const std::vector<Particle>& Particles(size_t type) const { return m_types[type].particles; }
  size_t ParticleCount() const;
  ParticleLook Look(size_t type, const Particle& particle) const;

private:
  struct TypeState {
    std::vector<Particle> particles;
    double untilNext = 0.0; // milliseconds to the next birth
    uint64_t serial = 0;    // births so far, skipped ones included
  };

  void Advance(double milliseconds);
  void Emit(size_t type, double elapsed, double window);
  void Clear();

  std::shared_ptr<const FileData> m_file; // keeps m_def alive
  const EmitterDef* m_def;
  int m_fileHandle;
  ParticleRandom m_random;
  std::vector<TypeState> m_types;
  std::vector<Event> m_events;
  size_t m_nextEvent = 0;

  LoopMode m_loop;
  bool m_running = false;
  bool m_interrupted = false;
  bool m_interpolation = false;
  double m_position = 0.0;
  double m_pending = 0.0; // time not yet stepped without interpolation
  float m_x = 0.0f, m_y = 0.0f;
  bool m_positionMode = false;
  float m_direction = 0.0f;
  bool m_directionMode = false;
  float m_scale = 1.0f;
};

} // namespace Platform::Particles
