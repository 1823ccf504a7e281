#pragma once

namespace Platform::System {

// The page's wait indicator: with a window the wait cursor, without one a
// log line; the state is kept for whoever shows it. Changes run on the UI
// thread, reads on any.
void SetBusyIndicator(bool busy);
bool IsBusyIndicatorShown();

} // namespace Platform::System
