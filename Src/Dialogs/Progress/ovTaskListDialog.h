#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "Framework/Core/ulList.h"
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Dialogs/Progress/ovTaskListRow.h"

namespace Ulmara::Layout {
class CTextObject;
}

namespace Ovenfly {

class CTaskListHelp;
class CTasksManager;

// The current restaurant's level tasks that wait or run: completed ones
// first, each claimed from its row; the rows below a claimed one slide up.
// With more than three rows the list scrolls; with none left the dialog
// shows its all-goals state.
class CTaskListDialog : public CBaseDialogNode, public ITaskListDialog {
public:
  static constexpr const char* kNodeName = "TaskList";
  static constexpr const char* kLayoutName = "TaskList";
  static constexpr int kRowsWithoutScrolling = 3;
  // Scrolling modes.
  enum EMode : int { Idle = 0, Fling = 1, SpringBack = 2, MarkerDrag = 3, Drag = 4 };

  explicit CTaskListDialog(CGameData* gameData);
  ~CTaskListDialog() override;

  bool BuildFromLayout() override;
  void OnShow() override;
  void OnClosed() override;
  void Update(float dt) override;
  void Render() override;
  void Clear() override;
  void SetOffset(const Vector2& offset) override;
  bool OnPointerDown(const Vector2& point) override;
  bool OnPointerUp(const Vector2& point) override;
  bool OnPointerMove(const Vector2& point) override;

  // The tasks manager's filling.
  void AddRow(STask* task);
  void RowsComplete();
  void ClearRows() override;
  void RefreshRows() override { OnShow(); }
  void OnResolutionChanged() override;

  // A release on a row's claim button: pays the task and starts the collapse.
  bool ClaimRow(size_t index);
  // A release on a row's help button.
  void OpenHelp(size_t index);

  const std::vector<std::unique_ptr<STaskListRow>>& GetRows() const { return m_rows; }
  int GetMode() const { return m_iMode; }
  float GetOffset() const { return m_fOffset; }
  float GetMaximum() const { return m_fMaximum; }
  float GetSpeed() const { return m_fSpeed; }
  float GetPitch() const { return m_fPitch; }
  bool IsListActive() const { return m_bListActive; }
  bool IsClaimRunning() const { return m_bClaimRunning; }
  bool IsRevealRunning() const { return m_bRevealRunning; }
  bool IsSliderShown() const { return m_bSliderShown; }
  int GetClaimedRow() const { return m_iClaimedRow; }
  CButtonNode* GetBackButton() const { return m_pBackButton; }
  // Where row n is drawn now, relative to where it was built.
  float RowShift(size_t n) const;

  // The input layer's smoothed pointer speed and pointer.
  std::function<Vector2()> m_pointerMotion;
  std::function<Vector2()> m_pointerPosition;

private:
  struct STemplate {
    IObject* object = nullptr; // not owned
    Vector2 position;
  };
  void Collect(IObject* object, std::vector<SRenderElement>& statics);
  void UpdateRowTexts(STaskListRow& row);
  void PlaceRows();
  void ComputeVisibility();
  void CheckListActive();
  void UpdateBackButton();
  void RestartAllGoals();
  void UpdateAllGoals(float dt);
  void RunReveal(float dt);
  void RunCollapse(float dt);
  void RemoveClaimedRow();
  void RecomputeMaximum();
  void PlaceSlider();
  float Fraction() const;
  float Rubber() const;
  void Scroll(float dt);
  void Settle();
  void Wheel(float dt);
  void UpdateClipRect();
  bool InContentField(const Vector2& point) const;
  CTaskListHelp* HelpDialog() const;
  CTasksManager* Tasks() const;

  bool m_bMouseReleasePending = false;
  bool m_bClaimRunning = false;
  bool m_bRevealRunning = false;
  bool m_bListActive = true;
  int m_iClaimedRow = 0; // 1-based
  float m_fAspect = 1.0f;
  float m_fPointerY = 0.0f;
  float m_fPrevFraction = 0.0f;
  float m_fLimitLow = 0.0f;
  float m_fTravel = 0.0f;
  float m_fLimitHigh = 0.0f;
  const float m_fMaxSpeed = 2.8f;
  const float m_fStopSpeed = 0.01f;
  const float m_fCollapseDelay = 0.05f;
  const float m_fCollapseTime = 0.12f;
  float m_fClaimTimer = 0.0f;
  float m_fSpringSpeed = 0.0f;
  float m_fPitch = 0.0f;
  float m_fRowX = 0.0f;
  float m_fRowY = 0.0f;
  float m_fOffset = 0.0f;
  float m_fMaximum = 0.0f;
  float m_fTickTime = 0.0f;
  float m_fRevealTimer = 0.0f;
  const float m_fRevealDelay = 0.25f;
  float m_fCollapseOffset = 0.0f;
  float m_fRubber = 1.0f;
  float m_fSpringDistance = 0.0f;
  float m_fFraction = 0.0f;
  float m_fSpeed = 0.0f;
  const float m_fFriction = 7.0f;
  const float m_fSpring = 50.0f;
  const float m_fDragResistance = 50.0f;
  const float m_fTopMargin = 0.05f;
  Ulmara::CList<CRenderDataArray*> m_allGoalsArrays; // owned
  Ulmara::CList<CRenderDataArray*> m_staticArrays;   // owned
  std::vector<SRenderElement> m_rowElements;          // the row objects, with look and part
  std::vector<std::unique_ptr<STaskListRow>> m_rows;
  int m_iMode = Idle;
  Ulmara::Layout::CTextObject* m_pTaskText = nullptr; // not owned
  float m_fTaskTextSize = 0.0f;
  float m_fContentWidth = 0.0f, m_fContentHeight = 0.0f;
  Vector2 m_contentLow, m_contentHigh;
  Vector2 m_markerEnd, m_marker, m_markerGrab, m_markerStart;
  STemplate m_claimTemplate, m_helpTemplate;
  Vector2 m_helpPlace;
  IObject* m_pTickObject = nullptr; // not owned
  std::unique_ptr<CRenderDataArray> m_pSlider;
  Vector2 m_sliderAt;
  bool m_bSliderShown = false;
  bool m_bPointerPressed = false;
  Vector2 m_smoothed, m_press, m_pointer;
  float m_fWheelPosition = 0.0f, m_fWheelTarget = 0.0f;
  float m_fTicks = 0.0f;
  const float m_fWheelStep = 0.1f;
  const float m_fFollowRate = 15.0f;
  bool m_bSomethingToClaim = false;
  CButtonNode* m_pPressedRowButton = nullptr; // a row's
  const float m_fPressCancel = 0.07f;
  float m_fPressDrag = 0.0f;
  CButtonNode* m_pBackButton = nullptr; // in the base's button list
  struct SClip {
    float top = 0.0f, height = 0.0f, width = 0.0f;
  } m_clip;
  std::vector<std::unique_ptr<CTickEffect>> m_allGoalsEffects;
  float m_fGrabDelta = 0.0f;
};

} // namespace Ovenfly
