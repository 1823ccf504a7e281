#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Framework/Core/ulValueTypes.h"
#include "Src/Game/ovLayoutObjects.h"

namespace Ulmara::Layout {
class IObject;
struct SSpriteQuad;
} // namespace Ulmara::Layout
namespace Zarn::VideoMemory {
class CTextureBase;
}

namespace Ovenfly {

// Turns p by the angle after scaling it, and adds it to the origin; the
// placement of a layout object inside an item's picture.
Ulmara::Vector2 PlaceInPicture(const Ulmara::Vector2& origin, const Ulmara::Vector2& p, const Ulmara::Vector2& scale,
                               float angle);

// One layout object of an item's picture, with the item properties read
// once and its placement relative to an origin.
struct SItemObject {
  // A particle effect the record drives; a copy starts without any.
  struct SEmitterSlot {
    float values[4] = {};
    uint64_t emitter = 0;
  };

  SItemObject(bool visible, Ulmara::Layout::IObject* object, int typeId, const Ulmara::Vector2& origin,
              const Ulmara::Vector2& scale, float angle);
  // Keeps the properties and the placement; the marker and the emitter
  // slots belong to the original.
  SItemObject(const SItemObject& other);
  SItemObject& operator=(const SItemObject&) = delete;

  // Places the object at the origin plus its own offset.
  void UpdateTransform(const Ulmara::Vector2& origin);
  // Places the object at the origin plus the given offset in place of its
  // own (a copy shown away from the layout its object stands in).
  void PlaceAt(const Ulmara::Vector2& origin, const Ulmara::Vector2& offset);
  // Lays the object out again as if its own scale were multiplied by the
  // factor; the stored own scale stays.
  void UpdateTransformScaled(float factor);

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
  float angle;                   // own angle
  Ulmara::Vector2 scale;         // the object's "Scale" times the own scale
  float drawnAngle = 0.0f;       // own angle plus the object's "Angle"
  Ulmara::RGBA colour{0, 0, 0, 0};
  uint8_t alpha = 0;
  int marker = 0; // set by the combiners while they combine
  std::array<SEmitterSlot, 6> emitterSlots{};
  // A sprite's current frame and the texture it showed when the record took
  // it; a copy takes the sprite's frame again. Null for other objects.
  const Ulmara::Layout::SSpriteQuad* spriteFrame = nullptr;
  const Zarn::VideoMemory::CTextureBase* spriteTexture = nullptr;
  // Item properties, -1 when missing.
  int apparatusUpgrade = -1;
  int ingredientUpgrade = -1;
  int placeNr = -1;
  bool draggableItem = false; // "ApparatusPart" is "DragableItem"
  int ingredientIndex = -1;   // save index of its "Ingredient_Loc%02d"
  int apparatusState = -1;
  int condition = -1; // index of "Raw", "Combined", "Cooked", "Burned"
  int dishUpgrade = -1;
  int draggable = -1; // "DraggableObject": 1 true, 0 false, -1 missing
  std::string dish;

private:
  // Position, size and scale from the own scale times the factor.
  void Layout(float factor);
  void TakeSpriteFrame();
};

// The "IngredientPosition" arrangement: the records marked with it are
// carriers; the first other visible record stays, the ones above it take the
// carriers' positions from the last carrier back.
void ArrangeIngredientPositions(const std::vector<SItemObject*>& records, Ulmara::Vector2 SItemObject::*position);

inline bool IsSpine(const SItemObject* record) { return record && IsSpine(record->object); }
inline bool IsScene(const SItemObject* record) { return record && IsScene(record->object); }

} // namespace Ovenfly
