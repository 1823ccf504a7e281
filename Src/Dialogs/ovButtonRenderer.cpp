/*
 * Draws the buttons in list order and skips nodes without a payload.
 */
#include "Src/Dialogs/ovButtonRenderer.h"

#include "Src/Dialogs/ovButtonNode.h"

namespace Ovenfly {

void CButtonRenderer::Render()
{
  for (auto* node = m_buttons.head; node; node = node->next)
    if (node->payload)
      node->payload->Draw();
}

} // namespace Ovenfly
