// The restaurant map's horizontal scroll and its automatic scroll.
#include <algorithm>
#include <cmath>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Render/ulRenderModule.h"
#include "Framework/Core/Render/ulSceneManager.h"
#include "Src/AppStates/ovRestaurantSelection.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovUserEvents.h"
#include "ZarN/ZRenderDevice.h"

namespace Ovenfly {
namespace {

// Turns pointer drags, scroll requests and the automatic scroll into one horizontal map offset.
// OnPress, OnMove, OnRelease and ScrollToPosition set current and target; Step then carries a
// share of their difference into offset, and Apply passes offset to the scene's view and the map's
// own objects. Current and target need no common origin with offset, because Step uses just the
// difference. Listeners hear when a movement ends or is interrupted, which is how the automatic
// scroll gives the normal speed back.
constexpr float kStill = 0.001f;
constexpr float kDragWithItem = 0.035f;
constexpr float kFling = 0.35f;
constexpr float kEase = 0.25f;
constexpr float kMaxStep = 0.1f;
constexpr float kAutomaticSpeed = 0.15f;

const int kScrollEvents[] = {int(EUserEventType::DialogLoaded), int(EUserEventType::DialogClosed),
                             int(EUserEventType::TutorialFinished)};

Ulmara::CEventDispatcher* RestaurantScrollDispatcher() { return g_pGameData ? g_pGameData->GetDispatcher() : nullptr; }

bool DialogsOpen()
{
  IDialogManager* dialogs = g_pGameData ? g_pGameData->GetDialogManager() : nullptr;
  return dialogs && dialogs->HasOpenDialogs();
}

} // namespace

CRestaurantSelection::SScroll::~SScroll()
{
  if (m_bSubscribed)
    if (Ulmara::CEventDispatcher* dispatcher = RestaurantScrollDispatcher())
      dispatcher->RemoveHandler(this);
}

void CRestaurantSelection::SScroll::Reset()
{
  press = current = target = {0.0f, 0.0f};
  offset = minOffset = maxOffset = softMin = softMax = 0.0f;
  speed = 1.0f;
  inputEnabled = active = true;
  dragging = pressed = false;
  pressedItem = nullptr;
  if (m_bSubscribed) {
    // Cleared before the handler is removed, so the destructor does not remove it a second time.
    m_bSubscribed = false;
    if (Ulmara::CEventDispatcher* dispatcher = RestaurantScrollDispatcher())
      dispatcher->RemoveHandler(this);
  }
  // A listener may ask for its removal while it is told.
  const std::vector<IScrollListener*> told = listeners;
  for (IScrollListener* listener : told)
    listener->OnMovementFinished(*this);
  // Emptied after the listeners are told, because End answers by queueing a removal in toRemove
  // that must not outlive this reset.
  listeners.clear();
  toRemove.clear();
  if (Ulmara::g_pRenderModule)
    Ulmara::g_pRenderModule->GetSceneManager().m_view.SetIdentity();
}

void CRestaurantSelection::SScroll::Subscribe()
{
  // Reset drops an earlier registration, so handlers are not added twice. It also clears the
  // bounds and the listeners, which therefore have to be set after this call.
  Reset();
  Ulmara::CEventDispatcher* dispatcher = RestaurantScrollDispatcher();
  if (!dispatcher)
    return;
  for (int event : kScrollEvents)
    dispatcher->AddHandler(this, event);
  m_bSubscribed = true;
}

bool CRestaurantSelection::SScroll::IsMoving() const { return std::abs(current.x - target.x) > kStill; }

void CRestaurantSelection::SScroll::NotifyInterrupted()
{
  const std::vector<IScrollListener*> told = listeners;
  for (IScrollListener* listener : told)
    listener->OnMovementInterrupted(*this);
}

void CRestaurantSelection::SScroll::NotifyFinished()
{
  const std::vector<IScrollListener*> told = listeners;
  for (IScrollListener* listener : told)
    listener->OnMovementFinished(*this);
}

void CRestaurantSelection::SScroll::OnPress(const Vector2& point)
{
  if (pressed || !inputEnabled || !active)
    return;
  if (IsMoving())
    NotifyInterrupted();
  pressed = true;
  // The press point becomes the origin of the drag, which also discards what was left of a running
  // movement.
  press = current = target = point;
}

void CRestaurantSelection::SScroll::DropPressedItem()
{
  // A button whose input is disabled keeps its state; one that takes input goes back to Available
  // because the press has become a drag.
  if (pressedItem && pressedItem->m_bInputEnabled)
    pressedItem->SetState(Available);
  pressedItem = nullptr;
  g_pPressedButton = nullptr;
}

void CRestaurantSelection::SScroll::OnMove(const Vector2& point)
{
  if (!pressed)
    return;
  if (dragging) {
    target = point;
    return;
  }
  if (!inputEnabled || !active)
    return;
  // A held button needs 0.035 of travel before the press counts as a drag, so a slightly unsteady
  // tap still reaches it; on the bare map 0.001 is enough. The target is untouched here, so the
  // map starts to move with the next OnMove.
  if (std::abs(press.x - point.x) > (pressedItem ? kDragWithItem : kStill)) {
    dragging = true;
    DropPressedItem();
  }
}

void CRestaurantSelection::SScroll::SpringBack()
{
  // On equal distances the soft maximum wins.
  target.x += std::abs(softMax - offset) <= std::abs(softMin - offset) ? softMax - offset : softMin - offset;
}

bool CRestaurantSelection::SScroll::OnRelease(const Vector2& point)
{
  if (!pressed)
    return false;
  pressed = false;
  if (!dragging)
    return false;
  target = point;
  // What the easing has not yet covered is the fling. With current 0.2 and target 0.9 the
  // difference 0.7 is cut to 0.35, so the target becomes 0.55.
  const float difference = target.x - current.x;
  if (std::abs(difference) > kFling)
    target.x = current.x + (difference > kStill ? kFling : -kFling);
  if (OutsideSoftBounds()) {
    // Past a soft bound the fling is dropped, and the only distance left is the way back to that
    // bound.
    current = target;
    SpringBack();
  }
  dragging = false;
  return true;
}

void CRestaurantSelection::SScroll::Step()
{
  // Removals wait until here, ahead of the early return, so they are also carried out while the
  // map stands still.
  for (IScrollListener* listener : toRemove)
    if (auto it = std::find(listeners.begin(), listeners.end(), listener); it != listeners.end())
      listeners.erase(it);
  toRemove.clear();
  const float d = target.x - current.x;
  if (std::abs(d) <= kStill)
    return;
  const float limit = kMaxStep * speed;
  // A quarter of the remaining distance per call, capped at 0.1 at normal speed: a distance of 0.8
  // gives 0.1 rather than 0.2, and 0.2 gives 0.05. At the automatic speed the cap is 0.015.
  const float step = std::clamp(d * kEase, -limit, limit);
  current.x += step;
  offset += step;
  // Reaching a hard bound ends the movement as well, otherwise a target beyond it would keep the
  // scroll moving for nothing. While the pointer is down there is no spring back, so a drag can
  // hold the map past the soft bounds.
  if (std::abs(target.x - current.x) <= kStill || offset <= minOffset || offset >= maxOffset) {
    current.x = target.x;
    if (!pressed && OutsideSoftBounds())
      SpringBack();
    NotifyFinished();
  }
  Apply();
}

// Sets only the target, so the map eases back over the following Step calls. It returns false
// during a press or when the offset is already within the soft bounds.
bool CRestaurantSelection::SScroll::SnapToSoftBounds()
{
  if (pressed || !OutsideSoftBounds())
    return false;
  current = target;
  SpringBack();
  return true;
}

void CRestaurantSelection::SScroll::Apply()
{
  if (offset <= minOffset)
    offset = minOffset;
  else if (offset >= maxOffset)
    offset = maxOffset;
  // The map is shown at whole pixels: shifted by a fraction of one, every
  // picture blends each texel with its neighbour, softer and dearer to draw.
  // A unit of the scene is half the screen's height.
  const float pixels = 0.5f * float(Zarn::g_Device.backBufferHeight);
  // Offset itself stays unrounded so that small steps are not lost. With a height of 1080 there
  // are 540 pixels to a unit, and 0.1234 is shown as 67 / 540, about 0.1241.
  const float shown = pixels > 0.0f ? std::round(offset * pixels) / pixels : offset;
  if (Ulmara::g_pRenderModule) {
    Zarn::M4& view = Ulmara::g_pRenderModule->GetSceneManager().m_view;
    view.SetIdentity();
    view.m[3][0] = shown;
  }
  if (m_pMap)
    m_pMap->MoveScrolledObjects(shown);
}

void CRestaurantSelection::SScroll::Cancel()
{
  DropPressedItem();
  dragging = pressed = false;
  NotifyInterrupted();
}

void CRestaurantSelection::SScroll::OnEvent(const Ulmara::SEvent* event)
{
  switch (event ? EUserEventType(event->id) : EUserEventType(-1)) {
  case EUserEventType::DialogLoaded:
    inputEnabled = false;
    pressed = false;
    NotifyInterrupted();
    return;
  case EUserEventType::DialogClosed:
    // Closing one of several dialogs changes nothing; input returns with the last one.
    if (!DialogsOpen()) {
      inputEnabled = true;
      Apply();
    }
    return;
  case EUserEventType::TutorialFinished: {
    active = true;
    // Set before the listeners are told, because the delegate may choose the automatic speed in
    // its answer.
    speed = 1.0f;
    const std::vector<IScrollListener*> told = listeners;
    for (IScrollListener* listener : told)
      listener->OnTutorialFinished(*this);
    return;
  }
  default:
    return;
  }
}

void CRestaurantSelection::ScrollToPosition(float x)
{
  SScroll& scroll = *m_pScroll;
  // Current starts at zero and the target is a distance, limited so that the offset ends within
  // the soft bounds. With offset -0.5, bounds -1 to 0 and x -1.2, the target is -0.5 and the map
  // rests at -1.
  scroll.current.x = 0.0f;
  scroll.target.x = std::clamp(x - scroll.offset, scroll.softMin - scroll.offset,
                               std::max(scroll.softMin, scroll.softMax) - scroll.offset);
}

// The automatic scroll.

void CRestaurantSelection::CScrollDelegate::Start(SScroll& scroll)
{
  if (active)
    return;
  // Set even when the scroll is inactive, so a later Start does nothing until End has run.
  active = true;
  if (!scroll.active)
    return;
  // std::clamp needs a lower limit no greater than the upper one, which this ensures when softMax
  // lies below softMin.
  const float high = std::max(scroll.softMin, scroll.softMax);
  // Initial and fallback are map positions and the offset is their negative: a position of 1.5
  // asks for -1.5. Here current equals offset, so the target is an offset too.
  scroll.offset = scroll.current.x = std::clamp(-initial.x, scroll.softMin, high);
  scroll.target.x = std::clamp(-fallback.x, scroll.softMin, high);
  scroll.speed = kAutomaticSpeed;
  scroll.Apply();
  scroll.AddListener(this);
}

void CRestaurantSelection::CScrollDelegate::End(SScroll& scroll)
{
  if (!active)
    return;
  active = false;
  if (scroll.active)
    scroll.speed = 1.0f;
  // Only queued; the next Step takes the delegate off the list.
  scroll.RemoveListener(this);
}

void CRestaurantSelection::CScrollDelegate::OnTutorialFinished(SScroll& scroll)
{
  ITutorialsManager* tutorials = g_pGameData ? g_pGameData->GetTutorialsManager() : nullptr;
  // Another tutorial is already running, so the map must not move under it.
  if (tutorials && tutorials->IsTutorialRunning() && !tutorials->IsPaused()) {
    scroll.RemoveListener(this);
    return;
  }
  active = true;
  const float high = std::max(scroll.softMin, scroll.softMax);
  // Starts from where the map stands now, not from the initial position.
  scroll.current.x = scroll.offset;
  scroll.target.x = std::clamp(-fallback.x, scroll.softMin, high);
  scroll.speed = kAutomaticSpeed;
  scroll.Apply();
}

} // namespace Ovenfly
