#include "ZarN/ZAudio.h"

namespace Zarn {
namespace {
bool g_audioStarted = false;
}

void StartAudio() { g_audioStarted = true; }
void StopAudio() { g_audioStarted = false; }
bool IsAudioStarted() { return g_audioStarted; }

} // namespace Zarn
