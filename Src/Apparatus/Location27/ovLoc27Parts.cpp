/*
 * Small helpers for the appliances of this restaurant: finding the appliance an item came from,
 * rebuilding a drag item's effects, choosing a Spine animation by name and working out a lift
 * height. They keep no state of their own.
 */
#include "Src/Apparatus/Location27/ovLoc27Parts.h"

#include <algorithm>
#include <cstdio>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulObjectRendererCollection.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovOutputItem.h"

namespace Ovenfly {

CApparatus* FindItemSource(const ILocationData* location, const COutputItem* item)
{
  if (!item)
    return nullptr;
  // A dish knows its producer; the cast gives null when that is missing or no appliance.
  if (item->m_eOutput == COutputItem::OUTPUT_DISH)
    return dynamic_cast<CApparatus*>(static_cast<const CDish*>(item)->m_pProducer);
  return FindByBaseIngredient(location, item);
}

CApparatus* FindHeldItemSource(const ILocationData* location, const CItemData& item)
{
  return item.m_held.empty() ? nullptr : FindItemSource(location, item.m_held.front().item);
}

void ArmPictureEffects(CItemData& drag)
{
  // Without this a second call would add the same pictures on top of the old effects.
  drag.DestroyEffects();
  for (const SItemObject* record : drag.m_objects)
    if (record->object->GetTypeID() == Ulmara::Layout::OBJECT_EFFECT)
      drag.AddEffect(record->object, nullptr);
  drag.ArmEffects();
}

std::string FirstAnimation(const Ulmara::Layout::IObject* spine, std::initializer_list<std::string> names)
{
  const Ulmara::CSpineAnimation* animation = AnimationOf(spine);
  for (const std::string& name : names)
    if (animation && animation->DoesAnimationExist(name.c_str()))
      return name;
  return {};
}

std::string LevelName(int level)
{
  // Sixteen bytes hold even the longest 32-bit value: 11 characters, "lvl" and the end mark make
  // 15. Level 3 gives "03lvl".
  char name[16];
  std::snprintf(name, sizeof name, "%02dlvl", level);
  return name;
}

void UseSpineRenderer(Ulmara::Layout::IObject* object)
{
  if (Ulmara::Layout::IObjectRenderer* renderer = Ulmara::Layout::FindObjectRenderer(Ulmara::Layout::OBJECT_SPINEANIM))
    object->SetRenderer(renderer);
}

float PictureLift(const Ulmara::Layout::IObject* picture)
{
  // A quarter of the height, kept between 0.065 and 0.09: height 0.3 gives 0.075, 0.2 is raised to
  // 0.065, 0.4 is cut to 0.09. A null picture gives 0.065.
  return std::clamp(0.25f * (picture ? picture->GetSize().y : 0.0f), 0.065f, 0.09f);
}

} // namespace Ovenfly
