// The tutorial box, the shade and the hints as a running tutorial shows them:
// building, the help layer's resources, the per-frame step and tap to close.
#include "Src/Tutorials/ovTutorialsManager.h"

#include "Framework/Core/Application/ulEngineBridge.h"
#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Render/ulRenderModule.h"
#include "Framework/Core/Render/ulSceneManager.h"
#include "Framework/Core/Script/Lua/ulLuaState.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Dialogs/Kit/ovShadeNode.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {
namespace {

// Without a game or dispatcher the event is dropped.
void TutorialBoxSend(CGameData* game, EUserEventType id)
{
  if (Ulmara::CEventDispatcher* dispatcher = game ? game->GetDispatcher() : nullptr)
    dispatcher->Send(int(id));
}

} // namespace

// Null when there is no game, no shade or a shade of another class, so each caller checks the
// result.
CShadeNode* CTutorialsManager::GetShade() const
{
  return m_pGameData ? dynamic_cast<CShadeNode*>(m_pGameData->GetScreenShade()) : nullptr;
}

bool CTutorialsManager::IsShadeVisible() const
{
  const CShadeNode* shade = GetShade();
  return shade && shade->m_bShown;
}

// Changes only the node; m_bShadeShown is separate state that the caller keeps in step, as
// CloseTutorialBox does.
void CTutorialsManager::SetShadeShown(bool shown)
{
  if (CShadeNode* shade = GetShade())
    shade->m_bShown = shown;
}

void CTutorialsManager::RecomputeShade()
{
  if (CShadeNode* shade = GetShade())
    shade->UpdateHole(m_bShadeNoHole);
}

void CTutorialsManager::CreateInteractiveHelp()
{
  m_pBoxNode = std::make_unique<CLayout2DNode>("TutorialBoxOnTop", FindResource("InteractiveHelp"));
  m_pBoxNode->Hide();
  BindFrame();
  const float aspect = Ulmara::EngineBridge::GetScreenAspect();
  // The screen spans -aspect to aspect across and -1 to 1 in height, so an aspect of 1.5 gives 3
  // by 2 units. PlaceBox tests boxes against this rectangle.
  m_rcScreen = {-aspect, -1.0f, aspect, 1.0f};
  if (lua_State* L = Ulmara::CLuaState::GetCurrentLua()) {
    // Each call replaces the global table, dropping whatever scripts had stored in the old one.
    lua_newtable(L);
    lua_setglobal(L, "Tutorials");
  }
}

void CTutorialsManager::AddAnimationNodes(const char* layer)
{
  if (!Ulmara::g_pRenderModule)
    return;
  // The scene manager gets plain pointers; the hints go on holding their nodes.
  for (auto& hint : m_hints)
    Ulmara::g_pRenderModule->GetSceneManager().AddNode(layer, hint->node.get(), 0);
}

// Answers whether a tutorial is still running after its box has been closed. The earlier shade
// state is remembered only in that case.
bool CTutorialsManager::CloseTutorialBox()
{
  if (!m_pGameData || !m_pGameData->IsInitialised())
    return false;
  // Must be read before the flags below are cleared.
  m_bShadeShownBeforeClose = m_bShadeShown;
  // With both times at zero the timer test in Update fails, so no automatic close is pending.
  m_fBoxTime = m_fAutoCloseTime = 0.0f;
  m_bCloseOnTap = m_bBoxPressed = m_bFollowHud = m_bBoxShown = m_bShadeShown = false;
  if (m_pBoxNode)
    m_pBoxNode->Hide();
  SetShadeShown(false);
  if (m_iRunning >= 0)
    return true;
  m_bShadeShownBeforeClose = false;
  return false;
}

bool CTutorialsManager::IsHelpVisible() const
{
  if (m_pBoxNode && m_pBoxNode->IsDrawn())
    return true;
  for (const auto& hint : m_hints)
    if (hint->node->IsDrawn())
      return true;
  return false;
}

void CTutorialsManager::Update(float dt)
{
  // The delay runs before the visibility check, since it must count down while no help is on
  // screen.
  if (m_fStartDelay > 0.0f) {
    m_fStartDelay -= dt;
    if (m_fStartDelay < 0.0f)
      TutorialBoxSend(m_pGameData, EUserEventType::TutorialDelayWentOff);
  }
  if (!IsHelpVisible())
    return;
  const bool gameRunning = m_pGameData && m_pGameData->m_eGameStatus == 0;
  // An auto-close time of 0 means no timer. With 3.0 s, a box at 2.9 s and a step of 0.2 s reaches
  // 3.1 s and sends the close event once, because the next frame no longer passes this test.
  // Outside a dialog the time counts only while the game status is 0.
  if (m_fBoxTime < m_fAutoCloseTime && (m_bBoxOnDialog || gameRunning)) {
    m_fBoxTime += dt;
    if (m_fBoxTime >= m_fAutoCloseTime)
      TutorialBoxSend(m_pGameData, EUserEventType::TutorialBoxClose);
  }
  IHUD* hud = m_pGameData ? m_pGameData->GetHUD() : nullptr;
  // The offset is added to the stored centre, not to the current position, so repeated HUD moves
  // do not add up. Only the height follows.
  if (m_bFollowHud && hud && hud->MovedThisUpdate() && m_pBoxNode)
    m_pBoxNode->m_position = {m_vBoxCenter.x, hud->GetDialogOffset() + m_vBoxCenter.y};
  if (m_iRunning < 0)
    return;
  if (Ulmara::CSpineAnimation* girl = GirlAnimation())
    girl->Update(dt);
  for (auto& hint : m_hints)
    hint->Advance(dt);
}

bool CTutorialsManager::OnPointerDown(const Vector2& /*point*/)
{
  // The press is remembered for OnPointerUp, which closes the box only if the press began while it
  // could be closed.
  m_bBoxPressed = IsTutorialRunning() && m_bCloseOnTap && IsHelpVisible();
  return m_bBoxPressed;
}

void CTutorialsManager::OnPointerUp(const Vector2& /*point*/)
{
  const bool close = IsTutorialRunning() && m_bCloseOnTap && m_bBoxPressed;
  m_bBoxPressed = false;
  if (!close)
    return;
  // Stops the timer so that Update does not send a second close event for the same box.
  if (m_fAutoCloseTime > 0.0f)
    m_fBoxTime = m_fAutoCloseTime = 0.0f;
  TutorialBoxSend(m_pGameData, EUserEventType::TutorialBoxClose);
}

void CTutorialsManager::RequestHelpLayer()
{
  m_bHelpLayerShown = true;
  Ulmara::CResourceManager::RequestResource("InteractiveHelp", true);
  // The flag keeps repeated calls from requesting the hint resources again; ReleaseHelpLayer
  // clears it when it gives them back.
  if (!m_bHintsRequested) {
    m_bHintsRequested = true;
    for (auto& hint : m_hints)
      Ulmara::CResourceManager::RequestResource(hint->name.c_str(), true);
  }
  if (const SSaveData* save = m_pGameData ? m_pGameData->GetSaveData() : nullptr)
    UpdateLanguageFontRequests(save->language);
  // Loading comes after all requests and before binding, because the hints and the frame bind to
  // the loaded layouts.
  if (Ulmara::CResourceManager* resources = Ulmara::CResourceManager::GetInstance())
    resources->LoadRequested();
  if (!m_bHintsBound) {
    m_bHintsBound = true;
    for (auto& hint : m_hints)
      hint->BindHelpPart();
  }
  BindFrame();
  if (Ulmara::CSpineAnimation* girl = GirlAnimation())
    girl->SetAnimation("animation", true, 0);
  // Comes last, as BindFrame has just replaced the shade's pieces.
  RecomputeShade();
}

void CTutorialsManager::ReleaseHelpLayer()
{
  m_bHelpLayerShown = false;
  Ulmara::CResourceManager* resources = Ulmara::CResourceManager::GetInstance();
  if (!resources)
    return;
  resources->ReleaseResource("InteractiveHelp", true);
  if (m_bHintsRequested) {
    m_bHintsRequested = false;
    for (auto& hint : m_hints)
      resources->ReleaseResource(hint->name.c_str(), true);
  }
  m_bHintsBound = false;
  // The hints, the frame and the shade let go of the layout's objects before UnloadUnused can free
  // them.
  for (auto& hint : m_hints)
    hint->UnbindHelpPart();
  m_frame = {};
  // With the frame emptied, this drops the shade's old pieces and adds none.
  BindShade();
  resources->UnloadUnused();
}

} // namespace Ovenfly
