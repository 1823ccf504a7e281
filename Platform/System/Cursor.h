#pragma once

namespace Platform::System {

// Shows or hides the pointer cursor over the window. Without a window nothing
// happens; the window layer installs the presenter once it has one.
void ShowPointerCursor(bool visible);

using CursorPresenter = void (*)(bool visible);
void SetCursorPresenter(CursorPresenter presenter);

} // namespace Platform::System
