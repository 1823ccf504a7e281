/*
 * Tracks the ingredients added to a combiner plate and derives a recipe key and a dish name from
 * that list. The picture is rebuilt by hiding the non-scene records and then showing the base
 * parts that fit the current levels, which both ClearPlate and Reset rely on. Update advances the
 * cup and leaves the pointer handling to the shared combiner rule.
 */
#include "Src/Nodes/ovLoc33CombinerNode.h"

#include <algorithm>
#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/ovCombiner.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocations.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {
CLoc33CombinerNode::CLoc33CombinerNode(const char* name, CCombiner* tabletop, bool dragNode)
    : CItemNode(name, tabletop, dragNode), m_pTabletop(tabletop)
{
}

void CLoc33CombinerNode::AddIngredient(CIngredient* ingredient) { m_addedIngredients.push_back(ingredient); }

// Sorts all but the newest ingredient by name and keeps the newest last: adding C, A, B gives
// "A_C_B". The member list itself is reordered. An empty list gives an empty key.
std::string CLoc33CombinerNode::GetRecipeKey()
{
  std::vector<CIngredient*>& list = m_addedIngredients;
  if (!list.empty()) {
    CIngredient* last = list.back();
    list.pop_back();
    for (size_t i = 0; i < list.size(); ++i)
      for (size_t j = i + 1; j < list.size(); ++j)
        if (std::strcmp(list[i]->GetName(), list[j]->GetName()) > 0)
          std::swap(list[i], list[j]);
    list.push_back(last);
  }
  std::string key;
  for (const CIngredient* ingredient : list)
    key += (key.empty() ? "" : "_") + std::string(ingredient->GetName());
  return key;
}

// A dish fits when its component count equals the number added and it has each of them, in any
// order. If several fit, the last one wins; if none does, the name is empty.
std::string CLoc33CombinerNode::FindDishName() const
{
  std::string name;
  for (COutputItem* output : m_pTabletop->m_lOutputs) {
    auto* dish = output && output->m_eOutput == COutputItem::OUTPUT_DISH ? static_cast<CDish*>(output) : nullptr;
    if (!dish || dish->m_components.size() != m_addedIngredients.size())
      continue;
    if (std::all_of(m_addedIngredients.begin(), m_addedIngredients.end(),
                    [dish](const CIngredient* added) { return dish->HasComponent(added); }))
      name = dish->GetName();
  }
  return name;
}

void CLoc33CombinerNode::HideNonSceneObjects()
{
  for (SItemObject* record : m_pItemData->m_objects)
    if (!IsScene(record))
      record->visible = false;
}

void CLoc33CombinerNode::ShowBaseParts()
{
  HideNonSceneObjects();
  const int level = m_pTabletop->GetUpgradeLevel();
  const CIngredient* base = m_pTabletop->m_pcBaseIngredient;
  const int baseLevel = base ? base->GetUpgradeLevel() : -1;
  for (SItemObject* record : m_pItemData->m_objects) {
    const char* ingredient = GetPropertyIngredientLoc(record->object, kLocation33);
    // A record level of -1 fits any level. Without a base ingredient baseLevel is -1 too, so only
    // such records pass. Parts tied to a dish or an ingredient stay hidden.
    if ((record->apparatusUpgrade == -1 || record->apparatusUpgrade == level) &&
        (record->ingredientUpgrade == -1 || record->ingredientUpgrade == baseLevel) && record->dish.empty() &&
        (!ingredient || !*ingredient))
      record->visible = true;
  }
}

void CLoc33CombinerNode::ClearPlate()
{
  m_addedIngredients.clear();
  if (m_pCupObject)
    m_pCupObject->SetVisible(false);
  m_pCupObject = nullptr;
  ShowBaseParts();
  m_bTakeable = false;
  m_bEnabled = true;
  CItemData& item = *m_pItemData;
  // The first held record stays; only those after it are dropped.
  if (item.m_held.size() > 1)
    item.m_held.resize(1);
  m_pTabletop->ClearPlateNode(this);
  item.UpdateAcceptedItems();
  HideNonSceneObjects();
  ShowBaseParts();
}

void CLoc33CombinerNode::Reset()
{
  CItemNode::Reset();
  m_addedIngredients.clear();
  HideNonSceneObjects();
  // Places count from 1: with a PlaceCount of 3, place 4 gets no base parts.
  if (m_pTabletop->m_pcUpgrade && m_iPlace <= m_pTabletop->m_pcUpgrade->PlaceCount)
    ShowBaseParts();
  m_bEnabled = true;
  m_bTakeable = false;
}

void CLoc33CombinerNode::Update(const Vector2& pointer, float dt)
{
  // Ticked before the checks, so the cup keeps moving on an inactive or hidden plate.
  if (m_pCupObject)
    m_pCupObject->Tick(dt);
  if (!m_bActive || !m_bShown)
    return;
  const int state = m_pItemData->m_eNodeState;
  if (state < 0 || state >= kItemNodeStateCount || state == ITEM_NODE_PLACED || state == ITEM_NODE_WORKING)
    ZARN_FATAL("BAD EItemNodeState");
  RunCombinerRule(pointer, dt, false);
}

} // namespace Ovenfly
