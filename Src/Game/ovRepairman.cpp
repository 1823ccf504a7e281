/*
 * Moves a repairman through one visit: in from beyond the left edge, a timed repair, a closing
 * animation and out again. Bind() prepares a hidden copy of the scene's Spine object, Start()
 * begins the visit and Update() carries it on. Position and time drive the walk in and the repair,
 * but the way out starts in OnSpineEvent(), when the Done_Left animation completes. Reset() hides
 * him and makes him ready for the next Start().
 */
#include "Src/Game/ovRepairman.h"

#include <cstring>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Platform/Spine/Animation.h"
#include "Platform/Spine/TrackEntry.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovGeometry.h"

namespace Ovenfly {
namespace {

constexpr unsigned kRepairSound = 37;

bool IsAnimation(const Ulmara::CSpineAnimation::SEventFunctionParams& params, const char* name)
{
  return params.entry && params.entry->animation && params.entry->animation->Name() == name;
}

} // namespace

CRepairman::~CRepairman()
{
  // The listener calls a method of this object, so it must not outlive it.
  if (Ulmara::CSpineAnimation* animation = GetAnimation())
    animation->ClearEventListeners();
  delete m_pSpine;
}

Ulmara::CSpineAnimation* CRepairman::GetAnimation() const
{
  auto* spine = dynamic_cast<Ulmara::Layout::CSpineAnimObject*>(m_pSpine);
  return spine ? spine->GetAnimation() : nullptr;
}

void CRepairman::Bind(Ulmara::Layout::IObject* object)
{
  if (!object)
    return;
  m_bBound = true;
  m_pBound = object;
  m_target = m_current = object->GetPosition();
  // Half the object's width beyond the left edge: aspect 1.5 and width 0.4 give -1.5 - 0.2 = -1.7.
  // Walking in starts at m_fExitX, and walking out ends at m_fStartX.
  m_fStartX = m_fExitX = -GetScreenAspect() - object->GetSize().x / 2.0f;
  auto* scene = dynamic_cast<Ulmara::Layout::CSceneObject*>(object);
  Ulmara::Layout::CLayout2D* layout = scene ? scene->GetLayout() : nullptr;
  if (!layout || !layout->GetRoot())
    return;
  const Ulmara::Vector2 scale = object->GetScale();
  for (Ulmara::Layout::IObject* child : layout->GetRoot()->GetChildren()) {
    if (child->GetTypeID() != Ulmara::Layout::OBJECT_SPINEANIM)
      continue;
    Ulmara::Layout::IObject* copy = child->Clone();
    const Ulmara::Vector2 own = copy->GetScale();
    // The copy stands outside the scene, so it takes on the scene object's scale and, below, its
    // position.
    copy->SetScaleProperty({own.x * scale.x, own.y * scale.y});
    const Ulmara::Vector2 offset = child->GetOffset();
    copy->SetOffset({offset.x + m_target.x, offset.y + m_target.y});
    copy->SetVisible(false);
    child->SetVisible(false);
    copy->Update();
    delete m_pSpine; // the last copy is his
    m_pSpine = copy;
  }
}

void CRepairman::MoveTo(float x, float y)
{
  const float dx = x - m_current.x;
  const float dy = y - m_current.y;
  m_current = {x, y};
  if (!m_pSpine)
    return;
  const Ulmara::Vector2 offset = m_pSpine->GetOffset();
  // Shifted by the difference, so the copy keeps its own distance to the position: going from 2 to
  // 5 takes an offset of 2.3 to 5.3.
  m_pSpine->SetOffset({offset.x + dx, offset.y + dy});
  m_pSpine->Update();
}

void CRepairman::Play(const char* name, bool loop)
{
  if (Ulmara::CSpineAnimation* animation = GetAnimation())
    animation->SetAnimation(name, loop, 0);
}

void CRepairman::Start()
{
  if (!m_bBound)
    return;
  if (m_pSpine)
    m_pSpine->SetVisible(true);
  m_iState = WALKING_IN;
  MoveTo(m_fExitX, m_current.y);
  m_fFactors[0] = 1.0f;
  Play("Walk_Right", true);
  if (Ulmara::CSpineAnimation* animation = GetAnimation()) {
    animation->ClearEventListeners();
    // A removal left over from an earlier visit would take away the new listener.
    m_bDropListener = false;
    const Ulmara::FunctionMember<CRepairman, void, const Ulmara::CSpineAnimation::SEventFunctionParams&> listener(
        this, &CRepairman::OnSpineEvent);
    animation->SetCompleteListener(&listener, nullptr);
  }
}

void CRepairman::Reset()
{
  if (!m_bBound)
    return;
  MoveTo(m_target.x, m_target.y);
  m_fRepairElapsed = 0.0f;
  if (m_pSpine)
    m_pSpine->SetVisible(false);
  m_iState = IDLE;
}

void CRepairman::Update(float dt)
{
  if (Ulmara::CSpineAnimation* animation = GetAnimation()) {
    animation->Update(dt);
    // The listener is removed after the animation's update, not from within its own callback.
    if (m_bDropListener)
      animation->ClearEventListeners();
  }
  m_bDropListener = false;
  const float step = m_fSpeed * dt;
  switch (m_iState) {
  case WALKING_IN:
    // Overshoot is cut off: from 0.95 with a step of 0.1 he stops at a target of 1, not at 1.05.
    if (m_current.x + step > m_target.x) {
      MoveTo(m_target.x, m_current.y);
      m_iState = REPAIRING;
      Play("Turn_Left", false);
      m_pGameData->GetSoundLoader()->PlayUISound(kRepairSound, 0);
      if (m_pApparatus)
        if (ITasksManager* tasks = m_pGameData->GetTasksManager())
          tasks->CountRepair(m_pApparatus);
    } else {
      MoveTo(m_current.x + step, m_current.y);
    }
    break;
  case REPAIRING:
    // The time includes the turn, which plays in this state too.
    m_fRepairElapsed += dt;
    if (m_fRepairElapsed >= m_fRepairTime) {
      m_iState = FINISHING;
      Play("Done_Left", false);
    }
    break;
  case WALKING_OUT:
    if (m_current.x - step < m_fStartX) {
      MoveTo(m_fStartX, m_current.y);
      Reset();
    } else {
      MoveTo(m_current.x - step, m_current.y);
    }
    break;
  // FINISHING waits here for Done_Left to complete, and IDLE waits for Start().
  default:
    break;
  }
}

// Looped animations report completion too, but their names match nothing here.
void CRepairman::OnSpineEvent(const Ulmara::CSpineAnimation::SEventFunctionParams& params)
{
  if (IsAnimation(params, "Done_Left")) {
    m_iState = WALKING_OUT;
    Play("Walk_Left", true);
    m_bDropListener = true;
  } else if (IsAnimation(params, "Turn_Left")) {
    Play("Repair", true);
  }
}

void CRepairman::Render()
{
  if (m_pSpine && m_pSpine->IsVisible())
    if (Ulmara::CSpineAnimation* animation = GetAnimation())
      animation->Render();
}

} // namespace Ovenfly
