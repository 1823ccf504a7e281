/*
 * Keeps a small pool of log animations and turns each finished flight into fuel for the target
 * oven. Binding stores a spine object as hidden template, RefreshPresentation clones it, OnTap
 * shows a hidden clone, and the clone's complete listener calls LogArrived, which hides it again.
 * A clone's visibility is therefore its busy flag. m_iLogsFlying counts the flights, so the
 * firebox closes with the last landing and not the first.
 */
#include "Src/Apparatus/Location18/ovLoc18Wood.h"

#include <algorithm>
#include <cstdio>

#include <tinyxml2.h>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/Location18/ovLoc18Cooker.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovManagers.h"

namespace Ovenfly {

namespace L = Ulmara::Layout;

CLoc18Wood::~CLoc18Wood()
{
  m_pTargetOven = nullptr;
  m_pLogTemplate = nullptr;
}

bool CLoc18Wood::BindLayoutObject(L::IObject* object, L::CLayout2D* kitchen)
{
  if (CHeap::BindLayoutObject(object, kitchen))
    return true;
  // Should several spine objects be bound, the last one becomes the template.
  if (object->GetTypeID() == L::OBJECT_SPINEANIM) {
    m_pLogTemplate = object;
    object->SetVisible(false);
    m_lLevelParts.push_back(object);
  }
  return false;
}

void CLoc18Wood::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CApparatus::ParseEquipmentXML(element);
  const char* target = element->Attribute("TargetApparatus");
  // A name that belongs to another kind of apparatus gives null through the cast; logs then still
  // fly but heat nothing.
  if (target && m_pcLocationData)
    m_pTargetOven = dynamic_cast<CLoc18Cooker*>(m_pcLocationData->FindApparatus(target));
}

void CLoc18Wood::RefreshPresentation()
{
  CApparatus::RefreshPresentation();
  auto* container = m_pLogTemplate ? dynamic_cast<L::CContainerObject*>(m_pLogTemplate->GetParent()) : nullptr;
  // The pool is built once: on later calls m_apLogs[0] is set, and the method merely hides the
  // logs and zeroes the counter.
  if (container && AnimationOf(m_pLogTemplate) && !m_apLogs[0]) {
    const int index = container->IndexOfChild(m_pLogTemplate);
    const Ulmara::FunctionMember<CLoc18Wood, void, const Ulmara::CSpineAnimation::SEventFunctionParams&> arrived(
        this, &CLoc18Wood::LogArrived);
    for (L::IObject*& log : m_apLogs) {
      log = m_pLogTemplate->Clone();
      log->Update();
      if (Ulmara::CSpineAnimation* animation = AnimationOf(log)) {
        animation->ClearEventListeners();
        // The log itself travels as user data, so one handler serves the whole pool and knows
        // which log to hide.
        animation->SetCompleteListener(&arrived, log);
      }
      log->SetVisible(false);
      container->InsertChild(log, index);
    }
  }
  for (L::IObject* log : m_apLogs)
    if (log)
      log->SetVisible(false);
  if (m_pLogTemplate)
    m_pLogTemplate->SetVisible(false);
  m_iLogsFlying = 0;
}

void CLoc18Wood::Update(const Vector2& pointer, float dt)
{
  for (L::IObject* log : m_apLogs)
    if (log && log->IsVisible())
      log->Tick(dt);
  CApparatus::Update(pointer, dt);
}

int CLoc18Wood::OnTap(const Vector2& point, IItemNode** /*dragSlot*/)
{
  if (!m_bEnabled || !HitTest(point))
    return kTapNotHandled;
  L::IObject* log = nullptr;
  for (L::IObject* candidate : m_apLogs)
    if (candidate && !candidate->IsVisible()) {
      log = candidate;
      break;
    }
  // With the whole pool in the air the tap is dropped, without event or sound.
  if (!log)
    return kTapNotHandled;
  if (Ulmara::CSpineAnimation* animation = AnimationOf(log)) {
    animation->ClearAnimation();
    animation->SetToSetupPose();
    animation->SetAnimation("animation", false, 0);
    char skin[32];
    // Upgrade level 2 asks for the skin "Wood_lvl2"; if the animation lacks it, the current skin
    // stays.
    std::snprintf(skin, sizeof skin, "Wood_lvl%d", m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : 0);
    if (animation->FindSkin(skin))
      animation->SetSkin(skin);
    animation->Update(0.0f);
  }
  log->SetVisible(true);
  ++m_iLogsFlying;
  if (m_pTargetOven) {
    m_pTargetOven->SetFireboxDoor(0);
    m_pTargetOven->m_bWoodArriving = true;
  }
  SendApparatusEvent(EUserEventType::Placed, m_pcBaseIngredient, -1);
  PlaySound(APPARATUS_SOUND_STARTED, true);
  return kTapNotHandled;
}

void CLoc18Wood::LogArrived(const Ulmara::CSpineAnimation::SEventFunctionParams& params)
{
  if (auto* log = static_cast<L::IObject*>(params.userData))
    log->SetVisible(false);
  // Counted down before the oven is checked, so the number stays right without an oven too.
  --m_iLogsFlying;
  if (!m_pTargetOven)
    return;
  const auto* wood = dynamic_cast<const CLoc18WoodIngredient*>(m_pcBaseIngredient);
  float burnRate = 0.0f;
  if (wood && !wood->m_burnSpeeds.empty()) {
    // A negative level reads the first speed, while a level past the list burns at 0: with three
    // speeds, level 3 gives 0.
    const int level = std::max(wood->GetUpgradeLevel(), 0);
    burnRate = level >= 0 && level < int(wood->m_burnSpeeds.size()) ? wood->m_burnSpeeds[level] : 0.0f;
  }
  const float gain = m_bDurationOverride ? m_fDurationOverride : wood ? wood->m_fTemperatureGain : 0.0f;
  m_pTargetOven->AddWood(burnRate, gain);
  // With two logs in flight the first landing leaves 1 and the door open; the second reaches 0 and
  // closes it.
  if (m_iLogsFlying <= 0) {
    m_pTargetOven->SetFireboxDoor(1);
    m_pTargetOven->m_bWoodArriving = false;
  }
}

} // namespace Ovenfly
