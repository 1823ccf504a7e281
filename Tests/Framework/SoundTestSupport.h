#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Sound/ulSoundModule.h"
#include "Platform/System/Counter.h"
#include "ZarN/ZAudioController.h"
#include "ZarN/ZCore.h"

constexpr uint64_t kSoundRate = 44100;

inline std::vector<int16_t> Tone(int count)
{
  std::vector<int16_t> samples(size_t(count), 0);
  for (int i = 0; i < count; ++i)
    samples[size_t(i)] = int16_t(8000 * std::sin(2 * M_PI * 441 * i / double(kSoundRate)));
  return samples;
}

struct SoundEvent {
  Ulmara::SSoundHandle handle;
  int reason;
  bool soundStillOnChannel;
};

// Notes every event 8 with what the module shows while it is sent.
struct SoundEvents : Ulmara::IEventHandler {
  void OnEvent(const Ulmara::SEvent* event) override
  {
    const auto* args = dynamic_cast<const Ulmara::CSoundEventArgs*>(event->args);
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(args->m_iKind, int(Ulmara::EFrameworkEvent::AppSoundFinished));
    const Ulmara::SSoundChannel* channel = module->GetChannel(args->m_handle.channel);
    list.push_back({args->m_handle, args->m_iReason, channel && channel->sound});
  }
  Ulmara::CSoundModule* module = nullptr;
  std::vector<SoundEvent> list;
};

// The sound module, published as the application does, on the running
// engine audio controller (null output) with a sample clock the test moves.
// Without the ticker only the test runs the engine's audio update.
struct SoundEngine {
  void Start(bool keepTicker)
  {
    Zarn::ResetEngineStateForTests();
    Platform::System::SetCounterSource([](uint64_t& v) { v = s_now.load(); return true; },
                                       [](uint64_t& f) { f = kSoundRate; return true; });
    Zarn::InitTimer();
    Zarn::Init();
    ASSERT_TRUE(Zarn::g_AudioController.enabled);
    events.module = &module;
    dispatcher.AddHandler(&events, int(Ulmara::EFrameworkEvent::AppSoundFinished));
    module.m_pDispatcher = &dispatcher;
    Ulmara::g_pSoundModule = &module;
    ASSERT_TRUE(module.Init());
    if (!keepTicker)
      module.StopTicker();
  }
  void Stop()
  {
    module.Shutdown();
    Ulmara::g_pSoundModule = nullptr;
    dispatcher.RemoveHandler(&events);
    Zarn::ResetEngineStateForTests();
    Platform::System::SetCounterSource({}, {});
  }
  // Moves the clock on and runs the engine's audio update, a block at a time.
  static void Advance(uint64_t samples)
  {
    for (uint64_t done = 0; done < samples; done += 1024) {
      s_now += std::min<uint64_t>(1024, samples - done);
      Zarn::UpdateAudio();
    }
  }

  static inline std::atomic<uint64_t> s_now{1000};
  Ulmara::CEventDispatcher dispatcher;
  SoundEvents events;
  Ulmara::CSoundModule module;
};
