/*
 * Gives a cooker its coffee nodes, ties layout output objects to those nodes, and parses its
 * equipment so that dishes know their producer. The nodes have to exist before an output is bound,
 * because the output looks up its node by place number. All state lives in the cooker passed in
 * and in its nodes.
 */
#include "Src/Apparatus/Location7/ovLoc7CoffeeParts.h"

#include <string>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulProperty.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Apparatus/ovCooker.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Nodes/ovLoc7CoffeeNode.h"

namespace Ovenfly {

using Ulmara::Layout::IObject;
namespace L = Ulmara::Layout;

namespace {

CLoc7CoffeeNode* MakeCoffeeNode(CCooker& cooker, const std::string& name, bool dragNode)
{
  auto* node = new CLoc7CoffeeNode(name.c_str(), &cooker, dragNode);
  // The lambda keeps a bare pointer to the node, so the render function must not be called after
  // the node is deleted.
  node->SetRenderFunction([node] { node->RenderItem(); });
  if (CIngredient* base = cooker.GetBaseIngredient())
    node->GetItemData().SetOutputItem(base, true);
  return node;
}

} // namespace

void CreateCoffeeNodes(CCooker& cooker)
{
  cooker.m_pDragNode = MakeCoffeeNode(cooker, "Coffee_DragNode", true);
  cooker.m_pDragNode->m_bShown = true;
  cooker.m_pcDragNode = cooker.m_pDragNode;
  for (int n = 1; n <= cooker.m_iMaxPlaceCount; ++n) {
    CLoc7CoffeeNode* node = MakeCoffeeNode(cooker, "CoffeeNode_" + std::to_string(n), false);
    // Places count from 1, PlaceCount from 0: with PlaceCount 2 and a maximum of 3, nodes 1 and 2
    // are shown and node 3 stays hidden. Without an upgrade none is shown.
    node->m_bShown = cooker.m_pcUpgrade && n - 1 < cooker.m_pcUpgrade->PlaceCount;
    node->m_iPlace = n;
    cooker.m_lPlaceNodes.push_back(node);
    cooker.m_lItemNodes.push_back(node);
  }
}

void BindCoffeeOutput(CCooker& cooker, IObject* object, L::CLayout2D* kitchen, bool withAutomatic)
{
  cooker.AcquireSubLayout(object);
  object->SetVisible(false);
  const int place = GetPropertyPlaceNR(object);
  CItemNode* node = cooker.FindPlaceNode(place);
  if (!node) {
    Platform::System::LogTagged("Apparatus", "%s: output of place %d has no place; left out", cooker.GetName(),
                                place);
    return;
  }
  CItemData& item = node->GetItemData();
  if (object->GetTypeID() == L::OBJECT_LAYOUT2D) {
    item.m_pOutputObject = object;
    item.m_bOutputIsScene = true;
    const int level = GetPropertyApparatusUpgrade(object);
    const bool automatic = withAutomatic && GetPropertyApparatusAutomatic(object);
    // A scene marked with neither a level nor automatic mode adds no pictures here. An automatic
    // scene of level -1 still does, and its children then carry level -1 and the automatic flag.
    if (automatic || level >= 0) {
      const Ulmara::Vector2 at = object->GetPosition();
      const Ulmara::Vector2 scale = object->GetScale();
      // The children carry the output's levels, so that the item's
      // pictures follow the machine's level and mode.
      for (IObject* child : GetSceneChildren(object)) {
        if (level >= 0 || withAutomatic)
          child->GetProperties()->AddProperty(new L::CGenericProperty<int>("ApparatusUpgrade", level));
        if (withAutomatic)
          child->GetProperties()->AddProperty(
              new L::CGenericProperty<bool>("ApparatusAutomatic", L::PROP_BOOL, automatic));
        item.ShowObjectAt(child, at.x, at.y, scale.x, scale.y, object->GetAngle(), -1);
      }
    }
  } else {
    item.ShowObject(object);
  }
  // Several outputs can name the same place; the flag lets only the first one bind the node's
  // render function.
  if (!node->m_bRenderBound) {
    node->m_bRenderBound = true;
    if (kitchen)
      AttachSubstituteDelegate(kitchen, object, node->GetRenderFunction());
  }
}

void ParseProducerEquipment(CCooker& cooker, const tinyxml2::XMLElement* element)
{
  // The qualified call bypasses virtual dispatch. An override of ParseEquipmentXML may call this
  // function, and a virtual call would come straight back to it.
  cooker.CApparatus::ParseEquipmentXML(element);
  cooker.m_iStage = ITEM_CONDITION_NONE;
  for (COutputItem* output : cooker.m_lOutputs)
    if (auto* dish = dynamic_cast<CDish*>(output); dish && !dish->m_pProducer)
      dish->m_pProducer = &cooker;
}

} // namespace Ovenfly
