#pragma once
#include <vector>

#include "Framework/Core/ulValueTypes.h"

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

class CApparatus;
class CItemData;
class CItemNode;
class COutputItem;
class ILocationData;

// What the appliances of several restaurants share (first written for
// restaurant 20, whose place zones keep its name).

// The selection zone of each place (1 to 4) at each level (0 to 3).
class CLoc20PlaceZones {
public:
  // Stores the zone of a "SelectionZone" object by its "ApparatusUpgrade"
  // and "PlaceNR"; false (nothing stored) outside those ranges.
  bool Bind(const Ulmara::Layout::IObject& object);
  bool Contains(int level, int place, const Ulmara::Vector2& point) const;
  // The middle of corners 0 and 2; (0, 0) for a zone never stored.
  Ulmara::Vector2 Center(int level, int place) const;

private:
  Ulmara::Vector2 m_quads[4][4][4] = {};
  bool m_set[4][4] = {};
};

// Requests the part's resources and keeps it for ReleaseKeptParts.
void RequestKeptPart(Ulmara::Layout::IObject* part, std::vector<Ulmara::Layout::IObject*>& kept);
void ReleaseKeptParts(std::vector<Ulmara::Layout::IObject*>& kept);
// Sets the animation on the track and poses it at once; false when the
// object has no animation instance.
bool PlayPartAnimation(Ulmara::Layout::IObject* object, const char* name, int track, bool loop);
// Where a dragged item would land: the pointer, plus its drag offset while
// it follows the pointer.
Ulmara::Vector2 DropPoint(const Ulmara::Vector2& pointer, const CItemNode* dragged);
// The drag offset of an item picked up from a place whose picture is the
// object: with a mouse or pen the grab point is kept, with touch the item
// is lifted above the finger.
Ulmara::Vector2 PickUpOffset(const Ulmara::Layout::IObject* picture, const Ulmara::Vector2& point);
// A place's item goes to the drag node in two steps. The first sounds the
// pick-up, shows the drag node and hides the place's picture; it gives
// where that picture was. The second moves the drag node there and hands
// it the place's item, leaving the place taken.
Ulmara::Vector2 BeginPickUp(CApparatus& owner, CItemNode& drag, CItemNode& place);
void EndPickUp(CItemNode& drag, CItemNode& place, const Ulmara::Vector2& at);
// The restaurant's first appliance whose base ingredient is the item; null
// when none is.
CApparatus* FindByBaseIngredient(const ILocationData* location, const COutputItem* item);
// That appliance plays the sound from its own table; nothing without one.
void PlayBaseIngredientSound(const ILocationData* location, const COutputItem* item, int sound);
// The item is there and has that name.
bool IsNamed(const COutputItem* item, const char* name);
// A level property that holds for every level (-1) or is that level.
bool AnyOr(int value, int level);
// The objects of a nested layout, one level deep, on an item state.
void ShowSceneObjects(CItemData& item, const Ulmara::Layout::IObject* scene);
// A part whose number has no slot in the appliance's tables is left out.
void LogSkipped(const char* apparatus, const char* what, int value);
// Playback speed that makes an animation of that length last the time; the
// time is floored at 0.01 s so that a spent timer cannot divide by zero.
float StretchSpeed(float length, float time);

} // namespace Ovenfly
