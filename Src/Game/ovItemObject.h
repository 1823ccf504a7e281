#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Framework/Core/ulValueTypes.h"

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

// Turns p by the angle after scaling it, and adds it to the origin; the
// placement of a layout object inside an item's picture.
Ulmara::Vector2 PlaceInPicture(const Ulmara::Vector2& origin, const Ulmara::Vector2& p, const Ulmara::Vector2& scale,
                               float angle);

// One layout object of an item's picture, with the item properties read
// once and its placement relative to an origin.
struct SItemObject {
  SItemObject(bool visible, Ulmara::Layout::IObject* object, int typeId, const Ulmara::Vector2& origin,
              const Ulmara::Vector2& scale, float angle);

  bool pending = false;
  bool placed = false; // laid out on screen by the node that draws it
  float delay = -1.0f; // "Delay"; -1.0 none
  float delayTimer = 0.0f;
  bool visible;
  Ulmara::Vector2 placementOffset; // the object's offset in screen units
  Ulmara::Vector2 drawnPosition;
  Ulmara::Layout::IObject* object; // not owned
  float width = 0.0f;
  float height = 0.0f;
  Ulmara::Vector2 basePosition;
  int typeId;
  Ulmara::Vector2 origin;
  Ulmara::Vector2 ownScale;
  float angle;
  uint8_t alpha = 0;
  // Item properties, -1 when missing.
  int apparatusUpgrade = -1;
  int ingredientUpgrade = -1;
  int placeNr = -1;
  bool draggableItem = false; // "ApparatusPart" is "DragableItem"
  int ingredientIndex = -1;   // save index of its "Ingredient_Loc%02d"
  int apparatusState = -1;
  int condition = -1; // index of "Raw", "Combined", "Cooked", "Burned"
  std::string dish;
};

// The "IngredientPosition" arrangement: the records marked with it are
// carriers; the first other visible record stays, the ones above it take the
// carriers' positions from the last carrier back.
void ArrangeIngredientPositions(const std::vector<SItemObject*>& records, Ulmara::Vector2 SItemObject::*position);

} // namespace Ovenfly
