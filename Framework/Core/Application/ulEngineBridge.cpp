/*
 * Forwards each call straight to the engine's globals and functions and keeps no state of its own,
 * so a getter answers whatever the engine holds at that moment.
 */
#include "Framework/Core/Application/ulEngineBridge.h"

#include "ZarN/ZAudioController.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZFrame.h"
#include "ZarN/ZLanguage.h"
#include "ZarN/ZViewport.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <filesystem>
#include <string>

namespace Ulmara::EngineBridge {

void UpdateAudio() { Zarn::UpdateAudio(); }

unsigned GetScreenWidth() { return Zarn::g_Engine.viewportWidth; }
unsigned GetScreenHeight() { return Zarn::g_Engine.viewportHeight; }
float GetScreenAspect() { return Zarn::g_Engine.screenAspect; }
// A plain store: unlike SetAspectRange, it makes no engine call that could refit the viewport.
void SetScreenAspect(float aspect) { Zarn::g_Engine.screenAspect = aspect; }
void SetAspectRange(float minAspect, float maxAspect) { Zarn::SetAspectRange(minAspect, maxAspect); }

int GetCurrentLanguage() { return Zarn::g_CurrentLanguage; }
// The id is cast without a range check, so the caller must pass a valid ELanguage value.
void SetCurrentLanguage(int languageId) { Zarn::g_CurrentLanguage = Zarn::ELanguage(languageId); }

bool BeginFrame() { return Zarn::Render::BeginFrame(); }
void ClearTarget() { Zarn::Render::ClearRenderTarget(); }
void EndFrame() { Zarn::Render::EndFrame(); }

} // namespace Ulmara::EngineBridge
