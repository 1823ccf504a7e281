#pragma once
#include <memory>
#include <vector>

#include "Src/Dialogs/Kit/ovRenderDataArray.h"
#include "Src/Game/ovGeometry.h"

namespace Ovenfly {

class CGameData;
class CScrollBarItemLanguage;

// The language list's scrolled field: stacks the rows from the top of the
// content field, scrolls them by touch (drag with inertia and elastic ends)
// or by mouse (marker drag and wheel towards a followed target), keeps the
// marker in step, clips the rows and ticks while it moves. The rows belong
// to the dialog.
class CLangSelectionScrollBar {
public:
  const float m_fMaxSpeed = 2.8f;
  const float m_fMinFlingSpeed = 0.1f;
  const float m_fFriction = 7.0f;
  const float m_fDragResistance = 50.0f;
  const float m_fSpring = 50.0f;
  const float m_fWheelStep = 0.1f;
  const float m_fEasingRate = 15.0f;
  const float m_fSnapDistance = 0.000001f;
  const float m_fDragThreshold = 0.01f;

  explicit CLangSelectionScrollBar(CGameData* gameData) : m_pGameData(gameData) {}

  void SetContentField(const Vector2& centre);
  void SetContentSize(const Vector2& half);
  void AddItem(CScrollBarItemLanguage* row);
  // The chosen row first, the others by name; the list back at its top.
  void SortItems();
  void Update(float dt);
  bool OnPointerDown(const Vector2& point);
  void OnPointerMove(const Vector2& point);
  void OnPointerUp(const Vector2& point);
  void UpdateMarker();
  // The dialog moved to the offset.
  void MoveContent(const Vector2& offset);
  void RenderRows();
  void UpdateScissor();

  bool InContentField(const Vector2& point) const;
  // The marker sprite array, owned from here on.
  void SetMarker(CRenderDataArray* marker, const Vector2& centre);
  CRenderDataArray* GetMarker() const { return m_pMarker.get(); }
  const std::vector<CScrollBarItemLanguage*>& GetRows() const { return m_rows; }
  float GetPosition() const { return m_fPosition; }
  float GetMinimum() const { return m_fMinimum; }
  float GetMaximum() const { return m_fMaximum; }
  const Vector2& GetMarkerCentre() const { return m_markerCentre; }

  Vector2 m_markerHalf;
  float m_fMarkerStartY = 0.0f;
  float m_fMarkerEndY = 0.0f;

private:
  // Moves the position and the rows by dy; the rows lose their press.
  void ScrollBy(float dy);
  void AddTicks(float change);
  float Clamped(float y) const;

  std::vector<CScrollBarItemLanguage*> m_rows; // the dialog's
  std::unique_ptr<CRenderDataArray> m_pMarker;
  Vector2 m_contentCentre;
  Vector2 m_contentHalf;
  float m_fPosition = 0.0f;
  float m_fMinimum = 0.0f;
  float m_fMaximum = 0.0f;
  float m_fVelocity = 0.0f;
  float m_fPreviousVelocity = 0.0f;
  Vector2 m_press, m_current, m_last;
  bool m_bPressed = false;
  Vector2 m_markerCentre;
  float m_fDragLow = 0.0f;
  float m_fDragHigh = 0.0f;
  float m_fTarget = 0.0f;
  SScissorRect m_scissor;
  float m_fTicks = 0.0f;
  Vector2 m_offset;
  CGameData* m_pGameData; // not owned
};

} // namespace Ovenfly
