#pragma once
#include "Framework/Layout/ulTextObject.h"

namespace Ovenfly {

// Draws a text whose font shows pictures for some letters (the gem icon of
// the loot-box texts): the pictures change the scene's matrices, so they are
// put back after each text.
class CTextObjectWithIconRenderer : public Ulmara::Layout::CTextRenderer {
public:
  void RenderObject(Ulmara::Layout::IObject* object, int param) override;
};

} // namespace Ovenfly
