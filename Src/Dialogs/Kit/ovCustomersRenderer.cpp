/*
 * Add filters what enters the list that Render walks in insertion order.
 */
#include "Src/Dialogs/Kit/ovCustomersRenderer.h"

#include "Src/Dialogs/Kit/ovBaseNode.h"

namespace Ovenfly::CCustomersRenderer {

void Delegate::Render()
{
  for (auto* node = m_customers.head; node; node = node->next)
    if (node->payload)
      node->payload->Render();
}

void Delegate::Add(Ulmara::ISceneNode* node)
{
  // Null or a node of another type fails the cast and is left out.
  if (auto* drawn = dynamic_cast<CBaseNode*>(node))
    m_customers.PushBack(drawn);
}

} // namespace Ovenfly::CCustomersRenderer
