#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Src/Dialogs/Kit/ovRenderDataArray.h"

namespace Ovenfly {

class CGameData;
class CScrollBarItemLevelSelect;

// The level list's scrolled field: places the rows, scrolls them by touch
// (drag with inertia and elastic ends) or by mouse (marker drag and wheel
// towards a followed target), clips them and ticks while it moves. The rows
// belong to the dialog, which clears them together with this component.
struct SLevelSelectScroll {
  const float m_fMaxSpeed = 2.8f;
  const float m_fStopSpeed = 0.01f;
  const float m_fFriction = 7.0f;
  const float m_fDragResistance = 50.0f;
  const float m_fSpring = 50.0f;
  const float m_fWheelStep = 0.1f;
  const float m_fFollowRate = 15.0f;
  const float m_fSnapDistance = 0.000001f;

  struct SClipRect {
    uint32_t left = 0, top = 0, width = 0, height = 0;
  };

  void Init(const Vector2& contentCentre, const Vector2& contentHalf, CGameData* gameData);
  void SetContentField(const Vector2& centre);
  void SetContentHalfSize(const Vector2& half);
  void AddRow(CScrollBarItemLevelSelect* row);
  void RefreshRows(int levelCount);
  void ScrollToLastOpenRow();
  bool OnPointerDown(const Vector2& point);
  void OnPointerMove(const Vector2& point);
  void OnPointerUp(const Vector2& point);
  void Update(float dt);
  void OnScrolled(float dx, float dy);
  void SetOffset(const Vector2& offset);
  void UpdateClipRect();
  void OpenAllLevels();
  void Clear();

  bool InContentField(const Vector2& point) const;
  const std::vector<CScrollBarItemLevelSelect*>& GetRows() const { return m_rows; }
  // The marker sprite array, owned from here on.
  void SetMarker(CRenderDataArray* marker, const Vector2& centre);
  CRenderDataArray* GetMarker() const { return m_pMarker.get(); }

  float m_fTopMargin = 0.0f;
  std::vector<std::unique_ptr<CRenderDataArray>> m_ownedArrays;
  std::unique_ptr<CRenderDataArray> m_pMarker;
  std::vector<CScrollBarItemLevelSelect*> m_rows; // the dialog's
  bool m_bEnabled = true;
  Vector2 m_origin, m_press, m_contentCentre, m_position, m_contentHalf;
  SClipRect m_clip;
  Vector2 m_lastPointer, m_prevPointer;
  Vector2 m_markerGrabHalf, m_markerCentre, m_target;
  float m_fSampledSpeed = 0.0f;
  float m_fSpeed = 0.0f;
  float m_fPositionAtPress = 0.0f;
  float m_fMarkerStartY = 0.0f;
  float m_fMarkerEndY = 0.0f;
  float m_fMinimum = 0.0f;
  float m_fMaximum = 0.0f;
  float m_fLimitHigh = 0.0f;
  float m_fLimitLow = 0.0f;
  float m_fTicks = 0.0f;
  int m_iRowCount = 0;
  int m_iMode = 0; // 0 free, 1 held
  CGameData* m_pGameData = nullptr; // not owned
  bool m_bPointerOverList = false;
  Vector2 m_offset;

private:
  float RowHeight() const;
  void RaiseMaximum(int rows);
  // Moves the position and the rows by dy.
  void ScrollBy(float dy, bool cancelPresses);
  void AddTicks(float change);
  void InertiaStep(float dt);
};

} // namespace Ovenfly
