#include "Src/Dialogs/Kit/ovInteractiveButton.h"

#include <algorithm>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Src/Dialogs/Kit/ovButtonRenderer.h"
#include "Src/Game/ovGameData.h"

namespace Ovenfly {
namespace {

// The map's buttons may outlive the game data that owns the renderer (the
// application's screens go last): a game data that is no longer the live one
// is gone, and so is its renderer.
CButtonRenderer* ButtonRenderer(CGameData* game)
{
  return game && game == g_pGameData ? dynamic_cast<CButtonRenderer*>(game->GetButtonRenderer()) : nullptr;
}

} // namespace

CInteractiveButton::CInteractiveButton(const char* name, CGameData* game) : CButtonNode(name), m_pGame(game)
{
  ListForDrawing();
}

CInteractiveButton::~CInteractiveButton()
{
  // The renderer must not draw a button that is gone.
  if (CButtonRenderer* renderer = ButtonRenderer(m_pGame))
    renderer->m_buttons.Remove(this);
}

void CInteractiveButton::ListForDrawing()
{
  CButtonRenderer* renderer = ButtonRenderer(m_pGame);
  if (!renderer)
    return;
  for (auto* node = renderer->m_buttons.head; node; node = node->next)
    if (node->payload == this)
      return;
  renderer->m_buttons.PushBack(this);
}

void CInteractiveButton::Update(float seconds)
{
  if (m_iFlyState == AtHome)
    return;
  CButtonNode::Update(seconds);
  if (m_iFlyState == FlyIn || m_iFlyState == FlyToTarget)
    StepToTarget(seconds);
  else if (m_iFlyState == FlyHome)
    StepHome(seconds);
  RecalculateHitBox();
  ListForDrawing();
}

void CInteractiveButton::PlaceAt(const Vector2& point)
{
  m_current = point;
  SetPosition(point);
  ApplyOffset(point);
}

bool CInteractiveButton::StepTowards(const Vector2& goal, float seconds)
{
  const float t = std::min(1.0f, m_fSpeed * seconds);
  Vector2 next{m_current.x + t * (goal.x - m_current.x), m_current.y + t * (goal.y - m_current.y)};
  const float dx = goal.x - next.x, dy = goal.y - next.y;
  const bool arrived = dx * dx + dy * dy < 0.0001f;
  PlaceAt(arrived ? goal : next);
  return arrived;
}

void CInteractiveButton::StepToTarget(float seconds)
{
  if (m_pTarget && StepTowards(m_pTarget->GetPosition(), seconds))
    m_iFlyState = Arrived;
}

void CInteractiveButton::StepHome(float seconds)
{
  if (!StepTowards(m_home, seconds))
    return;
  m_iFlyState = AtHome;
  SetVisible(false);
}

void CInteractiveButton::Show()
{
  m_iFlyState = FlyIn;
  // The title is laid out again where the button now shows it.
  if (auto* title = dynamic_cast<Ulmara::Layout::CTextObject*>(m_pTitle)) {
    title->SetGeometryCaching(false);
    title->SetCachedGeometry(nullptr);
  }
  SetVisible(true);
}

void CInteractiveButton::SendHome(bool atOnce)
{
  if (!atOnce) {
    m_iFlyState = FlyHome;
    return;
  }
  m_iFlyState = AtHome;
  SetVisible(false);
  PlaceAt(m_home);
}

void CInteractiveButton::ArriveNow()
{
  m_iFlyState = Arrived;
  if (m_pTarget)
    PlaceAt(m_pTarget->GetPosition());
}

void CInteractiveButton::PlaceAtEntry()
{
  if (m_pEntry)
    PlaceAt(m_pEntry->GetPosition());
  SetVisible(false);
}

void CInteractiveButton::InvokeCallback()
{
  if (m_pCallback)
    m_pCallback->Invoke();
}

} // namespace Ovenfly
