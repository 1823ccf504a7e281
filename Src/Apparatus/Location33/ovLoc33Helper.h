#pragma once
#include <string>
#include <vector>

#include "Src/Apparatus/ovAutoCooker.h"

namespace Ovenfly {

// The coffee machines of restaurant 33 work for a helper appliance named by
// "HelperApparatus": a cup is an item whose picture targets it, and its
// level chooses the cup pictures. Without one nothing is a cup; that is
// logged once, when the machine looks it up.
CApparatus* FindHelperApparatus(const CApparatus& machine, const std::string& name);
bool IsCupFor(IItemNode* dragged, const CApparatus* helper);

// The machine's drag node and its places, as nodes of that class knowing
// the helper; the places also go to the machine's own list of them. The
// drag node is returned.
template <class Node>
Node* CreateCupMachineNodes(CAutoCooker& machine, CApparatus* helper, std::vector<Node*>& places)
{
  auto* drag = new Node("AutoCooker_Dragable", &machine, true);
  drag->GetItemData().SetOutputItem(machine.m_pcLastOutput, true);
  drag->m_bShown = true;
  drag->SetTargetAppliance(helper);
  machine.m_pDragNode = drag;
  machine.m_pcDragNode = drag;
  const SApparatusUpgrade* upgrade = machine.m_pcUpgrade;
  for (int i = 0; i < machine.m_iMaxPlaceCount; ++i) {
    auto* node = new Node(("Autocooker_" + std::to_string(i + 1)).c_str(), &machine, false);
    node->GetItemData().SetOutputItem(machine.m_pcLastOutput, true);
    node->m_iPlace = i + 1;
    node->m_bShown = machine.IsAutomatic() || (upgrade && i < upgrade->PlaceCount);
    node->SetTargetAppliance(helper);
    machine.m_lPlaceNodes.push_back(node);
    machine.m_lItemNodes.push_back(node);
    places.push_back(node);
  }
  return drag;
}

} // namespace Ovenfly
