#pragma once
#include "Framework/Core/ulValueTypes.h"

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {
class CButtonNode;
}

namespace Ovenfly::Shop {

// The shop's horizontal scroll: a press inside the hit zone drags the whole
// content, a release flings it by at most a fixed step, and the offset eases
// towards its target and springs back inside its range. Positions are in
// layout units; the offset is added to the x of everything scrolled.
struct SShopScroll {
  static constexpr float kWheelStep = 0.1f;
  static constexpr float kOverscroll = 0.05f;
  static constexpr float kDragStart = 0.001f;
  static constexpr float kDragStartOverButton = 0.035f;
  static constexpr float kMaxFling = 0.35f;
  static constexpr float kEase = 0.25f;
  static constexpr float kMaxStep = 0.1f;
  static constexpr float kRest = 0.001f;

  // Whether the press was taken by the scroll (it lies in the hit zone).
  bool Press(const Ulmara::Vector2& point);
  // Dragging, then the wheel amount of this frame.
  void Move(const Ulmara::Vector2& point, float wheel);
  void Release(const Ulmara::Vector2& point);
  void Update();
  // The range and the target for content spanning left to right on a screen
  // of half width halfWidth; the content glides to its left end.
  void SetLimits(float left, float right, float halfWidth);
  // Drops the pressed tile button's press.
  void CancelPressedButton();
  bool IsInside(const Ulmara::Vector2& point) const;
  bool IsInRange() const { return offset >= minimum && offset <= maximum; }
  // The signed distance from the offset to the nearer end of the range.
  float DistanceToRange() const;

  Ulmara::Layout::IObject* hitZone = nullptr; // not owned
  CButtonNode* pressedButton = nullptr;        // not owned
  Ulmara::Vector2 pressPosition{0.0f, 0.0f};
  Ulmara::Vector2 lastPosition{0.0f, 0.0f};
  Ulmara::Vector2 targetPosition{0.0f, 0.0f};
  float speed = kWheelStep;
  float offset = 0.0f;
  float minimum = 0.0f, maximum = 0.0f;
  float lowerBound = 0.0f, upperBound = 0.0f;
  bool pressed = false;
  bool dragging = false;
  bool settling = false;
};

} // namespace Ovenfly::Shop
