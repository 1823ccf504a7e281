/*
 * Ties a machine to the appliance whose cups it accepts, first by finding that appliance by name
 * and later by comparing its name with a dragged picture's target.
 */
#include "Src/Apparatus/Location33/ovLoc33Helper.h"

#include <cstring>

#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"

namespace Ovenfly {

CApparatus* FindHelperApparatus(const CApparatus& machine, const std::string& name)
{
  CApparatus* helper = nullptr;
  if (machine.m_pcLocationData && !name.empty())
    helper = dynamic_cast<CApparatus*>(machine.m_pcLocationData->FindApparatus(name.c_str()));
  if (!helper)
    Platform::System::LogTagged("Apparatus", "%s: no helper appliance \"%s\"; it takes no cups", machine.GetName(),
                                name.c_str());
  return helper;
}

// A null item, a missing picture, an empty target and a null helper all give false, so callers
// need no checks.
bool IsCupFor(IItemNode* dragged, const CApparatus* helper)
{
  const Ulmara::Layout::IObject* main = dragged ? dragged->GetItemData().m_pSecondVisual : nullptr;
  const char* target = main ? GetPropertyTargetApparatus(main) : nullptr;
  return helper && target && *target && std::strcmp(target, helper->GetName()) == 0;
}

} // namespace Ovenfly
