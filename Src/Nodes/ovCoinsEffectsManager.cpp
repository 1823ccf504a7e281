/*
 * Shows the coins and tips left on four tables and lets the player collect them. BindLayout turns
 * the layout into render arrays and gives each table its emitters from them; ShowCoins and
 * ShowTips then start these, and Update freezes them at a hold point. A press followed by a
 * release on the same table collects it, after which Update steps the HUD counter partway through
 * the taken effect. Update also reports how long all tables in use have been full. Tables are
 * numbered from 1 in calls, while zero stands for none.
 */
#include "Src/Nodes/ovCoinsEffectsManager.h"

#include <algorithm>
#include <cstring>

#include "Framework/Core/Application/ulEngineBridge.h"
#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Platform/Particles/Particles.h"
#include "Platform/System/Log.h"
#include "Src/Dialogs/Kit/ovEffectDataArray.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovUserEvents.h"

namespace Ovenfly {
namespace {

namespace PP = Platform::Particles;
using Ulmara::MagicParticles::CEmitter;
using Ulmara::Layout::IObject;

// For each table, the share of the taken effect's length after which the HUD counter steps.
constexpr float kCounterThresholds[CCoinsEffectsManager::kTables] = {0.37f, 0.30f, 0.33f, 0.44f};
// The fast-forward to the hold point: ten steps over the threshold's time.
constexpr int kHoldSteps = 10;

void Restart(CEmitter* emitter)
{
  if (emitter)
    emitter->Restart();
}

// Stops at once, particles and all.
void Halt(CEmitter* emitter)
{
  if (!emitter)
    return;
  // Magic_Stop only gets the handle, so the emitter's own state is set here for IsStopped to see
  // it at once.
  emitter->m_iState = CEmitter::kStopped;
  PP::Magic_Stop(emitter->m_iHandle);
}

void CoinsEffectsManagerAdvance(CEmitter* emitter, float dt)
{
  if (emitter)
    emitter->Update(dt);
}

// A missing emitter counts as stopped, so a table without that effect cannot hold up
// AreAllSettled.
bool IsStopped(const CEmitter* emitter) { return !emitter || emitter->m_iState == CEmitter::kStopped; }

int CoinsEffectsManagerRoleOf(const IObject* object)
{
  const char* part = GetPropertyUICoinsEffectsLayoutPart(object);
  static const struct {
    const char* name;
    int role;
  } roles[] = {{"Effect_Coins", CCoinsEffectsManager::ROLE_COINS},
               {"Effect_CoinsTaken", CCoinsEffectsManager::ROLE_COINS_TAKEN},
               {"Effect_CoinsTouched", CCoinsEffectsManager::ROLE_COINS_TOUCHED},
               {"Effect_Tips", CCoinsEffectsManager::ROLE_TIPS}};
  for (const auto& entry : roles)
    if (std::strcmp(part, entry.name) == 0)
      return entry.role;
  // Zero marks an element without a role, which BindLayout skips when it hands out emitters.
  return 0;
}

// Sprites, texts and effects in layout order, scenes entered with their
// placement; dummies are hidden, other kinds left out.
void CollectElements(IObject* object, const Vector2& position, const Vector2& scale,
                     std::vector<SRenderElement>& list)
{
  switch (object->GetTypeID()) {
  case Ulmara::Layout::OBJECT_DUMMY:
    object->SetVisible(false);
    return;
  case Ulmara::Layout::OBJECT_SPRITE2D:
  case Ulmara::Layout::OBJECT_TEXT:
  case Ulmara::Layout::OBJECT_EFFECT:
    // The place number becomes the element's id and the role its flags; BindLayout reads them back
    // as table and kind of effect.
    list.emplace_back(object, position.x, position.y, scale.x, scale.y, GetPropertyPlaceNR(object), CoinsEffectsManagerRoleOf(object));
    return;
  case Ulmara::Layout::OBJECT_LAYOUT2D:
    for (IObject* child : GetSceneChildren(object)) {
      // The child gets its scene's placement, not its own. A scene at (2, 1) inside a parent at
      // (1, 1) with scale 0.5 passes on (2, 1.5), and its own scale is halved as well.
      const Vector2 at = object->GetPosition();
      const Vector2 own = object->GetScale();
      CollectElements(child, {position.x + at.x * scale.x, position.y + at.y * scale.y},
                      {own.x * scale.x, own.y * scale.y}, list);
    }
    return;
  default:
    return;
  }
}

} // namespace

CCoinsEffectsManager::CCoinsEffectsManager(CGameData* game, const CLocationData* location)
    : m_pGameData(game), m_pLocation(location)
{
  for (int i = 0; i < kTables; ++i)
    m_tables[i].counterThreshold = kCounterThresholds[i];
}

CCoinsEffectsManager::~CCoinsEffectsManager() { DeleteRenderArrays(); }

// The played share of the effect's interval: position 0.5 in an interval from 0 to 2 gives 0.25. A
// missing emitter or an interval without length gives 0, which keeps it below every threshold and
// avoids a division by zero.
float CCoinsEffectsManager::Progress(const CEmitter* emitter)
{
  if (!emitter)
    return 0.0f;
  const double length = PP::Magic_GetInterval2(emitter->m_iHandle) - PP::Magic_GetInterval1(emitter->m_iHandle);
  return length > 0.0 ? float(PP::Magic_GetPosition(emitter->m_iHandle) / length) : 0.0f;
}

void CCoinsEffectsManager::SetTableZone(int table, IObject* zone)
{
  if (table < 1 || table > kTables || !zone)
    return;
  SCoinsTable& t = Table(table);
  const Vector2 centre = zone->GetPosition();
  const Vector2 size = zone->GetSize();
  // The layout position is the zone's middle, so half the size goes to each side: centre 1 and
  // width 0.4 give 0.8 to 1.2.
  t.minX = centre.x - size.x * 0.5f;
  t.minY = centre.y - size.y * 0.5f;
  t.maxX = centre.x + size.x * 0.5f;
  t.maxY = centre.y + size.y * 0.5f;
  const float cx = t.minX + (t.maxX - t.minX) * 0.5f;
  const float cy = t.minY + (t.maxY - t.minY) * 0.5f;
  const float a = Ulmara::EngineBridge::GetScreenAspect();
  // The effect space is 4096 units wide with 256 per layout unit.
  t.anchors[0] = {2048.0f + 256.0f * (cx - 0.06f) / a, 2048.0f - 256.0f * (cy - 0.11f)};
  t.anchors[1] = {2048.0f + 256.0f * (cx + 0.06f) / a, t.anchors[0].y};
  t.anchors[2] = {2048.0f + 256.0f * cx / a, 2048.0f - 256.0f * (cy + 0.11f)};
}

void CCoinsEffectsManager::RequestLayoutResource()
{
  if (m_pLayoutRoot)
    RequestObjectResource(m_pLayoutRoot);
}

void CCoinsEffectsManager::BindLayout()
{
  // Lets the layout be bound again without keeping or drawing the previous arrays.
  DeleteRenderArrays();
  if (!m_pLayoutRoot)
    return;
  std::vector<SRenderElement> elements;
  CollectElements(m_pLayoutRoot, {0.0f, 0.0f}, {1.0f, 1.0f}, elements);
  // Neighbours of one kind share an array, and a change of kind starts the next. Sprite, sprite,
  // text, sprite makes three arrays; merging all sprites into one would break the layout's drawing
  // order.
  for (size_t start = 0; start < elements.size();) {
    const int kind = elements[start].object->GetTypeID();
    size_t end = start + 1;
    while (end < elements.size() && elements[end].object->GetTypeID() == kind)
      ++end;
    const SRenderElement& last = elements[end - 1];
    // A kind for which no array is created is left out of drawing, and the loop goes on with the
    // next run.
    if (CRenderDataArray* array =
            CreateRenderDataArray(kind, int(end - start), elements[start].object, 0, last.flags, -1, {})) {
      for (size_t i = start; i < end; ++i)
        array->AddElementFromRecord(elements[i]);
      m_renderArrays.push_back(array);
    }
    start = end;
  }
  for (CRenderDataArray* array : m_renderArrays) {
    if (array->m_iObjectKind != Ulmara::Layout::OBJECT_EFFECT)
      continue;
    auto* effects = static_cast<CEffectDataArray*>(array);
    for (int i = 0; i < effects->m_iCount; ++i) {
      SEffectElement* element = effects->GetElement(i);
      if (!element->flags)
        continue;
      if (element->id < 1 || element->id > kTables) {
        // The tables are 1 to 4; an effect for another would be bound nowhere.
        Platform::System::LogTagged("CoinsEffects", "%s: PlaceNR %d is not a table; effect ignored",
                                    element->object ? element->object->GetName() : "(unnamed)", element->id);
        continue;
      }
      SCoinsTable& t = Table(element->id);
      // If two effects have the same table and role, the later one in the layout is kept.
      switch (element->flags) {
      case ROLE_COINS:
        t.coinsEffect = element->emitter;
        break;
      case ROLE_COINS_TAKEN:
        t.takenEffect = element->emitter;
        break;
      case ROLE_COINS_TOUCHED:
        t.touchedEffect = element->emitter;
        break;
      case ROLE_TIPS:
        t.tipsEffect = element->emitter;
        break;
      default:
        break;
      }
    }
  }
}

void CCoinsEffectsManager::ShowCoins(int table, int coins)
{
  if (table < 1 || table > kTables)
    return;
  SCoinsTable& t = Table(table);
  // The restart also ends the pause of an earlier pile, which Update would otherwise leave
  // standing.
  Restart(t.coinsEffect);
  t.coinsWaiting = t.coinsShown = true;
  t.coins = coins;
  // A new pile starts the count of full-table seconds afresh, so it runs from the last table to
  // fill up.
  m_fFullTablesTimer = 0.0f;
  m_iLastReportedSeconds = 0;
}

void CCoinsEffectsManager::ShowTips(int table, int tip)
{
  if (table < 1 || table > kTables)
    return;
  SCoinsTable& t = Table(table);
  Restart(t.tipsEffect);
  // A tip alone cannot be collected: pressing and collecting both depend on the coin flags, which
  // are not set here.
  t.tipShown = true;
  t.tip = tip;
}

void CCoinsEffectsManager::CollectTable(int table)
{
  if (table < 1 || table > kTables)
    return;
  SCoinsTable& t = Table(table);
  // Collecting an empty table does nothing, so a repeated call does not replay the taken effect.
  if (!t.coinsWaiting)
    return;
  Restart(t.takenEffect);
  // Arms the HUD step again; Update makes it once the taken effect has passed the table's
  // threshold.
  t.counterStepped = false;
  Halt(t.coinsEffect);
  Halt(t.tipsEffect);
  t.pressed = t.coinsWaiting = t.tipShown = t.coinsShown = false;
  // One table is empty now, so the full-table count begins again.
  m_fFullTablesTimer = 0.0f;
  m_iLastReportedSeconds = 0;
}

bool CCoinsEffectsManager::OnPress(const Vector2& point)
{
  bool hit = false;
  for (int table = 1; table <= kTables; ++table) {
    SCoinsTable& t = Table(table);
    if (!t.coinsShown)
      continue;
    // Tables showing coins are tested one by one without stopping at a hit, so where zones overlap
    // each is marked and sends its own event. A miss clears an older mark.
    t.pressed = t.Contains(point);
    if (t.pressed) {
      hit = true;
      SendTableEvent(int(EUserEventType::CoinsTakenFromSelectionZone), table);
    }
  }
  return hit;
}

int CCoinsEffectsManager::OnRelease(const Vector2& point)
{
  int collected = 0;
  for (int table = 1; table <= kTables; ++table) {
    SCoinsTable& t = Table(table);
    // The press and the release must both fall in this table's zone; sliding off the coins before
    // letting go leaves them there.
    if (t.coinsWaiting && t.pressed && t.Contains(point)) {
      CollectTable(table);
      Restart(t.touchedEffect);
      t.coinsWaiting = t.tipShown = t.coinsShown = false;
      if (ITasksManager* tasks = m_pGameData ? m_pGameData->GetTasksManager() : nullptr)
        tasks->OnTableMoneyTaken(table - 1);
      collected = table;
    }
    // Cleared whether or not the coins were taken, so a later release needs a new press.
    t.pressed = false;
  }
  // If one release collects several tables, the highest number is returned; 0 means none.
  return collected;
}

void CCoinsEffectsManager::Update(float dt)
{
  // A pile or tip plays to its hold point, is fast-forwarded there from its
  // start and then stands paused, no longer simulated.
  auto hold = [dt](CEmitter* emitter) {
    // A paused pile has reached its hold point and costs nothing more until Restart sets it going.
    if (!emitter || emitter->m_iState == CEmitter::kPaused)
      return;
    emitter->Update(dt);
    // An effect that stopped before the hold point goes on to the rewind too, so that it ends up
    // standing and not vanished.
    if (emitter->m_iState != CEmitter::kStopped && Progress(emitter) <= kHoldThreshold)
      return;
    // A long frame can overshoot the hold point. Replaying from the start in fixed steps gives a
    // pose that does not depend on the frame rate.
    emitter->Restart();
    for (int i = 0; i < kHoldSteps; ++i)
      emitter->Update(kHoldThreshold / kHoldSteps);
    if (emitter->m_iState == CEmitter::kPlaying)
      emitter->m_iState = CEmitter::kPaused;
  };
  for (SCoinsTable& t : m_tables) {
    CoinsEffectsManagerAdvance(t.takenEffect, dt);
    CoinsEffectsManagerAdvance(t.touchedEffect, dt);
    if (t.coinsWaiting)
      hold(t.coinsEffect);
    if (t.tipShown)
      hold(t.tipsEffect);
    // The flag limits this to one step per collection. Table 1 has the threshold 0.37, so a taken
    // effect 2 seconds long steps the counter just after 0.74 seconds.
    if (!t.counterStepped && t.takenEffect && Progress(t.takenEffect) > t.counterThreshold) {
      t.counterStepped = true;
      if (IHUD* hud = m_pGameData ? m_pGameData->GetHUD() : nullptr)
        hud->OnTableCoinsCollected();
    }
  }
  // Only tables with a customer place have to be full: with three places, table 4 is ignored.
  // Without a location all four count, and the lower bound of 1 keeps the loop below from passing
  // with no table checked.
  const int places = std::clamp(m_pLocation ? m_pLocation->m_iCustomerPlaceCount : kTables, 1, kTables);
  for (int table = 1; table <= places; ++table)
    if (!Table(table).coinsWaiting)
      return;
  m_fFullTablesTimer += dt;
  const int seconds = int(m_fFullTablesTimer);
  // Each whole second is reported at most once. If a long frame takes the timer from 1.9 to 4.1,
  // only 4 is sent.
  if (seconds > m_iLastReportedSeconds) {
    m_iLastReportedSeconds = seconds;
    SendTableEvent(int(EUserEventType::FullTableCoins), seconds);
  }
}

bool CCoinsEffectsManager::AreAllSettled() const
{
  for (const SCoinsTable& t : m_tables) {
    // The taken effect counts as settled from its threshold on, so its fading end delays nobody. A
    // held pile is paused and not stopped, so waiting coins or tips keep the result false.
    const bool takenSettled = IsStopped(t.takenEffect) || Progress(t.takenEffect) >= t.counterThreshold;
    if (!IsStopped(t.coinsEffect) || !takenSettled || !IsStopped(t.touchedEffect) || !IsStopped(t.tipsEffect))
      return false;
  }
  return true;
}

// Empties the tables but keeps zones, emitters and render arrays, so coins can be shown again
// without binding the layout anew.
void CCoinsEffectsManager::Clear()
{
  for (SCoinsTable& t : m_tables) {
    t.coinsShown = t.pressed = t.coinsWaiting = t.counterStepped = t.tipShown = false;
    for (CEmitter* emitter : {t.coinsEffect, t.takenEffect, t.touchedEffect, t.tipsEffect})
      Halt(emitter);
  }
  m_fFullTablesTimer = 0.0f;
  m_iLastReportedSeconds = 0;
}

void CCoinsEffectsManager::Reset()
{
  for (SCoinsTable& t : m_tables) {
    // With the minimum above the maximum, the zone holds no point until SetTableZone sets real
    // bounds.
    t.minX = t.minY = 99.0f;
    t.maxX = t.maxY = -99.0f;
    t.coinsShown = t.pressed = t.coinsWaiting = t.counterStepped = t.tipShown = false;
    // The emitters come from the render arrays' elements, so these pointers are dropped together
    // with the arrays. BindLayout has to run again, with a new root, before effects can show.
    t.coinsEffect = t.takenEffect = t.touchedEffect = t.tipsEffect = nullptr;
  }
  DeleteRenderArrays();
  // The layout goes with the restaurant; the next one sets its own root.
  m_pLayoutRoot = nullptr;
  m_fFullTablesTimer = 0.0f;
  m_iLastReportedSeconds = 0;
}

void CCoinsEffectsManager::DeleteRenderArrays()
{
  // The manager owns these arrays; emptying the list afterwards keeps them from being drawn or
  // deleted a second time.
  for (CRenderDataArray* array : m_renderArrays)
    delete array;
  m_renderArrays.clear();
}

void CCoinsEffectsManager::RenderArrays()
{
  for (CRenderDataArray* array : m_renderArrays)
    array->Render();
}

void CCoinsEffectsManager::SendTableEvent(int id, int value)
{
  Ulmara::CEventDispatcher* dispatcher = m_pGameData ? m_pGameData->GetDispatcher() : nullptr;
  if (!dispatcher)
    return;
  // The argument lives on the stack, so a receiver may use it only during Send. Its value is a
  // table number for a press and a number of seconds for full tables.
  CIntArg arg(value);
  dispatcher->Send(id, &arg);
}

// Both renderers draw the same complete set of arrays, so using the two in one frame would draw
// everything twice.
void CCoinsEffectsManager::CoinsRenderer::Render() { m_pOwner->RenderArrays(); }

void CCoinsEffectsManager::EffectRenderer::Draw() { m_pOwner->RenderArrays(); }

} // namespace Ovenfly
