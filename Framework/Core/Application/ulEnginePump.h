#pragma once

namespace Ulmara {

// One engine pump step, as the main loop and the input resync run it: while
// the engine runs, the audio update and then the pump; when the pump answers
// false the engine is stopped. Answers whether the engine still runs.
bool PumpEngine();

} // namespace Ulmara
