/*
 * Runs a button whose pictures the layout draws itself, by switching the visibility of layout
 * objects. Build hides the container's children and AddLayoutObject sorts them by type into sprite
 * lists per set and state, always-shown objects, effects, spines, sounds and hit quads. SetState
 * and SelectSet then hide the old sprite list and show the new one, so the set or state must
 * change between those two steps. A press moves the button to Pressed, and a release on it returns
 * it to Available and fires the click.
 */
#include "Src/Dialogs/Kit/ovButton.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Src/Dialogs/Kit/ovBadgeIcon.h"
#include "Src/Dialogs/Kit/ovButtonRow.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovLayoutProperties.h"
#include "ZarN/ZRenderDevice.h"

namespace Ovenfly {

namespace {

// Maps a state to its column, 0 to 3, in m_stateParts; Hidden has no sprites and gives -1, which
// StateObjects turns into null.
int StateIndex(int state)
{
  switch (state) {
  case Available:
    return 0;
  case Pressed:
    return 1;
  case Disabled:
    return 2;
  case MouseOver:
    return 3;
  default:
    return -1;
  }
}

void ForEachChild(IObject* container, auto f)
{
  auto* scene = dynamic_cast<Ulmara::Layout::CSceneObject*>(container);
  if (Ulmara::Layout::CLayout2D* layout = scene ? scene->GetLayout() : nullptr)
    for (int i = 0; i < layout->GetObjectCount(); ++i)
      f(layout->GetObject(i));
}

float ScreenAspect()
{
  // A height of 0 gives a square aspect of 1 instead of a division by zero.
  const float height = float(unsigned(Zarn::g_Device.backBufferHeight));
  return height > 0.0f ? float(unsigned(Zarn::g_Device.backBufferWidth)) / height : 1.0f;
}

} // namespace

void SetPlainText(IObject* object, const char* text)
{
  auto* textObject = dynamic_cast<Ulmara::Layout::CTextObject*>(object);
  if (!textObject)
    return;
  const Ulmara::Layout::ITextSource* source = textObject->GetTextSource();
  // Only a plain source can be compared; a source of another kind counts as different and is
  // replaced.
  const char* current = source && source->GetTypeID() == Ulmara::Layout::ITextSource::TYPE_PLAIN ? source->GetText() : nullptr;
  if (current && std::strcmp(current, text) == 0)
    return;
  textObject->SetTextSource(new Ulmara::Layout::CPlainText(text));
}

CButton::CButton(const char* name, IObject* container) : CButtonNode(name)
{
  m_iRequestedSetId = 0;
  m_stateParts.resize(4);
  // Holds no point until the first sprite grows it.
  SHitQuad initial;
  // Minimum and maximum start inverted, so the first sprite replaces both: one of size 0.4 by 0.2
  // centred at (0.2, 0.1) gives low (0, 0) and high (0.4, 0.2).
  initial.corners[0] = {99.0f, 99.0f};
  initial.corners[1] = {-99.0f, 99.0f};
  initial.corners[2] = {-99.0f, -99.0f};
  initial.corners[3] = {99.0f, -99.0f};
  initial.empty = true;
  m_hitQuads.push_back(initial);
  if (container)
    Build(container, {0.0f, 0.0f}, {1.0f, 1.0f});
}

CButton::~CButton()
{
  if (m_pRow)
    m_pRow->Forget(this);
}

void CButton::SetCallback(ButtonCallback* callback) { m_pCallback.reset(callback); }

std::vector<IObject*>* CButton::StateObjects(int setId, int state)
{
  const int index = StateIndex(state);
  if (setId < 0)
    setId = 0;
  if (index < 0 || size_t(setId) >= m_stateParts.size())
    return nullptr;
  return &m_stateParts[size_t(setId)][size_t(index)];
}

void CButton::GrowFirstQuad(IObject* sprite, const Vector2& offset)
{
  if (m_hitQuads.empty())
    return;
  const Vector2 at = sprite->GetPosition(), size = sprite->GetSize();
  const Vector2 centre{at.x + offset.x + m_position.x, at.y + offset.y + m_position.y};
  SHitQuad& quad = m_hitQuads.front();
  Vector2 low = quad.corners[0], high = quad.corners[2];
  low = {std::min(low.x, centre.x - size.x / 2), std::min(low.y, centre.y - size.y / 2)};
  high = {std::max(high.x, centre.x + size.x / 2), std::max(high.y, centre.y + size.y / 2)};
  quad.corners[0] = low;
  quad.corners[1] = {high.x, low.y};
  quad.corners[2] = high;
  quad.corners[3] = {low.x, high.y};
  quad.empty = false;
}

void CButton::AddLayoutObject(IObject* object)
{
  switch (object->GetTypeID()) {
  case Ulmara::Layout::OBJECT_DUMMY:
    if (GetPropertySelectionZone(object))
      AddSelectionZone(object, {0.0f, 0.0f}, {1.0f, 1.0f});
    return;
  case Ulmara::Layout::OBJECT_SPRITE2D: {
    // Sprites shape the hit area only until a selection zone is met. The first zone discards what
    // they grew, so it does not matter which of the two comes first in the layout.
    if (!m_pSelectionZone)
      GrowFirstQuad(object, {0.0f, 0.0f});
    const int state = StateBit(GetPropertyUIState(object));
    if (state == 0) {
      m_alwaysShown.push_back(object);
      return;
    }
    const int setId = std::max(GetPropertyUISetID(object), 0);
    if (size_t(setId) >= m_stateParts.size())
      m_stateParts.resize(size_t(setId) + 1);
    StateObjects(setId, state)->push_back(object);
    return;
  }
  case Ulmara::Layout::OBJECT_LAYOUT2D:
    if (std::strcmp(GetPropertyUIButtonPart(object), "Badge") == 0) {
      delete m_pBadge;
      m_pBadge = new CNewBadgeIcon(object);
      m_alwaysShown.push_back(object);
      return;
    }
    ForEachChild(object, [this](IObject* child) {
      child->SetVisible(false);
      AddLayoutObject(child);
    });
    return;
  case Ulmara::Layout::OBJECT_TEXT:
    m_pTitle = object;
    m_bTitlePresent = true;
    m_bTitleFollows = false;
    return;
  case Ulmara::Layout::OBJECT_EFFECT:
    m_effects.push_back(object);
    return;
  case Ulmara::Layout::OBJECT_SPINEANIM:
    m_spines.push_back(object);
    return;
  case Ulmara::Layout::OBJECT_SOUND:
    AddStateSound(object);
    return;
  default:
    return;
  }
}

void CButton::Build(IObject* container, const Vector2& position, const Vector2& scale)
{
  m_scale = scale;
  m_position = position;
  if (container) {
    m_pOwnObject = container;
    ForEachChild(container, [this](IObject* child) {
      child->SetVisible(false);
      AddLayoutObject(child);
    });
  }
  SelectSet(0);
}

// Touches just the list of the current set and state, so it must be called with false before
// either of them changes. In Hidden there is no list and nothing happens.
void CButton::SetSetVisible(bool visible)
{
  if (std::vector<IObject*>* objects = StateObjects(m_iRequestedSetId, m_state))
    for (IObject* object : *objects)
      object->SetVisible(visible);
}

void CButton::SelectSet(int id)
{
  SetSetVisible(false);
  m_iRequestedSetId = id;
  SetSetVisible(true);
}

// With remember, the state is stored as the one SetVisible(true) comes back to, even when nothing
// else changes. Unless forced, asking for the current state returns false and leaves the objects
// alone.
bool CButton::SetState(EButtonState state, bool force, bool remember, bool keep)
{
  m_bKeepEffectsWhenHidden = keep;
  if (remember)
    m_baseState = state;
  if (state == m_state && !force)
    return false;
  const bool wasHidden = m_state == Hidden;
  SetSetVisible(false);
  m_state = state;
  if (state != Hidden)
    SetSetVisible(true);
  m_bVisible = state != Hidden;
  if (m_pTitle)
    m_pTitle->SetVisible(m_bVisible);
  for (const std::vector<IObject*>* list : {&m_alwaysShown, &m_effects, &m_spines})
    for (IObject* object : *list)
      object->SetVisible(m_bVisible);
  // The row is repacked when the button appears or disappears, not on a change such as Available
  // to Pressed.
  if (m_pRow && wasHidden != (state == Hidden))
    m_pRow->Repack();
  return true;
}

// Hiding does not touch m_baseState: a button whose base is Disabled goes to Hidden and comes back
// Disabled.
void CButton::SetVisible(bool visible) { SetState(visible ? m_baseState : Hidden, true); }

bool CButton::HitTest(const Vector2& point)
{
  // The untouched initial quad spans -99 to 99 and would cover the whole screen, so it is skipped
  // until a sprite grows it.
  for (const SHitQuad& quad : m_hitQuads)
    if (!quad.empty && IsPointInQuad(point, quad.corners))
      return true;
  return false;
}

bool CButton::OnPointerDown(const Vector2& point)
{
  if (!m_bVisible || m_state == Hidden || !m_bInputEnabled || !HitTest(point))
    return false;
  if (m_state == Pressed)
    return false;
  // A disabled button still reports the press as taken, with its own sound, but keeps its state
  // and does not become g_pPressedButton.
  if (m_state == Disabled) {
    PlayStateSound(m_pDisabledSound, &m_disabledHandle);
    return true;
  }
  PlayStateSound(m_pPressedSound, &m_pressedHandle);
  SetState(Pressed);
  g_pPressedButton = this;
  return true;
}

bool CButton::OnPointerUp(const Vector2& point)
{
  if (!m_bVisible || m_state == Disabled || m_state == Hidden || !m_bInputEnabled)
    return false;
  if (g_pPressedButton == this)
    g_pPressedButton = nullptr;
  const bool hit = HitTest(point);
  if (m_state != Pressed)
    return false;
  if (!hit) {
    SetState(Available);
    return false;
  }
  if (!m_bKeepPressSound && Ulmara::g_pSoundModule && Ulmara::g_pSoundModule->IsPlaying(m_pressedHandle))
    if (ISoundLoader* loader = g_pGameData ? g_pGameData->GetSoundLoader() : nullptr)
      loader->StopUISound(m_pressedHandle);
  PlayStateSound(m_pAvailableSound, &m_availableHandle);
  // The state is reset before the callback or event, so a state that either of them sets, such as
  // Disabled, is not overwritten.
  SetState(Available);
  if (m_pCallback) {
    m_pCallback->Invoke();
  } else if (m_pDispatcher) {
    Ulmara::SEvent event{m_iEventId, m_pEventArg};
    m_pDispatcher->SendEvent(&event);
  }
  return true;
}

void CButton::Update(float seconds)
{
  if (!m_bVisible)
    return;
  for (IObject* object : m_spines)
    object->Tick(seconds);
  for (IObject* object : m_effects)
    object->Tick(seconds);
}

void CButton::ShowEffects(bool show)
{
  for (IObject* object : m_effects) {
    object->SetVisible(show);
    auto* effect = dynamic_cast<Ulmara::Layout::CEffectObject*>(object);
    Ulmara::MagicParticles::CEmitter* emitter = effect ? effect->GetEmitter() : nullptr;
    if (!emitter)
      continue;
    if (show) {
      emitter->SetLoopMode(1);
      emitter->Restart();
    } else {
      emitter->Stop();
    }
  }
}

void CButton::AddSelectionZone(IObject* zone, const Vector2& offset, const Vector2& scale)
{
  (void)scale;
  // The first zone throws away the sprite-grown quad; further zones add quads, and a hit in one of
  // them is enough.
  if (!m_pSelectionZone) {
    m_hitQuads.clear();
    m_pSelectionZone = zone;
  }
  const Vector2 size = zone->GetSize(), at = zone->GetPosition();
  const float angle = zone->GetAngle();
  const float c = std::cos(angle), s = std::sin(angle);
  const Vector2 half{size.x / 2, size.y / 2};
  const Vector2 corners[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
  SHitQuad quad;
  for (int i = 0; i < 4; ++i) {
    const Vector2& p = corners[i];
    // Rotates about the zone's centre, then moves to its place: at a quarter turn the corner
    // (-0.2, -0.1) becomes (0.1, -0.2) before the shift.
    quad.corners[i] = {p.x * c - p.y * s + at.x + offset.x + m_position.x,
                       p.x * s + p.y * c + at.y + offset.y + m_position.y};
  }
  m_hitQuads.push_back(quad);
}

void CButton::SetPosition(const Vector2& position)
{
  // The quads hold absolute corners with the old position included, so they shift by the
  // difference: going from (0.1, 0) to (0.3, 0.2) adds (0.2, 0.2).
  const Vector2 delta{position.x - m_position.x, position.y - m_position.y};
  for (SHitQuad& quad : m_hitQuads)
    for (Vector2& corner : quad.corners)
      corner = {corner.x + delta.x, corner.y + delta.y};
  m_position = position;
}

// The middle of the first quad's diagonal, which holds for a rotated zone too; the untouched
// initial quad gives (0, 0).
Vector2 CButton::GetCenter()
{
  if (m_hitQuads.empty())
    return {0.0f, 0.0f};
  const SHitQuad& quad = m_hitQuads.front();
  return {(quad.corners[0].x + quad.corners[2].x) / 2, (quad.corners[0].y + quad.corners[2].y) / 2};
}

void CButton::MoveTo(const Vector2& point)
{
  const Vector2 before = GetCenter();
  if (m_pOwnObject) {
    Vector2 correction{0.0f, 0.0f};
    // For a viewport anchor the edge's own coordinate is taken off the target: with an aspect of
    // 1.5 and a left anchor, x -1.0 becomes an offset of -1.0 + 1.5 = 0.5.
    if (m_pOwnObject->m_pAnchorType->GetValue() == IObject::ANCHOR_TYPE_VIEWPORT) {
      const int anchor = m_pOwnObject->m_pAnchor->GetValue();
      correction.x = anchor & IObject::ANCHOR_LEFT ? -ScreenAspect() : anchor & IObject::ANCHOR_RIGHT ? ScreenAspect() : 0.0f;
      correction.y = anchor & IObject::ANCHOR_TOP ? 1.0f : anchor & IObject::ANCHOR_BOTTOM ? -1.0f : 0.0f;
    }
    m_pOwnObject->SetOffset({point.x - correction.x, point.y - correction.y});
    m_pOwnObject->UpdateTransform();
  }
  const Vector2 delta{m_position.x + point.x - before.x, m_position.y + point.y - before.y};
  for (SHitQuad& quad : m_hitQuads)
    for (Vector2& corner : quad.corners)
      corner = {corner.x + delta.x, corner.y + delta.y};
}

} // namespace Ovenfly
