#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Src/Dialogs/Kit/ovRenderDataArray.h"

namespace Ovenfly {

class CAchievementsScrollBarItem;
class CButtonNode;
class CGameData;

// The achievements list's scrolled field: places and sorts the rows, scrolls
// them by touch (drag with inertia and elastic ends) or by mouse (marker drag
// and wheel towards a followed target), clips them and ticks while it moves.
// The rows belong to the dialog.
struct SAchievementsScroll {
  const float m_fFollowRate = 15.0f;
  const float m_fSnapDistance = 0.000001f;
  const float m_fSpring = 50.0f;
  const float m_fDragResistance = 50.0f;
  const float m_fFriction = 7.0f;
  const float m_fMaxSpeed = 2.8f;
  const float m_fStopSpeed = 0.01f;
  const float m_fWheelStep = 0.1f;

  struct SClipRect {
    float x = 0.0f, top = 0.0f, width = 0.0f, height = 0.0f;
  };

  void Init(CGameData* gameData);
  void SetContentField(const Vector2& centre);
  void SetContentHalfSize(const Vector2& half);
  void UpdateClipRect();
  void AddRow(CAchievementsScrollBarItem* row);
  // Claimed first, then completed, then by falling progress; the list opens
  // past the claimed rows.
  void SortRows();
  void ArmReveal();
  bool HasNoClaimable() const;
  // The row of that claim button gets its claim, the rows after it a refresh.
  bool ClaimByButton(CButtonNode* button);
  bool OnPointerDown(const Vector2& point);
  void OnPointerMove(const Vector2& point);
  void Update(float dt);
  void OnScrolled(float dx, float dy);
  void SetOffset(const Vector2& offset);
  void Render();
  void Clear();

  bool InContentField(const Vector2& point) const;
  void SetMarker(CRenderDataArray* marker, const Vector2& centre);
  CRenderDataArray* GetMarker() const { return m_pMarker.get(); }
  float GetPosition() const { return m_position.y; }
  float GetMinimum() const { return m_fMinimum; }
  float GetMaximum() const { return m_fMaximum; }
  float GetSpeed() const { return m_fSpeed; }

  std::unique_ptr<CRenderDataArray> m_pMarker;
  CButtonNode* m_pPressedButton = nullptr;         // a row's claim button
  std::vector<CAchievementsScrollBarItem*> m_rows; // the dialog's
  Vector2 m_press, m_lastPointer;
  SClipRect m_clip;
  Vector2 m_origin, m_markerGrabHalf, m_markerCentre, m_target;
  Vector2 m_contentCentre, m_contentHalf;
  Vector2 m_position;
  bool m_bEnabled = true;
  float m_fMarkerStartY = 0.0f;
  float m_fMinimum = 0.0f;
  float m_fLastDragY = 0.0f;
  float m_fPositionAtPress = 0.0f;
  float m_fMarkerEndY = 0.0f;
  float m_fMaximum = 0.0f;
  float m_fLimitHigh = 0.0f;
  float m_fLimitLow = 0.0f;
  int32_t m_iMode = 0; // 0 free, 1 held
  float m_fSpeed = 0.0f;
  float m_fTicks = 0.0f;
  CGameData* m_pGameData = nullptr; // not owned
  Vector2 m_offset;                 // the dialog's
  // The input layer's smoothed pointer speed.
  std::function<Vector2()> m_pointerMotion;

private:
  // Moves the position and the rows by dy.
  void ScrollBy(float dy);
  void AddTicks(float change);
  void PlaceRows();
};

} // namespace Ovenfly
