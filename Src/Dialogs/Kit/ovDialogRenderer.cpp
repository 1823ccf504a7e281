/*
 * Draws the open dialogs and keeps the blurred picture behind them up to date. RefreshBlur
 * compares the size of the open stack with the last one it saw and asks the blur for a new capture
 * on a change or on request. Render then draws the covered dialogs into that capture, the blur
 * over them and the top dialog last. The lists are filled and emptied by the dialog manager, and
 * the dialogs are not deleted here.
 */
#include "Src/Dialogs/Kit/ovDialogRenderer.h"

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Render/ulRenderModule.h"
#include "Framework/Core/Render/ulResourceShader.h"
#include "Framework/Resources/Texture/ulResourceRenderTarget.h"
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Dialogs/Kit/ovScreenBlurShaderNode.h"
#include "Src/Game/ovGameData.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"

namespace Ovenfly {

namespace {

// A missing manager, a missing resource or one of another type all end in null, which the
// constructor passes on to the blur node.
Ulmara::SShaderProgram* FindBlurShader(Ulmara::CResourceManager* manager)
{
  Ulmara::CResourceBase* resource = manager ? manager->FindResource(CDialogRenderer::kBlurShaderName) : nullptr;
  auto* shader = dynamic_cast<Ulmara::CResourceShader*>(resource);
  return shader ? shader->GetProgram() : nullptr;
}

Zarn::VideoMemory::CTextureBase* FindScreenTexture(Ulmara::CResourceManager* manager)
{
  auto* loader = manager ? dynamic_cast<Ulmara::CResourceRenderTarget::CLoader*>(manager->GetLoader("RenderTarget"))
                         : nullptr;
  return loader ? loader->GetScreenTexture() : nullptr;
}

Ulmara::CSceneManager* SceneManager()
{
  return Ulmara::g_pRenderModule ? &Ulmara::g_pRenderModule->GetSceneManager() : nullptr;
}

} // namespace

Ulmara::Vector2 DialogOffset()
{
  // Without game data or a heads-up display the offset is (0, 0).
  IHUD* hud = g_pGameData ? g_pGameData->GetHUD() : nullptr;
  return {0.0f, hud ? hud->GetDialogOffset() : 0.0f};
}

CDialogRenderer::CDialogRenderer() : ISceneNode("DialogRenderer")
{
  m_savedMatrix.SetIdentity();
  Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
  m_pBlur = new CScreenBlurShaderNode(FindBlurShader(manager), FindScreenTexture(manager));
}

CDialogRenderer::~CDialogRenderer()
{
  delete m_pBlur;
  m_openStack.Clear();
  m_closingList.Clear();
}

bool CDialogRenderer::IsDialogOpen(int kind) const
{
  for (auto* node = m_openStack.head; node; node = node->next)
    if (node->payload->m_iKind == kind)
      return true;
  return false;
}

bool CDialogRenderer::IsTopDialog(int kind) const
{
  const CBaseDialogNode* top = GetTopDialog();
  return top && top->m_iKind == kind;
}

void CDialogRenderer::Update()
{
  // OnOpen therefore runs again with every Update, not just once from ShowDialog, so it must bear
  // repetition.
  for (auto* node = m_openStack.head; node; node = node->next)
    node->payload->OnOpen();
}

void CDialogRenderer::UpdateDialogs(float seconds)
{
  // Only the top dialog gets the elapsed time; covered ones stand still.
  if (CBaseDialogNode* top = GetTopDialog())
    top->Update(seconds);
  m_pBlur->Update(seconds);
}

void CDialogRenderer::DrawDialog(CBaseDialogNode* dialog)
{
  Ulmara::CSceneManager* scene = SceneManager();
  if (scene) {
    // There is one saved matrix for the whole renderer, so a dialog's Render must not lead back
    // into DrawDialog: the inner call would overwrite the outer one's matrix.
    m_savedMatrix = scene->m_world;
    scene->m_world.SetIdentity();
    scene->ApplyMatrices();
  }
  dialog->Render();
  if (scene) {
    scene->m_world = m_savedMatrix;
    scene->ApplyMatrices();
  }
}

void CDialogRenderer::Render()
{
  CBaseDialogNode* top = GetTopDialog();
  // In this mode at most two dialogs are drawn, and the blur comes after them instead of between
  // them.
  if (m_bExclusive) {
    if (top) {
      if (top->ShowsDialogBelow() && m_openStack.tail->prev)
        DrawDialog(m_openStack.tail->prev->payload);
      DrawDialog(top);
    }
    m_pBlur->Render();
    return;
  }
  if (!top) {
    if (m_pLoadingQueue && m_pLoadingQueue->count > 0)
      m_pBlur->Render();
    return;
  }
  if (m_pBlur->m_bCapturePending) {
    // The lowest dialog that still shows: the first beneath the top that
    // does not show the one below it; it and those above it go into the
    // capture.
    auto* from = m_openStack.tail->prev;
    // For a stack A, B, C, D with D on top, where C shows the one below and B does not, the walk
    // stops at B; B and C are drawn. With a single open dialog there is nothing to walk.
    while (from && from->payload->ShowsDialogBelow())
      from = from->prev;
    if (from)
      for (auto* node = from; node != m_openStack.tail; node = node->next)
        DrawDialog(node->payload);
  }
  // Must stand between the two: after the covered dialogs, so that they are in the picture, and
  // before the top one, which stays sharp.
  m_pBlur->Render();
  DrawDialog(top);
}

void CDialogRenderer::RefreshBlur()
{
  const int open = m_openStack.count;
  const bool changed = open != m_iLastOpenCount || m_bRefreshRequested;
  if (open > 0) {
    m_pBlur->SetBlurEnabled(true);
    if (changed) {
      const CBaseDialogNode* top = GetTopDialog();
      // The zone is stored relative to the dialog, so the offset is added: a centre at y 0.2 with
      // an offset of 0.1 puts the hole at 0.3.
      m_pBlur->SetHole({top->m_hiddenZoneCenter.x + top->m_offset.x, top->m_hiddenZoneCenter.y + top->m_offset.y},
                       top->m_hiddenZoneSize);
    }
  } else if (!m_bExclusive) {
    m_pBlur->SetBlurEnabled(false);
  }
  if (!changed)
    return;
  m_pBlur->CaptureScreen(false);
  m_iLastOpenCount = open;
  m_bRefreshRequested = false;
}

bool CDialogRenderer::IsCaptureDue() const
{
  if (m_bExclusive || m_openStack.count == 0)
    return false;
  // RefreshBlur settles the first two conditions; the pending flag keeps the answer true until the
  // picture has been taken.
  return m_openStack.count != m_iLastOpenCount || m_bRefreshRequested || m_pBlur->m_bCapturePending;
}

void CDialogRenderer::ApplyHudOffset()
{
  IHUD* hud = g_pGameData ? g_pGameData->GetHUD() : nullptr;
  if (!hud || !hud->MovedThisUpdate())
    return;
  const Ulmara::Vector2 offset = DialogOffset();
  // Covered dialogs move too, so they are in place when they come to the top. Closing dialogs are
  // no longer in this list and stay where they are.
  for (auto* node = m_openStack.head; node; node = node->next)
    node->payload->SetOffset(offset);
}

} // namespace Ovenfly
