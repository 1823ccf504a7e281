#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Render/ulSceneNode.h"
#include "Framework/Core/ulValueTypes.h"
#include "Src/Game/ovManagers.h"

namespace Ulmara {
class CResourceBase;
}
namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

using Ulmara::Vector2;

class CGameData;
class CLayout2DNode;
class CSpriteDataArray;
class CTextDataArray;
struct SSpriteElement;
struct STextElement;

// The full-screen loading screen: a layout with looping Spine art, flag art
// for the player's language and a nine-part box with a rotating hint. Its
// quick node "LoadingScreen" draws it while it is shown or fading out.
class COvenflyLoading : public ILoadingScreen, public Ulmara::CQuickNode::Delegate {
public:
  enum EScreenType : int { ToMap = 0, ToRestaurant = 1, AnyScreen = 2 };
  enum EBoxPart : int {
    Box_Center, Box_Left, Box_Right, Box_Top, Box_Bottom,
    Box_Left_Top, Box_Right_Top, Box_Left_Bottom, Box_Right_Bottom, kBoxParts
  };
  struct SFlag {
    int language;
    Ulmara::Layout::IObject* object; // a Spine object of the layout
  };

  explicit COvenflyLoading(CGameData* game);
  ~COvenflyLoading() override;
  COvenflyLoading(const COvenflyLoading&) = delete;
  COvenflyLoading& operator=(const COvenflyLoading&) = delete;

  // The game data's view.
  bool IsShown() const override { return m_bShown; }
  // At once: hidden, faded out and released.
  void Hide() override;
  void AddHint(const SHint& hint) override { m_hints.push_back(hint); }
  // The hint index lives in the save record, per screen type.
  void ResetHintPosition() override {}
  void Build(const std::string& suffix) override;
  void Refresh() override { RefreshLanguage(); }
  void SetScreenType(int type) override { m_iScreenType = type; }

  void AcquireResources() override;
  void ReleaseResources();
  // Showing picks the next hint; hiding lets Update fade the screen out.
  void Show(bool show);
  // Shown at once with everything loaded, as before the first screen.
  void ShowNow();
  // The first screen of the run: its node joins the layer, then ShowNow.
  void ShowOnLayer(const char* layer) override;
  // Stays on (or joins) the layer, shown at the opacity it has now.
  void ShowKeepingOpacity(const char* layer) override;
  float GetOpacity() const override { return m_fAlpha; }
  void Update(float seconds) override;
  void Render();
  // Shown or still fading out, with its resources.
  bool IsDrawing() const;
  void Draw() override { Render(); }
  // The start-up language was applied: the system language's flags and the
  // hint text in it.
  void RefreshLanguage();
  void SetAlpha(float alpha);

  // Moves the index to the first hint from it (wrapping, the start tried
  // again last) that fits this screen and the player; false when none does.
  bool FindNextHint(int32_t& index) const;
  // The box shows the text; empty or null hides it.
  void SetHintText(const char* text);
  void LayoutHintBox();

  Ulmara::CQuickNode* GetNode() const { return m_pNode.get(); }
  CLayout2DNode* GetLayoutNode() const { return m_pLayoutNode.get(); }
  SSpriteElement* GetBoxPart(int part) const;
  STextElement* GetHintElement() const;
  bool HasHintBox() const { return m_bHasHintBox; }
  const std::string& GetCurrentHint() const { return m_currentHint; }
  bool AreResourcesHeld() const { return m_bResourcesHeld; }

  float m_fAlpha = 0.0f;
  bool m_bLoadingBlocked = false;
  bool m_bShownByState = false;
  float m_fAlphaTarget = 0.0f;
  float m_fFadeDelay = 0.0f;
  float m_fFadeTimer = 0.0f;

private:
  // The save record's hint index of this screen's type; null without one.
  int32_t* HintIndex() const;
  bool Fits(const SHint& hint) const;
  // "EMPTY", or a phrase in neither dictionary, gives null.
  const char* LookUpHint(const std::string& id) const;
  // The flags of a language; English ones when it has none.
  std::vector<Ulmara::Layout::IObject*> FlagsOf(int language) const;
  static void RestartSpine(Ulmara::Layout::IObject* object);
  void AddToLayer(const char* layer);
  void HideFlags(bool release);
  void ReadBoxPart(int part, Ulmara::Layout::IObject* object);
  void ReadHintText(Ulmara::Layout::IObject* object);

  CGameData* m_pGame; // not owned
  std::vector<SHint> m_hints;
  std::string m_currentHint;
  Vector2 m_cornerHalf{0.0f, 0.0f};
  bool m_bShown = false;
  bool m_bResourcesHeld = false;
  bool m_bBuilt = false;
  bool m_bHasHintBox = false;
  float m_fHintFontSize = 0.0f;
  float m_fLayoutFontSize = 0.0f;
  std::unique_ptr<CLayout2DNode> m_pLayoutNode;
  Ulmara::CResourceBase* m_pLayout = nullptr;     // not owned; requested while built
  Ulmara::CResourceBase* m_pDictionary = nullptr; // not owned
  std::vector<Ulmara::Layout::IObject*> m_animated;
  std::vector<SFlag> m_flags;
  std::vector<Ulmara::Layout::IObject*> m_used;
  std::vector<Ulmara::Layout::IObject*> m_currentFlags;
  std::vector<Ulmara::Layout::IObject*> m_playerFlags;
  std::vector<Ulmara::Layout::IObject*> m_systemFlags;
  std::unique_ptr<CTextDataArray> m_pHintText;
  std::unique_ptr<CSpriteDataArray> m_pBox;
  Ulmara::Layout::IObject* m_boxObjects[kBoxParts] = {};
  Ulmara::Layout::IObject* m_pHintObject = nullptr;
  Vector2 m_centerOffset{0.0f, 0.0f};
  Vector2 m_centerSize{0.0f, 0.0f};
  Vector2 m_hintSize{0.0f, 0.0f};
  Vector2 m_hintOffset{0.0f, 0.0f};
  int32_t m_iScreenType = AnyScreen;
  float m_boxAlpha[kBoxParts] = {};
  std::unique_ptr<Ulmara::CQuickNode> m_pNode;
};

} // namespace Ovenfly
