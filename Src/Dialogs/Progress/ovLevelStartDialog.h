#pragma once
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Dialogs/Kit/ovRenderDataArray.h"

namespace Ulmara {
class CSpineAnimation;
}

namespace Ovenfly {

class CCombinedText;
struct STextElement;

// The pop-up over the kitchen before a level: the level's title, the goal
// caption and the coins the first star needs, all carried by a Spine
// animation. No buttons and no input: once the animation has ended it posts
// event 63, on which the level starts its clock and closes the dialog.
class CLevelStartDialog : public CBaseDialogNode {
public:
  static constexpr const char* kLayoutName = "LevelStart";
  static constexpr const char* kAnimationName = "animation";
  static constexpr float kIntroDelay = 0.65f;
  // Tags of the layout roles (element flags).
  enum EPart : int { SpinePart = 1, GoalCaption = 2, CoinGoal = 4, Title = 8, FrameGroup = 16, CoinGroup = 32 };

  explicit CLevelStartDialog(CGameData* gameData);
  ~CLevelStartDialog() override;

  bool ClaimLayoutObject(IObject* first, CRenderDataArray* list, int id, int flags, int layer) override;
  void PrepareContainer(std::vector<SObjectTags>& records, Ulmara::Layout::CLayout2D* layout,
                        IObject* parent) override;
  bool BuildFromLayout() override;
  void OnShow() override;
  void Update(float dt) override;
  void Render() override;
  void OnClosed() override;
  void Clear() override;

  // What tests read.
  bool HasStarted() const { return m_bStarted; }
  CRenderDataArray* GetFrameGroup() const { return m_pFrameGroup; }
  CRenderDataArray* GetCoinGroup() const { return m_pCoinGroup; }
  STextElement* GetTitleElement() const { return m_pTitleElement; }
  STextElement* GetGoalCaptionElement() const { return m_pGoalCaptionElement; }
  STextElement* GetCoinGoalElement() const { return m_pCoinGoalElement; }
  CRenderDataArray& GetRenderList() { return m_renderList; }

private:
  Ulmara::CSpineAnimation* Animation() const;
  // Track 0 back to the first frame of "animation", posed.
  void RewindAnimation();
  void PlaceParts();
  // Empties the render list and the references into it.
  void ForgetParts();
  void PostStart();

  bool m_bStarted = false;
  float m_fIntroDelay = kIntroDelay;
  float m_fElapsed = 0.0f;
  // Posted once without the animation, so that the level still starts.
  bool m_bFallbackPosted = false;
  // Into the loaded layout, which outlives every use: Clear forgets them
  // before the layout is released.
  IObject* m_pCoinGoalText = nullptr;
  CCombinedText* m_pTitleSource = nullptr; // owned by its text object
  IObject* m_pSpineObject = nullptr;
  // Inside m_renderList.
  CRenderDataArray* m_pFrameGroup = nullptr;
  STextElement* m_pTitleElement = nullptr;
  STextElement* m_pGoalCaptionElement = nullptr;
  STextElement* m_pCoinGoalElement = nullptr;
  CRenderDataArray* m_pCoinGroup = nullptr;
  CRenderDataArray m_renderList;
};

} // namespace Ovenfly
