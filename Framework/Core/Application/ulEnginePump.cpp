/*
 * Steps the engine behind its running flag: the pass whose pump answers false stops it, and later
 * calls return early while the flag stays clear.
 */
#include "Framework/Core/Application/ulEnginePump.h"

#include "Framework/Core/Application/ulEngineBridge.h"
#include "ZarN/ZCore.h"

namespace Ulmara {

bool PumpEngine()
{
  if (!Zarn::g_Engine.running)
    return false;
  EngineBridge::UpdateAudio();
  Zarn::g_Engine.running = Zarn::Pump();
  if (!Zarn::g_Engine.running)
    Zarn::Stop();
  return Zarn::g_Engine.running;
}

} // namespace Ulmara
