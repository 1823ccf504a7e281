#pragma once
#include "Src/Game/ovRestaurantParts.h"

namespace Ovenfly {

class CLocationData;

// The scene nodes the restaurant's build-up makes, as far as their classes
// exist.
class CRestaurantNodes : public IRestaurantNodes {
public:
  explicit CRestaurantNodes(CLocationData* location) : m_pLocation(location) {}

  // The kitchen layout's node, which the screens put in the scene.
  Ulmara::ISceneNode* CreateApparatusLayoutNode(Ulmara::CResourceBase* layout) override;
  // A customer node bound to the place's record, placed off screen.
  Ulmara::ISceneNode* CreateCustomerNode(const char* name, int kind, SCustomerState* record) override;
  CRefillCupcakesPanel* CreateRefillPanel(CGameData* gameData, Ulmara::Layout::IObject* object) override;

private:
  CLocationData* m_pLocation; // not owned
};

} // namespace Ovenfly
