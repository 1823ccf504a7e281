/*
 * Loads, animates and draws the waiting pie on a scene layer of its own. Acquire requests the
 * layout resource, and FinishSetup, run at once or from a later Update, clones that layout, finds
 * its Spine object and starts it. The scene node draws through m_drawer into m_renderer, which
 * borrows the clone. Completed cycles are only counted during the animation's update and reach the
 * delegate at the end of Update.
 */
#include "Src/Dialogs/Kit/ovPieLoading.h"

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Render/ulRenderModule.h"
#include "Framework/Core/ulFunction.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Platform/Spine/Animation.h"
#include "Platform/Spine/TrackEntry.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "ZarN/ZTransform.h"

namespace Ovenfly {
namespace {

using Ulmara::Layout::CSpineAnimObject;

Ulmara::CResourceLayout2D* PieResource()
{
  return dynamic_cast<Ulmara::CResourceLayout2D*>(FindResource(CPieLoading::kName));
}

} // namespace

void CPieLoading::PieRenderer::Render()
{
  if (!m_pLayout)
    return;
  Zarn::Render::STransformState& transform = Zarn::Render::g_Transform;
  // The world matrix is shared by whatever draws next, so it is put back afterwards; the counter
  // goes up with each of the two changes.
  const Zarn::M4 world = transform.world.matrix;
  transform.world.matrix.SetIdentity();
  ++transform.world.counter;
  Ulmara::CLayout2DRenderer(m_pLayout).Render();
  transform.world.matrix = world;
  ++transform.world.counter;
}

// The node is given the address of m_drawer, which refers to m_renderer; the header declares them
// in the order renderer, drawer, node, so each exists before it is used and the node is destroyed
// first.
CPieLoading::CPieLoading(bool defer) : m_pNode(std::make_unique<Ulmara::CQuickNode>(kName, &m_drawer))
{
  if (!defer)
    Acquire();
}

CPieLoading::~CPieLoading()
{
  // With the resource given up first, the StartAnimation inside Hide stops after zeroing the cycle
  // count.
  Release();
  if (m_bShown)
    Hide();
}

Ulmara::CSpineAnimation* CPieLoading::GetSpine() const
{
  auto* spine = dynamic_cast<CSpineAnimObject*>(m_pSpine);
  return spine ? spine->GetAnimation() : nullptr;
}

void CPieLoading::Acquire()
{
  if (m_bResourceHeld || m_bLoadPending)
    return;
  m_bResourceHeld = true;
  m_pSpine = nullptr;
  Ulmara::CResourceLayout2D* resource = PieResource();
  if (!resource)
    return;
  RequestResource(resource);
  if (resource->IsLoaded()) {
    resource->RequestDependencies(false);
    FinishSetup();
    return;
  }
  QueueRequestedResources();
  m_bLoadPending = true;
}

void CPieLoading::Release()
{
  if (!m_bResourceHeld)
    return;
  m_bResourceHeld = false;
  if (Ulmara::CResourceLayout2D* resource = PieResource()) {
    // Read before the release, which may change the answer.
    const bool loaded = resource->IsLoaded();
    ReleaseResource(resource);
    if (loaded)
      ReleaseResourceLeaves(resource);
  }
  m_renderer.SetLayout(nullptr);
}

void CPieLoading::FinishSetup()
{
  m_bLoadPending = false;
  Ulmara::CResourceLayout2D* resource = PieResource();
  if (!resource || !resource->GetLayout())
    return;
  // The renderer lets go of the old clone before reset destroys it.
  m_renderer.SetLayout(nullptr);
  m_pLayout.reset(resource->GetLayout()->Clone());
  m_renderer.SetLayout(m_pLayout.get());
  m_pSpine = nullptr;
  for (int i = 0; i < m_pLayout->GetObjectCount() && !m_pSpine; ++i)
    if (auto* spine = dynamic_cast<CSpineAnimObject*>(m_pLayout->GetObject(i))) {
      spine->Update();
      m_pSpine = spine;
    }
  StartAnimation();
}

void CPieLoading::StartAnimation()
{
  m_iCyclesEnded = 0; // a restarted pie owes nothing of its last run
  Ulmara::CSpineAnimation* animation = GetSpine();
  if (!m_bResourceHeld || !animation)
    return;
  animation->ClearEventListeners();
  const Ulmara::FunctionMember<CPieLoading, void, const Ulmara::CSpineAnimation::SEventFunctionParams&> listener(
      this, &CPieLoading::OnTrackComplete);
  animation->SetCompleteListener(&listener, nullptr);
  animation->SetAnimation("pie", true, 0);
  animation->SetAnimation("plate", false, 1);
  animation->SetToSetupPose();
  animation->Update(0.001f);
}

void CPieLoading::OnTrackComplete(const Ulmara::CSpineAnimation::SEventFunctionParams& params)
{
  // Told after the animation's update: a delegate that hides the pie
  // restarts the animation, which must not happen inside its own event.
  if (params.entry && params.entry->animation && params.entry->animation->Name() == "pie")
    ++m_iCyclesEnded;
}

void CPieLoading::Update(float seconds)
{
  // A show during loading has no Spine object to start yet; this call starts it once the loader is
  // idle.
  if (m_bLoadPending && IsResourceLoaderIdle())
    FinishSetup();
  if (m_bShown && m_bResourceHeld && !m_bLoadPending)
    if (Ulmara::CSpineAnimation* animation = GetSpine())
      animation->Update(seconds * m_fSpeed);
  while (m_iCyclesEnded > 0) {
    // Counted down before the call: if two cycles ended in one update and the first call hides the
    // pie, StartAnimation sets the count to 0 and the second is dropped. Counting down afterwards
    // would leave -1.
    --m_iCyclesEnded;
    if (m_pDelegate)
      m_pDelegate->OnPieCycle();
  }
}

void CPieLoading::AttachToScene()
{
  if (!Ulmara::g_pRenderModule)
    return;
  Ulmara::CSceneManager& scene = Ulmara::g_pRenderModule->GetSceneManager();
  // A new layer goes after the current last one.
  if (!scene.FindLayer(kName) && !scene.GetLayers().empty())
    scene.InsertLayerAfter(kName, scene.GetLayers().back()->name.c_str());
  scene.AddNode(kName, m_pNode.get(), 0);
}

void CPieLoading::Show()
{
  if (m_bShown)
    return;
  m_bShown = true;
  m_fSpeed = 1.0f;
  AttachToScene();
  Acquire();
  StartAnimation();
}

void CPieLoading::Hide()
{
  m_bShown = false;
  m_fSpeed = 1.0f;
  if (Ulmara::g_pRenderModule)
    Ulmara::g_pRenderModule->GetSceneManager().RemoveNode(m_pNode.get());
  StartAnimation();
}

} // namespace Ovenfly
