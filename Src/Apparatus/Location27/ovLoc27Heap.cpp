/*
 * Plays a looping Spine animation on the heap's table and feeds two kitchen counters.
 * ResetForLevel picks the animation for the base ingredient, starts it and remembers the part;
 * Update then advances it every frame until UnbindLayout forgets it. Both counters move only in
 * the counted restaurant.
 */
#include "Src/Apparatus/Location27/ovLoc27Heap.h"

#include "Framework/Layout/ulIObject.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Location27/ovLoc27Parts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"

namespace Ovenfly {

namespace L = Ulmara::Layout;

std::string CLoc27Heap::FindTableAnimation(const L::IObject* spine, const COutputItem* ingredient) const
{
  const std::string name = ingredient ? ingredient->GetName() : "";
  const std::string level = LevelName(ingredient ? ingredient->GetUpgradeLevel() : 0);
  // From the most specific name to the least: "beef" at level 2 tries "beef_02lvl", "02lvl", then
  // "beef".
  return FirstAnimation(spine, {name + "_" + level, level, name});
}

void CLoc27Heap::ResetForLevel()
{
  CHeap::ResetForLevel();
  // Starting at a full second makes the first update count at once.
  m_fStatisticTimer = 1.0f;
  const Ulmara::FunctionMember<CLoc27Heap, void, const Ulmara::CSpineAnimation::SEventFunctionParams&> listener(
      this, &CLoc27Heap::OnTableLoopComplete);
  for (L::IObject* part : m_lTableParts) {
    Ulmara::CSpineAnimation* animation = AnimationOf(part);
    if (!animation)
      continue;
    UseSpineRenderer(part);
    // With several animated parts the last one stays here, and that is the one Update advances.
    m_pTableSpine = part;
    const std::string name = FindTableAnimation(part, m_pcBaseIngredient);
    animation->ClearAnimation();
    animation->SetToSetupPose();
    if (name.empty())
      Platform::System::LogTagged("Apparatus", "%s: the table has no animation for %s; it stands still", GetName(),
                                  m_pcBaseIngredient ? m_pcBaseIngredient->GetName() : "no ingredient");
    else
      animation->SetAnimation(name.c_str(), true, 0);
    // The tiny step applies the pose now, before the first regular update.
    animation->Update(0.0001f);
    if (GetLocationNr() == kCountedLocation)
      animation->SetCompleteListener(&listener, nullptr);
  }
}

void CLoc27Heap::UnbindLayout()
{
  m_pTableSpine = nullptr;
  CHeap::UnbindLayout();
}

void CLoc27Heap::OnTableLoopComplete(const Ulmara::CSpineAnimation::SEventFunctionParams& /*params*/)
{
  if (GetLocationNr() == kCountedLocation && m_pcGameData && m_pcGameData->m_iLevelPhase == 0)
    AddKitchenCounter(kTableLoopsWord, 1.0f);
}

void CLoc27Heap::Update(const Vector2& pointer, float dt)
{
  CHeap::Update(pointer, dt);
  if (Ulmara::CSpineAnimation* animation = AnimationOf(m_pTableSpine))
    animation->Update(dt);
  if (GetLocationNr() != kCountedLocation)
    return;
  m_fStatisticTimer += dt;
  // At most one step per update, whatever the frame's length.
  if (m_fStatisticTimer >= 1.0f) {
    // The rest is carried over: 0.9 plus a frame of 2.5 gives 3.4, one step leaves 2.4, and the
    // next updates take one step each until it is below 1.
    m_fStatisticTimer -= 1.0f;
    AddKitchenCounter(kGrilledFoodWord, 0.0005f);
  }
}

} // namespace Ovenfly
