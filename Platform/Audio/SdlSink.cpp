#include "Platform/Audio/SdlSink.h"

#include <SDL2/SDL.h>
#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "Platform/Audio/AudioEngine.h"
#include "Platform/System/Log.h"

namespace Platform::Audio {
namespace {
// About 40 ms queued: enough to ride out a busy frame, short enough for
// volume changes to be heard promptly.
constexpr uint32_t kQueuedFramesTarget = kSampleRate / 25;

// ALSA reports every step of a failed probe on stderr; the sink says once
// itself that there is no device.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
std::atomic<bool> g_failureLogged{false};

void LogFailureOnce(const char* what)
{
  if (!g_failureLogged.exchange(true))
    Platform::System::Log("audio: %s: %s; the program runs silent\n", what, SDL_GetError());
}
} // namespace

std::unique_ptr<SdlSink> SdlSink::Create()
{
  // ALSA is opened here, for SDL to find it open, only to be quietened:
  // a run without a sound device never loads it.
  if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL))
    if (auto setHandler = reinterpret_cast<int (*)(snd_lib_error_handler_t)>(dlsym(alsa, "snd_lib_error_set_handler")))
      setHandler(QuietAlsa);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogFailureOnce("SDL audio unavailable");
    return nullptr;
  }
  return std::unique_ptr<SdlSink>(new SdlSink());
}

SdlSink::~SdlSink()
{
  Close();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSink::Open()
{
  Close();
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 512;
  SDL_AudioSpec have{};
  m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (m_device == 0) {
    LogFailureOnce("no output device");
    return false;
  }
  g_failureLogged = false;
  m_channels = std::clamp<int>(have.channels, 1, kMaxChannels);
  m_channelMask = ChannelMaskOfCount(m_channels);
  m_interrupted = false;
  SDL_PauseAudioDevice(m_device, 0);
  return true;
}

void SdlSink::Close()
{
  if (m_device == 0)
    return;
  SDL_CloseAudioDevice(m_device);
  m_device = 0;
}

int SdlSink::WaitForRoom(int maxFrames)
{
  // Whole blocks, as the null and file outputs hand out.
  const uint32_t frameBytes = uint32_t(m_channels) * 2;
  const uint32_t block = std::clamp<uint32_t>(uint32_t(std::max(maxFrames, 0)), 0, kQueuedFramesTarget);
  while (!m_interrupted) {
    const uint32_t queued = SDL_GetQueuedAudioSize(m_device) / frameBytes;
    if (queued + block <= kQueuedFramesTarget)
      return int(block);
    SDL_Delay(2);
  }
  return 0;
}

void SdlSink::Write(const int16_t* frames, int frameCount)
{
  SDL_QueueAudio(m_device, frames, uint32_t(frameCount) * uint32_t(m_channels) * 2);
}

} // namespace Platform::Audio
