#pragma once

namespace Platform::System {

// The page's wait indicator. There is no spinner to draw here: a change is
// logged and the state kept for whoever shows it. Any thread.
void SetBusyIndicator(bool busy);
bool IsBusyIndicatorShown();

} // namespace Platform::System
