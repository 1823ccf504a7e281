#include "Src/Game/ovOutputItem.h"
#include "Src/Game/ovNames.h"

#include <cstring>
#include <iterator>

namespace Ovenfly {
namespace {

int ServingFromType(const char* type)
{
  if (Is(type, "HotMeal"))
    return COutputItem::SERVING_HOT_MEAL;
  if (Is(type, "Drink"))
    return COutputItem::SERVING_DRINK;
  return COutputItem::SERVING_OTHER;
}

} // namespace

EItemCondition ItemConditionFromPreparation(const char* text)
{
  if (Is(text, "Grill"))
    return ITEM_CONDITION_GRILLED;
  if (Is(text, "Bake"))
    return ITEM_CONDITION_BAKED;
  if (Is(text, "Combined"))
    return ITEM_CONDITION_COMBINED;
  return ITEM_CONDITION_NONE;
}

const char* PreparationName(int condition)
{
  static constexpr const char* kNames[] = {"None", "Combine", "Grill", "Bake", "Burn"};
  return condition >= 0 && condition < int(std::size(kNames)) ? kNames[condition] : "";
}

CDish::CDish(const char* name, const char* type) : COutputItem(name, OUTPUT_DISH, ServingFromType(type)) {}

bool CDish::HasComponent(const COutputItem* item, int condition) const
{
  for (const SItemRecord& component : m_components)
    if (component.item == item && component.condition == condition)
      return true;
  return false;
}

bool CDish::HasComponent(const COutputItem* item) const
{
  for (const SItemRecord& component : m_components)
    if (component.item == item)
      return true;
  return false;
}

} // namespace Ovenfly
