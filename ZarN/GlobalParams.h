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

// Where "Zarn_VP" reads the view x projection matrix and its change counter.
// Until a source is set the parameter keeps its value.
using ViewProjectionSource = const M4& (*)(int32_t& counter);
void SetViewProjectionSource(ViewProjectionSource source);

} // namespace Zarn
