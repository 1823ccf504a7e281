/*
 * Passes four of the hooks straight on to the game's functions, while SetDeactivationPending only
 * raises a flag and leaves the pause to the code that reads it.
 */
#include "Shell/GameLifecycleHooks.h"

#include "Src/Game/ovPendingCalls.h"
#include "Src/Game/ovPlatformBridges.h"

void CGameLifecycleHooks::InitPlatformServices() { Ovenfly::InitPlatformServices(); }

void CGameLifecycleHooks::OnWindowShown() { Ovenfly::OnWindowShown(); }

void CGameLifecycleHooks::OnWindowHidden() { Ovenfly::OnWindowHidden(); }

void CGameLifecycleHooks::OnWindowActivationChanged() { Ovenfly::OnWindowActivationChanged(); }

void CGameLifecycleHooks::SetDeactivationPending() { Ovenfly::DeactivationPending.store(true); }
