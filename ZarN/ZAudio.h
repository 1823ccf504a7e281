#pragma once

// Audio output on and off with the window's visibility and the engine's life.
namespace Zarn {

void StartAudio();
void StopAudio();
bool IsAudioStarted();

} // namespace Zarn
