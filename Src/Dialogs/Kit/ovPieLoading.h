#pragma once
#include <memory>

#include "Framework/Core/Render/ulSceneNode.h"
#include "Framework/Layout/ulObjectRenderer.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"

namespace Ulmara {
class CResourceBase;
class CSceneManager;
} // namespace Ulmara
namespace Ulmara::Layout {
class CLayout2D;
}

namespace Ovenfly {

// The small pie-filling animation shown while a server answer is awaited.
// Its layout may load in the background; Update finishes the set-up once the
// loader is idle.
class CPieLoading {
public:
  static constexpr const char* kName = "PieLoadingAnimation";

  class Delegate {
  public:
    virtual ~Delegate() = default;
    // One more "pie" cycle completed.
    virtual void OnPieCycle() = 0;
  };

  // Draws the pie's layout in screen space: the scene's world matrix is
  // identity while it draws.
  class PieRenderer : public Ulmara::Layout::IObjectRenderer {
  public:
    void Render() override;
    void RenderObject(Ulmara::Layout::IObject*, int) override {}
    void SetLayout(Ulmara::Layout::CLayout2D* layout) { m_pLayout = layout; }
    Ulmara::Layout::CLayout2D* GetLayout() const { return m_pLayout; }

  private:
    Ulmara::Layout::CLayout2D* m_pLayout = nullptr; // not owned
  };

  // Unless deferred, the layout is requested at once.
  explicit CPieLoading(bool defer);
  ~CPieLoading();
  CPieLoading(const CPieLoading&) = delete;
  CPieLoading& operator=(const CPieLoading&) = delete;

  void Show();
  void Hide();
  void Update(float seconds);
  void SetDelegate(Delegate* delegate) { m_pDelegate = delegate; }

  bool IsShown() const { return m_bShown; }
  bool IsLoadPending() const { return m_bLoadPending; }
  bool IsResourceHeld() const { return m_bResourceHeld; }
  Ulmara::CSpineAnimation* GetSpine() const;
  Ulmara::ISceneNode* GetNode() const { return m_pNode.get(); }
  PieRenderer& GetRenderer() { return m_renderer; }

  float m_fSpeed = 1.0f;

private:
  struct SNodeDrawer : Ulmara::CQuickNode::Delegate {
    explicit SNodeDrawer(PieRenderer& renderer) : renderer(renderer) {}
    void Draw() override { renderer.Render(); }
    PieRenderer& renderer;
  };

  void Acquire();
  void Release();
  void FinishSetup();
  void StartAnimation();
  void AttachToScene();
  void OnTrackComplete(const Ulmara::CSpineAnimation::SEventFunctionParams& params);

  Delegate* m_pDelegate = nullptr; // not owned
  std::unique_ptr<Ulmara::Layout::CLayout2D> m_pLayout;
  PieRenderer m_renderer;
  SNodeDrawer m_drawer{m_renderer};
  std::unique_ptr<Ulmara::CQuickNode> m_pNode;
  Ulmara::Layout::IObject* m_pSpine = nullptr; // in the layout
  bool m_bShown = false;
  bool m_bLoadPending = false;
  bool m_bResourceHeld = false;
  int m_iCyclesEnded = 0; // not yet told to the delegate
};

} // namespace Ovenfly
