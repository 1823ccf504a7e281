/*
 * Keeps a record of one layout object: its item properties, read once by the constructor, and its
 * placement on screen, worked out again on each call. All placement goes through Layout, which
 * asks the object for its current position, size, scale and angle. UpdateTransform and PlaceAt
 * then replace the position with one based on an offset. ArrangeIngredientPositions shifts records
 * that are already placed, so it has to run after them, or the next placement undoes it.
 */
#include "Src/Game/ovItemObject.h"

#include <cmath>
#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"

namespace Ovenfly {

using Ulmara::Vector2;

// A positive angle turns towards negative y: p (10, 0) with scale 2 and a quarter turn lands at
// the origin's x and 20 below the origin's y value.
Vector2 PlaceInPicture(const Vector2& origin, const Vector2& p, const Vector2& scale, float angle)
{
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const float x = scale.x * p.x;
  const float y = scale.y * p.y;
  return {origin.x + x * c + y * s, origin.y - x * s + y * c};
}

// With a null object the properties and sizes keep the defaults from the header, and the placement
// methods later do no more than store what they are given.
SItemObject::SItemObject(bool shown, Ulmara::Layout::IObject* layoutObject, int type, const Vector2& at,
                         const Vector2& scale, float turn)
    : visible(shown), object(layoutObject), typeId(type), origin(at), ownScale(scale), angle(turn)
{
  if (!object)
    return;
  delay = GetPropertyDelay(object);
  placementOffset = object->GetOffset();
  Layout(1.0f);
  colour = object->GetColor();
  alpha = colour.a;
  apparatusUpgrade = GetPropertyApparatusUpgrade(object);
  ingredientUpgrade = GetPropertyIngredientUpgrade(object);
  placeNr = GetPropertyPlaceNR(object);
  draggableItem = std::strcmp(GetPropertyApparatusPart(object), "DragableItem") == 0;
  // The property name depends on the current restaurant, so without game data or location data the
  // index stays -1.
  if (g_pGameData)
    if (ILocationData* location = g_pGameData->GetLocationData())
      ingredientIndex =
          location->GetIngredientIndex(GetPropertyIngredientLoc(object, g_pGameData->m_iCurrentLocation));
  apparatusState = ApparatusStateFromString(GetPropertyApparatusState(object));
  condition = ParseItemCondition(GetPropertyIngredientCondition(object));
  if (object->HasProperty("DishUpgrade"))
    dishUpgrade = object->GetIntPropertyValue("DishUpgrade");
  if (object->HasProperty("DraggableObject"))
    draggable = object->GetBoolPropertyValue("DraggableObject") ? 1 : 0;
  dish = GetPropertyDish(object);
  TakeSpriteFrame();
}

// The list is written by hand: a new field has to be added here, or copies start with its default
// value.
SItemObject::SItemObject(const SItemObject& other)
    : pending(other.pending), placed(other.placed), delay(other.delay), delayTimer(other.delayTimer),
      visible(other.visible), placementOffset(other.placementOffset), drawnPosition(other.drawnPosition),
      object(other.object), width(other.width), height(other.height), basePosition(other.basePosition),
      typeId(other.typeId), origin(other.origin), ownScale(other.ownScale), angle(other.angle), scale(other.scale),
      drawnAngle(other.drawnAngle), colour(other.colour), alpha(other.alpha), apparatusUpgrade(other.apparatusUpgrade),
      ingredientUpgrade(other.ingredientUpgrade), placeNr(other.placeNr), draggableItem(other.draggableItem),
      ingredientIndex(other.ingredientIndex), apparatusState(other.apparatusState), condition(other.condition),
      dishUpgrade(other.dishUpgrade), draggable(other.draggable), dish(other.dish)
{
  TakeSpriteFrame();
}

void SItemObject::TakeSpriteFrame()
{
  const auto* sprite = dynamic_cast<const Ulmara::Layout::CSpriteObject*>(object);
  // Points into the sprite itself, so the record must not use it after the sprite is gone.
  spriteFrame = sprite ? &sprite->GetQuad() : nullptr;
  spriteTexture = sprite ? sprite->GetQuad().texture : nullptr;
}

// The factor shrinks or grows the size and the distance from the origin, not the origin. An own
// scale of 0.5 and a factor of 1.2 give 0.6, so an object 100 wide becomes 60.
void SItemObject::Layout(float factor)
{
  if (!object)
    return;
  const Vector2 own{ownScale.x * factor, ownScale.y * factor};
  drawnPosition = basePosition = PlaceInPicture(origin, object->GetPosition(), own, angle);
  width = object->GetSize().x * own.x;
  height = object->GetSize().y * own.y;
  const Vector2 objectScale = object->GetScale();
  scale = {objectScale.x * own.x, objectScale.y * own.y};
  drawnAngle = angle + object->GetAngle();
}

void SItemObject::UpdateTransform(const Vector2& at)
{
  origin = at;
  if (!object)
    return;
  placementOffset = object->GetOffset();
  Layout(1.0f);
  // Has to follow Layout, which has just set both positions from GetPosition instead of the
  // offset.
  drawnPosition = basePosition = PlaceInPicture(origin, placementOffset, ownScale, angle);
}

void SItemObject::PlaceAt(const Vector2& at, const Vector2& offset)
{
  origin = at;
  placementOffset = offset;
  if (!object)
    return;
  Layout(1.0f);
  drawnPosition = basePosition = PlaceInPicture(origin, placementOffset, ownScale, angle);
}

// Does not touch the offset, and the factor is not remembered: the next UpdateTransform or PlaceAt
// lays out at factor 1 again.
void SItemObject::UpdateTransformScaled(float factor) { Layout(factor); }

// For carriers A, B and visible records X, Y, Z in that order, X stays, Y takes B's position and Z
// takes A's; a fourth would stay too. Hidden records use up no carrier. Neither a record nor its
// object may be null.
void ArrangeIngredientPositions(const std::vector<SItemObject*>& records, Vector2 SItemObject::*position)
{
  auto isCarrier = [](const SItemObject* record) { return record->object->HasProperty("IngredientPosition"); };
  std::vector<Vector2> positions;
  for (auto it = records.rbegin(); it != records.rend(); ++it)
    if (isCarrier(*it))
      positions.push_back((*it)->*position);
  if (positions.empty())
    return;
  size_t stacked = 0;
  for (SItemObject* record : records) {
    if (!record->visible || isCarrier(record))
      continue;
    // The first one stays where it is; the ones above it take the carriers.
    if (stacked > 0 && stacked <= positions.size())
      record->*position = positions[stacked - 1];
    ++stacked;
  }
}

} // namespace Ovenfly
