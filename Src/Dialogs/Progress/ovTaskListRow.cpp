/*
 * Moves a row to an absolute displacement and turns its display state into the alphas of its two
 * looks.
 */
#include "Src/Dialogs/Progress/ovTaskListRow.h"

namespace Ovenfly {

void STaskListRow::PlaceAt(const Vector2& displacement)
{
  // The arrays take only the difference from the last placement, while the buttons take the full
  // displacement.
  const Vector2 d{displacement.x - placed.x, displacement.y - placed.y};
  placed = displacement;
  if (d.x != 0.0f || d.y != 0.0f)
    for (SEntry& entry : entries)
      entry.array->MoveBy(d);
  for (CButtonNode* button : {claimButton.get(), helpButton.get()})
    if (button) {
      button->ApplyOffset(displacement);
      button->SetPosition(displacement);
    }
}

int STaskListRow::LookAlpha(int look) const
{
  if (look == ActiveLook)
    switch (display) {
    case Shown: return 255;
    // The looks cross-fade: at factor 0.25 the active one gets 63, the inactive one 191.
    case Revealing: return int(255.0f * revealFactor);
    case Waiting: return 0;
    default: return -1;
    }
  if (look == InactiveLook)
    switch (display) {
    case Waiting:
    case NotCompleted: return 255;
    case Revealing: return int(255.0f * (1.0f - revealFactor));
    default: return -1;
    }
  return 255;
}

} // namespace Ovenfly
