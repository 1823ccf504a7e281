/*
 * Adapts the Loc7 cooker to one appliance-wide tap zone. Binding separates that zone from the
 * per-place ones, HitTest asks only the former, and GetPartPosition answers for place -1 while
 * numbered places go to the base class.
 */
#include "Src/Apparatus/Location28/ovLoc28Cooker.h"

#include <cstring>

#include "Framework/Layout/ulDummyObject.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovNames.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;

} // namespace

bool CLoc28Cooker::BindLayoutObject(L::IObject* object, L::CLayout2D* kitchen)
{
  if (object->GetTypeID() == L::OBJECT_DUMMY && Is(GetPropertyApparatusPart(object), "SelectionZone") &&
      !GetPropertyApparatusAutomatic(object)) {
    const int place = GetPropertyPlaceNR(object);
    // Place -1 marks the appliance-wide zone; it is kept here and the base class does not see it.
    if (place == -1) {
      m_pZone = object;
      return false;
    }
    for (CItemNode* node : m_lPlaceNodes)
      if (node->m_iPlace == place) {
        // The nodes must exist before their zones are bound, or no place matches. The object still
        // goes on to the base class below.
        node->GetItemData().m_pSelectionObject = object;
        break;
      }
  }
  return CLoc7Cooker::BindLayoutObject(object, kitchen);
}

void CLoc28Cooker::UnbindLayout()
{
  m_pZone = nullptr;
  CLoc7Cooker::UnbindLayout();
}

Vector2 CLoc28Cooker::GetPartPosition(const char* part, int place)
{
  if (place != -1)
    return CLoc7Cooker::GetPartPosition(part, place);
  if (Is(part, "SelectionZone"))
    return m_pZone ? m_pZone->GetPosition() : Vector2{0.0f, 0.0f};
  if (!Is(part, "TableIngredient"))
    return {0.0f, 0.0f};
  const int ingredientLevel = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : 0;
  for (const L::IObject* table : m_lTableIngredientParts) {
    // The ingredient's level takes precedence over the appliance's, and a table with neither
    // property fits at once. With ingredient level 2 and tables marked 1 and 2, the second one is
    // returned.
    const bool fits = table->HasProperty("IngredientUpgrade") ? GetPropertyIngredientUpgrade(table) == ingredientLevel
                      : table->HasProperty("ApparatusUpgrade")
                          ? GetPropertyApparatusUpgrade(table) == GetUpgradeLevel()
                          : true;
    if (fits)
      return table->GetPosition();
  }
  return {0.0f, 0.0f};
}

bool CLoc28Cooker::HitTest(const Vector2& point) const
{
  const auto* zone = dynamic_cast<const L::CDummyObject*>(m_pZone);
  return zone && zone->ContainsPoint(point);
}

int CLoc28Cooker::OnTap(const Vector2& point, IItemNode** dragSlot) { return TapByPictures(point, dragSlot); }

} // namespace Ovenfly
