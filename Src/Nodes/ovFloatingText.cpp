/*
 * Runs the rise of a money-loss number: Start places it and sets its speed, Advance moves it until
 * that speed is used up, and Render prints it through the text object's font.
 */
#include "Src/Nodes/ovFloatingText.h"

#include <algorithm>
#include <string>

#include "Framework/Core/Application/ulEngineBridge.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Text/ulResourceFont.h"
#include "ZarN/Font.h"
#include "ZarN/SimpleGeometry.h"

namespace Ovenfly {

void SFloatingText::Start(const Vector2& point, int amount)
{
  const Vector2 object = textObject ? textObject->GetPosition() : Vector2{};
  // At a screen aspect of 1.78 the limit is -1.705, so a point at x = -1.9 starts at -1.705
  // instead.
  const float left = kLeftMargin - Ulmara::EngineBridge::GetScreenAspect();
  position = {std::max(point.x, left) - object.x, point.y - object.y};
  speed = startSpeed;
  text = "-" + std::to_string(amount);
  active = visible = true;
}

void SFloatingText::Advance(float dt)
{
  if (!active || !visible)
    return;
  // From a start speed of 0.8 with an acceleration of -1.5 the text lasts about 0.53 seconds.
  speed += acceleration * dt;
  if (speed > 0.0001f)
    position.y += speed * dt + 0.5f * acceleration * dt * dt;
  else
    active = visible = false;
}

void SFloatingText::Stop()
{
  active = false;
  speed = startSpeed;
  position = {0.0f, 0.0f};
}

void SFloatingText::Render()
{
  Ulmara::CResourceFont* resource = textObject ? textObject->GetFontResource() : nullptr;
  if (!active || !resource || !resource->IsLoaded() || !resource->m_pFont)
    return;
  // Printed in layout units, through the scene's matrices.
  textObject->PrintTextToFont(text.c_str(), position, {1.0f, 1.0f}, 0.0f);
  Zarn::SimpleGeometry::SetTransformMode(0);
  resource->m_pFont->Flush(true);
}

} // namespace Ovenfly
