#pragma once

namespace Ulmara::Layout {
class CLayout2D;
} // namespace Ulmara::Layout

namespace Ovenfly {

// The dialogs are laid out for the widest screen the game allows (16:9). A
// dialog whose pictures, texts and buttons reach past the sides of a
// narrower screen is shown smaller about the screen's centre until they
// fit; its buttons are built from the fitted layout, so they are hit where
// they are drawn. A backdrop that covers the whole screen, a scrolled list's
// entries and invisible zones do not count.

// The farthest any counted part of the layout reaches from the screen's
// centre line, in layout units, as laid out (before any fitting); 0 for an
// empty layout.
float DialogHalfWidth(const Ulmara::Layout::CLayout2D& layout, float aspect);
// The scale that fits a dialog of that half width to a screen of that
// aspect: 1 when it fits already, and on a 16:9 screen or wider.
float DialogFitScale(float halfWidth, float aspect);
// Fits the layout to the screen the game draws into now (or a layout
// fitted for another screen back to this one).
void FitDialogToScreen(Ulmara::Layout::CLayout2D* layout);

} // namespace Ovenfly
