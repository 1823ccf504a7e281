/*
 * Runs the shared combiner rule for a bakery place, after stopping fatally on an out-of-range
 * state, PLACED or WORKING.
 */
#include "Src/Nodes/ovLoc29Node.h"

#include "Src/Game/ovItemData.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {

void CLoc29Node::UpdateOnCombiner(const Vector2& pointer, float dt)
{
  const int state = m_pItemData->m_eNodeState;
  if (state < 0 || state >= kItemNodeStateCount || state == ITEM_NODE_PLACED || state == ITEM_NODE_WORKING)
    ZARN_FATAL("BAD EItemNodeState");
  RunCombinerRule(pointer, dt, true, false);
}

} // namespace Ovenfly
