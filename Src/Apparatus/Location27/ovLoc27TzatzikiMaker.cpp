/*
 * Paces a lidded machine's stirring animation to the time left in a batch. The equipment XML gives
 * a cycle count per level, read when the spine events are registered; StirringCycles looks it up,
 * and the first lid completion after a closing turns it into the lid speed. Dragging reuses the
 * inherited hand-out and then sets its own grab offset.
 */
#include "Src/Apparatus/Location27/ovLoc27TzatzikiMaker.h"

#include <string>
#include <tinyxml2.h>

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovResources.h"
#include "Src/Nodes/ovApparatusNode.h"

namespace Ovenfly {

using Ulmara::Layout::IObject;
using tinyxml2::XMLElement;

CLoc27TzatzikiMaker::~CLoc27TzatzikiMaker() { m_mapStiringCycles.clear(); }

void CLoc27TzatzikiMaker::RegisterSpineEvents()
{
  CApparatus::RegisterSpineEvents();
  std::string file;
  FormatString(file, "Equipment_Loc%02d", GetLocationNr());
  WithXmlFile(file.c_str(), [this](const XMLElement* root) {
    const XMLElement* apparatus = root ? root->FirstChildElement("Apparatus") : nullptr;
    for (; apparatus; apparatus = apparatus->NextSiblingElement("Apparatus")) {
      const char* name = apparatus->Attribute("Name");
      if (name && m_szName == name)
        break;
    }
    // A missing file root or an unmatched apparatus name leaves this null, so the map gains
    // nothing and StirringCycles answers 1.
    const XMLElement* list = apparatus ? apparatus->FirstChildElement("UpgradeList") : nullptr;
    for (const XMLElement* upgrade = list ? list->FirstChildElement("Upgrade") : nullptr; upgrade;
         upgrade = upgrade->NextSiblingElement("Upgrade"))
      m_mapStiringCycles[upgrade->IntAttribute("Level", 0)] = upgrade->IntAttribute("StiringCycles", 1);
  });
}

int CLoc27TzatzikiMaker::StirringCycles(int level) const
{
  const auto found = m_mapStiringCycles.find(level);
  // Zero and negative counts become 1 too, because the result is used as a divisor.
  return found == m_mapStiringCycles.end() || found->second <= 0 ? 1 : found->second;
}

void CLoc27TzatzikiMaker::OnLidAnimationComplete()
{
  Ulmara::CSpineAnimation* machine = AnimationOf(m_pLid);
  if (!machine || m_bIdle == 1)
    return;
  // Each stirring cycle starts the next until the batch ends.
  machine->SetAnimation("cooking", false, 0);
  machine->Update(0.001f);
  if (!m_bLidClosing)
    return;
  const float remaining = m_bDurationOverride ? m_fDurationOverride : GetCookingTime() - m_fElapsed;
  // With 10 s of cooking time, 1 s elapsed and 3 cycles, one cycle is given (10 - 1) / 3 = 3 s.
  m_fLidSpeed = StretchSpeed(machine->GetAnimationDuration("cooking"),
                             remaining / float(StirringCycles(GetUpgradeLevel())));
  // Cleared so that later cycles of the batch keep this speed instead of dividing an ever shorter
  // remainder.
  m_bLidClosing = false;
}

void CLoc27TzatzikiMaker::ResetForLevel()
{
  // Hidden before the inherited reset, so anything that reset shows stays visible.
  for (IObject* spine : m_vecSpineObjects)
    spine->SetVisible(false);
  CLoc20RiceCooker::ResetForLevel();
}

void CLoc27TzatzikiMaker::StartDragItem(IItemNode* base, const Vector2& /*point*/, IItemNode** dragSlot)
{
  auto* place = static_cast<CItemNode*>(base);
  if (!m_pDragNode || !place)
    return;
  // Must come before the loop, which reads the drag node's records to find the carried picture.
  HandOutPlaceItem(place, dragSlot);
  for (const SItemObject* record : m_pDragNode->GetItemData().m_objects) {
    if (!record->visible || record->object->HasProperty("IngredientPosition"))
      continue;
    // Lifted by the picture for every kind of pointer.
    m_pDragNode->m_home = m_pDragNode->m_current = place->m_home;
    m_pDragNode->m_grabOffset = {0.0f, DragLift(record->object->GetSize().y)};
    break;
  }
  SendApparatusEvent(EUserEventType::DragStarted, m_pDragNode->GetItemData().m_pOutputItem, place->GetPlaceNumber());
  ResetTakeMoneyOrder();
}

} // namespace Ovenfly
