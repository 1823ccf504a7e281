/*
 * Builds the display from its layout, splits it into parts that a mask turns on and off, and keeps
 * its texts, buttons, bars and position current. The constructor loads the layout, builds the
 * parts and subscribes to events. After that, events and calls that name a screen or dialog change
 * the button states, the mask and what the menu button sends, and Render and the pointer methods
 * read those. In a level, hiding and showing both run a slide out and back, and the game and menu
 * parts are swapped at its far end. Position, clip regions and cached text geometry have to change
 * together.
 */
#include "Src/Dialogs/HUD/ovHUD.h"

#include <cmath>
#include <mutex>
#include <cstdio>
#include <numbers>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Platform/System/Log.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovDialogManager.h"
#include "Src/Dialogs/Kit/ovDialogRenderer.h"
#include "Src/Dialogs/Kit/ovEffectDataArray.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Dialogs/Kit/ovScissor.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLevelState.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {
namespace {

using Ulmara::MagicParticles::CEmitter;

// The constructor subscribes to just these ids, and OnEvent ignores an id it has no case for, so a
// new event needs both an entry here and a case there.
constexpr EUserEventType kHUDEvents[] = {
    EUserEventType::CustomerStartEnter, EUserEventType::CoinsAddedToBalance, EUserEventType::CoinsRemovedFromBalance,
    EUserEventType::LostCoins,          EUserEventType::LevelTargetsSet,     EUserEventType::EarnedXP,
    EUserEventType::LostXP,             EUserEventType::EarnedGems,          EUserEventType::ResolutionChanged,
    EUserEventType::ItemRecycled,       EUserEventType::LanguageChanged};

template <class F>
void ForEachIn(const Ulmara::CList<CRenderDataArray*>& part, F f)
{
  // The link is read after the call, so the callback must not free the node whose payload it is
  // given.
  for (auto* node = part.head; node; node = node->next)
    f(node->payload);
}

// Dependencies first: the nested layouts, pictures, fonts and effects.
void LoadWithDependencies(Ulmara::CResourceBase* resource)
{
  // The walk goes down even when the resource itself is loaded, because one of its dependencies
  // may not be. Visited resources are not marked, so the dependencies must not form a cycle.
  for (Ulmara::CResourceBase* dependency : resource->m_dependencies)
    LoadWithDependencies(dependency);
  if (!resource->IsLoaded()) {
    resource->BeginLoad();
    resource->EndLoad();
  }
}

} // namespace

CHUD::CHUD(CGameData* gameData) : m_pGameData(gameData)
{
  m_pDispatcher = gameData ? gameData->GetDispatcher() : nullptr;
  m_menuArg.m_iDialogId = EDialogID::Menu;
  m_menuArg.m_bFlag = false;
  m_taskArg.m_iDialogId = EDialogID::TaskList;
  m_addCoinsArg.m_iDialogId = m_addGemsArg.m_iDialogId = EDialogID::Shop;
  if (gameData && gameData->GetSaveData()) {
    m_iShownLevel = gameData->GetSaveData()->xpLevel;
    m_iShownTarget = NextLevelXP(m_iShownLevel);
  }
  // Held for the display's life, with what its resource list names.
  if ((m_pLayout = FindResource("HUD"))) {
    RequestResource(m_pLayout, true);
    LoadWithDependencies(m_pLayout);
  }
  Build(m_pLayout);
  // The general bit is set once, here. SetScreenMode, SetHiddenByDialog and UpdateSlide swap only
  // the menu and game bits around it, so the general part stays on.
  m_partMask = kPartGeneral;
  SetScreenMode(WelcomeScreen, false);
  FindReferences();
  if (m_pDispatcher) {
    std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
    for (EUserEventType id : kHUDEvents)
      m_pDispatcher->AddHandler(this, int(id));
  }
  // SetScreenMode places the parts only when a dialog manager answers, since RefreshForTopDialog
  // returns early without one. Placing them here covers that case too.
  SetPosition({m_fHorizontalOffset, kDropOffset});
  SetSpritesDrawnInPlace();
  SelectOccasionEffect();
  RefreshBalances();
  SetCustomersRemaining(0);
  SetLevelCoins(0);
}

CHUD::~CHUD()
{
  if (m_pDispatcher) {
    // Unsubscribing comes before any deletion, so the dispatcher no longer holds this object when
    // its parts and buttons go away.
    std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
    m_pDispatcher->RemoveHandler(this);
  }
  for (auto* part : {&m_badgePart, &m_gamePart, &m_generalPart, &m_menuPart})
    DeleteArrays(*part);
  for (CButtonNode* button : {m_pAddCoins, m_pAddGems, m_pMenu, m_pTask})
    delete button;
  // Pairs with the request in the constructor and comes last, after the arrays built from the
  // layout are gone.
  if (m_pLayout)
    ReleaseResource(m_pLayout, true, true);
}

const Ulmara::CList<CRenderDataArray*>& CHUD::GetPart(uint32_t bit) const
{
  // Any bit other than game or menu gives the general part; the badge part can't be reached
  // through this method.
  return bit == kPartGame ? m_gamePart : bit == kPartMenu ? m_menuPart : m_generalPart;
}

void CHUD::Missing(const char* what) const
{
  // Without any layout nothing is expected; a layout without the object is
  // worth a line.
  if (m_bBuilt)
    Platform::System::LogTagged("HUD", "The HUD layout has no %s; skipped", what);
}

int CHUD::CurrentScreen() const { return m_pGameData ? m_pGameData->m_iCurrentAppStateKind : 0; }

bool CHUD::IsOnMapScreen() const { return IsMapScreen(CurrentScreen()); }

int CHUD::TopDialogKind() const
{
  IDialogManager* manager = m_pGameData ? m_pGameData->GetDialogManager() : nullptr;
  // -1 means there is no manager. It must stay distinct from 0, which RefreshForTopDialog treats
  // as a case of its own.
  return manager ? manager->GetTopDialogKind() : -1;
}

void CHUD::SetMenuState(int state)
{
  if (m_pMenu)
    m_pMenu->SetState(EButtonState(state));
  else
    Missing("Button_Menu");
}

void CHUD::HideTaskButton()
{
  if (m_pTask)
    m_pTask->SetState(Disabled);
  else
    Missing("Button_Task");
  // Render draws the badge from its own part by this mask, not through the button, so disabling
  // the button alone would leave the count on screen.
  m_badgeMask &= ~kBadgeBits;
  m_bBadgeShown = false;
}

void CHUD::ShowCountingLook()
{
  for (const auto* buttons : {&m_generalButtons, &m_menuButtons})
    for (CButtonNode* button : *buttons)
      button->SetState(Disabled);
  m_badgeMask &= ~kBadgeBits;
  m_bBadgeShown = false;
}

void CHUD::SetScreenMode(int screen, bool force)
{
  // Undoes the redirect that OnDialogShown makes for the win, lose and location-completed dialogs,
  // so the menu button shows a dialog again instead of changing the screen.
  m_menuArg.m_iDialogId = EDialogID::Menu;
  m_menuArg.m_iStateId = -1;
  m_iMenuEvent = int(EUserEventType::ShowDialog);
  if (m_pMenu) {
    m_pMenu->m_iEventId = m_iMenuEvent;
    m_pMenu->m_bKeepPressSound = true;
  }
  if (m_pTask)
    m_pTask->m_bKeepPressSound = true;
  const bool unlocked = Unlocked(force);
  if (unlocked)
    for (CButtonNode* button : m_menuButtons)
      button->SetState(Available);
  // This judges the map by the game's current screen, not by the argument. The branch below
  // therefore hides the button again when the screen passed in is the welcome screen or a map.
  SetTaskButtonEnabled(true, force);
  if (screen == WelcomeScreen || IsMapScreen(screen)) {
    if (unlocked) {
      HideTaskButton();
      SetMenuState(Disabled);
    }
    m_partMask = (m_partMask & ~kPartGame) | kPartMenu;
    for (CButtonNode* button : m_generalButtons)
      button->SetVisible(false);
    m_fHorizontalOffset = kMapOffset * m_fFitScale;
    // The whole slide state is cleared together. PlaceForTopDialog adds m_fSlideOffset to the
    // position, so an offset left over from a level would shift the display on this screen.
    m_fSlideProgress = 0.0f;
    m_iSlideDirection = 0;
    m_fSlideOffset = 0.0f;
  } else {
    for (CButtonNode* button : m_generalButtons)
      button->SetVisible(true);
    m_fHorizontalOffset = 0.0f;
    if (screen == GameScreen) {
      if (unlocked)
        SetMenuState(Available);
      m_menuArg.m_iDialogId = EDialogID::Pause;
      m_menuArg.m_bFlag = false;
      m_partMask = (m_partMask & ~kPartMenu) | kPartGame;
    } else if (screen == EnvUpgrades || screen == LocationScreen) {
      if (screen == EnvUpgrades && unlocked)
        SetMenuState(Available);
      m_menuArg.m_iDialogId = EDialogID::Menu;
      m_menuArg.m_bFlag = true;
      m_partMask = (m_partMask & ~kPartGame) | kPartMenu;
    }
  }
  // Has to follow the branches: the top dialog overrides the button states chosen for the screen
  // alone, and the placement uses the horizontal offset set above.
  RefreshForTopDialog();
  ReleaseXPBar();
}

void CHUD::OnDialogShown(int dialog)
{
  // The lock holds back only the button states. The menu button's argument and event are updated
  // below even while the buttons are locked, so they are right once it is lifted.
  const bool unlocked = !m_bButtonsLocked;
  switch (dialog) {
  case EDialogID::LevelStart:
    if (unlocked) {
      SetMenuState(Disabled);
      HideTaskButton();
    }
    m_menuArg.m_bFlag = true;
    RewindTimer();
    return;
  case EDialogID::LocationCompleted:
  case EDialogID::Lose:
  case EDialogID::Win:
    // The menu button leaves for the restaurant screen, which opens the menu.
    m_menuArg.m_iStateId = LocationScreen;
    m_menuArg.m_iDialogId = EDialogID::Menu;
    m_iMenuEvent = int(EUserEventType::ShowAppState);
    if (m_pMenu)
      m_pMenu->m_iEventId = m_iMenuEvent;
    return;
  case EDialogID::TournamentRetry:
  case EDialogID::TournamentReward:
  case EDialogID::TournamentNoInternet:
  case EDialogID::TournamentTimeout:
    if (unlocked) {
      SetMenuState(Disabled);
      HideTaskButton();
    }
    return;
  case EDialogID::TournamentStatistics:
    // On the map, the statistics dialog leaves the buttons and the menu argument as they are;
    // elsewhere it is handled like the tournament win and lose dialogs.
    if (IsOnMapScreen())
      return;
    [[fallthrough]];
  case EDialogID::TournamentWinScreen:
  case EDialogID::TournamentLose:
    if (unlocked)
      SetMenuState(Available);
    SetTaskButtonEnabled(true, false);
    m_menuArg.m_bFlag = true;
    return;
  default:
    return;
  }
}

void CHUD::RefreshForTopDialog()
{
  const int top = TopDialogKind();
  if (top < 0)
    return;
  // Locked buttons skip the state changes only; the placement at the end still runs.
  if (!m_bButtonsLocked) {
    switch (top) {
    case 0:
      SetMenuState(IsOnMapScreen() ? Disabled : Available);
      break;
    case EDialogID::BuyMoreCoins:
    case EDialogID::BuyMoreGems:
      if (CurrentScreen() == GameScreen)
        SetMenuState(Disabled);
      break;
    case EDialogID::Achievements:
    case EDialogID::LevelSelect:
    case EDialogID::LevelUpXp:
    case EDialogID::LocationCompleted:
    case EDialogID::Lose:
    case EDialogID::Menu:
    case EDialogID::Pause:
    case EDialogID::Win:
    case EDialogID::TournamentMenu:
      SetMenuState(Disabled);
      break;
    case EDialogID::TaskList:
      SetMenuState(Disabled);
      HideTaskButton();
      break;
    case EDialogID::LevelStart:
      HideTaskButton();
      break;
    case EDialogID::KitchenUpgrades:
    case EDialogID::SpecialOfferMachine:
    case EDialogID::TournamentStatistics:
      if (!IsOnMapScreen())
        SetMenuState(Available);
      break;
    case EDialogID::TournamentWinScreen:
    case EDialogID::TournamentLose:
      SetMenuState(Available);
      SetTaskButtonEnabled(true, false);
      break;
    case EDialogID::VideoAdsClaimCoins:
    case EDialogID::VideoAdsClaimCupcake:
      for (CButtonNode* button : m_menuButtons)
        button->SetState(Disabled);
      break;
    default:
      break;
    }
  }
  PlaceForTopDialog();
}

void CHUD::PlaceForTopDialog()
{
  SetPosition({m_fHorizontalOffset, m_fSlideOffset + kDropOffset});
  ApplyClipOffsets();
  RefreshGeometry();
}

void CHUD::ApplyClipOffsets()
{
  // The clip regions are separate from the arrays that SetPosition moves, so they need the same
  // offsets, or the bars would be cut at their old place. The coin clip gets no horizontal shift
  // because its bar belongs to the game part, which is switched off on the screens that use
  // kMapOffset.
  const float vertical = m_fSlideOffset + kDropOffset;
  m_coinClip.ScrollVertically(vertical);
  m_xpClip.ScrollVertically(vertical);
  m_xpClip.ScrollHorizontally(m_fHorizontalOffset);
}

void CHUD::SetTaskButtonEnabled(bool enabled, bool force)
{
  if (!Unlocked(force))
    return;
  if (!enabled || IsOnMapScreen()) {
    HideTaskButton();
    return;
  }
  if (m_pTask)
    m_pTask->SetState(Available);
  // HideTaskButton wipes the badge along with the button, so when the button comes back the tasks
  // manager is asked to bring the count up to date.
  if (ITasksManager* tasks = m_pGameData ? m_pGameData->GetTasksManager() : nullptr)
    tasks->UpdateHudTaskCount();
}

void CHUD::SetTaskCount(uint32_t count)
{
  if (count == 0) {
    m_bBadgeShown = false;
    m_badgeMask &= ~kBadgeBits;
    return;
  }
  m_bBadgeShown = true;
  // The old badge bits are cleared before the new ones are set, so the two frames don't overlap. A
  // count of 9 picks Badge_1_Digit; 10 picks Badge_2_Digit, and so does any larger number, such as
  // 120.
  m_badgeMask = (m_badgeMask & ~kBadgeBits) | Text_Count | (count < 10 ? Badge_1_Digit : Badge_2_Digit);
  if (!m_pBadgeCount) {
    Missing("task badge text");
    return;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%d", int(count));
  STextElement::SetText(*m_pBadgeCount, text);
}

void CHUD::SetButtonActive(bool active, unsigned part)
{
  // Changes whether the button takes input and leaves its state alone. A missing button is logged
  // only for the four known parts; any other number is ignored without a line.
  if (CButtonNode* button = GetButton(part))
    button->m_bInputEnabled = active;
  else if (part == ButtonMenu || part == ButtonTasks || part == ButtonAddCoins || part == ButtonAddGems)
    Missing("button of that part");
}

Vector2 CHUD::GetButtonPosition(unsigned part)
{
  CButtonNode* button = GetButton(part);
  return button ? button->GetCenter() : Vector2{0.0f, 0.0f};
}

// Hiding and sliding.

void CHUD::SetHiddenByDialog(bool hide)
{
  const bool inLevel = CurrentScreen() == GameScreen;
  if (hide) {
    // Outside a level there is no slide and the hide is not counted. With the counter at 0, the
    // matching show then changes nothing.
    if (!inLevel) {
      m_partMask = (m_partMask & ~kPartGame) | kPartMenu;
      return;
    }
    // Nested dialogs share one hidden period. Two hides and two shows take the counter through 1,
    // 2, 1, 0, and only the first hide and the last show start a slide. The counter changes before
    // the slide reaches its far end, where UpdateSlide reads it.
    if (m_iHideCounter++ == 0)
      StartSlide();
    return;
  }
  if (m_iHideCounter == 1) {
    m_iHideCounter = 0;
    StartSlide();
  } else if (m_iHideCounter > 1) {
    --m_iHideCounter;
  }
}

void CHUD::StartSlide()
{
  // Hiding and showing begin alike, by moving outward; the counter decides which part comes back.
  // Progress is not reset, so a call in the middle of a slide turns it outward from where it
  // stands.
  m_fSlideDistance = kSlideDistance;
  m_iSlideDirection = 1;
  SetTextsDrawn(false);
}

void CHUD::SetTextsDrawn(bool drawn)
{
  for (IObject* object : m_textObjects) {
    object->SetVisible(drawn);
    DropTextLayout(object);
  }
}

bool CHUD::IsScreenCaptureDue() const
{
  // The renderer is reached through the concrete manager. With no manager, or another
  // implementation of the interface, the answer is false and the slide isn't held back.
  auto* manager = m_pGameData ? dynamic_cast<CDialogManager*>(m_pGameData->GetDialogManager()) : nullptr;
  const CDialogRenderer* renderer = manager ? manager->GetRenderer() : nullptr;
  return renderer && renderer->IsCaptureDue();
}

void CHUD::UpdateSlide(float dt)
{
  // The blurred copy of the screen behind a dialog shows the display in
  // its place: a slide starts once that picture is taken.
  if (m_iSlideDirection == 1 && m_fSlideProgress == 0.0f && IsScreenCaptureDue())
    return;
  // Read before the step, so the update that ends the slide still moves the display to its resting
  // place.
  const bool moving = m_iSlideDirection != 0;
  if (moving) {
    // Progress is a fraction of the slide distance. With a speed of 400, a distance of 200 and a
    // dt of 0.1, one update adds 0.2 on the way out and takes off 0.2 on the way back.
    m_fSlideProgress += m_fSlideSpeed * dt / m_fSlideDistance * float(m_iSlideDirection);
    // The far end is where the parts are exchanged: a counter of 0 brings the game part back, any
    // other value brings the menu part. The direction then reverses, and the same progress runs
    // down to 0.
    if (m_fSlideProgress > 1.0f) {
      m_iSlideDirection = -1;
      m_partMask = m_iHideCounter == 0 ? (m_partMask & ~kPartMenu) | kPartGame
                                       : (m_partMask & ~kPartGame) | kPartMenu;
    } else if (m_fSlideProgress < 0.0f) {
      // Exactly 0 is needed here: it brings the offset back to rest, and the wait for the screen
      // capture at the top compares progress with 0.
      m_fSlideProgress = 0.0f;
      m_iSlideDirection = 0;
      SetTextsDrawn(true);
    }
    const float half = std::numbers::pi_v<float> / 2.0f;
    // The sine term equals 1 - cos(progress * pi / 2): 0 at rest, about 0.29 of the distance at
    // half progress and the full distance at 1. The display therefore leaves slowly and moves
    // fastest near the far end.
    m_fSlideOffset = (std::sin(m_fSlideProgress * half + 3.0f * half) + 1.0f) * m_fSlideDistance;
    // Done once per slide, on its first moving update; the flag stays set until the first update
    // at rest.
    if (!m_bMovingThisUpdate)
      SetSpritesDrawnAtOffset();
    m_bMovingThisUpdate = true;
    SetPosition({m_fHorizontalOffset, m_fSlideOffset + kDropOffset});
    m_coinClip.ScrollVertically(m_fSlideOffset + kDropOffset);
    m_xpClip.ScrollVertically(m_fSlideOffset + kDropOffset);
    return;
  }
  // The first update after the slide has ended puts the button sprites back in place and marks the
  // display as settled; later updates at rest skip this.
  if (m_bMovingThisUpdate) {
    SetSpritesDrawnInPlace();
    m_bSettled = true;
  }
  m_bMovingThisUpdate = false;
}

void CHUD::SetPosition(const Vector2& offset)
{
  for (auto* part : {&m_gamePart, &m_generalPart, &m_menuPart, &m_badgePart})
    ForEachIn(*part, [&](CRenderDataArray* array) {
      array->ApplyParentTransform(offset, {1.0f, 1.0f}, {0.0f, 0.0f}, 0.0f);
    });
  // The button nodes draw themselves and are not entries of the part lists, so they are moved
  // separately by the same offset.
  for (CButtonNode* button : {m_pAddCoins, m_pAddGems, m_pMenu, m_pTask})
    if (button)
      button->SetPosition(offset);
  // The offset passed in must already contain the current slide. Taking the slide off leaves
  // kDropOffset, so notifications stay still while the display moves.
  if (INotificationManager* notifications = Notifications())
    notifications->SetHUDOffset(offset.y - m_fSlideOffset);
}

void CHUD::SetSpritesDrawnInPlace()
{
  for (CButtonNode* button : {m_pAddCoins, m_pAddGems, m_pMenu, m_pTask})
    if (button)
      button->SetSpritesDrawnInPlace();
}

void CHUD::SetSpritesDrawnAtOffset()
{
  for (CButtonNode* button : {m_pAddCoins, m_pAddGems, m_pMenu, m_pTask})
    if (button)
      button->SetSpritesDrawnAtOffset();
}

// Drawing and input.

void CHUD::RefreshGeometry()
{
  // Render calls this before every draw. Sprite arrays get their vertices prepared from the
  // current transform, while text objects have their cached geometry dropped instead.
  for (auto* part : {&m_gamePart, &m_generalPart, &m_menuPart, &m_badgePart})
    ForEachIn(*part, [](CRenderDataArray* array) {
      if (array->m_iObjectKind == Ulmara::Layout::OBJECT_SPRITE2D)
        array->PrepareVertices();
    });
  for (IObject* object : m_textObjects)
    DropTextLayout(object);
  SetSpritesDrawnInPlace();
  m_bSettled = false;
}

void CHUD::Render()
{
  RefreshGeometry();
  if (m_partMask & kPartGeneral) {
    ForEachIn(m_generalPart, [&](CRenderDataArray* array) {
      // An array flagged as a button only marks that button's place in the drawing order. The node
      // draws itself there, and if it is missing nothing is drawn in its stead.
      if (array->m_iFlags == ButtonMenu) {
        if (m_pMenu)
          m_pMenu->Draw();
      } else if (array->m_iFlags == ButtonTasks) {
        if (m_pTask)
          m_pTask->Draw();
      } else if (array->m_iFlags == XP_FillBar) {
        DrawScissored(m_xpClip, [array] { array->Render(); });
      } else {
        array->Render();
      }
    });
    // The badge follows the general part so that it lies over the task button. Each array's flag
    // is tested against the mask set by SetTaskCount, which picks the count text and one frame.
    ForEachIn(m_badgePart, [&](CRenderDataArray* array) {
      if (array->m_iFlags & int(m_badgeMask))
        array->Render();
    });
    for (SEffectElement* flight : {m_pUpgradeFlight, m_pInfoFrameFlight})
      if (flight && flight->emitter && flight->emitter->m_iState != CEmitter::kStopped)
        RenderEffectElement(*flight);
    if (CEmitter* emitter = SpecialOfferEmitter(); emitter && emitter->m_iState != CEmitter::kStopped)
      emitter->Render();
    if (m_pSlotMachineOverlay)
      m_pSlotMachineOverlay->Render();
  }
  if (m_partMask & kPartMenu)
    ForEachIn(m_menuPart, [&](CRenderDataArray* array) {
      if (array->m_iFlags == ButtonAddCoins) {
        if (m_pAddCoins)
          m_pAddCoins->Draw();
      } else if (array->m_iFlags == ButtonAddGems) {
        if (m_pAddGems)
          m_pAddGems->Draw();
      } else {
        array->Render();
      }
    });
  if (m_partMask & kPartGame)
    ForEachIn(m_gamePart, [&](CRenderDataArray* array) {
      if (array->m_iFlags == Coins_FillBar)
        DrawScissored(m_coinClip, [array] { array->Render(); });
      else
        array->Render();
    });
  // Occasion effects don't depend on the part mask, so they are drawn on every screen while their
  // emitters run.
  for (SEffectElement* effect : m_occasionEffects)
    if (effect->emitter && effect->emitter->m_iState != CEmitter::kStopped)
      RenderEffectElement(*effect);
  if (m_pRestaurantInfoLayer && IsDialogOpen(EDialogID::RestaurantInfo))
    m_pRestaurantInfoLayer->Render();
  if (INotificationManager* notifications = Notifications())
    notifications->Render();
}

INotificationManager* CHUD::Notifications() const
{
  return m_pGameData ? m_pGameData->GetNotificationManager() : nullptr;
}

bool CHUD::IsDialogOpen(int kind) const
{
  IDialogManager* manager = m_pGameData ? m_pGameData->GetDialogManager() : nullptr;
  return manager && manager->IsDialogOpen(kind);
}

bool CHUD::OnPointerDown(const Vector2& point)
{
  if (m_pGameData && !m_pGameData->IsUIActive())
    return false;
  // Notifications are drawn last, on top of the display, so they are tested first. A hit consumes
  // the press before any button below can take it.
  if (INotificationManager* notifications = Notifications(); notifications && notifications->HitTest(point))
    return true;
  if (m_partMask & kPartGeneral)
    for (CButtonNode* button : m_generalButtons)
      if (button->OnPointerDown(point))
        return true;
  if (m_partMask & kPartMenu) {
    const int top = TopDialogKind();
    for (CButtonNode* button : m_menuButtons) {
      // With BuyMoreCoins on top the add-coins button ignores presses, and with BuyMoreGems the
      // add-gems button does; the other one stays usable.
      if ((button == m_pAddCoins && top == EDialogID::BuyMoreCoins) ||
          (button == m_pAddGems && top == EDialogID::BuyMoreGems))
        continue;
      if (button->OnPointerDown(point))
        return true;
    }
  }
  return false;
}

bool CHUD::OnPointerUp(const Vector2& point)
{
  if (m_pGameData && !m_pGameData->IsUIActive())
    return false;
  if (m_partMask & kPartGeneral)
    for (CButtonNode* button : m_generalButtons)
      if (button->OnPointerUp(point))
        return true;
  if (m_partMask & kPartMenu)
    for (CButtonNode* button : m_menuButtons)
      if (button->OnPointerUp(point))
        return true;
  return false;
}

void CHUD::OnPointerMove(const Vector2& point)
{
  if (m_pGameData && !m_pGameData->IsUIActive())
    return;
  // Unlike a press or a release, a move goes to all buttons of the parts shown and doesn't stop at
  // the first, so a button the pointer has just left hears of it too.
  if (m_partMask & kPartGeneral)
    for (CButtonNode* button : m_generalButtons)
      button->OnPointerMove(point);
  if (m_partMask & kPartMenu)
    for (CButtonNode* button : m_menuButtons)
      button->OnPointerMove(point);
}

// Events.

void CHUD::OnEvent(const Ulmara::SEvent* event)
{
  SSaveData* save = m_pGameData ? m_pGameData->GetSaveData() : nullptr;
  switch (EUserEventType(event->id)) {
  case EUserEventType::CustomerStartEnter:
    if (SLevelState* level = Level())
      SetCustomersRemaining(level->customers);
    return;
  case EUserEventType::LevelTargetsSet:
    if (SLevelState* level = Level())
      PlaceStarMarkers(unsigned(level->TargetLow), unsigned(level->TargetMedium), unsigned(level->TargetHigh));
    return;
  case EUserEventType::EarnedXP:
    if (m_pXPBar)
      m_pXPBar->Restart();
    AnimateXPGain();
    return;
  case EUserEventType::LostXP:
    AnimateXPGain();
    return;
  case EUserEventType::EarnedGems:
  case EUserEventType::CoinsAddedToBalance:
  case EUserEventType::CoinsRemovedFromBalance: {
    if (!save)
      return;
    const bool gems = event->id == int(EUserEventType::EarnedGems);
    // A reward dialog counts its own amount up; only a plain change shows at once.
    const auto* arg = dynamic_cast<const CIntArg*>(event->args);
    // A missing argument, or one of another type, casts to null and counts as a plain change, as
    // does the value 1. Any other value returns here, unless the LevelUpXp dialog is open.
    if (arg && arg->m_iValue != 1 && !IsDialogOpen(EDialogID::LevelUpXp))
      return;
    if (gems)
      SetGems(save->gems);
    else
      SetCoins(save->coins);
    return;
  }
  case EUserEventType::LostCoins:
    OnCoinsLost();
    return;
  case EUserEventType::ResolutionChanged:
    // Both clips are refreshed for the new resolution first, then given their scroll and visible
    // fraction again. The XP fraction is asked from the game data, while the coin clip is handed
    // the value it already stores.
    m_coinClip.Refresh();
    m_xpClip.Refresh();
    m_coinClip.ScrollVertically(kDropOffset);
    m_xpClip.ScrollVertically(kDropOffset);
    m_xpClip.SetVisibleFraction(m_pGameData ? m_pGameData->GetXPRatio() : 0.0f);
    m_coinClip.SetVisibleFraction(m_coinClip.visibleFraction);
    return;
  case EUserEventType::ItemRecycled:
    if (m_pGameCoinsUsed)
      m_pGameCoinsUsed->Restart();
    return;
  case EUserEventType::LanguageChanged:
    for (auto* part : {&m_badgePart, &m_gamePart, &m_generalPart, &m_menuPart})
      ForEachIn(*part, [](CRenderDataArray* array) { array->RefreshTextures(); });
    return;
  default:
    return;
  }
}

// Texts.

void CHUD::DropTextLayout(IObject* object)
{
  // Objects that are not texts fail the cast and are left alone, so callers can pass any layout
  // object.
  if (auto* text = dynamic_cast<Ulmara::Layout::CTextObject*>(object))
    text->SetCachedGeometry(nullptr);
}

void CHUD::SetRoleText(ETextRole role, const char* text)
{
  STextRole& entry = m_texts[role];
  if (!entry.source) {
    Missing(entry.role);
    return;
  }
  // The cached geometry describes the old string, so it is dropped whenever the source gets a new
  // one.
  DropTextLayout(entry.object);
  entry.source->SetText(text);
}

std::string CHUD::GetRoleText(const char* role) const
{
  // An unknown role, a role without a source and a source without text all end in the empty
  // string.
  for (const STextRole& entry : m_texts)
    if (std::string(role) == entry.role && entry.source && entry.source->GetText())
      return entry.source->GetText();
  return {};
}

void CHUD::SetCoins(uint32_t coins)
{
  // Sixteen characters hold any value: the largest unsigned 32-bit number, 4294967295, takes ten
  // digits and the terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%u", coins);
  SetRoleText(TextCoins, text);
}

void CHUD::SetGems(uint32_t gems)
{
  char text[16];
  std::snprintf(text, sizeof text, "%u", gems);
  SetRoleText(TextGems, text);
}

void CHUD::SetCustomersRemaining(int count)
{
  char text[16];
  std::snprintf(text, sizeof text, "%d", count);
  SetRoleText(TextCustomers, text);
}

void CHUD::SetLevelCoins(int coins)
{
  char text[16];
  std::snprintf(text, sizeof text, "%d", coins);
  SetRoleText(TextLevelCoins, text);
}

void CHUD::RefreshBalances()
{
  SSaveData* save = m_pGameData ? m_pGameData->GetSaveData() : nullptr;
  // Without a save record the texts and the bar keep what they show, rather than falling to zero.
  if (!save)
    return;
  SetCoins(save->coins);
  SetGems(save->gems);
  RefreshXPBar();
}

} // namespace Ovenfly
