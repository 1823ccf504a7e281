/*
 * Picks the candy pictures to show and load for a dish or a set of held items, plays the sound of
 * a candy's source and counts finished candies. Picture choice hangs on one number, the dish level
 * from GetDishLevel: ShowCandyPictures and LayoutCandyDish work it out once and pass it to
 * SelectCandyPicture for each picture, and IsCandyPictureOfCurrentLevel compares against it before
 * resources are requested. In picture properties -1 stands for any level or state. Apart from the
 * zone list nothing is stored here; the current location is read through g_pGameData.
 */
#include "Src/Apparatus/Location26/ovLoc26Candy.h"

#include <cstring>
#include <string_view>

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovApparatusSounds.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {

namespace {

constexpr int kCandyLocation = 26;
constexpr int kGummyWord = 1343;
constexpr int kLoc26CandyChocolateWord = 1344;
constexpr int kStringWord = 1345;

// Falls back to 26 while there is no game data, so a picture's ingredient can still be looked up.
int CurrentLocation() { return g_pGameData ? g_pGameData->m_iCurrentLocation : kCandyLocation; }

const char* PictureIngredient(const Ulmara::Layout::IObject* object)
{
  return GetPropertyIngredientLoc(object, CurrentLocation());
}

// The wildcard is one-sided: a wanted -1 accepts any actual value, but an actual -1 fits only a
// wanted -1. Swapping the arguments changes the result.
bool MatchesOrAny(int wanted, int actual) { return wanted == -1 || wanted == actual; }

// The level, draggable and condition checks both kinds of candy picture share.
bool MatchesCandyState(const SItemObject& picture, int dishLevel, int draggable, int condition)
{
  // The picture's own values are the wanted ones here. A caller passing condition -1 skips the
  // condition test even for pictures that name one.
  return MatchesOrAny(picture.dishUpgrade, dishLevel) && MatchesOrAny(picture.draggable, draggable) &&
         (condition == -1 || MatchesOrAny(picture.condition, condition));
}

bool Loc26CandyIsOneOf(const char* name, std::initializer_list<const char*> names)
{
  for (const char* candidate : names)
    if (Is(name, candidate))
      return true;
  return false;
}

} // namespace

void CPlaceSelectionZones::Add(const Ulmara::Layout::IObject& object)
{
  SPlaceSelectionZone zone;
  GetSelectionQuad(object, zone.corners);
  // Corners 0 and 2 are taken as opposite ones, so their midpoint is the centre however the zone
  // is turned: (0, 0) and (10, 4) give (5, 2).
  zone.centre = {(zone.corners[0].x + zone.corners[2].x) * 0.5f, (zone.corners[0].y + zone.corners[2].y) * 0.5f};
  zone.place = GetPropertyPlaceNR(&object);
  zone.level = GetPropertyApparatusUpgrade(&object);
  m_zones.push_back(zone);
}

// A zone without a place or level stores -1, which matches only when the caller also asks for -1;
// it does not count for every place.
bool CPlaceSelectionZones::ContainsPoint(const Ulmara::Vector2& point, int place, int level) const
{
  for (const SPlaceSelectionZone& zone : m_zones)
    if ((place == -1 || zone.place == place) && (level == -1 || zone.level == level) &&
        IsPointInQuad(point, zone.corners))
      return true;
  return false;
}

const SPlaceSelectionZone* CPlaceSelectionZones::Find(int place, int level) const
{
  for (const SPlaceSelectionZone& zone : m_zones)
    if (zone.place == place && zone.level == level)
      return &zone;
  return nullptr;
}

int GetDishLevel(const CDish* dish)
{
  if (!dish)
    return -1;
  // A press with a base ingredient decides the level alone. Without a producer or a base
  // ingredient the components are looked at instead.
  if (const IApparatus* producer = dish->m_pProducer)
    if (const CIngredient* base = producer->GetBaseIngredient())
      return base->GetUpgradeLevel();
  const auto& components = dish->m_components;
  if (components.size() == 1)
    return components.front().item ? components.front().item->GetUpgradeLevel() : -1;
  const COutputItem* most = nullptr;
  size_t mostCount = 0;
  for (const SItemRecord& component : components) {
    size_t count = 0;
    for (const SItemRecord& other : components)
      count += other.item == component.item;
    // Strictly greater, so on a tie the earlier component wins. For A, B, B the counts are 1, 2,
    // 2: A is taken first, then B replaces it and stays. Records without an item are never chosen.
    if (component.item && count > mostCount) {
      most = component.item;
      mostCount = count;
    }
  }
  return most ? most->GetUpgradeLevel() : -1;
}

void SelectCandyPicture(SItemObject& picture, const CDish* dish, int dishLevel, int draggable,
                        const std::vector<SItemRecord>* items, int condition)
{
  // Hidden first, so each early return below leaves the picture hidden and nothing of an earlier
  // candy stays on screen.
  picture.visible = false;
  if (!picture.object)
    return;
  if (dish && !picture.dish.empty() && picture.dish == dish->GetName() &&
      MatchesCandyState(picture, dishLevel, draggable, condition)) {
    picture.visible = true;
    return;
  }
  // A picture whose dish did not match still gets a chance here through its ingredient.
  const char* ingredient = PictureIngredient(picture.object);
  if (!*ingredient)
    return;
  // An explicit list wins over the dish's components, even when it is empty.
  const std::vector<SItemRecord>* list = items ? items : dish ? &dish->m_components : nullptr;
  if (!list)
    return;
  const int typeId = GetPropertyIngredientTypeID(picture.object);
  for (const SItemRecord& record : *list) {
    // The record's type is the wanted value, so a record with type -1 accepts pictures of any
    // type, while a typed record needs the same type on the picture.
    if (!record.item || !Is(record.item->GetName(), ingredient) || !MatchesOrAny(record.typeId, typeId))
      continue;
    if (MatchesOrAny(picture.ingredientUpgrade, record.item->GetUpgradeLevel()) &&
        MatchesCandyState(picture, dishLevel, draggable, condition)) {
      picture.visible = true;
      return;
    }
  }
}

int ShowCandyPictures(CItemNode& node, int draggable)
{
  CItemData& item = node.GetItemData();
  // The cast is valid only after the OUTPUT_DISH check; any other output leaves dish null, and the
  // held items choose the pictures.
  const auto* dish =
      item.m_pOutputItem && item.m_pOutputItem->m_eOutput == COutputItem::OUTPUT_DISH
          ? static_cast<const CDish*>(item.m_pOutputItem)
          : nullptr;
  const int level = GetDishLevel(dish);
  for (SItemObject* picture : item.m_objects)
    SelectCandyPicture(*picture, dish, level, draggable, dish ? &dish->m_components : &item.m_held,
                       item.m_iCookStage);
  return level;
}

bool IsCandyPictureOfCurrentLevel(const Ulmara::Layout::IObject* picture)
{
  if (!picture)
    return false;
  const int dishUpgrade = picture->HasProperty("DishUpgrade") ? picture->GetIntPropertyValue("DishUpgrade") : -1;
  const char* dishName = GetPropertyDish(picture);
  ILocationData* location = g_pGameData ? g_pGameData->GetLocationData() : nullptr;
  if (*dishName) {
    if (dishUpgrade == -1)
      return true;
    // The first dish output of that name decides, even if a later apparatus has one too. Without a
    // location a picture bound to a level is refused.
    if (location)
      for (IApparatus* apparatus : location->GetApparatusList())
        for (COutputItem* output : apparatus->GetOutputs())
          if (output->m_eOutput == COutputItem::OUTPUT_DISH && Is(output->GetName(), dishName))
            return GetDishLevel(static_cast<const CDish*>(output)) == dishUpgrade;
    return false;
  }
  const char* ingredientName = PictureIngredient(picture);
  if (!*ingredientName)
    return false;
  const int ingredientUpgrade = GetPropertyIngredientUpgrade(picture);
  if (ingredientUpgrade == -1)
    return true;
  // An ingredient the location does not know counts as not needed, so its picture is not
  // requested.
  const CIngredient* ingredient = location ? location->FindIngredient(ingredientName) : nullptr;
  return ingredient && ingredient->GetUpgradeLevel() == ingredientUpgrade;
}

const COutputItem* CandySource(const CItemData& item)
{
  if (item.m_pOutputItem)
    return item.m_pOutputItem;
  return item.m_held.size() == 1 ? item.m_held.front().item : nullptr;
}

void PlayCandySourceSound(const COutputItem* item, int kind)
{
  if (!item)
    return;
  const std::string_view name = item->GetName();
  const char* source = nullptr;
  const char* ingredient = nullptr;
  // The first match wins. Press candies are matched by a part of the name, so each colour shares
  // one source; the piles need the exact name.
  if (name.find("Chocolate") != std::string_view::npos)
    source = "ChocolateBarPress";
  else if (name.find("GummyBear") != std::string_view::npos)
    source = "GummyBearPress";
  else if (name.find("Lolipop") != std::string_view::npos)
    source = "LollipopPress";
  else if (name.find("String") != std::string_view::npos) {
    // Strings share the lollipop press's sounds and are told apart by the ingredient passed along,
    // which stays null for the other sources.
    source = "LollipopPress";
    ingredient = "Sugar";
  } else if (name == "Sticks")
    source = "StickPile";
  else if (name == "Bowties")
    source = "BowtiePile";
  else if (name == "BlueWrapper")
    source = "BlueWrapperPile";
  else if (name == "OrangeWrapper")
    source = "OrangeWrapperPile";
  ILocationData* location = g_pGameData ? g_pGameData->GetLocationData() : nullptr;
  const CApparatusSounds* sounds = location ? location->GetApparatusSounds() : nullptr;
  if (source && sounds)
    sounds->Play(source, kind, ingredient, -1);
}

void LayoutCandyDish(SRequestVisual& visual)
{
  const int level = GetDishLevel(visual.dish);
  for (const auto& record : visual.records) {
    if (record->object)
      record->typeId = GetPropertyIngredientTypeID(record->object);
    // With no item list the dish's own components are matched, and condition -1 lets pictures of
    // any cooking state through.
    SelectCandyPicture(*record, visual.dish, level, 1, nullptr, -1);
  }
}

void CountCandy(CApparatus& apparatus, const COutputItem* candy)
{
  const char* name = candy ? candy->GetName() : "";
  // Gummy bears count in small parts: 1000 of them add 9, while a chocolate bar or a string adds a
  // whole 1. A null candy matches no name and adds nothing.
  if (Loc26CandyIsOneOf(name, {"BlueGummyBear", "RedGummyBear", "YellowGummyBear"}))
    apparatus.AddKitchenCounter(kGummyWord, 0.009f);
  else if (IsChocolateBar(name))
    apparatus.AddKitchenCounter(kLoc26CandyChocolateWord, 1.0f);
  else if (Loc26CandyIsOneOf(name, {"BlueString", "RedString", "YellowString"}))
    apparatus.AddKitchenCounter(kStringWord, 1.0f);
}

bool IsChocolateBar(const char* name) { return Loc26CandyIsOneOf(name, {"MilkChocolate", "DarkChocolate"}); }

} // namespace Ovenfly
