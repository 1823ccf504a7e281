/*
 * Turns layout containers into a cup's pictures, poses its Spine animations and decides whether a
 * carried item may be stacked on it. The functions do not call on one another and keep no state
 * between calls. The stacking check changes neither item: it walks the carried contents in list
 * order against the cup's accepted entries.
 */
#include "Src/Apparatus/Location33/ovLoc33CupParts.h"

#include <algorithm>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/System/Log.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Nodes/ovApparatusNode.h"

namespace Ovenfly {

namespace L = Ulmara::Layout;

void AddContainerChildren(CApparatusNode& node, L::IObject* container)
{
  // A nested layout holds its pictures as a container does.
  if (!container || (container->GetTypeID() != L::OBJECT_CONTAINER && container->GetTypeID() != L::OBJECT_LAYOUT2D))
    return;
  container->SetVisible(true);
  // Where the cast gives null, the children come from GetSceneChildren, so one loop serves both
  // kinds of holder.
  const auto* walked = dynamic_cast<const L::CContainerObject*>(container);
  for (L::IObject* child : walked ? walked->GetChildren() : GetSceneChildren(container)) {
    if (child->GetTypeID() == L::OBJECT_CONTAINER || child->GetTypeID() == L::OBJECT_LAYOUT2D)
      AddContainerChildren(node, child);
    else
      node.GetItemData().ShowObjectAt(child, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, -1);
  }
}

bool PlaySpineAnimation(L::IObject* object, const char* name, bool paused, bool loop, bool toEnd)
{
  auto* spine = dynamic_cast<L::CSpineAnimObject*>(object);
  Ulmara::CSpineAnimation* animation = spine ? spine->GetAnimation() : nullptr;
  if (!animation || !name || !animation->DoesAnimationExist(name)) {
    Platform::System::Log("Cup animation \"%s\" missing; the cup keeps its pose", name ? name : "");
    return false;
  }
  animation->SetAnimation(name, loop, 0);
  animation->SetTrackTime(0, 0.0f);
  spine->SetVisible(true);
  spine->m_bPaused = false;
  if (toEnd)
    animation->SetTrackTime(0, animation->GetAnimationDuration(name));
  // The zero-length tick comes after the track time is set and before the requested pause takes
  // hold, so even a paused cup shows the new pose.
  spine->Tick(0.0f);
  spine->m_bPaused = paused;
  return true;
}

bool CupAcceptsCarried(const CItemData& carried, const CItemData& cup, const std::vector<const CDish*>& ignored,
                       bool withCondition)
{
  int top = 0;
  for (const SItemRecord& held : cup.m_held)
    top = std::max(top, held.order);
  // A cup holding orders 0 and 1 has top 1 and takes level 1 or 2; an empty cup has top 0 and
  // takes 0 or 1.
  auto fits = [&top](int level) { return level >= top && level <= top + 1; };
  auto entry = [&cup](auto match) {
    const auto found = std::find_if(cup.m_accepted.begin(), cup.m_accepted.end(), match);
    return found == cup.m_accepted.end() ? nullptr : &*found;
  };
  const COutputItem* output = carried.m_pOutputItem;
  if (!output) {
    if (carried.m_bWorked)
      return false;
    for (const SItemRecord& record : carried.m_held) {
      const SItemRecord* found = entry([&](const SItemRecord& a) {
        return a.item == record.item && a.typeId == record.typeId && a.condition == carried.m_eCondition &&
               (a.order == -1 || fits(a.order));
      });
      if (!found)
        return false;
      top = found->order;
    }
    return true;
  }
  if (output->m_eOutput == COutputItem::OUTPUT_DISH) {
    const auto* dish = static_cast<const CDish*>(output);
    if (std::find(ignored.begin(), ignored.end(), dish) != ignored.end())
      return false;
    for (const SItemRecord& component : dish->m_components) {
      if (!entry([&](const SItemRecord& a) {
            return a.item == component.item && a.typeId == component.typeId &&
                   (!withCondition || a.condition == component.condition) &&
                   (a.order == -1 || fits(component.order));
          }))
        return false;
      // The top follows each component, so list order matters: orders 0, 1, 2 climb onto an empty
      // cup, while 0 then 2 is refused unless the entry for 2 has order -1.
      top = component.order;
    }
    return true;
  }
  // The empty check also guards the front() call below, which supplies the condition to match.
  if (output->m_eOutput != COutputItem::OUTPUT_INGREDIENT || carried.m_held.empty())
    return false;
  const int condition = carried.m_held.front().condition;
  return entry([&](const SItemRecord& a) {
           return a.item == output && a.condition == condition && (a.order == -1 || fits(a.order));
         }) != nullptr;
}

} // namespace Ovenfly
