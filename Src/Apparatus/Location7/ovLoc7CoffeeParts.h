#pragma once

namespace tinyxml2 {
class XMLElement;
}
namespace Ulmara::Layout {
class CLayout2D;
class IObject;
} // namespace Ulmara::Layout

namespace Ovenfly {

class CCooker;

// What the restaurant 7 coffee makers and cream dispensers share.

// A drag node "Coffee_DragNode" and a coffee node "CoffeeNode_<n>" per
// place, each holding the base ingredient; the level's places are usable.
void CreateCoffeeNodes(CCooker& cooker);
// An "Output" part: a scene's children picture the place's item, marked
// with the part's "ApparatusUpgrade" (and "ApparatusAutomatic" when asked);
// any other object is one picture. A part of no place is left out.
void BindCoffeeOutput(CCooker& cooker, Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen,
                      bool withAutomatic);
// The appliance parse without "Preparation"; the machine produces the
// dishes no other appliance does.
void ParseProducerEquipment(CCooker& cooker, const tinyxml2::XMLElement* element);

} // namespace Ovenfly
