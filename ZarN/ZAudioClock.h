#pragma once
#include <cstdint>

// The clock sounds are timed by: the engine's counter, or, while one is
// installed, a custom counter in the same units. A mixer that runs on game
// time needs the positions in its sounds to follow game time too.
namespace Zarn {

using AudioCounterFunction = uint64_t (*)();
void SetCustomAudioCounter(AudioCounterFunction function); // null removes it
uint64_t ReadAudioCounter();

} // namespace Zarn
