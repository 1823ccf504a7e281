/*
 * Reads a station and its child appliances from XML and keeps them on one upgrade level. Children
 * are looked up in the location data and then receive the same upgrade elements and level changes
 * as the station. Layout objects that the base class does not claim are collected in
 * m_lDecorParts, and drawing, resource handling and positions all filter that list by the current
 * upgrade. UnbindLayout empties it, so a new layout starts with no old pointers.
 */
#include "Src/Apparatus/ovApparatusContainer.h"

#include <tinyxml2.h>

#include "Framework/Layout/ulIObject.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovRestaurantParts.h"
#include "Src/Game/ovXmlRead.h"

namespace Ovenfly {

using tinyxml2::XMLElement;
using Ulmara::Layout::IObject;

CApparatusContainer::CApparatusContainer(const char* name, const char* nameId, int kind, CGameData* gameData,
                                         Ulmara::CEventDispatcher* dispatcher)
    : CApparatus(name, nameId, kind, gameData, dispatcher)
{
}

CApparatusContainer::~CApparatusContainer()
{
  // Both lists hold plain pointers; clearing them deletes no appliance or layout object.
  m_children.clear();
  m_lDecorParts.clear();
}

void CApparatusContainer::ParseEquipmentXML(const XMLElement* element)
{
  m_bChildrenUpgradesSeparate = element->BoolAttribute("ChildrenUpgradesSeparate");
  m_bShowsChildren = m_bChildrenUpgradesSeparate;
  if (const XMLElement* list = element->FirstChildElement("ApparatusList")) {
    const SApparatusFactoryEntry* row = FindApparatusFactoryEntry(list->Attribute("Type"));
    // An unknown type is logged and m_eChildKind keeps its earlier value.
    if (row)
      m_eChildKind = row->kind;
    else
      Platform::System::LogTagged("Apparatus", "%s: children of unknown Type %s", GetName(),
                                  list->Attribute("Type") ? list->Attribute("Type") : "(null)");
    Xml::ForEachChild(list, "Apparatus", [&](const XMLElement* e) {
      IApparatus* child = m_pcLocationData ? m_pcLocationData->FindApparatus(e->Attribute("Name")) : nullptr;
      if (child)
        m_children.push_back(child);
      else
        Platform::System::LogTagged("Apparatus", "%s: unknown child %s skipped", GetName(),
                                    e->Attribute("Name") ? e->Attribute("Name") : "(null)");
    });
  }
  // Has to follow the child list, because ParseUpgrade hands each upgrade to the children found so
  // far.
  Xml::ForEachChild(element->FirstChildElement("UpgradeList"), "Upgrade",
                    [&](const XMLElement* e) { ParseUpgrade(e); });
}

void CApparatusContainer::ParseUpgrade(const XMLElement* element)
{
  CApparatus::ParseUpgrade(element);
  for (IApparatus* child : m_children)
    if (auto* apparatus = dynamic_cast<CApparatus*>(child))
      apparatus->ParseUpgrade(element);
}

bool CApparatusContainer::BindLayoutObject(IObject* object, Ulmara::Layout::CLayout2D* kitchen)
{
  if (CApparatus::BindLayoutObject(object, kitchen))
    return true;
  // Kept as decoration and hidden until RefreshVisuals picks the parts of the current level. The
  // result is still false, as the object was not claimed as a working part.
  object->SetVisible(false);
  m_lDecorParts.push_back(object);
  return false;
}

void CApparatusContainer::RefreshVisuals()
{
  for (IObject* part : m_lDecorParts) {
    part->SetVisible(false);
    // Parts without an ApparatusUpgrade property show at every level; the others need a current
    // upgrade of exactly their level.
    if (!part->HasProperty("ApparatusUpgrade") ||
        (m_pcUpgrade && GetPropertyApparatusUpgrade(part) == m_pcUpgrade->Level))
      part->SetVisible(true);
  }
  CApparatus::RefreshVisuals();
}

bool CApparatusContainer::UsesResource(const IObject* part) const
{
  return m_pcUpgrade && IsPartOfLevel(part, m_pcUpgrade->Level);
}

void CApparatusContainer::ReleaseResources()
{
  if (!ReleaseGuarded())
    return;
  for (IObject* part : m_lDecorParts)
    if (UsesResource(part))
      ReleaseObjectResource(part, false, false);
}

void CApparatusContainer::AcquireResources()
{
  if (!AcquireGuarded())
    return;
  for (IObject* part : m_lDecorParts)
    if (UsesResource(part))
      RequestObjectResource(part);
}

void CApparatusContainer::UnbindLayout()
{
  m_lDecorParts.clear();
  CApparatus::UnbindLayout();
}

Vector2 CApparatusContainer::GetPartPosition(const char* /*part*/, int place)
{
  // Just place -1 has a position, that of the first decoration part of the current level; anything
  // else gives the origin.
  if (place == -1 && m_pcUpgrade)
    for (IObject* part : m_lDecorParts)
      if (part->HasProperty("ApparatusUpgrade") && GetPropertyApparatusUpgrade(part) == m_pcUpgrade->Level)
        return part->GetPosition();
  return {0.0f, 0.0f};
}

bool CApparatusContainer::OnPointerMove(const Vector2& point, IItemNode* /*dragged*/)
{
  if (!m_children.empty() && m_pcRepairButton)
    m_pcRepairButton->OnPointerMove(point);
  return false;
}

bool CApparatusContainer::SetUpgradeLevel(int level, bool force)
{
  return ApplyUpgradeLevel(level, force, [&] {
    // Output per minute over all places: a cooking time of 4 seconds with 2 places gives 60 / 4 *
    // 2 = 30.
    m_fItemsPerMinute = 60.0f / m_pcUpgrade->CookingTime * float(m_pcUpgrade->PlaceCount);
    for (IApparatus* child : m_children) {
      // Bought children go through the full level change; the others just note the level.
      if (child->m_bBought)
        child->SetUpgradeLevel(level, force);
      else if (auto* apparatus = dynamic_cast<CApparatus*>(child))
        apparatus->m_iLevel = level;
    }
  });
}

} // namespace Ovenfly
