/*
 * Runs the bin that takes dragged items, charges their cost and floats that cost as text. Pointer
 * moves set m_eState to open or closed and start the lid's animation; UpdateLid advances it and
 * pauses it at the end that the state names. A release over a selection zone leads to DiscardItem,
 * which books the loss, starts a text, shuts the lid and reports the event. The lid is optional:
 * without an animated sprite the bin still accepts items.
 */
#include "Src/Apparatus/ovTrashBin.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Framework/Layout/ulAnimSpriteObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Resources/TexAnim/ulTexAnim.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLevelState.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovSubstitute.h"
#include "Src/Nodes/ovApparatusNode.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;
using L::IObject;

constexpr int kAchievementThrowAwayAtNoCoins = 61;
constexpr int kGameEventDishThrownAway = 6;
constexpr float kDiscardFlapPosition = 0.6f;

[[noreturn]] void WrongState() { ZARN_FATAL("Wrong TrashBin m_eState"); }

} // namespace

CTrashBin::CTrashBin(const char* name, const char* nameId, int kind, CGameData* gameData,
                     Ulmara::CEventDispatcher* dispatcher)
    : CApparatus(name, nameId, kind, gameData, dispatcher)
{
  Unlock();
  // The bin is in use from the start at level 0, so SetUpgradeLevel acts on level 0 only when
  // forced.
  m_iLevel = 0;
}

CTrashBin::~CTrashBin() = default;

// Objects bound here are still reported as unclaimed; true comes from the base alone.
bool CTrashBin::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  if (CApparatus::BindLayoutObject(object, kitchen))
    return true;
  const char* part = GetPropertyApparatusPart(object);
  if (Is(part, "SelectionZone")) {
    std::array<Vector2, 4> quad;
    GetSelectionQuad(*object, quad.data());
    m_lSelectionQuads.push_back(quad);
  } else if (Is(part, "TrashBinAnimation")) {
    m_pLidObject = object;
  } else {
    object->SetVisible(true);
    if (Is(part, "TrashBinText")) {
      // The bin draws in place of the text object, and all floating texts share that one object,
      // so several costs can be drawn through it.
      AttachSubstituteDelegate(kitchen, object, this);
      for (SFloatingText& text : m_aTexts)
        text.textObject = dynamic_cast<L::CTextObject*>(object);
    }
  }
  return false;
}

void CTrashBin::RefreshVisuals()
{
  if (m_pLidObject)
    m_pLidObject->SetVisible(true);
  CApparatus::RefreshVisuals();
}

void CTrashBin::SetEnabled(bool enabled, int place)
{
  CApparatus::SetEnabled(enabled, place);
  m_bEnabled = enabled;
  // OnPointerMove ignores a disabled bin, so an open lid has to be shut here or it would stay
  // open.
  if (!enabled && m_eState != LID_CLOSED) {
    PlayLid(false);
    m_eState = LID_CLOSED;
  }
}

void CTrashBin::AcquireResources()
{
  if (AcquireGuarded() && m_pLidObject)
    RequestObjectResource(m_pLidObject);
}

void CTrashBin::ReleaseResources()
{
  if (ReleaseGuarded() && m_pLidObject)
    ReleaseObjectResource(m_pLidObject, false, false);
}

void CTrashBin::UnbindLayout()
{
  // With the pointer null, LidAnimation gives null, and the lid code does nothing until the next
  // binding.
  m_pLidObject = nullptr;
  CApparatus::UnbindLayout();
}

void CTrashBin::Update(const Vector2& pointer, float dt)
{
  for (SFloatingText& text : m_aTexts)
    text.Advance(dt);
  UpdateLid(dt);
  CApparatus::Update(pointer, dt);
}

// Answers for the bin as a whole, place -1, with the first zone's centre. Opposite corners (10,
// 20) and (50, 60) give (30, 40).
Vector2 CTrashBin::GetPartPosition(const char* part, int place)
{
  if (place != -1 || !Is(part, "SelectionZone") || m_lSelectionQuads.empty())
    return {0.0f, 0.0f};
  const std::array<Vector2, 4>& quad = m_lSelectionQuads.front();
  return {(quad[0].x + quad[2].x) * 0.5f, (quad[0].y + quad[2].y) * 0.5f};
}

bool CTrashBin::HitTest(const Vector2& point) const
{
  return std::any_of(m_lSelectionQuads.begin(), m_lSelectionQuads.end(),
                     [&point](const std::array<Vector2, 4>& quad) { return IsPointInQuad(point, quad.data()); });
}

// Opens and shuts the lid as an item passes over. It returns false even when the lid moves, so the
// move is not claimed.
bool CTrashBin::OnPointerMove(const Vector2& point, IItemNode* dragged)
{
  if (!m_bEnabled || !LidAnimation())
    return false;
  auto* node = dynamic_cast<CApparatusNode*>(dragged);
  const int state = node ? node->GetItemData().m_eNodeState : ITEM_NODE_IDLE;
  Vector2 at = point;
  // A dragged item is drawn away from the finger by its grab offset, so the item's position is
  // tested, not the finger's. The state can be DRAGGED only if the node exists.
  if (state == ITEM_NODE_DRAGGED)
    at = {point.x + node->m_grabOffset.x, point.y + node->m_grabOffset.y};
  const bool inside = HitTest(at);
  switch (m_eState) {
  case LID_OPEN:
    if (!inside) {
      PlayLid(false);
      m_eState = LID_CLOSED;
    }
    break;
  case LID_CLOSED:
    // An item flying home over the bin leaves it shut.
    if (inside && node && state != ITEM_NODE_RETURNING) {
      PlayLid(true);
      m_eState = LID_OPEN;
      PlaySound(APPARATUS_SOUND_OBJ_DRAGED, true);
    }
    break;
  default:
    WrongState();
  }
  return false;
}

bool CTrashBin::OnPointerUp(const Vector2& point, IItemNode* dragged)
{
  auto* node = dynamic_cast<CApparatusNode*>(dragged);
  if (!m_bEnabled || !node || node->GetItemData().m_eNodeState != ITEM_NODE_DRAGGED)
    return false;
  // The same offset as in OnPointerMove, so an item is accepted exactly where it opens the lid.
  const Vector2 at{point.x + node->m_grabOffset.x, point.y + node->m_grabOffset.y};
  if (!HitTest(at))
    return false;
  DiscardItem(*node, at, true, true);
  return true;
}

bool CTrashBin::SetUpgradeLevel(int level, bool force)
{
  if (level < 0 || level > GetHighestLevel()) {
    m_pcUpgrade = nullptr;
    // Level -1 lies below every valid level, so the next valid request goes through without force.
    m_iLevel = -1;
    return false;
  }
  if (!(m_iLevel < level || force))
    return false;
  // A bin has one look: the level stays, only the resources are swapped.
  ReleaseResources();
  AcquireResources();
  return true;
}

// Shuts the lid at once, with no closing animation, and ends the running texts.
void CTrashBin::ResetForLevel()
{
  if (Ulmara::CTexAnim* lid = LidAnimation()) {
    lid->position = 0.0f;
    lid->playing = false;
    lid->paused = true;
  }
  m_eState = LID_CLOSED;
  for (SFloatingText& text : m_aTexts)
    text.Stop();
}

void CTrashBin::Render()
{
  for (SFloatingText& text : m_aTexts)
    text.Render();
}

void CTrashBin::DiscardItem(CApparatusNode& node, const Vector2& point, bool playSound, bool animateLid)
{
  IAchievementManager* achievements = m_pcGameData->GetAchievementsMan();
  // Without location data there is no level to charge; the text, the lid and the event still
  // follow.
  SLevelState* level = m_pcLocationData ? m_pcLocationData->GetLevelState() : nullptr;
  // The total is checked before the cost is taken, so what counts is having no coins at the moment
  // of the throw.
  if (level && level->total == 0) {
    achievements->CompleteAchievement(kAchievementThrowAwayAtNoCoins);
    achievements->SaveCounters();
  }
  if (playSound)
    PlaySound(APPARATUS_SOUND_FINISHED, true);
  CItemData& item = node.GetItemData();
  // OnPointerUp accepts dragged nodes only, so a trashed one is not charged there again.
  item.m_eNodeState = ITEM_NODE_TRASHED;

  const int cost = DiscardCost(item);
  // DiscardCost is not negative, because it clamps its parts at 0, so the cast to unsigned cannot
  // turn a loss into a huge number.
  if (level)
    level->LoseCoins(unsigned(cost));
  // Takes the first free text; when all are running, the first one is started over with the new
  // cost.
  SFloatingText* text = &m_aTexts[0];
  for (SFloatingText& candidate : m_aTexts)
    if (!candidate.active) {
      text = &candidate;
      break;
    }
  text->Start(point, cost);

  if (animateLid) {
    if (Ulmara::CTexAnim* lid = LidAnimation()) {
      // A lid still on its first frame would have no closing to show, so it jumps partly open and
      // falls from there. One already open shuts from where it stands.
      if (lid->GetFrameIndex() < 1)
        lid->position = kDiscardFlapPosition;
      m_eState = LID_CLOSED;
      PlayLid(false);
    }
  }
  // The event names the appliance the item came from, not the bin, together with its output and
  // place number.
  const char* from = node.GetOwner() ? node.GetOwner()->GetName() : "";
  CApparatusArg arg(from, item.m_pOutputItem ? item.m_pOutputItem->GetName() : "NoOutput", node.GetPlaceNumber());
  SendEvent(int(EUserEventType::ItemRecycled), &arg);
  achievements->OnGameEvent(kGameEventDishThrownAway);
}

// Null when no lid is bound or the bound object is not an animated sprite; callers treat both as a
// bin without a moving lid.
Ulmara::CTexAnim* CTrashBin::LidAnimation() const
{
  auto* sprite = dynamic_cast<L::CAnimSpriteObject*>(m_pLidObject);
  return sprite ? sprite->GetAnimation() : nullptr;
}

void CTrashBin::PlayLid(bool open)
{
  Ulmara::CTexAnim* lid = LidAnimation();
  if (!lid)
    return;
  if (open)
    lid->PlayForward();
  else
    lid->PlayBackward();
  // A lid held open or shut moves again.
  lid->paused = false;
}

void CTrashBin::UpdateLid(float dt)
{
  Ulmara::CTexAnim* lid = LidAnimation();
  if (!lid || lid->paused)
    return;
  lid->Advance(dt);
  const int frames = int(lid->frames.size());
  if (frames == 0)
    return;
  // With 10 frames, position 0.35 is frame 3, and position 1.0 would be frame 10, so it is clamped
  // to 9.
  const int frame = std::clamp(int(std::floor(float(frames) * lid->position)), 0, frames - 1);
  switch (m_eState) {
  case LID_CLOSED:
    if (frame < 1) {
      lid->position = 0.0f;
      lid->paused = true;
    }
    break;
  case LID_OPEN:
    if (frame + 1 == frames) {
      // Rests at the start of the last frame, 0.9 for 10 frames, so the position stays inside that
      // frame until the lid closes.
      lid->position = float(frames - 1) / float(frames);
      lid->paused = true;
    }
    break;
  default:
    WrongState();
  }
}

// Adds up the held ingredients that have a current upgrade; other items cost nothing. Costs of 5,
// -2 and 3 give 8, since a negative one counts as 0, and an empty item gives 0.
int CTrashBin::DiscardCost(const CItemData& item)
{
  int cost = 0;
  for (const SItemRecord& held : item.m_held)
    if (const auto* ingredient = dynamic_cast<const CIngredient*>(held.item))
      if (const SIngredientUpgrade* upgrade = ingredient->GetCurrentUpgrade())
        cost += std::max(upgrade->DiscardCostCoins, 0);
  return cost;
}

} // namespace Ovenfly
