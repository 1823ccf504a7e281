/*
 * Moves the shop's content sideways by easing lastPosition towards targetPosition and adding the
 * same steps to offset. Press, Move and Release set the target; Update, called once a frame, does
 * the moving. SetLimits has to run first, as the range and the overscroll bounds start at zero.
 */
#include "Src/Dialogs/Shop/ovShopScroll.h"

#include <algorithm>
#include <cmath>

#include "Framework/Layout/ulIObject.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"

namespace Ovenfly::Shop {

bool SShopScroll::IsInside(const Ulmara::Vector2& point) const
{
  if (!hitZone)
    return false;
  const Ulmara::Vector2 at = hitZone->GetPosition();
  const Ulmara::Vector2 size = hitZone->GetSize();
  return std::fabs(point.x - at.x) <= size.x / 2 && std::fabs(point.y - at.y) <= size.y / 2;
}

float SShopScroll::DistanceToRange() const
{
  const float toMin = minimum - offset;
  const float toMax = maximum - offset;
  return std::fabs(toMin) < std::fabs(toMax) ? toMin : toMax;
}

bool SShopScroll::Press(const Ulmara::Vector2& point)
{
  if (!IsInside(point))
    return false;
  // Setting all three to the press point stops a glide still under way.
  pressPosition = lastPosition = targetPosition = point;
  pressed = true;
  return true;
}

void SShopScroll::CancelPressedButton()
{
  if (pressedButton && pressedButton->m_state == Pressed)
    pressedButton->SetState(Available);
  pressedButton = nullptr;
  g_pPressedButton = nullptr;
}

void SShopScroll::Move(const Ulmara::Vector2& point, float wheel)
{
  if (pressed && dragging) {
    targetPosition = point;
  } else if (pressed) {
    // Over a button the pointer must travel further, 0.035 instead of 0.001, so a slightly shaky
    // tap still counts as a tap.
    const float start = pressedButton ? kDragStartOverButton : kDragStart;
    if (std::fabs(pressPosition.x - point.x) > start) {
      dragging = true;
      CancelPressedButton();
    }
  }
  if (wheel == 0.0f)
    return;
  const float step = speed * wheel;
  const float moved = offset + step;
  if (moved < minimum || moved > maximum)
    targetPosition.x += DistanceToRange();
  else
    targetPosition.x += step;
}

void SShopScroll::Release(const Ulmara::Vector2& point)
{
  if (!pressed)
    return;
  pressed = false;
  if (!dragging)
    return;
  targetPosition = point;
  // With lastPosition.x at 0.2, a release at 0.9 is cut to 0.55.
  targetPosition.x = std::clamp(targetPosition.x, lastPosition.x - kMaxFling, lastPosition.x + kMaxFling);
  if (!IsInRange())
    targetPosition.x += DistanceToRange();
  dragging = false;
}

void SShopScroll::Update()
{
  if (std::fabs(targetPosition.x - lastPosition.x) <= kRest) {
    settling = false;
    return;
  }
  // A gap of 0.2 gives a step of 0.05; a gap of 0.8 would give 0.2 and is held to 0.1.
  const float step = std::clamp((targetPosition.x - lastPosition.x) * kEase, -kMaxStep, kMaxStep);
  lastPosition.x += step;
  offset += step;
  if (std::fabs(targetPosition.x - lastPosition.x) > kRest && offset > lowerBound && offset < upperBound)
    return;
  // At rest or at an overscroll bound the remaining gap is dropped, then a new target leads back
  // into the range.
  lastPosition.x = targetPosition.x;
  if (!pressed && !IsInRange())
    targetPosition.x += DistanceToRange();
  settling = false;
}

void SShopScroll::SetLimits(float left, float right, float halfWidth)
{
  if (2.0f * halfWidth >= std::fabs(left) + std::fabs(right)) {
    const float centre = -(left + right) / 2;
    minimum = maximum = centre;
    lowerBound = centre - kOverscroll;
    upperBound = centre + kOverscroll;
    targetPosition.x = centre;
  } else {
    // Content from -1 to 3 on a half width of 1 gives a range of -2 to 0.
    minimum = halfWidth - right;
    if (right - halfWidth < 0.0f)
      offset = minimum;
    maximum = -(left + halfWidth);
    lowerBound = minimum - kOverscroll;
    upperBound = maximum + kOverscroll;
    targetPosition.x = maximum;
  }
  // Starting from the offset makes the gap to the target equal the distance the content has to
  // glide.
  lastPosition.x = offset;
  settling = true;
}

} // namespace Ovenfly::Shop
