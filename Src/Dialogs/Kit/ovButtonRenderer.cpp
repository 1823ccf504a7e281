/*
 * Draws listed buttons through their virtual Draw, skipping null entries and leaving the list
 * intact.
 */
#include "Src/Dialogs/Kit/ovButtonRenderer.h"

#include "Src/Dialogs/Kit/ovButtonNode.h"

namespace Ovenfly {

void CButtonRenderer::Render()
{
  for (auto* node = m_buttons.head; node; node = node->next)
    if (node->payload)
      node->payload->Draw();
}

} // namespace Ovenfly
