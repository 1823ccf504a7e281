/*
 * Gathers the plates' touch zones while the layout binds, then decides which ingredient pictures
 * each plate and each customer's bubble shows. The base combiner keeps the dish itself; the
 * overrides mostly run after it and set visible flags on picture records, matched by ingredient,
 * upgrade level and type ID. AddIngredient turns the lone pictures on while a plate has no dish,
 * and UpdatePlateDish turns them off once it has one, so the two must agree on what counts as
 * lone.
 */
#include "Src/Apparatus/Location32/ovLoc32Combiner.h"

#include <cstring>

#include "Src/Apparatus/ovCombinerDrag.h"
#include "Src/Apparatus/ovDishLayoutDelegate.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovOutputItem.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;

// The lone-ingredient look of a plate.
constexpr int kLoneTypeID = 0;

int TypeOf(const SItemObject* record) { return GetPropertyIngredientTypeID(record->object); }

// A plate hit through its zone alone.
class CLoc32PlateNode : public CItemNode {
public:
  using CItemNode::CItemNode;
  // The zones belong to the table, so the node asks its owner; under an owner of another type it
  // is never hit.
  bool HitTest(const Vector2& point) const override
  {
    const auto* owner = dynamic_cast<const CLoc32Combiner*>(GetOwner());
    return owner && owner->m_lPlateZones.Contains(m_iPlace, point);
  }
};

} // namespace

bool CLoc32Combiner::BindLayoutObject(L::IObject* object, L::CLayout2D* kitchen)
{
  if (object->GetTypeID() == L::OBJECT_DUMMY && GetPropertyPlaceNR(object) != -1 &&
      std::strcmp(GetPropertyApparatusPart(object), "SelectionZone") == 0)
    m_lPlateZones.Add(object);
  return CCombiner::BindLayoutObject(object, kitchen);
}

void CLoc32Combiner::CreateItemNodes() { CreatePlates<CLoc32PlateNode, CItemNode>("Combiner_Dragable"); }

void CLoc32Combiner::RegisterSpineEvents()
{
  CCombiner::RegisterSpineEvents();
  RegisterDishLayoutDelegate(*this, *this);
}

void CLoc32Combiner::UnbindLayout()
{
  m_lPlateZones.Forget();
  CCombiner::UnbindLayout();
}

// The return value is the base's alone. The work here is the effect on the plate, which becomes
// active and gets pictures for what it holds.
CItemData* CLoc32Combiner::FindOutputItem(const char* dish, int place)
{
  CItemData* found = CApparatus::FindOutputItem(dish, place);
  CItemNode* plate = FindPlate(place);
  if (!plate)
    return found;
  plate->m_bActive = true;
  CItemData& item = plate->GetItemData();
  const int location = GetLocationNr();
  for (const SItemRecord& held : item.m_held) {
    if (!held.item)
      continue;
    for (SItemObject* record : item.m_objects) {
      const char* name = GetPropertyIngredientLoc(record->object, location);
      const int variant = GetPropertyIngredientUpgrade(record->object);
      const int level = GetPropertyApparatusUpgrade(record->object);
      // A level of -1 fits any level, while an empty name fits nothing. A picture with variant 2
      // and apparatus level -1 is turned on for a held item of level 2 on a table of any level,
      // but not for an item of level 1.
      if (*name && std::strcmp(name, held.item->GetName()) == 0 &&
          (variant == -1 || variant == held.item->GetUpgradeLevel()) && (level == -1 || level == GetUpgradeLevel()) &&
          TypeOf(record) != kLoneTypeID)
        record->visible = true;
    }
  }
  return found;
}

void CLoc32Combiner::UpdatePlateDish(CItemNode* plate)
{
  CItemData& item = plate->GetItemData();
  const COutputItem* before = item.m_pOutputItem;
  // Read before the base call, which may replace the plate's output item; only the step from
  // ingredient to dish matters below.
  const bool wasIngredient = before && before->m_eOutput == COutputItem::OUTPUT_INGREDIENT;
  CCombiner::UpdatePlateDish(plate);
  if (!wasIngredient || !IsDish(item.m_pOutputItem))
    return;
  // The lone-ingredient pictures give way to the dish's own.
  const int location = GetLocationNr();
  for (SItemObject* lone : item.m_objects) {
    if (TypeOf(lone) != kLoneTypeID || !(lone->visible || lone->object->IsVisible()))
      continue;
    lone->visible = false;
    lone->object->SetVisible(false);
    const int variant = GetPropertyIngredientUpgrade(lone->object);
    const char* name = GetPropertyIngredientLoc(lone->object, location);
    // The counterpart must carry the same explicit level, so a picture marked -1 or unnamed is
    // hidden without a search for one.
    if (variant == -1 || !*name)
      continue;
    for (SItemObject* record : item.m_objects)
      if (TypeOf(record) != kLoneTypeID && GetPropertyIngredientUpgrade(record->object) == variant &&
          std::strcmp(GetPropertyIngredientLoc(record->object, location), name) == 0)
        record->visible = true;
  }
}

void CLoc32Combiner::AddIngredient(CItemNode* plate, const SItemRecord& record)
{
  CCombiner::AddIngredient(plate, record);
  CItemData& item = plate->GetItemData();
  // A dish never shows the lone-ingredient look, not even of its last
  // ingredient.
  if (IsDish(item.m_pOutputItem))
    return;
  const int index =
      m_pcLocationData && record.item ? m_pcLocationData->GetIngredientIndex(record.item->GetName()) : -1;
  const int level = record.item ? record.item->GetUpgradeLevel() : 0;
  bool added = false;
  // There is no break: all hidden matches are shown at once. The same ingredient added again finds
  // none left, and the positions are not recalculated.
  for (SItemObject* lone : item.m_objects) {
    if (lone->visible || TypeOf(lone) != kLoneTypeID || index < 0 || lone->ingredientIndex != index ||
        !(lone->ingredientUpgrade == -1 || lone->ingredientUpgrade == level) ||
        !CombinerConditionFits(lone, record.condition))
      continue;
    lone->visible = true;
    added = true;
  }
  if (added)
    item.UpdateIngredientPositions();
}

void CLoc32Combiner::LayoutDish(SRequestVisual& visual)
{
  // Everything is hidden first, so a bubble without a dish or location data ends up with no
  // ingredient picture showing.
  for (const auto& record : visual.records)
    record->visible = false;
  if (!visual.dish || !m_pcLocationData)
    return;
  for (const SItemRecord& component : visual.dish->m_components) {
    if (!component.item)
      continue;
    const int index = m_pcLocationData->GetIngredientIndex(component.item->GetName());
    const int level = component.item->GetUpgradeLevel();
    for (const auto& record : visual.records)
      if (index >= 0 && record->ingredientIndex == index &&
          (record->ingredientUpgrade == -1 || record->ingredientUpgrade == level) &&
          TypeOf(record.get()) != kLoneTypeID)
        record->visible = true;
  }
}

} // namespace Ovenfly
