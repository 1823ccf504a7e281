/*
 * Makes the kitchen layout, customer and cupcake refill objects for the restaurant's build-up,
 * handing each new object to the caller and keeping no pointer to it.
 */
#include "Src/Nodes/ovRestaurantNodes.h"

#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovRefillCupcakesPanel.h"
#include "Src/Nodes/ovCustomerNode.h"
#include "Src/Dialogs/Kit/ovLayout2DNode.h"

namespace Ovenfly {

Ulmara::ISceneNode* CRestaurantNodes::CreateApparatusLayoutNode(Ulmara::CResourceBase* layout)
{
  return new CLayout2DNode("ApparatusLayout", layout);
}

Ulmara::ISceneNode* CRestaurantNodes::CreateCustomerNode(const char* name, int kind, SCustomerState* record)
{
  CGameData* game = m_pLocation ? m_pLocation->m_pGameData : nullptr;
  auto* node = new CCustomerNode(name, kind, game ? game->GetDispatcher() : nullptr, m_pLocation);
  // The position is copied from m_start only after SetWalkBounds, so the node begins at the start
  // that holds once its bounds are set.
  node->m_pState = record;
  node->SetWalkBounds();
  node->m_position = node->m_start;
  return node;
}

CRefillCupcakesPanel* CRestaurantNodes::CreateRefillPanel(CGameData* gameData, Ulmara::Layout::IObject* object)
{
  return new CRefillCupcakesPanel(gameData, object);
}

} // namespace Ovenfly
