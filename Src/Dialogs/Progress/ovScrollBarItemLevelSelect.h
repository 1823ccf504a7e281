#pragma once
#include <cstdint>

#include "Src/Dialogs/Progress/ovLevelSelectsScrollBarItem.h"

namespace Ovenfly {

class CGameData;

// The level list's mode as the challenge manager and the current restaurant
// give it: how many levels it shows and where their results start (the
// challenge results follow the normal ones).
struct SLevelListCounts {
  bool challenge = false;
  int levelCount = 0;
  int resultOffset = 0;
};
SLevelListCounts GetLevelListCounts(CGameData* gameData);

// Five level frames of the list. The elements of its sprite arrays carry the
// frame number (1 to 5) as their id, the frame state they show as their
// flags (kAnyState for any) and a star count as their layer (kAnyValue to
// show it whatever the result, kLockValue for the lock); its text elements
// carry the frame number and kNumberTag.
class CScrollBarItemLevelSelect : public CLevelSelectsScrollBarItem {
public:
  static constexpr int kFrames = 5;
  enum EFrameState : int { FrameAvailable = 0, FramePressed = 1, FrameMouseOver = 2, FrameLocked = 3 };
  static constexpr int kAnyState = 128;
  static constexpr int kAnyValue = -1;
  static constexpr int kLockValue = 8;
  static constexpr int kNumberTag = 4;

  CScrollBarItemLevelSelect(int row, const int32_t results[kFrames], int levelCount, float halfWidth,
                            float halfHeight, CGameData* gameData);

  // Results and states read again from the save record.
  void Refresh(int levelCount);
  void Render() override;
  bool OnPointerDown(const Vector2& point) override;
  void OnPointerMove(const Vector2& point, const Vector2& contentCentre, const Vector2& contentHalf) override;
  bool OnPointerUp(const Vector2& point, const Vector2& contentCentre, const Vector2& contentHalf) override;
  void CancelPress() override;

  // Whether a sprite element of those tags is drawn now; the level number
  // of a frame (0 to 4).
  bool IsElementDrawn(int frame, int tag, int value) const;
  bool IsNumberDrawn(int frame) const;

  void SetCentre(const Vector2& centre) { m_centre = centre; }
  void MoveCentre(float dy) { m_centre.y += dy; }
  Vector2 GetCentre() const { return m_centre; }
  Vector2 GetHalfSize() const { return m_half; }
  int GetIndex() const { return m_iRow; }
  // Frame i's centre: x absolute, y relative to the row.
  void SetFrame(int i, const Vector2& centre, const Vector2& halfSize);
  void MoveArrays(const Vector2& delta);
  int GetFrameState(int i) const { return m_frameState[i]; }
  bool FrameExists(int i) const { return m_frameExists[i]; }
  bool IsPressed() const { return m_bPressed; }
  int GetPressedFrame() const { return m_iPressedFrame; }

  bool m_bEnabled = true;

private:
  // The frame under the point, -1 when none.
  int FrameAt(const Vector2& point) const;
  bool InRow(const Vector2& point) const;
  void PlaySound(unsigned id) const;
  void ReadResults(int levelCount);

  bool m_bPressed = false;
  int m_iRow;
  Vector2 m_centre;
  Vector2 m_half;
  int m_frameState[kFrames] = {};
  int m_iLevelCount = 0;
  int32_t m_results[kFrames] = {};
  int m_iPressedFrame = -1;
  bool m_frameExists[kFrames] = {};
  Vector2 m_frameCentre[kFrames];
  Vector2 m_frameHalf;
  CGameData* m_pGameData; // not owned
};

} // namespace Ovenfly
