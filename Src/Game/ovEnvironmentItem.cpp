/*
 * Runs one interior item at one place: it sorts the layout objects into panel, zones, effects,
 * spines and level groups, then steps upgrades and animation from them. Objects must be added
 * before RefreshLevel or RestoreState, which measure the spines and attach the loop listener.
 * Update then moves the upgrade timer, switches between idle and playing by counted loops, and
 * advances the spines. m_pCurrentLevel and m_pNextLevel point into the description's upgrade
 * vector, so that vector must not be resized while items use it.
 */
#include "Src/Game/ovEnvironmentItem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Game/ovEnvironmentData.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovMusicPlayer.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;
using Ulmara::Vector2;

// The panel's extent is a share of its object's width.
constexpr float kPanelWidthShare = 0.3985f;
constexpr int kEnvironmentItemItemSoundGroup = 2;
constexpr unsigned kSelectedSound = 51;
// The press animation: 2.5 per 0.35 s.
constexpr float kPressSpeed = 2.5f / 0.35f;

// Strict order, so equal times are not earlier; RestoreState therefore rejects an upgrade of zero
// length.
bool Earlier(const STimeValue& a, const STimeValue& b)
{
  return a.seconds != b.seconds ? a.seconds < b.seconds : a.microseconds < b.microseconds;
}

// Null for an object of another type as well as for a spine without an animation; callers skip
// both.
Ulmara::CSpineAnimation* AnimationOf(L::IObject* object)
{
  auto* spine = dynamic_cast<L::CSpineAnimObject*>(object);
  return spine ? spine->GetAnimation() : nullptr;
}

// The ends count: 2..3 and 3..5 overlap.
bool Overlaps(float min, float max, float from, float to) { return min <= to && max >= from; }

// Only ever widens, so the order of objects does not matter: 1..4 grown by centre 5 and half 2
// becomes 1..7.
void Grow(float& min, float& max, float centre, float half)
{
  min = std::min(min, centre - half);
  max = std::max(max, centre + half);
}

} // namespace

// A negative place becomes 0. Group i holds level i + 1, which is why lookups index with the level
// minus 1.
CEnvironmentItem::CEnvironmentItem(CGameData* game, CEnvironmentItemData* data, int place)
    : m_iPlace(place < 0 ? 0 : place), m_pData(data), m_pGameData(game)
{
  for (int i = 0; i < 3; ++i)
    m_levelGroups[i].level = i + 1;
  m_hSound.channel = -1;
}

// The item may go while the music is lowered for it, so the volume returns at once. The speed is
// set afterwards because EndActivePhase writes its own. The game data must outlive the item.
CEnvironmentItem::~CEnvironmentItem()
{
  EndActivePhase(true);
  if (CMusicPlayer* music = m_pGameData ? m_pGameData->GetMusicPlayer() : nullptr)
    music->m_fVolumeSpeed = 5.0f;
}

const char* CEnvironmentItem::GetName() const { return m_pData ? m_pData->m_sName.c_str() : ""; }

// The first matching test decides: sound type, part name, spine type, then level picture. A spine
// named as an upgrade effect thus joins the effects and no level group. Only pointers are kept, so
// the layout must outlive their use here.
void CEnvironmentItem::AddLayoutObject(IObject* object)
{
  if (!object)
    return;
  if (object->GetTypeID() == L::OBJECT_SOUND) {
    m_sounds.emplace_back(object, GetPropertyEnvItemUpgrade(object));
    return;
  }
  const std::string part = GetPropertyEnvUpgradeScreenPart(object);
  if (part == "InfoBottom" || part == "InfoTop") {
    if (IInteriorUIParts* ui = m_pGameData ? m_pGameData->GetInteriorUI() : nullptr)
      m_pPanel = ui->MakeItemPanel(m_pData ? m_pData->m_sNameId.c_str() : "", object, this);
    // A panel object 200 wide adds 39.85 to each side of its centre. This extent is separate from
    // those of the levels, and UpdateVisibility tests both.
    Grow(m_fMinX, m_fMaxX, object->GetPosition().x, object->GetSize().x * kPanelWidthShare / 2.0f);
  } else if (part == "SelectionZone") {
    Quad quad;
    GetSelectionQuad(*object, quad.data());
    m_selectionZones.push_back(quad);
  } else if (part == "Effect_ItemUpgrade") {
    m_upgradeEffects.push_back(object);
  } else if (object->GetTypeID() == L::OBJECT_SPINEANIM) {
    // These settings belong to the item, not to the spine: with several spines the last one added
    // decides.
    m_iActiveTime = GetPropertyActiveTime(object);
    m_iIdleTime = GetPropertyIdleTime(object);
    m_bKeepProgress = GetPropertyKeepProgress(object);
    m_spines.push_back(object);
    // A spine shows different levels through its animation name, so it belongs to all three
    // groups, while a picture belongs to one.
    for (SEnvLevelGroup& group : m_levelGroups)
      group.parts.push_back(object);
  } else {
    const int level = GetPropertyEnvItemUpgrade(object);
    if (level < 1 || level > 3)
      return; // the layout names no level: not a picture of this item
    SEnvLevelGroup& group = m_levelGroups[level - 1];
    // Pictures start hidden; the displayed level's are shown by RequestResources or when the item
    // scrolls into view.
    object->SetVisible(false);
    group.parts.push_back(object);
    Grow(group.minX, group.maxX, object->GetPosition().x, object->GetSize().x / 2.0f);
  }
}

// Searches by level number, not by position. Null is how RefreshLevel finds out that no further
// level exists.
SEnvUpgrade* CEnvironmentItem::FindLevel(int number) const
{
  if (!m_pData)
    return nullptr;
  for (SEnvUpgrade& level : m_pData->m_upgrades)
    if (level.level == number)
      return &level;
  return nullptr;
}

int CEnvironmentItem::GetLevelNumber() const { return m_pCurrentLevel ? m_pCurrentLevel->level : 0; }

// During an upgrade this is the level being built, so an item going from 2 to 3 shows 3. An item
// not yet bought shows level 1.
int CEnvironmentItem::GetDisplayedLevel() const
{
  if (m_bUpgrading && m_pNextLevel)
    return m_pNextLevel->level;
  return m_pCurrentLevel ? m_pCurrentLevel->level : 1;
}

SEnvLevelGroup& CEnvironmentItem::DisplayedGroup()
{
  return m_levelGroups[std::clamp(GetDisplayedLevel(), 1, 3) - 1];
}

// Must follow each change of m_pCurrentLevel, because the next level is derived from its number:
// without a level 1 is looked up, at level 2 it is 3.
void CEnvironmentItem::RefreshLevel()
{
  m_pNextLevel = nullptr;
  const int wanted = GetLevelNumber() + 1;
  for (IObject* spine : m_spines) {
    Ulmara::CSpineAnimation* animation = AnimationOf(spine);
    if (!animation)
      continue;
    Vector2 low, high;
    animation->GetBounds(low, high);
    for (SEnvLevelGroup& group : m_levelGroups)
      Grow(group.minX, group.maxX, spine->GetPosition().x, (high.x - low.x) / 2.0f);
    // This runs again at each level change, so the old listeners are cleared before OnLoopComplete
    // is registered anew.
    animation->ClearEventListeners();
    const Ulmara::FunctionMember<CEnvironmentItem, void, const Ulmara::CSpineAnimation::SEventFunctionParams&> listener(
        this, &CEnvironmentItem::OnLoopComplete);
    animation->SetCompleteListener(&listener, nullptr);
  }
  PlayAnimation(nullptr);
  m_pNextLevel = FindLevel(wanted);
  // At the last level there is no next one, and the panel keeps the prices it had.
  if (m_pNextLevel && m_pPanel) {
    m_pPanel->SetPrice(m_pNextLevel->costCoins, m_pNextLevel->costGems);
    m_pPanel->SetFinishPrice(m_pNextLevel->finishCostCoins, m_pNextLevel->finishCostGems);
  }
}

// The idle and active times are compared with this counter, so they are numbers of animation
// loops, not seconds. Each spine's loops count.
void CEnvironmentItem::OnLoopComplete(const Ulmara::CSpineAnimation::SEventFunctionParams&)
{
  if (m_bOnScreen || m_bSoundPlaying)
    ++m_iLoopCount;
}

// For a name "chair" at level 1, upgrading gives "chair_lvl2", or "chair_lvl2_Idle" when both
// phase times are set. Level 0 is named as level 1.
std::string CEnvironmentItem::AnimationName(const char* suffix) const
{
  int level = m_bUpgrading ? GetLevelNumber() + 1 : GetLevelNumber();
  level = std::clamp(level, 1, 3);
  std::string name;
  if (suffix)
    FormatString(name, "%s_lvl%d_%s", GetName(), level, suffix);
  else if (m_iActiveTime > 0 && m_iIdleTime > 0)
    FormatString(name, "%s_lvl%d_%s", GetName(), level, "Idle");
  else
    FormatString(name, "%s_lvl%d", GetName(), level);
  return name;
}

void CEnvironmentItem::PlayAnimation(const char* suffix)
{
  m_sAnimation = AnimationName(suffix);
  int level = m_bUpgrading ? GetLevelNumber() + 1 : GetLevelNumber();
  const SEnvLevelGroup& group = m_levelGroups[std::clamp(level, 1, 3) - 1];
  for (IObject* object : group.parts) {
    Ulmara::CSpineAnimation* animation = object->GetTypeID() == L::OBJECT_SPINEANIM ? AnimationOf(object) : nullptr;
    if (!animation)
      continue;
    animation->ClearAnimation();
    // The same name is tried as skin and as animation. The setup pose comes after the skin so that
    // the slots take the new skin's attachments.
    if (animation->FindSkin(m_sAnimation.c_str()))
      animation->SetSkin(m_sAnimation.c_str());
    animation->SetToSetupPose();
    // Without an animation of the built name, the one named in the object's layout properties
    // plays.
    const char* name =
        animation->DoesAnimationExist(m_sAnimation.c_str()) ? m_sAnimation.c_str() : GetPropertyAnimationName(object);
    if (animation->SetAnimation(name, true, 0))
      animation->SetTrackTime(0, m_fKeepTime);
    animation->Update(0.0f);
  }
}

// An owned level gets alpha 255, one being built 127, and one not bought 63, or 127 while its
// panel is selected or pressed. It reads the panel and upgrade state, so callers change those
// first.
void CEnvironmentItem::ApplyLevelAlpha()
{
  const int panelState = m_pPanel ? m_pPanel->GetState() : IItemPanel::Rest;
  const float base = panelState == IItemPanel::Selected || panelState == IItemPanel::Pressed ? 0.5f : 0.25f;
  float alpha = base;
  int level = 1;
  if (m_bUpgrading && m_pNextLevel) {
    alpha = 0.5f;
    level = m_pNextLevel->level;
  } else if (m_pCurrentLevel) {
    alpha = 1.0f;
    level = m_pCurrentLevel->level;
  }
  for (IObject* object : m_levelGroups[std::clamp(level, 1, 3) - 1].parts) {
    object->SetColorAlphaI(uint8_t(alpha * 255.0f));
    object->UpdateColor();
  }
}

void CEnvironmentItem::UpdateVisibility(float scroll)
{
  const float aspect = GetScreenAspect();
  // The view is twice the aspect wide and moves against the scroll: aspect 1.5 and scroll 0.5 give
  // -2 to 1.
  const float from = -aspect - scroll, to = aspect - scroll;
  const SEnvLevelGroup& group = DisplayedGroup();
  const bool onScreen = Overlaps(m_fMinX, m_fMaxX, from, to) || Overlaps(group.minX, group.maxX, from, to);
  // Objects are touched only when the item enters or leaves the view, not on each call.
  if (onScreen == m_bOnScreen)
    return;
  m_bOnScreen = onScreen;
  for (IObject* object : group.parts)
    object->SetVisible(onScreen);
}

void CEnvironmentItem::Update(float dt, float scroll)
{
  if (!m_pPanel)
    return;
  IItemPanel& panel = *m_pPanel;
  if (m_bOnScreen) {
    for (IObject* effect : m_upgradeEffects)
      effect->Tick(dt);
    if (panel.GetState() == IItemPanel::Growing)
      panel.AnimateScale(kPressSpeed * dt);
    else if (panel.GetState() == IItemPanel::Shrinking)
      panel.AnimateScale(-kPressSpeed * dt);
  }
  bool timed = false;
  if (m_bUpgrading && m_bOnScreen) {
    panel.Blink(dt);
    m_now.SetToGameTime();
    // Whole seconds are compared: a frame from 10.98 to 11.01 counts 1, and frames within one
    // second count 0, so the sum follows the clock. Out of view m_lastTick stays put, and the
    // first tick on return takes off the whole gap.
    float elapsed = float(m_now.seconds - m_lastTick.seconds);
    if (m_bFinishing) {
      // A paid finish runs the rest of the timer out within half a second.
      const float total = panel.GetTimerTotal();
      // With 45 of 60 seconds left, done is 0.25; a dt of 0.1 raises it to 0.45 and leaves 33. A
      // total of zero counts as done, which avoids a division by zero.
      const float done = total > 0.0f ? 1.0f - panel.GetTimerRemaining() / total : 1.0f;
      panel.SetTimerRemaining(total - total * std::clamp(done + 2.0f * dt, 0.0f, 1.0f));
      // The run-down has already moved the timer, so clock time must not be taken off as well.
      elapsed = 0.0f;
    }
    panel.TickTimer(elapsed);
    panel.UpdateFillClip(scroll);
    timed = true;
  } else if (!m_bOnScreen && m_bFinishing) {
    // Out of view there is no run-down to show, so the timer drops to zero at once.
    panel.SetTimerRemaining(0.0f);
    panel.TickTimer(0.0f);
    timed = true;
  }
  if (timed) {
    // An ended timer completes the upgrade here only while the item is in view; until then it
    // waits.
    if (panel.IsTimerEnded() && m_bOnScreen)
      CompleteUpgrade();
    m_lastTick = m_now;
  }

  // Phases need both times above zero. With idle 5 and active 2, the item plays after five loops
  // and returns to idle after two more.
  if (m_iIdleTime > 0 && m_iActiveTime > 0) {
    const int period = m_bActivePhase ? m_iActiveTime : m_iIdleTime;
    if (m_iLoopCount >= period) {
      if (!m_bActivePhase && GetLevelNumber() > 0 && !m_bUpgrading) {
        if (m_bOnScreen || m_bSoundPlaying) {
          PlaySound();
          PlayAnimation("Playing");
          m_iLoopCount = 0;
          m_bActivePhase = true;
        }
      } else {
        // Also reached when an idle period ends on an item without a level or under upgrade: idle
        // simply starts over.
        EndActivePhase(false);
        PlayAnimation("Idle");
        m_iLoopCount = 0;
        m_bActivePhase = false;
      }
    } else if (!m_bActivePhase && m_iLoopCount + 1 == period && m_bOnScreen && GetLevelNumber() > 0 &&
               !m_bUpgrading) {
      // Only an item about to play ducks the music.
      PrepareActivePhase();
    }
  }

  if (!m_bSuspended) {
    // PlayAnimation starts at this time, so an item that keeps its progress continues across
    // animation changes instead of starting over.
    if (m_bKeepProgress)
      m_fKeepTime += dt;
    for (IObject* spine : m_spines)
      spine->Tick(dt);
  }
}

// Leaves m_bActivePhase and the loop counter alone; callers that stay alive reset those
// themselves.
void CEnvironmentItem::EndActivePhase(bool immediately)
{
  StopSound();
  if (CMusicPlayer* music = m_pGameData ? m_pGameData->GetMusicPlayer() : nullptr) {
    music->m_fVolumeSpeed = 0.75f;
    music->SetVolume(1.0f, immediately);
  }
  m_bSoundPlaying = false;
}

void CEnvironmentItem::PrepareActivePhase()
{
  // Update can call this on many frames of the last idle loop; the flag lets the fade start once.
  // It is set even with effects muted, when the music keeps its volume.
  if (m_bSoundPlaying)
    return;
  if (m_pGameData) {
    m_pGameData->GetSoundLoader();
    const SSaveData* save = m_pGameData->GetSaveData();
    CMusicPlayer* music = m_pGameData->GetMusicPlayer();
    if (save && save->sfxVolume > 0.0f && music) {
      music->m_fVolumeSpeed = 0.75f;
      music->SetVolume(0.0f, false);
    }
  }
  m_bSoundPlaying = true;
}

// Acts only while the item holds the music down. With effects muted, or without save data, the
// music returns to full volume.
void CEnvironmentItem::ReapplyMusicDucking()
{
  if (!m_bSoundPlaying || !m_pGameData)
    return;
  m_pGameData->GetSoundLoader();
  const SSaveData* save = m_pGameData->GetSaveData();
  CMusicPlayer* music = m_pGameData->GetMusicPlayer();
  if (!music)
    return;
  const bool effectsHeard = save && save->sfxVolume > 0.0f;
  music->m_fVolumeSpeed = effectsHeard ? 2.5f : 5.0f;
  music->SetVolume(effectsHeard ? 0.0f : 1.0f, false);
}

void CEnvironmentItem::PlaySound()
{
  ISoundLoader* loader = m_pGameData ? m_pGameData->GetSoundLoader() : nullptr;
  const int level = GetLevelNumber();
  // Only the first match plays, and -1 fits any level, so such a sound listed early wins over a
  // later one made for the level.
  for (const auto& [object, soundLevel] : m_sounds) {
    if (soundLevel != -1 && soundLevel != level)
      continue;
    if (loader)
      loader->PlaySoundObject(static_cast<L::CSoundObject*>(object), &m_hSound, kEnvironmentItemItemSoundGroup);
    m_bSoundStarted = true;
    return;
  }
}

void CEnvironmentItem::StopSound()
{
  if (!m_bSoundStarted)
    return;
  m_bSoundStarted = false;
  if (m_pGameData && !m_hSound.invalid)
    m_pGameData->GetSoundLoader()->StopUISound(m_hSound);
  m_hSound = Ulmara::SSoundHandle{};
  m_hSound.channel = -1;
}

void CEnvironmentItem::Send(int id)
{
  // The argument lives on this stack frame, so its address is valid only until this call returns.
  CEnvUpgradeArg arg(this, GetName(), m_iPlace);
  if (m_pGameData && m_pGameData->GetDispatcher())
    m_pGameData->GetDispatcher()->Send(id, &arg);
}

// Moves to the next level without the events, task report and achievement that CompleteUpgrade
// adds. Without a next level only the upgrade state is cleared.
void CEnvironmentItem::TakeNextLevel()
{
  m_bUpgrading = m_bFinishing = false;
  m_start = m_end = STimeValue();
  if (!m_pNextLevel)
    return;
  m_pCurrentLevel = m_pNextLevel;
  if (m_pPanel) {
    m_pPanel->SetLevel(m_pPanel->GetLevel() + 1);
    m_pPanel->SetState(m_pPanel->GetState(), true);
  }
  RefreshLevel();
}

void CEnvironmentItem::BeginUpgrade(float seconds)
{
  // Stops a sound in progress and brings the music back before the upgrade takes over the item's
  // look.
  EndActivePhase(true);
  m_bActivePhase = false;
  m_iLoopCount = 0;
  // The upgrade is paid for: it runs even for an item without a panel.
  m_start.SetToGameTime();
  m_end = m_start;
  // Fractions are cut off: 90.7 seconds ends 90 seconds after the start.
  m_end.seconds += int32_t(seconds);
  m_bUpgrading = true;
  m_lastTick = m_start;
  if (m_pPanel)
    m_pPanel->SetTimer(seconds, true);
  ApplyLevelAlpha();
}

void CEnvironmentItem::CompleteUpgrade()
{
  // Sent before anything changes, so handlers still see the old level and the running upgrade; the
  // end event below goes out once the new level is in place.
  Send(int(EUserEventType::EnvPreEndUpgrade));
  m_bFinishing = m_bUpgrading = false;
  m_start = m_end = STimeValue();
  if (m_pPanel)
    m_pPanel->SetTimer(0.0f, false);
  if (m_pNextLevel) {
    // Must come before RefreshLevel, which replaces m_pNextLevel.
    m_pCurrentLevel = m_pNextLevel;
    if (m_pPanel) {
      m_pPanel->SetLevel(m_pPanel->GetLevel() + 1);
      m_pPanel->SetState(m_pPanel->GetState(), true);
    }
    RefreshLevel();
  }
  ApplyLevelAlpha();
  Send(int(EUserEventType::EnvEndUpgrade));
  if (!m_pGameData || !m_pCurrentLevel)
    return;
  const SEnvUpgrade& level = *m_pCurrentLevel;
  if (ITasksManager* tasks = m_pGameData->GetTasksManager())
    tasks->OnItemUpgraded(GetName(), level.level, level.costCoins, level.costGems, level.rewardXP, this);
  if (auto* location = dynamic_cast<CLocationData*>(m_pGameData->GetLocationData()))
    location->m_interior.CheckInteriorComplete();
  m_pGameData->GetAchievementsMan()->OnInteriorItemBought(m_pData ? m_pData->m_sType.c_str() : "", level.level);
}

// Returns true only when the times had to be shifted. A level number without a description leaves
// the current level as it was.
bool CEnvironmentItem::RestoreState(int level, const STimeValue& start, const STimeValue& end, bool upgrading)
{
  if (m_pPanel) {
    m_pPanel->SetLevel(level);
    m_pPanel->SetState(m_pPanel->GetState(), true);
  }
  if (SEnvUpgrade* saved = FindLevel(level))
    m_pCurrentLevel = saved;
  RefreshLevel();
  if (!upgrading || start.seconds <= 0 || end.seconds <= 0 || !Earlier(start, end)) {
    m_start = m_end = m_lastTick = STimeValue();
    m_bUpgrading = m_bFinishing = false;
    return false;
  }
  m_bUpgrading = true;
  STimeValue now;
  now.SetToGameTime();
  bool moved = false;
  // With the clock behind the saved start, the upgrade keeps its full length from now: 1000 to
  // 1600 read at 400 becomes 400 to 1000.
  if (Earlier(now, start)) {
    m_start = m_lastTick = now;
    m_end = STimeValue{now.seconds + (end.seconds - start.seconds), 0};
    moved = true;
  } else {
    // Setting m_lastTick to the saved start makes the first timer tick take off the time that
    // passed in between.
    m_start = m_lastTick = start;
    m_end = end;
  }
  if (m_pPanel && Earlier(now, m_end))
    m_pPanel->SetTimer(float(m_end.seconds - m_start.seconds), true);
  return moved;
}

// The list lets ReleaseResources give back exactly what was requested, even if the displayed level
// has changed since.
void CEnvironmentItem::RequestObject(IObject* object)
{
  RequestObjectResource(object);
  m_requested.push_back(object);
}

void CEnvironmentItem::RequestResources()
{
  m_bResourcesRequested = true;
  for (IObject* object : DisplayedGroup().parts) {
    object->SetVisible(true);
    RequestObject(object);
  }
  for (IObject* effect : m_upgradeEffects)
    RequestObject(effect);
  // Spines are also in the level group, so they are requested twice and, being listed twice,
  // released twice.
  for (IObject* spine : m_spines)
    RequestObject(spine);
  for (const auto& sound : m_sounds)
    RequestObject(sound.first);
  ApplyLevelAlpha();
}

void CEnvironmentItem::ReleaseResources()
{
  if (!m_bResourcesRequested)
    return;
  m_bResourcesRequested = false;
  for (IObject* object : m_requested)
    ReleaseObjectResource(object, false, false);
  m_requested.clear();
  for (IObject* object : DisplayedGroup().parts)
    object->SetVisible(false);
}

void CEnvironmentItem::ShowSelected()
{
  if (m_pPanel) {
    m_pPanel->SetState(IItemPanel::Selected, false);
    m_pPanel->ShowButtons(true, m_pNextLevel != nullptr, m_bUpgrading);
  }
  if (m_pGameData)
    m_pGameData->GetSoundLoader()->PlayUISound(kSelectedSound, 2);
  // Comes after the panel's new state, which decides the alpha of an item not yet bought.
  ApplyLevelAlpha();
}

void CEnvironmentItem::HideSelected()
{
  if (!m_pPanel)
    return;
  m_pPanel->SetState(IItemPanel::Shrinking, false);
  m_pPanel->ShowButtons(false, false, false);
  ApplyLevelAlpha();
}

bool CEnvironmentItem::HitSelectionZones(const Vector2& point, const Vector2& offset) const
{
  if (!m_bEnabled)
    return false;
  // Zones are stored in layout coordinates, so the scroll offset is taken off: point (3, 1) with
  // offset (2, 0) is tested at (1, 1).
  const Vector2 at{point.x - offset.x, point.y - offset.y};
  for (const Quad& quad : m_selectionZones)
    if (IsPointInQuad(at, quad.data()))
      return true;
  return false;
}

// Besides testing, a miss on the panel can change its state. Buttons are tried first, then the
// panel, and the zones decide last.
bool CEnvironmentItem::HitTest(const Vector2& point, const Vector2& offset)
{
  if (!m_bEnabled)
    return false;
  if (m_pPanel && m_pPanel->HitButtons({point.x - offset.x, point.y - offset.y}))
    return true;
  const bool zone = HitSelectionZones(point, offset);
  if (m_pPanel && m_pPanel->HitTest(point, offset))
    return true;
  // With a mouse, a pointer off the panel ends its growing or pressed look, even when a zone is
  // hit. A selected panel is left alone.
  if (g_bMouseInput && m_pPanel) {
    const int state = m_pPanel->GetState();
    if (state == IItemPanel::Growing || state == IItemPanel::Shrinking) {
      m_pPanel->PutState(IItemPanel::Shrinking);
    } else if (state == IItemPanel::Pressed) {
      m_pPanel->ApplyLook(true);
      m_pPanel->PutState(IItemPanel::Shrinking);
    }
  }
  return zone;
}

bool CEnvironmentItem::IsPanelSelected() const { return m_pPanel && m_pPanel->GetState() == IItemPanel::Selected; }

bool CEnvironmentItem::PressButtons(const Vector2& point, const Vector2& offset)
{
  if (!m_pPanel)
    return false;
  return m_pPanel->PressButtons({point.x - offset.x, point.y - offset.y});
}

bool CEnvironmentItem::ReleaseButtons(const Vector2& point, const Vector2& offset)
{
  if (!m_pPanel)
    return false;
  return m_pPanel->ReleaseButtons({point.x - offset.x, point.y - offset.y});
}

void CEnvironmentItem::RestartUpgradeEffects()
{
  // Objects that are not effects, or have no emitter, are passed over.
  for (IObject* object : m_upgradeEffects)
    if (auto* effect = dynamic_cast<L::CEffectObject*>(object))
      if (Ulmara::MagicParticles::CEmitter* emitter = effect->GetEmitter())
        emitter->Restart();
}

// Places count from 1: with a first index of 10, place 3 saves at 12, and places 0 and 1 both at
// 10.
int CEnvironmentItem::GetSaveIndex() const
{
  const int first = m_pData ? m_pData->m_iSaveIndex : 0;
  return m_iPlace >= 1 ? first + m_iPlace - 1 : first;
}

// The gain of the next level over the current one: 0.5 against 0.25 gives 0.25. It is 0 at the
// last level and negative when the next level lacks that kind. Kinds are compared for equality,
// not as bit masks.
float CEnvironmentItem::GetBonusIncrease(int kind) const
{
  if (!m_pNextLevel)
    return 0.0f;
  float increase = 0.0f;
  for (const SEnvBonus& bonus : m_pNextLevel->bonuses)
    if (bonus.kind == kind)
      increase = bonus.value;
  if (m_pCurrentLevel)
    for (const SEnvBonus& bonus : m_pCurrentLevel->bonuses)
      if (bonus.kind == kind)
        increase -= bonus.value;
  return increase;
}

} // namespace Ovenfly
