/*
 * Sets up and tears down an appliance's automatic part, which owns its output node and level
 * record but only points at the layout's objects.
 */
#include "Src/Game/ovAutomaticPart.h"

#include "Framework/Layout/ulIObject.h"
#include "Src/Game/ovUpgradeRecord.h"
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {

SAutomaticPart::SAutomaticPart(const char* name, const char* nameId)
    : name(name ? name : ""), nameId(nameId ? nameId : ""), levelRecord(new SApparatusUpgrade)
{
  // The record starts with one place and zero times, so no time is left unset before an upgrade
  // fills it.
  SApparatusUpgrade& record = *levelRecord;
  record.RepairCostCoins = 0;
  record.PlaceCount = 1;
  record.CookingTime = record.BrokenTime = record.BurnTime = record.RepairTime = record.ActivateTime = 0.0f;
}

SAutomaticPart::~SAutomaticPart()
{
  // Deleting needs the full types, which the header only declares.
  delete itemNode;
  delete levelRecord;
}

void SAutomaticPart::SetVisible(bool visible)
{
  for (auto* list : {&sprites, &effects})
    for (Ulmara::Layout::IObject* object : *list)
      object->SetVisible(visible);
  if (mainObject)
    mainObject->SetVisible(visible);
}

// Must run before the layout's objects go away, or SetVisible would follow dead pointers. The
// flags, timer and owned objects stay.
void SAutomaticPart::Clear()
{
  hasSpineMain = false;
  mainObject = nullptr;
  effects.clear();
  sprites.clear();
}

} // namespace Ovenfly
