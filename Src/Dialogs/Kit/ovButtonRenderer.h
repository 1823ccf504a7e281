#pragma once
#include "Framework/Core/Render/ulSceneNode.h"
#include "Framework/Core/ulList.h"
#include "Src/Game/ovManagers.h"

namespace Ovenfly {

class CButtonNode;

// Draws the buttons that screens want on top, in its own layer: screens put
// them into the list, every Update empties it.
class CButtonRenderer : public Ulmara::ISceneNode, public IGamePart {
public:
  CButtonRenderer() : ISceneNode("ButtonRenderer") { m_uFlags = Flag_Visible0 | Flag_Drawn; }

  // Empties the list.
  void Update() override { m_buttons.Clear(); }
  // Every listed button, in list order.
  void Render() override;

  Ulmara::CList<CButtonNode*> m_buttons; // not owned
};

} // namespace Ovenfly
