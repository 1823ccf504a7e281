// The kitchen upgrades load the common panel and, of the restaurant
// pictures, only the current restaurant's objects that show its items as
// they stand.
#include "Src/Dialogs/Upgrade/ovUpgradeDialog.h"

#include <algorithm>

#include "Framework/Layout/ulLayout2D.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"

namespace Ovenfly {

void CUpgradeDialog::RequestStagedObjects(const std::vector<IObject*>& roots)
{
  // The rows are made at build; the picture needs their list before.
  if (const auto* loader = m_pOwner ? dynamic_cast<const CLocationLoader*>(m_pOwner->GetRestaurantLoader()) : nullptr)
    m_upgradeList = loader->GetKitchenUpgradeRows();
  const int location = LocationNr();
  std::vector<IObject*> taken;
  for (IObject* object : roots) {
    const int owner = GetPropertyLocUpgrades(object);
    if (owner <= 0 || (location > 0 && owner == location))
      taken.push_back(object);
  }
  RequestStagedTree(std::move(taken), [](const IObject* object) { return GetPropertyLocUpgrades(object) <= 0; });
  RequestRestaurantResources();
}

void CUpgradeDialog::RequestRestaurantResources()
{
  Ulmara::Layout::CLayout2D* layout = GetLayout();
  const int location = LocationNr();
  if (!layout || !layout->GetRoot() || location <= 0)
    return;
  const std::vector<IObject*>& held = GetRequested();
  std::vector<IObject*> matching;
  for (IObject* sub : layout->GetRoot()->GetChildren()) {
    if (GetPropertyLocUpgrades(sub) != location)
      continue;
    for (IObject* object : ChildrenOf(sub)) {
      std::string row;
      int level = -1;
      if (ClassifyPictureObject(object, row, level) && IsRestaurantObjectShown(object, false) &&
          std::find(held.begin(), held.end(), object) == held.end())
        matching.push_back(object);
    }
  }
  for (IObject* object : matching)
    RequestStaged(object);
}

} // namespace Ovenfly
