#include <gtest/gtest.h>

#include "Platform/Audio/AudioEngine.h"
#include "Platform/Audio/NullSink.h"
#include "Platform/Audio/SdlSink.h"

#include <cstdlib>

namespace {

using namespace Platform::Audio;

// SDL's dummy driver consumes the output like a device, without a sound card.
TEST(SdlSink, FeedsTheDeviceThroughSdlsQueue)
{
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto sink = SdlSink::Create();
  if (!sink)
    GTEST_SKIP() << "SDL audio cannot start here";
  if (!sink->Open())
    GTEST_SKIP() << "SDL has no dummy audio driver";
  EXPECT_GE(ChannelCountOfMask(sink->ChannelMask()), 1);
  const int frames = sink->WaitForRoom(512);
  EXPECT_EQ(frames, 512); // whole blocks
  std::vector<int16_t> silence(size_t(frames) * size_t(ChannelCountOfMask(sink->ChannelMask())));
  sink->Write(silence.data(), frames);
  sink->Close();

  // The whole engine on the device: starts mixing and stops cleanly.
  SetSinkFactory([] { return SdlSink::Create(); });
  auto engine = Engine::Create();
  ASSERT_TRUE(engine);
  ASSERT_TRUE(engine->CreateMasteringVoice());
  const std::vector<int16_t> tone(4410, 1000);
  SourceVoice* voice = engine->CreateSourceVoice(2.0f);
  ASSERT_TRUE(voice->SubmitSourceBuffer({tone.data(), uint32_t(tone.size())}));
  voice->Start();
  engine.reset();
  SetSinkFactory([] { return std::make_unique<NullSink>(); });
  unsetenv("SDL_AUDIODRIVER");
}

} // namespace
