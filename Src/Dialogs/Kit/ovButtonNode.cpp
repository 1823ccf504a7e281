/*
 * Turns a layout container into a button with its own render-data arrays. Build sorts the
 * container's children through AddLayoutObject into sets, effects, spines, sounds and a selection
 * zone, then makes arrays for each state of each set. SelectSet picks the set and SetState its
 * current block, which is what RenderAt draws, while hit tests use the zone and the Available
 * sprites whatever the state. The pointer methods drive SetState and share the hovered and pressed
 * button with other buttons through two globals. State arrays are owned through their blocks; the
 * set's list and m_allArrays hold the same pointers, so deleting one means removing it from those
 * lists too.
 */
#include "Src/Dialogs/Kit/ovButtonNode.h"

#include <algorithm>
#include <cstring>

#include "Framework/Core/Application/ulApplication.h"
#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Resources/Effect/ulMagicEffectFile.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/Particles/Particles.h"
#include "Src/Dialogs/Kit/ovBadgeIcon.h"
#include "Src/Dialogs/Kit/ovDummyDataArray.h"
#include "Src/Dialogs/Kit/ovEffectDataArray.h"
#include "Src/Dialogs/Kit/ovSpineDataArray.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovLayoutProperties.h"

namespace Ovenfly {
namespace {

using Ulmara::MagicParticles::CEmitter;

// The next link is read after the call, so f may delete the payload but must not remove the
// visited node from this list.
template <class T>
void ForEach(const Ulmara::CList<T>& list, auto f)
{
  for (auto* node = list.head; node; node = node->next)
    f(node->payload);
}

template <class T>
void ButtonNodeDeleteAll(Ulmara::CList<T*>& list)
{
  ForEach(list, [](T* item) { delete item; });
  list.Clear();
}

// Walks the capacity rather than the count, so slots without an element are skipped by the null
// test.
template <class TArray, class F>
void ButtonNodeForEachElement(const Ulmara::CList<TArray*>& list, F f)
{
  ForEach(list, [&](TArray* array) {
    for (int i = 0; i < array->m_iCapacity; ++i)
      if (auto* element = array->GetElement(i))
        f(*element);
  });
}

// An unknown name gives 0, which matches no mask, so PlayEffects never starts such an effect.
int EffectEventBit(const char* name)
{
  static const struct {
    const char* name;
    int bit;
  } kEvents[] = {{"OnClick", OnClick},
                 {"OnHover", OnHover},
                 {"OnRelease", OnRelease},
                 {"WhileActive", WhileActive},
                 {"Background", Background}};
  for (const auto& event : kEvents)
    if (std::strcmp(name, event.name) == 0)
      return event.bit;
  return 0;
}

ISoundLoader* SoundLoader() { return g_pGameData ? g_pGameData->GetSoundLoader() : nullptr; }

// Can be null when there is neither an application nor game data, which is why OnPointerUp tests
// the dispatcher before sending.
Ulmara::CEventDispatcher* FrameworkDispatcher()
{
  if (Ulmara::CApplication* app = Ulmara::CApplication::GetInstance())
    return app->GetDispatcher();
  return g_pGameData ? g_pGameData->GetDispatcher() : nullptr;
}

// Takes corner 0 as the low end and corner 2 as the high end of the quad; the other two corners
// are not looked at.
void GrowOver(const Vector2 corners[4], float& minX, float& minY, float& maxX, float& maxY)
{
  minX = std::min(minX, corners[0].x);
  minY = std::min(minY, corners[0].y);
  maxX = std::max(maxX, corners[2].x);
  maxY = std::max(maxY, corners[2].y);
}

} // namespace

// Returns 0 for a name that is no state. Callers rely on that: a picture with 0 belongs to all
// states, and a sound with 0 is dropped.
int StateBit(const char* name)
{
  static const struct {
    const char* name;
    int bit;
  } kStates[] = {{"Available", Available}, {"Pressed", Pressed}, {"Disabled", Disabled}, {"MouseOver", MouseOver}};
  for (const auto& state : kStates)
    if (std::strcmp(name, state.name) == 0)
      return state.bit;
  return 0;
}

CButtonNode::CButtonNode(const char* name) : m_pDispatcher(FrameworkDispatcher()), m_name(name)
{
  if (Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance())
    m_pSystemFont = manager->FindResource("Font:System.Fonts.DejaVuSansMono");
}

CButtonNode::~CButtonNode()
{
  // Must come before the sets are deleted, because it reaches the arrays through their blocks.
  ClearSets();
  ForEach(m_sets, [](SButtonSet* set) { delete set; });
  m_sets.Clear();
  ButtonNodeDeleteAll(m_eventEffects);
  ButtonNodeDeleteAll(m_backgroundEffects);
  ButtonNodeDeleteAll(m_idleSpines);
  // Other buttons read these globals during pointer moves, so a deleted button must not stay in
  // them.
  if (g_pHoveredButton == this)
    g_pHoveredButton = nullptr;
  if (g_pPressedButton == this)
    g_pPressedButton = nullptr;
  delete m_pBadge;
  if (auto* title = dynamic_cast<Ulmara::Layout::CTextObject*>(m_pTitle))
    title->SetCachedGeometry(nullptr);
  if (m_pOwnArray) {
    // The children are the button's own arrays, already deleted above; with ownership left on they
    // would be deleted a second time.
    m_pOwnArray->m_bOwnsChildren = false;
    delete m_pOwnArray;
  }
}

template <class F>
void CButtonNode::ForEachEffect(F f)
{
  ButtonNodeForEachElement(m_eventEffects, f);
  ButtonNodeForEachElement(m_backgroundEffects, f);
}

// A null or non-sound object plays nothing, so callers can pass a state sound that was never set.
// The out handle may be null when nobody needs to stop the sound later.
void CButtonNode::PlayStateSound(IObject* sound, Ulmara::SSoundHandle* out)
{
  auto* object = dynamic_cast<Ulmara::Layout::CSoundObject*>(sound);
  if (ISoundLoader* loader = object ? SoundLoader() : nullptr)
    loader->PlaySoundObject(object, out, 1);
}

bool CButtonNode::HitTest(const Vector2& point)
{
  // Zones and sprites keep their undrawn places, so the draw offset is taken off the point: with
  // an offset of (0.5, 0), a tap at (0.7, 0.1) is tested at (0.2, 0.1).
  const Vector2 p{point.x - m_drawOffset.x, point.y - m_drawOffset.y};
  if (auto* zone = static_cast<CDummyDataArray*>(m_pHitZone))
    for (int i = 0; i < zone->m_iCount; ++i)
      if (IsPointInQuad(p, zone->GetElement(i)->corners))
        return true;
  if (!m_pCurrentSet)
    return false;
  bool hit = false;
  // A zone adds to the sprites instead of replacing them. The Available pictures are used in each
  // state, so the hit area does not change when a pressed or hover picture has another size.
  ForEach(m_pCurrentSet->blocks[0].arrays, [&](CRenderDataArray* array) {
    if (array->m_iObjectKind != 1)
      return;
    auto* sprites = static_cast<CSpriteDataArray*>(array);
    for (int i = 0; i < sprites->m_iCount && !hit; ++i)
      hit = IsPointInQuad(p, sprites->GetElement(i)->corners);
  });
  return hit;
}

bool CButtonNode::OnPointerDown(const Vector2& point)
{
  if (!m_bVisible || m_state == Hidden || !m_bInputEnabled || !HitTest(point))
    return false;
  if (m_state == Disabled) {
    PlayStateSound(m_pDisabledSound, nullptr);
    PlayEffects(OnClick, false);
    return true;
  }
  // In mode 2 a release leaves the button Pressed, so a further press has to be accepted here: it
  // replays the effects without the press sound or a state change.
  if (m_iPressMode == 2 && m_state == Pressed) {
    PlayEffects(OnClick, false);
    g_pPressedButton = this;
    return true;
  }
  SetState(Pressed);
  PlayStateSound(m_pPressedSound, &m_pressedHandle);
  PlayEffects(OnClick, false);
  g_pPressedButton = this;
  return true;
}

bool CButtonNode::OnPointerMove(const Vector2& point)
{
  // A pressed button ignores moves, so dragging off it keeps the Pressed look until the release
  // decides.
  if (!m_bVisible || m_state == Hidden || m_state == Pressed || !m_bInputEnabled)
    return false;
  m_bLastHit = HitTest(point);
  // The hover sound plays once per entry: it is disarmed when played and armed again when the
  // pointer leaves, also while the button is disabled.
  if (!m_bLastHit)
    m_bHoverSoundArmed = true;
  if (m_state == Disabled)
    return m_bLastHit;
  if (!m_bLastHit) {
    SetState(m_baseState);
    return false;
  }
  // While some button is held down, the ones the pointer passes over neither change their look nor
  // play hover sounds or effects.
  if (!g_pPressedButton) {
    if (m_bHoverSoundArmed && m_pMouseOverSound) {
      PlayStateSound(m_pMouseOverSound, nullptr);
      m_bHoverSoundArmed = false;
    }
    SetState(MouseOver);
    PlayEffects(OnHover, false);
  }
  // The global is not cleared when the pointer leaves, so the earlier button may have left
  // MouseOver long ago; it is put back to its base state only if it still shows the hover look.
  CButtonNode* other = g_pHoveredButton;
  if (other && other != this && other->IsVisible() && other->m_state == MouseOver)
    other->SetState(other->m_baseState);
  g_pHoveredButton = this;
  return true;
}

bool CButtonNode::OnPointerUp(const Vector2& point)
{
  if (!m_bVisible || m_state == Disabled || m_state == Hidden || !m_bInputEnabled)
    return false;
  const bool hit = HitTest(point);
  bool clicked = false;
  if (hit && m_state == Pressed) {
    PlayEffects(OnRelease, false);
    if (!m_bKeepPressSound && Ulmara::g_pSoundModule && Ulmara::g_pSoundModule->IsPlaying(m_pressedHandle))
      if (ISoundLoader* loader = SoundLoader())
        loader->StopUISound(m_pressedHandle);
    // Reset before the event goes out, so the receiver finds the button released and a state it
    // sets is not overwritten by this step.
    if (m_iPressMode == 1)
      SetState(Available);
    if (m_pDispatcher) {
      Ulmara::SEvent event{m_iEventId, m_pEventArg};
      // The button must still exist when this returns, because its sounds, state and press mode
      // are used afterwards.
      m_pDispatcher->SendEvent(&event);
    }
    PlayStateSound(m_pAvailableSound, nullptr);
    clicked = true;
  }
  // The click may have changed the state; the pointer kind decides the rest.
  if (hit && m_iPressMode == 1 && m_state != Disabled && m_state != Hidden && m_bInputEnabled)
    SetState(g_bMouseInput ? MouseOver : Available);
  else if (!hit && m_iPressMode == 1)
    SetState(m_baseState);
  // Cleared for a release outside the button as well; otherwise hovering would stay blocked for
  // the other buttons.
  if (g_pPressedButton == this)
    g_pPressedButton = nullptr;
  return clicked;
}

// Sorts one object by type. Sprites, and texts that are not the title, fall through to the end and
// become state pictures; the other types handled here return earlier and never enter a set.
void CButtonNode::AddLayoutObject(IObject* object)
{
  const char* part = GetPropertyUIButtonPart(object);
  const int kind = object->GetTypeID();
  switch (kind) {
  case Ulmara::Layout::OBJECT_DUMMY:
    if (GetPropertySelectionZone(object))
      m_pSelectionZone = object;
    return;
  case Ulmara::Layout::OBJECT_TEXT:
    if (std::strcmp(part, "Title") == 0) {
      m_pTitle = object;
      m_bTitlePresent = m_bTitleFollows = true;
      return;
    }
    break;
  case Ulmara::Layout::OBJECT_EFFECT: {
    auto* array = new CEffectDataArray(1);
    // An idle effect starts looping at once and needs no pointer event, unlike the others, which
    // wait for PlayEffects or are background effects.
    if (std::strcmp(part, "IdleEffect") == 0) {
      array->AddElementFromRecord({object, 0.0f, 0.0f, m_scale.x, m_scale.y, WhileActive, 0, -1});
      m_eventEffects.PushBack(array);
      if (CEmitter* emitter = array->GetElement(0)->emitter) {
        emitter->Restart();
        emitter->SetLoopMode(1);
      }
      return;
    }
    const int bit = EffectEventBit(GetPropertyUIButtonEvent(object));
    array->SetPosition(m_position);
    array->AddElement(object, bit, 0, -1);
    // Kept apart from the event effects because RenderAt draws this list beneath the button's
    // picture and the other one above it.
    if (bit == Background) {
      m_backgroundEffects.PushBack(array);
      return;
    }
    m_eventEffects.PushBack(array);
    ButtonNodeForEachElement(m_eventEffects, [](SEffectElement& element) { element.visible = false; });
    return;
  }
  case Ulmara::Layout::OBJECT_LAYOUT2D: {
    // A nested scene is opened child by child: its objects take their own
    // states, sets and zones, under the button's scale times the scene's.
    const Vector2 sceneScale = object->GetScale();
    m_scale = {m_scale.x * sceneScale.x, m_scale.y * sceneScale.y};
    if (Ulmara::Layout::CLayout2D* layout = static_cast<Ulmara::Layout::CSceneObject*>(object)->GetLayout())
      for (int i = 0; i < layout->GetObjectCount(); ++i) {
        IObject* child = layout->GetObject(i);
        child->SetVisible(false);
        AddLayoutObject(child);
      }
    return;
  }
  case Ulmara::Layout::OBJECT_SOUND:
    AddStateSound(object);
    return;
  case Ulmara::Layout::OBJECT_SPINEANIM:
    if (std::strcmp(part, "IdleSpineAnim") == 0) {
      auto* array = new CSpineDataArray(1);
      array->AddElementFromRecord({object, 0.0f, 0.0f, m_scale.x, m_scale.y, WhileActive, 0, -1});
      m_idleSpines.PushBack(array);
      if (Ulmara::CSpineAnimation* animation = array->GetElement(0)->animation) {
        animation->SetAnimation("animation", true, 0);
        animation->Update(0.001f);
      }
    }
    return;
  default:
    break;
  }
  SButtonSet& set = SetOf(GetPropertyUISetID(object));
  const int bit = StateBit(GetPropertyUIState(object));
  // A picture without a state goes into each block, in layout order. A plain frame followed by a
  // "Pressed" glow puts both into the Pressed block and the frame alone into the other three.
  for (SStateBlock& block : set.blocks)
    if (bit == 0 || block.state == bit)
      block.objects.PushBack(object);
}

// Finds the set or appends a new one, so the list keeps the order in which ids first appear;
// SelectSet falls back to its head.
CButtonNode::SButtonSet& CButtonNode::SetOf(int id)
{
  SButtonSet* set = nullptr;
  ForEach(m_sets, [&](SButtonSet* s) {
    if (!set && s->id == id)
      set = s;
  });
  if (!set) {
    set = new SButtonSet();
    set->id = id;
    m_sets.PushBack(set);
  }
  return *set;
}

// A later sound for the same state replaces the earlier one.
void CButtonNode::AddStateSound(IObject* sound)
{
  if (sound->GetTypeID() != Ulmara::Layout::OBJECT_SOUND)
    return;
  switch (StateBit(GetPropertyUIState(sound))) {
  case Pressed:
    m_pPressedSound = sound;
    break;
  case MouseOver:
    m_pMouseOverSound = sound;
    break;
  case Available:
    m_pAvailableSound = sound;
    break;
  case Disabled:
    m_pDisabledSound = sound;
    break;
  default:
    break;
  }
}

void CButtonNode::RenderArray(CRenderDataArray* array, const Vector2& offset)
{
  switch (array->m_iObjectKind) {
  case 1: {
    auto* sprites = static_cast<CSpriteDataArray*>(array);
    for (int i = 0; i < sprites->m_iCount; ++i) {
      SSpriteElement& element = *sprites->GetElement(i);
      // The flag decides whether the sprite follows the offset or is drawn where it stands;
      // SetSpritesDrawnAtOffset and SetSpritesDrawnInPlace switch it.
      if (element.geometryChanged)
        SSpriteElement::RenderAt(element, offset);
      else
        RenderSpriteElement(element);
    }
    return;
  }
  case 3:
    ForEach(array->m_children, [&](CRenderDataArray* child) { RenderArray(child, offset); });
    return;
  case 4: {
    auto* texts = static_cast<CTextDataArray*>(array);
    for (int i = 0; i < texts->m_iCount; ++i) {
      STextElement& element = *texts->GetElement(i);
      const Vector2 at = element.position;
      element.position = {at.x + offset.x, at.y + offset.y};
      RenderTextElement(element, false);
      // Put back after drawing, or the offset would add up from frame to frame.
      element.position = at;
    }
    return;
  }
  default:
    return;
  }
}

// Draws from back to front: background effects, the current state's arrays, the title, event
// effects, idle spines. A hidden button still draws its effects and spines when SetState was
// called with keep.
void CButtonNode::RenderAt(const Vector2& offset)
{
  const bool shown = m_state != Hidden && m_bVisible;
  if (!shown && !m_bKeepEffectsWhenHidden)
    return;
  const auto drawEffect = [](SEffectElement& element, int alwaysBits, bool running) {
    if (!(element.visible || (element.id & alwaysBits)) || !element.object || !element.emitter)
      return;
    // Background effects are drawn until they have fully stopped, so they can fade out; event
    // effects are drawn only while playing.
    if (running ? element.emitter->m_iState == CEmitter::kPlaying : element.emitter->m_iState != CEmitter::kStopped)
      RenderEffectElement(element);
  };
  ButtonNodeForEachElement(m_backgroundEffects, [&](SEffectElement& element) { drawEffect(element, Background, false); });
  if (shown && m_pCurrentSet && m_pCurrentSet->current) {
    ForEach(m_pCurrentSet->current->arrays, [&](CRenderDataArray* array) { RenderArray(array, offset); });
    RenderTitle();
  }
  ButtonNodeForEachElement(m_eventEffects, [&](SEffectElement& element) { drawEffect(element, OnRelease | OnClick, true); });
  ButtonNodeForEachElement(m_idleSpines, RenderSpineElement);
}

void CButtonNode::RenderTitle()
{
  if (!m_pTitle)
    return;
  STextElement element;
  element.object = m_pTitle;
  // The element is made anew for each draw, so a following title picks up the latest position and
  // scale; another title keeps the element's defaults.
  if (m_bTitleFollows) {
    element.position = m_position;
    element.scale = m_scale;
  }
  RenderTextElement(element);
}

void CButtonNode::Update(float seconds)
{
  // Only the Hidden state halts the animations; after SetVisible(false) they go on advancing.
  if (m_state == Hidden)
    return;
  ForEachEffect([&](SEffectElement& element) {
    if (element.emitter && element.emitter->m_iState != CEmitter::kStopped)
      element.emitter->Update(seconds);
  });
  ButtonNodeForEachElement(m_idleSpines, [&](SSpineElement& element) {
    if (element.animation)
      element.animation->Update(seconds);
  });
}

void CButtonNode::Build(IObject* container, const Vector2& position, const Vector2& scale)
{
  m_scale = scale;
  m_position = position;
  // The nested layout's objects already stand where their container is, so
  // their pictures are placed relative to it, not offset by it twice.
  const Vector2 placed = container ? container->GetPosition() : Vector2{0.0f, 0.0f};
  // With the container at x 0.4, position 0.4 and scale 0.5, the origin is 0.4 - 0.5 * 0.4 = 0.2.
  // A sprite at x 0.5 then lands at 0.2 + 0.5 * 0.5 = 0.45, half its former distance of 0.1 from
  // the container.
  m_elementOrigin = {position.x - scale.x * placed.x, position.y - scale.y * placed.y};
  auto* scene = dynamic_cast<Ulmara::Layout::CSceneObject*>(container);
  if (Ulmara::Layout::CLayout2D* layout = scene ? scene->GetLayout() : nullptr)
    for (int i = 0; i < layout->GetObjectCount(); ++i) {
      IObject* child = layout->GetObject(i);
      child->SetVisible(false);
      AddLayoutObject(child);
    }
  // Drops the arrays and hit zone of an earlier build. It has to precede the zone step below,
  // since it deletes the zone as well.
  ClearSets();
  ForEach(m_sets, [&](SButtonSet* set) { BuildSet(*set); });
  if (m_pSelectionZone)
    AddSelectionZone(m_pSelectionZone, m_elementOrigin, scale);
  // Choosing the set must follow the building, so that its arrays exist to be shown, and precede
  // the hit box, which reads the current set.
  SelectSet(0);
  RecalculateHitBox();
}

void CButtonNode::Rebuild()
{
  if (!m_pOwnObject)
    return;
  Build(m_pOwnObject, m_pOwnObject->GetPosition(), m_pOwnObject->GetScale());
  // Build has deleted the hit zone together with these extra zones, so they are joined to the new
  // one.
  ForEach(m_extraZones, [&](IObject* zone) { AddSelectionZone(zone, {0.0f, 0.0f}, {1.0f, 1.0f}); });
}

// A zone array is made for a fixed number of elements, so adding one rebuilds it: with two zones
// held, their records are copied, the old array is deleted and a new one of three is made.
void CButtonNode::AddSelectionZone(IObject* zone, const Vector2& position, const Vector2& scale)
{
  std::vector<SRenderElement> elements;
  if (auto* old = static_cast<CDummyDataArray*>(m_pHitZone)) {
    for (int i = 0; i < old->m_iCount; ++i) {
      const SDummyElement& e = *old->GetElement(i);
      // The element keeps what it was made from: its object at its base place.
      elements.push_back({e.object, e.position.x, e.position.y, e.scale.x, e.scale.y, 0, 0, -1});
    }
    // Taken off the list before the delete, or later placing would run over a dead pointer.
    m_allArrays.Remove(m_pHitZone);
    delete m_pHitZone;
  }
  elements.push_back({zone, position.x, position.y, scale.x, scale.y, 0, 0, -1});
  m_pHitZone = CreateRenderArray(elements, 0);
  m_allArrays.PushBack(m_pHitZone);
  RecalculateHitBox();
}

void CButtonNode::SelectSet(int id)
{
  m_iRequestedSetId = id;
  if (!m_sets.head)
    return;
  // Hides the old set while m_pCurrentSet still points to it.
  SetSetVisible(false);
  SButtonSet* found = nullptr;
  ForEach(m_sets, [&](SButtonSet* set) {
    if (!found && set->id == id)
      found = set;
  });
  if (found) {
    m_pCurrentSet = found;
    // Forced, because the state itself is unchanged but the new set still needs its current block
    // chosen and shown.
    SetState(m_state, true, false, false);
    return;
  }
  // An unknown id falls back to the first set and takes over its id. This lets Build ask for set 0
  // even when the only set has the id -1.
  m_pCurrentSet = m_sets.head->payload;
  m_iRequestedSetId = m_pCurrentSet->id;
  SetState(m_state, true, false, false);
  SetSetVisible(true);
}

void CButtonNode::BuildStateArrays(SStateBlock& block, Ulmara::CList<CRenderDataArray*>& setArrays, int setId)
{
  std::vector<SRenderElement> list;
  ForEach(block.objects, [&](IObject* object) { CollectElements(object, m_elementOrigin, m_scale, list, block.state, setId); });
  size_t start = 0;
  while (start < list.size()) {
    const int kind = list[start].object->GetTypeID();
    size_t end = start + 1;
    // Neighbours of one type share an array and runs are never merged across another type, which
    // keeps the drawing order: sprite, sprite, text, sprite gives arrays of 2, 1 and 1.
    while (kind != 3 && end < list.size() && list[end].object->GetTypeID() == kind)
      ++end;
    if (kind == 1 || kind == 4 || kind == 6) {
      const std::vector<SRenderElement> run(list.begin() + start, list.begin() + end);
      if (CRenderDataArray* array = CreateRenderArray(run, kind)) {
        array->m_iLayer = setId;
        array->SetVisible(false);
        // One array enters three lists: the block's for drawing, the set's for flags and sprite
        // modes, and the button's for placing. ClearSets deletes it once, through the block.
        block.arrays.PushBack(array);
        setArrays.PushBack(array);
        m_allArrays.PushBack(array);
      }
    }
    start = end;
  }
}

void CButtonNode::BuildSet(SButtonSet& set)
{
  // This is Available, Disabled, MouseOver, Pressed; it fixes the order in m_allArrays and so the
  // child order in CreateRenderData.
  for (int index : {0, 2, 3, 1})
    BuildStateArrays(set.blocks[index], set.arrays, set.id);
}

bool CButtonNode::SetState(EButtonState state, bool force, bool remember, bool keep)
{
  m_bKeepEffectsWhenHidden = keep;
  if (remember)
    m_baseState = state;
  if (state == m_state && !force)
    return false;
  m_state = state;
  // Still acts on the old block, because current has not been switched yet; the second call below
  // shows the new one.
  SetSetVisible(false);
  if (m_pCurrentSet)
    switch (state) {
    case Available:
      m_pCurrentSet->current = &m_pCurrentSet->blocks[0];
      break;
    case Pressed:
      m_pCurrentSet->current = &m_pCurrentSet->blocks[1];
      break;
    case Disabled:
      m_pCurrentSet->current = &m_pCurrentSet->blocks[2];
      break;
    case MouseOver:
      m_pCurrentSet->current = &m_pCurrentSet->blocks[3];
      break;
    case Hidden:
      m_pCurrentSet->current = nullptr;
      break;
    }
  SetSetVisible(true);
  return true;
}

void CButtonNode::SetSetVisible(bool visible)
{
  if (!m_pCurrentSet || !m_pCurrentSet->current)
    return;
  ForEach(m_pCurrentSet->current->arrays, [&](CRenderDataArray* array) { array->SetVisible(visible); });
  ForEach(m_pCurrentSet->current->objects, [&](IObject* object) { object->SetVisible(visible); });
}

// Moves the effects, spines and hit zone; the set's pictures are not moved here. The hit box is
// recomputed last because the zone's corners have changed.
void CButtonNode::SetPosition(const Vector2& position)
{
  m_position = position;
  const auto place = [&](CRenderDataArray* array) {
    array->ApplyParentTransform(position, {1.0f, 1.0f}, {0.0f, 0.0f}, 0.0f);
  };
  ForEach(m_eventEffects, place);
  ForEach(m_backgroundEffects, place);
  ForEach(m_idleSpines, place);
  if (m_pHitZone)
    place(m_pHitZone);
  RecalculateHitBox();
}

void CButtonNode::SetOrigin(const Vector2& point) { m_drawOffset = {point.x - m_position.x, point.y - m_position.y}; }

void CButtonNode::SetVisible(bool visible)
{
  if (m_pOwnObject)
    m_pOwnObject->SetVisible(visible);
  if (m_pOwnArray)
    m_pOwnArray->m_bVisible = visible;
  m_bVisible = visible;
}

// Without a zone or sprites the box is still 99 to -99, whose middle is (0, 0).
Vector2 CButtonNode::GetCenter()
{
  return {(m_fHitMinX + m_fHitMaxX) * 0.5f, (m_fHitMinY + m_fHitMaxY) * 0.5f};
}

void CButtonNode::CollectElements(IObject* object, const Vector2& position, const Vector2& scale,
                                  std::vector<SRenderElement>& list, int stateBit, int setId)
{
  switch (object->GetTypeID()) {
  case Ulmara::Layout::OBJECT_SPRITE2D:
  case Ulmara::Layout::OBJECT_TEXT:
  case Ulmara::Layout::OBJECT_EFFECT:
    list.push_back({object, position.x, position.y, scale.x, scale.y, stateBit, 0, setId});
    return;
  case Ulmara::Layout::OBJECT_LAYOUT2D: {
    auto* scene = static_cast<Ulmara::Layout::CSceneObject*>(object);
    Ulmara::Layout::CLayout2D* layout = scene->GetLayout();
    if (!layout)
      return;
    const Vector2 at = scene->GetPosition();
    const Vector2 own = scene->GetScale();
    // The parent's scale applies to the scene's place and size: under position 1 and scale 2, a
    // scene at 0.5 with scale 0.5 puts its children at 1 + 0.5 * 2 = 2 with scale 1.
    const Vector2 childPosition{position.x + at.x * scale.x, position.y + at.y * scale.y};
    const Vector2 childScale{own.x * scale.x, own.y * scale.y};
    for (int i = 0; i < layout->GetObjectCount(); ++i)
      CollectElements(layout->GetObject(i), childPosition, childScale, list, stateBit, setId);
    return;
  }
  default:
    return;
  }
}

// The caller must supply a valid record pointer for each object of the container's layout; no
// count is passed to check against.
void CButtonNode::ReadChildStates(SChildStateRecord** records, IObject* container)
{
  auto* scene = dynamic_cast<Ulmara::Layout::CSceneObject*>(container);
  Ulmara::Layout::CLayout2D* layout = scene ? scene->GetLayout() : nullptr;
  for (int i = 0; layout && i < layout->GetObjectCount(); ++i) {
    IObject* child = layout->GetObject(i);
    *records[i] = {StateBit(GetPropertyUIState(child)), 0, GetPropertyUISetID(child)};
  }
}

// Deletes the arrays but keeps the sets and their object lists, from which BuildSet can make
// arrays again.
void CButtonNode::ClearSets()
{
  ForEach(m_sets, [&](SButtonSet* set) {
    for (SStateBlock& block : set->blocks) {
      ForEach(block.arrays, [&](CRenderDataArray* array) {
        m_allArrays.Remove(array);
        set->arrays.Remove(array);
        delete array;
      });
      block.arrays.Clear();
    }
  });
  if (m_pHitZone) {
    m_allArrays.Remove(m_pHitZone);
    delete m_pHitZone;
    m_pHitZone = nullptr;
  }
}

// The run must not be empty, as its first element supplies the array's object. The array starts
// hidden until SetSetVisible shows it.
CRenderDataArray* CButtonNode::CreateRenderArray(const std::vector<SRenderElement>& run, int kind)
{
  if (kind != 0 && kind != 1 && kind != 4 && kind != 6)
    return nullptr;
  CRenderDataArray* array = CreateRenderDataArray(kind, int(run.size()), run.front().object, 0, 0, -1, {});
  array->SetVisible(false);
  for (const SRenderElement& element : run)
    array->AddElementFromRecord(element);
  return array;
}

// Returns false and leaves the point untouched when neither place is hit, for instance when the
// middle of two separate zones falls into the gap between them.
bool CButtonNode::GetTapPoint(Vector2& point)
{
  // The centre is kept in the button's own frame by some buttons and on
  // screen by others; the hit test tells which.
  const Vector2 center = GetCenter();
  for (const Vector2 candidate : {center, Vector2{center.x + m_drawOffset.x, center.y + m_drawOffset.y}})
    if (HitTest(candidate)) {
      point = candidate;
      return true;
    }
  return false;
}

void CButtonNode::RecalculateHitBox()
{
  // Starts inverted so that the first quad sets the limits. The box spans the zones and the
  // Available sprites together.
  m_fHitMinX = m_fHitMinY = 99.0f;
  m_fHitMaxX = m_fHitMaxY = -99.0f;
  if (auto* zone = static_cast<CDummyDataArray*>(m_pHitZone))
    for (int i = 0; i < zone->m_iCount; ++i)
      GrowOver(zone->GetElement(i)->corners, m_fHitMinX, m_fHitMinY, m_fHitMaxX, m_fHitMaxY);
  if (!m_pCurrentSet)
    return;
  ForEach(m_pCurrentSet->blocks[0].arrays, [&](CRenderDataArray* array) {
    if (array->m_iObjectKind != 1)
      return;
    auto* sprites = static_cast<CSpriteDataArray*>(array);
    for (int i = 0; i < sprites->m_iCount; ++i)
      GrowOver(sprites->GetElement(i)->corners, m_fHitMinX, m_fHitMinY, m_fHitMaxX, m_fHitMaxY);
  });
}

void CButtonNode::PlayEffects(int mask, bool loop)
{
  ButtonNodeForEachElement(m_eventEffects, [&](SEffectElement& element) {
    if (!(element.id & mask))
      return;
    element.visible = true;
    CEmitter* emitter = element.emitter;
    if (!emitter)
      return;
    emitter->SetPosition({m_position.x, m_position.y}, false);
    // An emitter told to stop is still winding down; the interrupt is lifted first so that it can
    // run again.
    if (emitter->m_iState == CEmitter::kStopping)
      Platform::Particles::Magic_SetInterrupt(emitter->m_iHandle, false);
    Platform::Particles::Magic_EmitterToInterval1(emitter->m_iHandle);
    // The platform call above bypasses the emitter object, so its state is set by hand; RenderAt
    // skips event effects that are not kPlaying.
    emitter->m_iState = CEmitter::kPlaying;
    emitter->SetLoopMode(loop ? 1 : 0);
  });
}

// Stops background effects too, and at once: with kStopped set, neither Update nor RenderAt
// touches them any more.
void CButtonNode::StopEffects()
{
  ForEachEffect([](SEffectElement& element) {
    if (!element.emitter)
      return;
    element.emitter->m_iState = CEmitter::kStopped;
    Platform::Particles::Magic_Stop(element.emitter->m_iHandle);
  });
}

void CButtonNode::ForEachPlacedArray(const std::function<void(CRenderDataArray*)>& f)
{
  ForEach(m_allArrays, f);
  ForEach(m_eventEffects, f);
  ForEach(m_backgroundEffects, f);
  ForEach(m_idleSpines, f);
}

void CButtonNode::ApplyOffset(const Vector2& offset)
{
  ForEachPlacedArray(
      [&](CRenderDataArray* array) { array->ApplyParentTransform(offset, {1.0f, 1.0f}, {0.0f, 0.0f}, 0.0f); });
}

// The hit zone is in the all-arrays list.
void CButtonNode::PlaceAllAt(const Vector2& position)
{
  ForEachPlacedArray([&](CRenderDataArray* array) { array->PlaceAt(position, {1.0f, 1.0f}, {0.0f, 0.0f}, 0.0f); });
}

void CButtonNode::SetChildElementsFlag(int value)
{
  ForEach(m_sets, [&](SButtonSet* set) { ForEach(set->arrays, [&](CRenderDataArray* array) { array->SetFlagsAll(value); }); });
}

void CButtonNode::SetSpritesDrawnInPlace()
{
  ForEachSetSprite([](SSpriteElement& element) {
    element.geometryChanged = false;
    element.drawnGeometryChanged = true;
  });
}

void CButtonNode::SetSpritesDrawnAtOffset()
{
  ForEachSetSprite([](SSpriteElement& element) { element.geometryChanged = element.drawnGeometryChanged = true; });
}

void CButtonNode::ForEachSetSprite(const std::function<void(SSpriteElement&)>& f)
{
  ForEach(m_sets, [&](SButtonSet* set) {
    ForEach(set->arrays, [&](CRenderDataArray* array) {
      if (array->m_iObjectKind != 1)
        return;
      auto* sprites = static_cast<CSpriteDataArray*>(array);
      // Set arrays are created for exactly the run they are filled with, so the capacity holds no
      // empty slots and elements are used without a null test.
      for (int i = 0; i < sprites->m_iCapacity; ++i)
        f(*sprites->GetElement(i));
    });
  });
}

// The button keeps ownership of the returned array: the next call or the destructor deletes it, so
// the caller must neither delete it nor hold it across another call.
CRenderDataArray* CButtonNode::CreateRenderData(IObject* object, int id, int flags, int layer,
                                                const SRenderTransform& transform)
{
  if (m_pOwnArray) {
    m_pOwnArray->m_bOwnsChildren = false;
    delete m_pOwnArray;
  }
  const SRenderTransform& t = transform;
  m_pOwnArray = new CRenderDataArray(object, id, flags, layer, t.x, t.y, t.scaleX, t.scaleY, t.angle, t.pivotX,
                                     t.pivotY);
  // The wrapper only groups the arrays, which stay owned by the button's own lists.
  m_pOwnArray->m_bOwnsChildren = false;
  const auto add = [&](CRenderDataArray* array) {
    array->StoreTransform(transform);
    array->UpdateFromLayout();
    m_pOwnArray->AddChild(array);
  };
  ForEachPlacedArray(add);
  return m_pOwnArray;
}

} // namespace Ovenfly
