/*
 * Reads a per-restaurant, per-appliance cursor shift from XML, and turns such a shift, a drawn
 * height and a pivot into the grab offset of a drag node. The reader stores nothing, so a caller
 * keeps the adjustment and passes it to the offset functions itself. FirstShownPart picks a part
 * that has an object, and so can supply the pivot.
 */
#include "Src/Apparatus/ovCursorOffsetAdjustment.h"

#include <cstring>
#include <tinyxml2.h>

#include "Framework/Layout/ulIObject.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovXmlRead.h"
#include "Src/Nodes/ovApparatusNode.h"

namespace Ovenfly {
namespace {

using tinyxml2::XMLElement;
using Ulmara::Vector2;

// The first child of that name whose attribute has exactly the value;
// children without the attribute are passed over.
const XMLElement* FirstWith(const XMLElement* parent, const char* name, const char* attribute, const char* value)
{
  for (const XMLElement* e = parent ? parent->FirstChildElement(name) : nullptr; e; e = e->NextSiblingElement(name)) {
    const char* text = e->Attribute(attribute);
    if (text && std::strcmp(text, value) == 0)
      return e;
  }
  return nullptr;
}

} // namespace

std::string GetPlatformName() { return "Win8"; }

Vector2 ReadCursorOffsetAdjustment(int location, const char* apparatusName)
{
  Vector2 adjustment{0.0f, 0.0f};
  if (!apparatusName)
    return adjustment;
  std::string name;
  // The number is padded to two digits: 7 gives "AdditionalData_Loc07", 22 gives
  // "AdditionalData_Loc22".
  FormatString(name, "AdditionalData_Loc%02d", location);
  WithXmlFile(name.c_str(), [&](const XMLElement* root) {
    // A missing root, list or appliance travels on as null, which FirstWith accepts as a parent,
    // so the zero adjustment stays.
    const XMLElement* list = root ? root->FirstChildElement("CursorOffsetAdjustments") : nullptr;
    const XMLElement* apparatus = FirstWith(list, "Apparatus", "Name", apparatusName);
    if (const XMLElement* entry = FirstWith(apparatus, "Adjustment", "Platform", GetPlatformName().c_str()))
      adjustment = {Xml::Float(entry, "X"), Xml::Float(entry, "Y")};
  });
  return adjustment;
}

void ApplyDragCursorOffset(CApparatusNode& drag, const SItemObject& part, const Vector2& adjustment)
{
  const Vector2 pivot = part.object ? part.object->GetPivotOffset() : Vector2{0.0f, 0.0f};
  ApplyDragCursorOffsetAt(drag, part.height, pivot, adjustment);
}

void ApplyDragCursorOffsetAt(CApparatusNode& drag, float height, const Vector2& pivot, const Vector2& adjustment)
{
  // With pivot (0.1, 0.2) and adjustment (0.02, 0.03) the offset is (-0.08, lift - 0.17).
  drag.m_grabOffset = {adjustment.x - pivot.x, DragLift(height) - pivot.y + adjustment.y};
}

const SItemObject* FirstShownPart(const CItemData& item, bool spineOnly)
{
  for (const SItemObject* part : item.m_objects)
    if (part->visible && part->object && (!spineOnly || part->object->GetTypeID() == Ulmara::Layout::OBJECT_SPINEANIM))
      return part;
  return nullptr;
}

} // namespace Ovenfly
