/*
 * Adds a pouring phase to the automatic cooker: once the time left in a brew is down to
 * m_fFinishingDuration, a stream moves sideways while tea fades into the cups without a filled
 * flag. Update drives the phase from the cook timer, and m_bFinishing records that it is running.
 * ParseEquipmentXML has to create the tracks before BindLayoutObject can store their start
 * offsets, and RefreshPresentation then derives the stream's speed from them. Tapping hands out a
 * filled cup if there is one, and otherwise goes on to TapToStart.
 */
#include "Src/Apparatus/Location29/ovLoc29TeaPot.h"

#include <algorithm>
#include <string_view>
#include <tinyxml2.h>

#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;

void SetPictureAlpha(SItemObject* record, int alpha)
{
  // Clamped before the cast, since a value such as 256 would wrap to 0 and a negative one would
  // turn nearly opaque.
  record->alpha = uint8_t(std::clamp(alpha, 0, 255));
  record->object->SetAlphaI(record->alpha);
  // The cup is drawn with the picture's world colour.
  record->object->UpdateTransform();
}

} // namespace

CLoc29TeaPot::CLoc29TeaPot(const char* name, const char* nameId, int kind, CGameData* gameData,
                           Ulmara::CEventDispatcher* dispatcher)
    : CAutoCooker(name, nameId, kind, gameData, dispatcher)
{
  // A cup-filled flag exists for three places only.
  m_iPlaceLimit = kCups;
}

void CLoc29TeaPot::CreateItemNodes()
{
  CAutoCooker::CreateItemNodes();
  // BindLayoutObject passes this function on for the carried cup's anchor, so it has to be set
  // before the layout is bound.
  m_pDragNode->SetRenderFunction([node = m_pDragNode] { node->RenderItem(); });
  // A cup stands under the pot while its place holds no tea too: empty, or
  // with the tea fading in; it is gone only while its container is hidden.
  for (CItemNode* place : m_lPlaceNodes)
    place->SetRenderFunction([place] {
      const L::IObject* cup = place->GetItemData().m_pOutputObject;
      if (!cup || !cup->IsVisible())
        return;
      const bool holds = place->m_bActive;
      // The flag is raised for this draw only and then put back, so an empty place still counts as
      // inactive elsewhere.
      place->m_bActive = true;
      place->RenderItem();
      place->m_bActive = holds;
    });
}

// The pointer leads into m_lFinishingTracks and goes stale when ParseEquipmentXML rebuilds that
// list.
CLoc29TeaPot::SFinishingTrack* CLoc29TeaPot::FindTrack(int level)
{
  for (SFinishingTrack& track : m_lFinishingTracks)
    if (track.level == level)
      return &track;
  return nullptr;
}

int CLoc29TeaPot::PlaceCount() const { return m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0; }

bool CLoc29TeaPot::IsCupFilled(int place) const
{
  // Places count from 1 and the array from 0, so place 3 reads index 2; a place out of range
  // counts as not filled.
  return place >= 1 && place <= kCups && m_abCupFilled[size_t(place - 1)];
}

void CLoc29TeaPot::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CAutoCooker::ParseEquipmentXML(element);
  // Cleared first so that a second parse doesn't double the tracks. A highest level of 2 gives
  // three entries, for levels 0, 1 and 2.
  m_lFinishingTracks.clear();
  for (int level = 0; level <= GetHighestLevel(); ++level)
    m_lFinishingTracks.push_back({nullptr, {0.0f, 0.0f}, {0.0f, 0.0f}, level});
}

bool CLoc29TeaPot::BindLayoutObject(L::IObject* object, L::CLayout2D* kitchen)
{
  // Objects handled here alone end with false. Finishing sprites and effects only have their start
  // offset noted and then still go to the base class.
  const int type = object->GetTypeID();
  const int level = GetPropertyApparatusUpgrade(object);
  const char* part = GetPropertyApparatusPart(object);
  if (type == L::OBJECT_DUMMY) {
    if (level != -1 && Is(GetPropertyObjectDepiction(object), "AnimTrack")) {
      // The width of this object is the distance the stream covers; RefreshPresentation divides it
      // by the finishing duration.
      if (SFinishingTrack* track = FindTrack(level))
        track->trackObject = object;
      return false;
    }
    // The carried cup and each place's cup are drawn where their anchors
    // stand in the kitchen.
    if (Is(part, "DragableItem") || Is(part, "Output")) {
      CItemNode* node = Is(part, "DragableItem") ? m_pDragNode : FindPlaceNode(GetPropertyPlaceNR(object));
      if (node && kitchen)
        AttachSubstituteDelegate(kitchen, object, node->GetRenderFunction());
      return false;
    }
    if (GetPropertyPlaceNR(object) == -1 && Is(part, "SelectionZone")) {
      m_pSelectionZone = object;
      // A tap on the pot also starts a brew.
      SetSelectionRect(object);
      return false;
    }
  } else if (type == L::OBJECT_LAYOUT2D) {
    if (Is(part, "DragableItem")) {
      // The container's visibility later decides whether a cup is drawn and, for a place, whether
      // it can be taken.
      m_pDragNode->GetItemData().m_pOutputObject = object;
      ShowSceneObjects(m_pDragNode->GetItemData(), object);
    } else if (CItemNode* place = FindPlaceNode(GetPropertyPlaceNR(object))) {
      place->GetItemData().m_pOutputObject = object;
      ShowSceneObjects(place->GetItemData(), object);
    }
    return false;
  } else if (Is(GetPropertyApparatusState(object), "Finishing")) {
    // The offsets are read while binding, before MoveStream shifts anything. Each level keeps one
    // sprite start and one effect start, which RewindStream applies to its parts by type.
    if (SFinishingTrack* track = FindTrack(level)) {
      if (type == L::OBJECT_SPRITE2D)
        track->spriteStart = object->GetOffset();
      else if (type == L::OBJECT_EFFECT)
        track->effectStart = object->GetOffset();
    }
  }
  return CAutoCooker::BindLayoutObject(object, kitchen);
}

void CLoc29TeaPot::UnbindLayout()
{
  // These objects belong to the layout. With the pointers cleared, the draw function skips the
  // cups and a track counts as having no width.
  for (SFinishingTrack& track : m_lFinishingTracks)
    track.trackObject = nullptr;
  for (CItemNode* place : m_lPlaceNodes)
    place->GetItemData().m_pOutputObject = nullptr;
  m_pDragNode->GetItemData().m_pOutputObject = nullptr;
  CAutoCooker::UnbindLayout();
}

void CLoc29TeaPot::RefreshBreakdownEligibility()
{
  CAutoCooker::RefreshBreakdownEligibility();
  // Harmless to a running brew, because StartCooking(true) returns unless the cooker is idle.
  StartCooking(true);
}

template <class Visit>
void CLoc29TeaPot::ForPictures(CItemNode* place, bool output, Visit visit) const
{
  const int level = IngredientLevel();
  // Comparing the test with output lets one loop serve both sets: true visits the "Output"
  // pictures, false the remaining ones. Pictures of other levels are left as they were.
  for (SItemObject* record : place->GetItemData().m_objects)
    if (record->ingredientUpgrade == level && Is(GetPropertyApparatusPart(record->object), "Output") == output)
      visit(record);
}

template <class Visit>
void CLoc29TeaPot::ForCups(bool emptyOnly, Visit visit) const
{
  for (CItemNode* place : m_lPlaceNodes)
    if (place->m_iPlace <= PlaceCount() && !(emptyOnly && IsCupFilled(place->m_iPlace)))
      visit(place);
}

void CLoc29TeaPot::ShowCup(CItemNode* place)
{
  if (L::IObject* cup = place->GetItemData().m_pOutputObject)
    cup->SetVisible(true);
  // Only visibility changes here, not alpha. A caller that wants tea to show during a pour has to
  // switch it on again afterwards.
  ForPictures(place, false, [](SItemObject* record) { record->visible = true; });
  ForPictures(place, true, [](SItemObject* record) { record->visible = false; });
}

void CLoc29TeaPot::RefreshPresentation()
{
  CApparatus::RefreshPresentation();
  if (IsAutomatic())
    StartCooking(true);
  // A refresh empties every cup and drops a running pour, so the stream has to be rewound below as
  // well.
  m_abCupFilled.fill(false);
  m_bFinishing = false;
  ForCups(false, [this](CItemNode* place) { ShowCup(place); });
  const SFinishingTrack* track = FindTrack(GetUpgradeLevel());
  if (!track)
    return;
  RewindStream();
  const float width = track->trackObject ? track->trackObject->GetSize().x : 0.0f;
  // A width of 300 and a duration of 1 second give 300 units per second. With a single place the
  // stream stands still, and without a track object the width is 0, so it doesn't move either.
  m_fStreamSpeed = PlaceCount() == 1 ? 0.0f : width / m_fFinishingDuration;
}

void CLoc29TeaPot::RewindStream()
{
  const SFinishingTrack* track = FindTrack(GetUpgradeLevel());
  if (!track)
    return;
  // MoveStream adds to the current offset, so without this reset the next sweep would begin where
  // the last one ended. Sprites are hidden, while effects are interrupted.
  for (const SAutoCookerPart& part : m_lVisibleParts) {
    L::IObject* object = part.object;
    if (!Is(GetPropertyApparatusState(object), "Finishing"))
      continue;
    if (object->GetTypeID() == L::OBJECT_SPRITE2D) {
      object->SetVisible(false);
      object->SetOffset(track->spriteStart);
    } else if (object->GetTypeID() == L::OBJECT_EFFECT) {
      object->SetOffset(track->effectStart);
      InterruptPartEffect(object);
    }
    object->UpdateTransform();
  }
}

void CLoc29TeaPot::OnItemUsed(int place)
{
  CAutoCooker::OnItemUsed(place);
  if (place >= 1 && place <= kCups)
    m_abCupFilled[size_t(place - 1)] = false;
  StartCooking(true);
  CItemNode* node = FindPlaceNode(place);
  if (!node)
    return;
  ShowCup(node);
  // StartCooking clears m_bFinishing when it begins a brew, so this holds only for a pour already
  // under way. The cup just freed joins it: Update sets nothing but alpha, so the tea must be made
  // visible here, and its next step brings the alpha level with the other cups.
  if (m_bFinishing)
    ForPictures(node, true, [](SItemObject* record) {
      record->visible = true;
      SetPictureAlpha(record, 0);
    });
}

void CLoc29TeaPot::Update(const Vector2& pointer, float dt)
{
  // Worked out before the base update, so the tests below don't depend on what that call does to
  // m_fCookTimer.
  const float t = m_fCookTimer + dt;
  const float duration = GetCookingTime();
  CAutoCooker::Update(pointer, dt);
  const float f = m_fFinishingDuration;
  if (m_bFinishing && t < duration) {
    // Rises from 0 to 255 over the last f seconds. With f 1, a duration of 5 and t 4.25, 0.75
    // seconds remain and alpha is 255 * 0.25, cut to 63.
    const int alpha = int(255.0f * (f - (duration - t)) / f);
    ForCups(true, [&](CItemNode* place) {
      ForPictures(place, true, [alpha](SItemObject* record) { SetPictureAlpha(record, alpha); });
    });
    MoveStream(dt);
  } else if (m_bFinishing) {
    // One step is taken per frame: the frame that starts or ends the pour doesn't also move the
    // stream. With a duration of 5 and f 1, the pour starts once t reaches 4.
    EndFinishing();
  } else if (m_eCookState == COOK_COOKING && t + f >= duration) {
    StartFinishing();
  }
}

void CLoc29TeaPot::MoveStream(float dt)
{
  for (const SAutoCookerPart& part : m_lVisibleParts) {
    L::IObject* object = part.object;
    const int type = object->GetTypeID();
    if (!Is(GetPropertyApparatusState(object), "Finishing") ||
        (type != L::OBJECT_SPRITE2D && type != L::OBJECT_EFFECT))
      continue;
    Vector2 offset = object->GetOffset();
    // Scaled by dt so that the sweep takes the same time at any frame rate: at 300 units per
    // second, a frame of 0.02 seconds moves it by 6.
    offset.x += m_fStreamSpeed * dt;
    object->SetOffset(offset);
    object->UpdateTransform();
  }
}

void CLoc29TeaPot::StartFinishing()
{
  m_bFinishing = true;
  PlaySound(APPARATUS_SOUND_CUSTOM, true);
  StopSound(APPARATUS_SOUND_WORKING, true);
  for (const SAutoCookerPart& part : m_lVisibleParts) {
    L::IObject* object = part.object;
    const bool effect = object->GetTypeID() == L::OBJECT_EFFECT;
    if (Is(GetPropertyApparatusState(object), "Finishing")) {
      object->SetVisible(true);
      if (effect)
        StartPartEffect(object, true);
    } else if (Is(GetPropertyObjectDepiction(object), "NonFinishing")) {
      if (effect)
        InterruptPartEffect(object);
      else
        object->SetVisible(false);
    }
  }
  // The tea starts visible but fully transparent. Cups already filled are passed over, or their
  // tea would vanish and fade in again.
  ForCups(true, [this](CItemNode* place) {
    ForPictures(place, true, [](SItemObject* record) {
      record->visible = true;
      SetPictureAlpha(record, 0);
    });
  });
}

void CLoc29TeaPot::EndFinishing()
{
  m_bFinishing = false;
  RewindStream();
  // The last fade step falls short of full, for example 247 with 0.03 of 1 second left, so alpha
  // is set to 255 here. All cups within the level's places are visited, because FinishCooking may
  // already have marked them as filled and emptyOnly would skip them.
  ForCups(false, [this](CItemNode* place) {
    ForPictures(place, true, [](SItemObject* record) { SetPictureAlpha(record, 255); });
  });
}

void CLoc29TeaPot::FinishCooking(bool playSound)
{
  CAutoCooker::FinishCooking(playSound);
  if (playSound)
    m_abCupFilled.fill(true);
}

void CLoc29TeaPot::StartCooking(bool playSound)
{
  // With true the call is a request that is ignored unless the cooker is idle, so refreshes and
  // used items can make it freely. With false it goes through in any state.
  if (playSound && m_eCookState != COOK_IDLE)
    return;
  CAutoCooker::StartCooking(playSound);
  // Effects that StartFinishing interrupted run again for the new brew, while the stream's own
  // effects wait for the next pour.
  for (const SAutoCookerPart& part : m_lVisibleParts)
    if (part.object->GetTypeID() == L::OBJECT_EFFECT &&
        !Is(GetPropertyApparatusState(part.object), "Finishing"))
      StartPartEffect(part.object, true);
  m_bFinishing = false;
}

CItemNode* CLoc29TeaPot::FindFilledCup(const Vector2& point) const
{
  const auto* zone = dynamic_cast<const L::CDummyObject*>(m_pSelectionZone);
  if (!zone || !zone->ContainsPoint(point))
    return nullptr;
  auto takeable = [](const CItemNode* place) {
    const L::IObject* cup = place->m_pItemData->m_pOutputObject;
    return place->m_bShown && cup && cup->IsVisible() && !place->m_bTakeable && place->m_bEnabled;
  };
  // Goes from the highest place down. With cups 1 and 2 filled, 2 is tried first, and 1 follows if
  // 2 can't be taken. The limit of kCups matches the number of flags.
  for (int number = std::min(PlaceCount(), kCups); number >= 1; --number) {
    if (!IsCupFilled(number))
      continue;
    if (CItemNode* cup = FindInTakeOrder(
            [&](const CItemNode* place) { return place->m_iPlace == number && takeable(place); }))
      return cup;
  }
  return nullptr;
}

int CLoc29TeaPot::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  // Cup and brew share the same zone, so the cup is looked for first; otherwise a tap would never
  // get past starting a brew.
  if (CItemNode* cup = FindFilledCup(point)) {
    HandOutItem(*m_pDragNode, *cup, dragSlot, [this, cup] { TakeItem(cup); });
    return kTapDragStarted;
  }
  return TapToStart(point);
}

void CLoc29TeaPot::TakeItem(CItemNode* place)
{
  CAutoCooker::TakeItem(place);
  CItemData& drag = m_pDragNode->GetItemData();
  // All carried pictures are hidden first, so nothing from an earlier cup remains. Those matching
  // a visible picture of the place in level and part text are then shown, which makes the carried
  // cup look like the one taken.
  for (SItemObject* record : drag.m_objects)
    record->visible = false;
  for (const SItemObject* shown : place->GetItemData().m_objects) {
    if (!shown->visible)
      continue;
    const std::string_view part = Text(GetPropertyApparatusPart(shown->object));
    for (SItemObject* record : drag.m_objects)
      if (record->ingredientUpgrade == shown->ingredientUpgrade &&
          Text(GetPropertyApparatusPart(record->object)) == part)
        record->visible = true;
  }
}

} // namespace Ovenfly
