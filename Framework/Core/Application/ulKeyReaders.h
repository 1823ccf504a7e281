#pragma once
#include "Framework/Core/Application/ulMappedInput.h"

namespace Ulmara {

// The keys the game reads through the input module: arrow keys, Escape, the
// letters C D L N O R S U and the numeric keypad, each with a function that
// answers whether the key is down in the engine's keyboard state.
struct SKeyReader {
  int virtualKey;
  CMappedInput::StateFunction isDown;
};

constexpr int kKeyReaderCount = 23;
extern const SKeyReader g_KeyReaders[kKeyReaderCount];

// Installs each reader as the state function of the key slot of its code.
void InstallKeyReaders(CMappedInput& input);
// Clears those key slots again.
void RemoveKeyReaders(CMappedInput& input);

} // namespace Ulmara
