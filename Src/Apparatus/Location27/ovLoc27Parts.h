#pragma once
#include <initializer_list>
#include <string>

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

class CApparatus;
class COutputItem;
class CItemData;
class ILocationData;

// What the restaurant 27 appliances share.

// The appliance an item came from: for an ingredient the restaurant's first
// appliance whose base ingredient it is, for a dish its producing
// appliance; null when there is none.
CApparatus* FindItemSource(const ILocationData* location, const COutputItem* item);
// The item's first held item's source; null without held items.
CApparatus* FindHeldItemSource(const ILocationData* location, const CItemData& item);
// The drag item's effects start over from its effect pictures, armed but
// not started.
void ArmPictureEffects(CItemData& drag);
// The first of the names that the object's Spine animation has; empty
// when it has none of them (or is no Spine object).
std::string FirstAnimation(const Ulmara::Layout::IObject* spine, std::initializer_list<std::string> names);
// "<level>lvl", two digits.
std::string LevelName(int level);
// The object takes the renderer registered for Spine objects, when there
// is one.
void UseSpineRenderer(Ulmara::Layout::IObject* object);
// The share of a drag lift that an item's picture gives by its height.
float PictureLift(const Ulmara::Layout::IObject* picture);

} // namespace Ovenfly
