/*
 * Renders the customers in list order and skips nodes without a payload.
 */
#include "Src/Dialogs/ovCustomersRenderer.h"

#include "Src/Nodes/ovBaseNode.h"

namespace Ovenfly::CCustomersRenderer {

void Delegate::Render()
{
  for (auto* node = m_customers.head; node; node = node->next)
    if (node->payload)
      node->payload->Render();
}

} // namespace Ovenfly::CCustomersRenderer
