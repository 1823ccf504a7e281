#pragma once
#include <vector>

#include "Src/Dialogs/Kit/ovButton.h"

namespace Ovenfly {

// The paste bubble over the promo-code box: its sides move apart and
// its middle stretches so that its title always fits between them.
class CRedeemPasteButton : public CButton {
public:
  // Built from the container's nested layout at (0, 0), then fitted.
  CRedeemPasteButton(const char* name, IObject* container);

  void AddLayoutObject(IObject* object) override;
  // Widens the bubble when the title's width (layout units) is more than
  // the gap between its sides.
  void FitToTitle(float titleWidth);

  float GetLeftInnerEdge() const { return m_fLeftInner; }
  float GetRightInnerEdge() const { return m_fRightInner; }

private:
  float m_fLeftInner = 0.0f;
  float m_fRightInner = 0.0f;
  std::vector<IObject*> m_sides;   // the nested layout's
  std::vector<IObject*> m_centres; // the nested layout's
};

} // namespace Ovenfly
