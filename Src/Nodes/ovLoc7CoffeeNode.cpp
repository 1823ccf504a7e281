/*
 * Gives a coffee place its hit area, its work time and the pictures of what stands on it.
 * SetSelectionZone has to fill the quads first, since they start as zeros and HitTest and
 * GetCenter read them. ShowCupAnimation chooses the cup picture, and Update runs it while the item
 * is working. The ingredient methods only switch pictures on, so HideAllPictures comes before them
 * when a smaller set should show.
 */
#include "Src/Nodes/ovLoc7CoffeeNode.h"

#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovResourceCounts.h"

namespace Ovenfly {

namespace L = Ulmara::Layout;

int CLoc7CoffeeNode::CurrentQuad() const
{
  // Levels 0 to 3 have their own quad; a higher or negative level, or no owner, falls back to quad
  // 0, so the automatic quad 4 is never answered.
  const int level = m_pOwner ? m_pOwner->GetUpgradeLevel() : 0;
  return level >= 0 && level < kAutomaticQuad ? level : 0;
}

Vector2 CLoc7CoffeeNode::GetCenter() const
{
  // Corners 0 and 2 are averaged: (10, 20) and (30, 60) give (20, 40).
  const Vector2* quad = m_quads[CurrentQuad()];
  return {(quad[0].x + quad[2].x) * 0.5f, (quad[0].y + quad[2].y) * 0.5f};
}

bool CLoc7CoffeeNode::HitTest(const Vector2& point) const
{
  const bool automatic = m_pOwner && m_pOwner->IsAutomaticModeOn();
  return IsPointInQuad(point, m_quads[automatic ? kAutomaticQuad : CurrentQuad()]);
}

void CLoc7CoffeeNode::SetSelectionZone(const L::IObject* object)
{
  const int quad = GetPropertyApparatusAutomatic(object) ? kAutomaticQuad : GetPropertyApparatusUpgrade(object);
  // Without this test a plain object of level 4 would overwrite the automatic quad, and level 5 or
  // -1 would write outside the array.
  if (quad < 0 || (quad >= kAutomaticQuad && !GetPropertyApparatusAutomatic(object))) {
    Platform::System::LogTagged("Apparatus", "%s: selection zone of level %d has no quad; left out", GetName().c_str(),
                                quad);
    return;
  }
  GetSelectionQuad(*object, m_quads[quad]);
}

// An override wins over automatic mode, which wins over the upgrade's cooking time; without an
// upgrade the work takes 0 seconds.
float CLoc7CoffeeNode::WorkDuration() const
{
  if (m_pOwner->m_bDurationOverride)
    return m_pOwner->m_fDurationOverride;
  if (m_pOwner->IsAutomaticModeOn())
    return m_pOwner->GetAutomaticCookingTime();
  return m_pOwner->m_pcUpgrade ? m_pOwner->m_pcUpgrade->CookingTime : 0.0f;
}

void CLoc7CoffeeNode::Update(const Vector2& pointer, float dt)
{
  Ulmara::CSpineAnimation* cup = m_pCupAnimation ? AnimationOf(m_pCupAnimation) : nullptr;
  if (cup && m_pItemData->m_eNodeState == ITEM_NODE_WORKING) {
    // A shortened work plays the whole pour in its time.
    float step = dt;
    const char* playing = cup->GetCurrentAnimationName(0);
    // A 6 second pour with a 2 second override turns a dt of 0.1 into a step of 0.3. An override
    // of 0 is left out because it is the divisor.
    if (m_pOwner->m_bDurationOverride && playing && m_pOwner->m_fDurationOverride > 0.0f)
      step = dt * cup->GetAnimationDuration(playing) / m_pOwner->m_fDurationOverride;
    cup->Update(step);
  }
  CItemNode::Update(pointer, dt);
}

void CLoc7CoffeeNode::ShowCupAnimation(int apparatusLevel, int ingredientLevel)
{
  const float cookingTime = m_pOwner->m_pcUpgrade ? m_pOwner->m_pcUpgrade->CookingTime : 0.0f;
  for (SItemObject* record : m_pItemData->m_objects) {
    Ulmara::CSpineAnimation* spine = AnimationOf(record->object);
    if (!spine)
      continue;
    record->visible = record->apparatusUpgrade == apparatusLevel && record->ingredientUpgrade == ingredientLevel;
    if (!record->visible)
      continue;
    m_pCupAnimation = record->object;
    spine->SetToSetupPose();
    std::string name, skin;
    // Seconds are cut to whole numbers: 7.5 asks for the animation "7sec.", and ingredient level 2
    // for the skin "Creamlvl2".
    FormatString(name, "%dsec.", int(cookingTime));
    FormatString(skin, "Creamlvl%d", ingredientLevel);
    spine->SetAnimation(name.c_str(), false, 0);
    spine->SetSkin(skin.c_str());
  }
}

// An object found in two records is requested and listed twice, so the list matches the requests
// made. The pointers still belong to the item.
std::vector<const L::IObject*> CLoc7CoffeeNode::RequestSpineResources()
{
  std::vector<const L::IObject*> requested;
  for (const SItemObject* record : m_pItemData->m_objects)
    if (record->object && record->object->GetTypeID() == L::OBJECT_SPINEANIM) {
      RequestObjectResource(record->object);
      requested.push_back(record->object);
    }
  return requested;
}

void CLoc7CoffeeNode::ShowIngredientPictures(const COutputItem* ingredient)
{
  const ILocationData* location = m_pItemData->m_pLocation;
  if (!ingredient || !location)
    return;
  const int index = location->GetIngredientIndex(ingredient->GetName());
  if (index < 0)
    return;
  const int ingredientLevel = ingredient->GetUpgradeLevel();
  const int apparatusLevel = m_pOwner->GetUpgradeLevel();
  const bool automatic = m_pOwner->IsAutomaticModeOn();
  for (SItemObject* record : m_pItemData->m_objects) {
    if (record->ingredientIndex != index ||
        (record->ingredientUpgrade != -1 && record->ingredientUpgrade != ingredientLevel))
      continue;
    const bool automaticPicture = GetPropertyApparatusAutomatic(record->object);
    if (automaticPicture && !automatic)
      continue;
    // On a place, automatic mode admits only automatic pictures; otherwise the appliance level
    // must be equal or -1. The drag node skips both tests for ordinary pictures.
    if (!m_bDragNode && !automaticPicture &&
        (automatic || (record->apparatusUpgrade != -1 && record->apparatusUpgrade != apparatusLevel)))
      continue;
    if (record->draggableItem == m_bDragNode)
      record->visible = true;
  }
}

void CLoc7CoffeeNode::ShowHeldItemPictures()
{
  for (const SItemRecord& held : m_pItemData->m_held)
    ShowIngredientPictures(held.item);
}

void CLoc7CoffeeNode::HideAllPictures()
{
  for (SItemObject* record : m_pItemData->m_objects)
    record->visible = false;
}

} // namespace Ovenfly
