#pragma once
#include <string>

#include "Framework/Core/ulValueTypes.h"

namespace Ulmara::Layout {
class CTextObject;
}

namespace Ovenfly {

using Ulmara::Vector2;

// A short-lived "-amount" text that rises from where money was lost, drawn
// with the font of a layout text object. The owner moves it each frame.
struct SFloatingText {
  static constexpr float kLeftMargin = 0.075f; // from the left screen edge

  // Places the text at the point relative to the text object, never further
  // left than the margin, and shows "-amount" at the start speed.
  void Start(const Vector2& point, int amount);
  // One frame of the rise: the speed drops by the deceleration, the text
  // rises while the speed stays above 0.0001 and then ends.
  void Advance(float dt);
  // Inactive and back at the start speed, at the text object.
  void Stop();
  // While active and the text object's font is loaded.
  void Render();

  bool active = false;
  bool visible = false;
  float acceleration = -1.5f;
  float speed = 0.5f;
  float startSpeed = 0.8f;
  std::string text = "FlyNode";
  Ulmara::Layout::CTextObject* textObject = nullptr; // not owned; set by the owner
  Vector2 position{0.0f, 0.0f};
};

} // namespace Ovenfly
