#pragma once
#include "Framework/Core/ulValueTypes.h"

namespace Ulmara {
class CMappedInput;
}

namespace Ovenfly {

// One pointer for the game screens, from the mouse while g_bMouseInput is
// set, else from one followed finger out of the engine's first six contact
// slots. Positions are in scene units. State is global and used on the game
// thread only.

// Pressed this frame (mouse: left button went down).
bool IsPointerPressed(Ulmara::Vector2& position);
// Released this frame (mouse: left button went up).
bool IsPointerReleased(Ulmara::Vector2& position);
Ulmara::Vector2 GetPointerPosition();
// True keeps following the pressed finger (a drag), false lets it go. The
// mouse ignores it.
void SetPointerCaptured(bool captured);

// Touch mode, once per screen update before any question: forgets last
// frame's answers.
void BeginTouchFrame();
// On entering a screen: fingers already down are ignored until lifted.
void ResetPointerTracking();
// Once per screen update: records the followed finger's speed and averages
// the last five (ignoring frames without movement).
void UpdatePointerMotion();
Ulmara::Vector2 GetSmoothedPointerMotion();

bool IsTouchPressed(Ulmara::Vector2& position);
bool IsTouchReleased(Ulmara::Vector2& position);
Ulmara::Vector2 GetTouchPosition();
void RefreshExpectedTouch();

// The keys the game screens read: arrows, Escape, C D L N O R S U and the
// keypad digits. Binding installs readers of the engine's key states in the
// input's key records; unbinding clears those records.
constexpr int kGameKeyCount = 23;
extern const int kGameKeys[kGameKeyCount];
void BindGameKeys(Ulmara::CMappedInput& input);
void UnbindGameKeys(Ulmara::CMappedInput& input);
// Escape went down in this pass; the screens go back with it.
bool IsEscapePressed();

} // namespace Ovenfly
