#pragma once
#include <cstdint>

#include "ZarN/NamedParams.h"

// The engine's shader parameters, kept in one process-wide list.
namespace Zarn {

extern CNamedParamList g_GlobalParams;

// Fills the global list; a step of engine start-up.
void RegisterGlobalParams();
// Deletes the instancer that RegisterGlobalParams created; a step of shutdown.
void ReleaseGlobalParams();

} // namespace Zarn
