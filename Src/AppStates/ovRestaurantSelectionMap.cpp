// The restaurant map's content: turning the map layout into restaurant
// tiles, travel and challenge buttons; the restaurants' access values, the
// two-phase tile refresh, tile taps and unlocking.
#include "Src/AppStates/ovRestaurantSelection.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Render/ulRenderNode.h"
#include "Framework/Core/Render/ulSceneManager.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Framework/Text/ulResourceDictionary.h"
#include "Platform/System/Log.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/HUD/ovTravelButton.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameClock.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovRandom.h"
#include "Src/Game/ovLoopDelayer.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Managers/RVSWrapper/ovRVSManager.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Game/ovDialogIDs.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;
using IObject = L::IObject;

// Restaurant 9 is handled apart throughout: UpdateLocationAccess opens it as soon as its level is
// reached, a tap on it opens the slot machine dialog instead of the restaurant information, and
// until it is open its tile shows no locked button and takes no taps.
constexpr int kSlotMachine = 9;

void RestaurantSelectionMapLog(const char* format, int value) { Platform::System::LogTagged("Map", format, value); }

// Sends the dialog number and one optional value through the game's event dispatcher. Without game
// data the request is dropped quietly.
void PostDialog(int dialog, int parameter = 0)
{
  if (!g_pGameData)
    return;
  CDialogArg arg;
  arg.m_iDialogId = dialog;
  arg.m_iValue = parameter;
  g_pGameData->GetDispatcher()->Send(int(EUserEventType::ShowDialog), &arg);
}

void SetAllVisible(const std::vector<IObject*>& objects, bool visible)
{
  for (IObject* object : objects)
    object->SetVisible(visible);
}

void Append(std::vector<IObject*>& to, const std::vector<IObject*>& from) { to.insert(to.end(), from.begin(), from.end()); }

// Both ends can occur: a remainder of 0 gives 0.0 and 32767 gives exactly 1.0.
float Random01() { return float(Random() % 32768) / 32767.0f; }

} // namespace

// Slots.

CRestaurantSelection::SRestaurantSlot::SRestaurantSlot(CRestaurantSelection* owner, int restaurant)
  : number(restaurant), map(owner)
{
  Reset();
}

// Destroying a slot gives no resource uses back, so ReleaseAll has to run before the slots are
// thrown away.
CRestaurantSelection::SRestaurantSlot::~SRestaurantSlot() = default;

// Forgets the layout objects without releasing them: prepared, previous and highlightShown record
// uses still held, so those must be given back first through ReleaseAll. The slot comes out dirty,
// so that the next RefreshState requests its tile whatever the access value is.
void CRestaurantSelection::SRestaurantSlot::Reset()
{
  play.reset();
  lockedButton.reset();
  forSaleButton.reset();
  locked.clear();
  forSale.clear();
  unlocked.clear();
  forSaleUnlocked.clear();
  highlights = {};
  highlightShown = {};
  prepared.clear();
  previous.clear();
  effectsShown = false;
  dirty = true;
  inReach = true;
  // A random period between 1 and 2 keeps the tiles from checking their play button effects all in
  // the same frame.
  effectPeriod = effectTimeLeft = Random01() + 1.0f;
}

// 0 means open, 1 for sale, and other values count as locked. The value is read anew at each call,
// so RefreshState and ApplyState agree only if it has not changed between them.
int CRestaurantSelection::SRestaurantSlot::Access() const { return g_pGameData->GetLocationAccess(number); }

// First phase of a tile change: requests the resources for the present access value but leaves
// visibility alone. What was prepared before moves to previous and stays loaded until
// ReleaseObjects, so the old picture can remain on screen while the new one loads.
void CRestaurantSelection::SRestaurantSlot::RefreshState()
{
  if (!dirty)
    return;
  dirty = false;
  std::vector<IObject*> collected;
  switch (Access()) {
  case 0:
    Append(collected, unlocked);
    Append(collected, forSaleUnlocked);
    break;
  case 1:
    Append(collected, forSale);
    Append(collected, forSaleUnlocked);
    break;
  default:
    Append(collected, locked);
    break;
  }
  // A tile out of reach requests nothing, so its refresh merely moves the old objects to previous
  // for release.
  if (!inReach)
    collected.clear();
  // Appended, not assigned: a second refresh may come before ReleaseObjects has run, and each
  // entry in previous stands for one use that still has to be given back.
  Append(previous, prepared);
  prepared.clear();
  // An object shown in both states holds two uses until the old ones go, so
  // its resource never unloads in between.
  for (IObject* object : collected) {
    RequestObjectResource(object);
    prepared.push_back(object);
  }
}

// Chooses the look of the play button: 1 if each counted level has a best result of at least 1,
// otherwise 0. With three levels and results 2, 1, 0 the third one makes it 0. The slot machine
// and restaurants without save data get 0.
int CRestaurantSelection::SRestaurantSlot::PlaySet() const
{
  const SLocationSave* block = g_pGameData->GetLocationSave(number);
  if (number == kSlotMachine || !block || block->mapLevelCount < 0)
    return 0;
  int count = block->mapLevelCount;
  // The count is cut to the size of the kept results, so the loop below does not read past
  // bestResult.
  if (count > kLevelsPerLocation) {
    RestaurantSelectionMapLog("Restaurant %d counts more levels than results are kept; the rest are left out", number);
    count = kLevelsPerLocation;
  }
  for (int i = 0; i < count; ++i)
    if (block->bestResult[i] < 1)
      return 0;
  return 1;
}

// Second phase, meant for when the requested resources are loaded: hides the whole tile, then
// shows the parts for the present access value. The pictures also depend on inReach, while the
// buttons follow access alone.
void CRestaurantSelection::SRestaurantSlot::ApplyState()
{
  for (const std::vector<IObject*>* list : {&locked, &forSale, &unlocked, &forSaleUnlocked})
    SetAllVisible(*list, false);
  for (CButton* button : {play.get(), lockedButton.get(), forSaleButton.get()})
    if (button)
      button->SetVisible(false);
  switch (Access()) {
  case 0:
    // forSaleUnlocked pictures belong to both the open and the for-sale state, which is why cases
    // 0 and 1 each show them beside their own list.
    SetAllVisible(unlocked, inReach);
    SetAllVisible(forSaleUnlocked, inReach);
    if (play) {
      play->SelectSet(PlaySet());
      play->SetVisible(true);
    }
    return;
  case 1:
    SetAllVisible(forSale, inReach);
    SetAllVisible(forSaleUnlocked, inReach);
    if (forSaleButton)
      forSaleButton->SetVisible(true);
    return;
  default:
    SetAllVisible(locked, inReach);
    if (lockedButton && number != kSlotMachine)
      lockedButton->SetVisible(true);
    return;
  }
}

// Ends the refresh by giving back one use for each object of the former state. It belongs after
// ApplyState, which hides those objects; released earlier, they could still be drawn without their
// resource.
void CRestaurantSelection::SRestaurantSlot::ReleaseObjects()
{
  for (IObject* object : previous)
    ReleaseObjectResource(object, false, false);
  previous.clear();
}

// Horizontal extent of the tile's pictures over all access states, so it does not shift when the
// restaurant is unlocked. Positions are taken as centres: x 5 with width 4 covers 3 to 7. Without
// pictures the left end stays greater than the right, and callers test from > to for that.
std::pair<float, float> CRestaurantSelection::SRestaurantSlot::Span() const
{
  float left = 1e30f, right = -1e30f;
  for (const std::vector<IObject*>* list : {&locked, &forSale, &unlocked, &forSaleUnlocked})
    for (const IObject* object : *list) {
      const float x = object->GetPosition().x, half = object->GetSize().x / 2.0f;
      left = std::min(left, x - half);
      right = std::max(right, x + half);
    }
  return {left, right};
}

// Gives back each use the slot still holds: those waiting in previous, those in prepared, and the
// highlights marked as shown. The lists and marks are cleared along the way, so a second call
// releases nothing twice.
void CRestaurantSelection::SRestaurantSlot::ReleaseAll()
{
  ReleaseObjects();
  for (IObject* object : prepared)
    ReleaseObjectResource(object, false, false);
  prepared.clear();
  for (int i = 0; i < kHighlights; ++i)
    if (highlightShown[size_t(i)] && highlights[size_t(i)])
      ReleaseObjectResource(highlights[size_t(i)], false, false);
  highlightShown = {};
}

// Requests or releases the sale highlights, which appear while the restaurant is for sale and a
// sale is running. highlightShown records that a use is held, not that the object is visible; it
// keeps repeated calls from requesting or releasing twice. Making them visible is left to
// ShowHighlights, once they have loaded.
void CRestaurantSelection::SRestaurantSlot::UpdateHighlights()
{
  const bool show = Access() == 1 && IsSaleRunning(number);
  for (int i = 0; i < kHighlights; ++i) {
    IObject* object = highlights[size_t(i)];
    if (!object)
      continue;
    if (show && !highlightShown[size_t(i)]) {
      RequestObjectResource(object);
      highlightShown[size_t(i)] = true;
    } else if (!show && highlightShown[size_t(i)]) {
      // Hidden before its use is given back, so it is not drawn after its resource has gone.
      object->SetVisible(false);
      ReleaseObjectResource(object, false, false);
      highlightShown[size_t(i)] = false;
    }
  }
}

// The sale is tested again, and a highlight that holds no use stays hidden even if the sale began
// after UpdateHighlights ran.
void CRestaurantSelection::SRestaurantSlot::ShowHighlights()
{
  const bool show = Access() == 1 && IsSaleRunning(number);
  for (int i = 0; i < kHighlights; ++i)
    if (IObject* object = highlights[size_t(i)])
      object->SetVisible(show && highlightShown[size_t(i)]);
}

// Passes a press to the one button that fits the access value and returns it if the button accepts
// the press, otherwise null.
CButton* CRestaurantSelection::SRestaurantSlot::HitTest(const Vector2& point)
{
  if (number == kSlotMachine && Access() != 0)
    return nullptr;
  CButton* button = Access() == 0 ? play.get() : Access() == 1 ? forSaleButton.get() : lockedButton.get();
  return button && button->OnPointerDown(point) ? button : nullptr;
}

// Returns true when the release was taken by the tile's button, even if no dialog follows. An open
// restaurant leads to its information, any other to the unlock dialog.
bool CRestaurantSelection::SRestaurantSlot::OnRelease(const Vector2& point)
{
  const int access = Access();
  CButton* button = access == 0 ? play.get() : access == 1 ? forSaleButton.get() : lockedButton.get();
  if (!button || !button->OnPointerUp(point))
    return false;
  if (access == 0) {
    // The map the save record names opens it, as the dialogs go back there.
    SSelectionMapEntry* saved = g_pGameData->GetSavedSelectionState();
    auto* owner = saved ? dynamic_cast<CRestaurantSelection*>(saved->state) : nullptr;
    (owner ? owner : map)->OpenRestaurantInfo(number);
    return true;
  }
  // The tap counts as handled, but the slot machine has no unlock dialog: it opens by level alone.
  if (number == kSlotMachine)
    return true;
  // The restaurant is set before the dialog is requested, as the request itself does not carry its
  // number.
  if (IDialogManager* dialogs = g_pGameData->GetDialogManager())
    dialogs->SetUnlockLocation(number);
  PostDialog(EDialogID::UnlockLocation);
  return true;
}

// Runs the play button of an open restaurant and now and then decides whether its effects should
// show, either because idle income is ready or because a special offer machine is available.
void CRestaurantSelection::SRestaurantSlot::Update(float dt)
{
  if (!play || number == kSlotMachine || Access() != 0)
    return;
  effectTimeLeft -= dt;
  if (effectTimeLeft < 0.0f) {
    effectTimeLeft = effectPeriod;
    const SLocationSave* block = g_pGameData->GetLocationSave(number);
    const uint64_t now = GetGameTime();
    // Income is ready once start plus period is reached: a start of 1000 and a period of 3600 make
    // it ready from 4600. Both sides are compared as 64-bit numbers, so the sum does not wrap at
    // 32 bits.
    const bool incomeReady = block && block->idleIncomePeriod > 0 && block->idleIncome > 0 &&
                             int64_t(uint32_t(now)) >= int64_t(block->idleIncomeStart.seconds) + block->idleIncomePeriod;
    const bool due = incomeReady || g_pGameData->IsSpecialOfferMachineAvailable(number);
    // ShowEffects is called on a change alone, so effects already running are not started over at
    // each check.
    if (due != effectsShown) {
      effectsShown = due;
      play->ShowEffects(due);
    }
  }
  play->Update(dt);
}

// Added to whichever of the three buttons exist at this moment; a button built later does not get
// the object.
void CRestaurantSelection::SRestaurantSlot::AddTitleObject(IObject* object)
{
  for (CButton* button : {play.get(), lockedButton.get(), forSaleButton.get()})
    if (button)
      button->AddLayoutObject(object);
}

void CRestaurantSelection::SRestaurantSlot::SetButtonsEnabled(bool enabled)
{
  for (CButton* button : {play.get(), lockedButton.get(), forSaleButton.get()})
    if (button)
      button->m_bInputEnabled = enabled;
}

// The map.

CRestaurantSelection::SRestaurantSlot* CRestaurantSelection::GetSlot(int restaurant)
{
  // Gives null for numbers out of range and also for restaurants of other maps, whose places in
  // m_slots are empty.
  return restaurant >= 1 && size_t(restaurant) <= m_slots.size() ? m_slots[size_t(restaurant - 1)].get() : nullptr;
}

// The list is as long as the highest restaurant number of the whole game, but only restaurants
// whose kind is this map's get a slot. With restaurants 1 to 3 here and 4 to 6 elsewhere, the last
// three entries stay null, which is why loops over m_slots test each entry.
void CRestaurantSelection::CreateRestaurantSlots()
{
  m_slots.clear();
  m_slots.resize(size_t(std::max(m_pGameData->GetHighestLocationNr(), 0)));
  for (const SLocation& location : m_pGameData->GetLocations())
    if (location.appState && location.appState->kind == m_iKind && location.Nr >= 1)
      m_slots[size_t(location.Nr - 1)] = std::make_unique<SRestaurantSlot>(this, location.Nr);
}

// Returns null until the layout resource is found and loaded, so callers have to cope with a map
// that has no layout yet.
Ulmara::Layout::CLayout2D* CRestaurantSelection::MapLayout()
{
  // The map's list holds its layout under the same name.
  SSelectionMapEntry* entry = Entry();
  auto* resource =
      entry ? dynamic_cast<Ulmara::CResourceLayout2D*>(FindResource(("Layout2D:" + entry->name).c_str())) : nullptr;
  return resource && resource->IsLoaded() ? resource->GetLayout() : nullptr;
}

// Puts the layout into the scene and then has BuildMapObjects turn its objects into tiles and
// buttons. The nodes and the renderer are owned by this map, while the scene and the node get
// plain pointers to them.
void CRestaurantSelection::BuildMapLayout()
{
  L::CLayout2D* layout = MapLayout();
  // Created before the layout test, so the delayer exists even when there is no layout.
  m_pLoopDelayer = std::make_unique<CLoopDelayer>();
  if (!layout)
    return;
  m_pLayoutRenderer = std::make_unique<Ulmara::CLayout2DRenderer>(layout);
  auto node = std::make_unique<Ulmara::CRenderNode>();
  node->m_sName = "RestaurantLayout";
  node->m_renderers.push_back(m_pLayoutRenderer.get());
  for (int i = 0; i < layout->GetObjectCount(); ++i) {
    IObject* object = layout->GetObject(i);
    if (Is(GetPropertyRenderer(object), "HUD")) {
      if (auto* hud = dynamic_cast<Ulmara::CQuickNode::Delegate*>(m_pGameData->GetHUD())) {
        m_ownedNodes.push_back(std::make_unique<Ulmara::CQuickNode>("HUDDEbug", hud));
        if (Ulmara::CSceneManager* scene = Scene())
          scene->AddNode("GameDialogsHUD", m_ownedNodes.back().get(), 0);
      }
      // The HUD object is just a marker for where the HUD joins the scene; like the dummies it is
      // not drawn itself.
      object->SetVisible(false);
    } else if (object->GetTypeID() == L::OBJECT_DUMMY) {
      object->SetVisible(false);
    }
  }
  if (Ulmara::CSceneManager* scene = Scene())
    scene->AddNode("Background", node.get(), 0);
  // Moving the unique_ptr leaves the node at its address, so the pointer just given to the scene
  // remains good.
  m_ownedNodes.push_back(std::move(node));
  BuildMapObjects(layout);
  if (IChallengeManager* challenges = m_pGameData->GetChallengeManager())
    challenges->Refresh();
  UpdateAchievementsBadge();
}

// Walks the layout once and acts on each object's role. Because it is a single pass, order in the
// layout matters: titles and dummies join only buttons built from earlier objects, and one that
// comes before its button is not attached. Roles not named here go to AddMenuButton.
void CRestaurantSelection::BuildMapObjects(Ulmara::Layout::CLayout2D* layout)
{
  for (int i = 0; i < layout->GetObjectCount(); ++i) {
    IObject* object = layout->GetObject(i);
    const char* role = GetPropertyUIRestSelectionScreenPart(object);
    if (Empty(role))
      continue;
    const int place = GetPropertyPlaceNR(object);
    const char* target = GetPropertyRestaurantSelection(object);
    const bool dummy = object->GetTypeID() == L::OBJECT_DUMMY;
    // Roles that need a restaurant of this map.
    auto slot = [&]() -> SRestaurantSlot* {
      SRestaurantSlot* found = GetSlot(place);
      if (!found)
        Platform::System::LogTagged("Map", "\"%s\" names restaurant %d, which is not on this map; skipped",
                                    object->GetName(), place);
      return found;
    };
    auto makeButton = [&](const char* name) {
      auto button = std::make_unique<CButton>(name, object);
      // Starts hidden; ApplyState later shows the one button that fits the access value.
      button->SetVisible(false);
      return button;
    };

    if (Is(role, "NC_Interstitial_Button") || Is(role, "VideoAd_Button") || Is(role, "Restaurant_ComingSoon") ||
        Is(role, "Button_Tournament") || Is(role, "Button_Exit")) {
      object->SetVisible(false);
    } else if (Is(role, "Button_Play")) {
      if (SRestaurantSlot* s = slot())
        s->play = makeButton("ButtonPlay");
    } else if (Is(role, "Title_Challenge")) {
      object->SetVisible(false);
      for (auto& [button, restaurant] : m_challengeButtons)
        if (restaurant == place)
          button->AddLayoutObject(object);
    } else if (Is(role, "Title_ForSale")) {
      if (SRestaurantSlot* s = slot(); s && s->forSaleButton)
        s->forSaleButton->AddLayoutObject(object);
    } else if (Is(role, "Title_Travel")) {
      object->SetVisible(false);
      for (const auto& travel : m_travelButtons)
        if (travel->m_target == target) {
          travel->AddLayoutObject(object);
          break;
        }
    } else if (Is(role, "Button_Locked")) {
      // This role has two meanings: with a target map it is the locked form of a travel button,
      // without one it is the locked button of a restaurant tile.
      if (!Empty(target)) {
        auto travel = std::make_unique<CTravelButton>("Button_Locked", object, 0);
        travel->m_target = target;
        m_travelButtons.push_back(std::move(travel));
      } else if (SRestaurantSlot* s = slot()) {
        s->lockedButton = makeButton("ButtonLocked");
      }
    } else if (Is(role, "Button_ForSale")) {
      // The first one wins. Replacing it would drop the titles already added to the earlier
      // button.
      if (SRestaurantSlot* s = slot(); s && !s->forSaleButton)
        s->forSaleButton = makeButton("ButtonAvailable");
    } else if (Is(role, "Button_ComingSoon")) {
      const int id = GetPropertyUIID(object);
      // A dummy of this role makes no button of its own but is added to those already built with
      // the same id.
      if (dummy) {
        for (CButton* button : m_comingSoonButtons)
          if (button->m_iId == id)
            button->AddLayoutObject(object);
        continue;
      }
      auto button = std::make_unique<CButton>("ButtonComingSoon", object);
      button->m_iId = id;
      // Built hidden like every button; nothing else shows this one.
      button->SetVisible(true);
      // Reduced to a bool so that the callback keeps neither the layout's string nor a pointer to
      // this map.
      const bool otherMap = !Empty(target);
      button->SetCallback(MakeButtonCallback([otherMap] {
        if (IDialogManager* dialogs = g_pGameData->GetDialogManager())
          dialogs->ShowComingSoon(otherMap);
      }));
      m_comingSoonButtons.push_back(button.get());
      m_mapButtons.push_back(button.get());
      m_ownedButtons.push_back(std::move(button));
    } else if (Is(role, "Button_Dummy")) {
      // A dummy joins a travel button if it names a target map, a challenge button if it has a
      // challenge part, and otherwise the buttons of its restaurant's tile.
      if (!Empty(target)) {
        object->SetVisible(false);
        for (const auto& travel : m_travelButtons)
          if (travel->m_target == target)
            travel->AddLayoutObject(object);
      } else if (!Empty(GetPropertyUIChallengeScreenPart(object))) {
        for (auto& [button, restaurant] : m_challengeButtons)
          if (restaurant == place)
            button->AddLayoutObject(object);
      } else if (SRestaurantSlot* s = slot()) {
        s->AddTitleObject(object);
      }
    } else if (Is(role, "Location_Sale")) {
      object->SetVisible(false);
      if (SRestaurantSlot* s = slot())
        for (IObject*& highlight : s->highlights)
          if (!highlight) {
            highlight = object;
            break;
          }
    } else if (Is(role, "Restaurant_Locked") || Is(role, "Restaurant_ForSale") || Is(role, "Restaurant_Unlocked") ||
               Is(role, "Restaurant_ForSale_Unlocked")) {
      object->SetVisible(false);
      if (SRestaurantSlot* s = slot()) {
        std::vector<IObject*>& list = Is(role, "Restaurant_Locked")     ? s->locked
                                      : Is(role, "Restaurant_ForSale") ? s->forSale
                                      : Is(role, "Restaurant_Unlocked") ? s->unlocked
                                                                        : s->forSaleUnlocked;
        list.push_back(object);
      }
    } else if (Is(role, "Button_Travel")) {
      auto travel = std::make_unique<CTravelButton>("Button_Travel", object, 0);
      travel->m_target = target;
      const char* loading = GetPropertyLoadingScreen(object);
      // Without a loading screen of its own the button uses the target map's name.
      travel->m_loadingMap = loading ? loading : target;
      m_travelButtons.push_back(std::move(travel));
    } else if (Is(role, "RestaurantSelection_Locked") || Is(role, "RestaurantSelection_Unlocked")) {
      m_selectionParts.push_back(object);
    } else if (Is(role, "Button_Challenge")) {
      auto button = std::make_unique<CButton>("Button_Challenge", object);
      // Made with the first challenge button and not again for later ones.
      if (!m_pChallengeArg) {
        m_pChallengeArg = std::make_unique<CDialogArg>();
        m_pChallengeArg->m_iDialogId = EDialogID::ChallengeStart;
      }
      button->ShowEffects(true);
      m_challengeButtons.emplace_back(button.get(), place);
      m_mapButtons.push_back(button.get());
      m_ownedButtons.push_back(std::move(button));
    } else if (Is(role, "Background_Animation")) {
      AddBackgroundAnimation(object);
    } else if (Is(role, "Background_Effect")) {
      AddBackgroundEffect(object);
    } else if (Is(role, "BackgroundSize") || Is(role, "LeftSoftBoundary") || Is(role, "RightSoftBoundary") ||
               Is(role, "DefaultScrollPosition") || Is(role, "InitialScrollPosition")) {
      ReadScrollBound(object, role);
    } else if (Is(role, "Button_Shop") || Is(role, "Lootbox_Button") || Is(role, "InteractiveButtonDummyStart") ||
               Is(role, "InteractiveButtonDummyEnd")) {
      AddInteractiveButton(object, role);
    } else {
      AddMenuButton(object, role);
    }
  }
  OnBackendOffersChanged();
  m_pGameData->RefreshHolidayDialog();
  if (RVSWrapper::RVSManager* backend = RVSWrapper::GetGameBackend())
    for (const auto& offer : backend->GetOffers())
      backend->RequestContentPacks(*offer);
  if (IDialogManager* dialogs = m_pGameData->GetDialogManager())
    dialogs->RunOfferPopupFlow();
}

// Starts the object's "animation" from the setup pose, so nothing of an earlier pose is left over.
// Objects that are not spine objects are ignored.
void CRestaurantSelection::AddBackgroundAnimation(IObject* object)
{
  auto* spine = dynamic_cast<L::CSpineAnimObject*>(object);
  Ulmara::CSpineAnimation* animation = spine ? spine->GetAnimation() : nullptr;
  if (!spine)
    return;
  if (animation) {
    animation->ClearAnimation();
    animation->SetToSetupPose();
    animation->SetAnimation("animation", GetPropertyLoop(object), 0);
  }
  const Vector2 delay = GetPropertyLoopDelayInterval(object);
  const char* group = GetPropertyLoopGroupName(object);
  // Handed to the loop delayer if either delay is set or a group is named; a group alone is
  // enough, even with both delays zero.
  if (delay.x != 0.0f || delay.y != 0.0f || group)
    m_pLoopDelayer->AddSpineAnimation(spine, group, delay.x, delay.y);
  m_spines.push_back(object);
}

void CRestaurantSelection::AddBackgroundEffect(IObject* object)
{
  auto* effect = dynamic_cast<L::CEffectObject*>(object);
  Ulmara::MagicParticles::CEmitter* emitter = effect ? effect->GetEmitter() : nullptr;
  if (!emitter)
    return;
  emitter->Restart();
  emitter->SetLoopMode(GetPropertyLoop(object) ? 1 : 0);
  const float duration = emitter->GetDuration();
  // Brings the effect to a random point of its run, so that it does not visibly begin when the map
  // opens. For a duration of 4 and a random value of 0.5 the start is 2, reached in ten updates of
  // 0.2 each.
  if (GetPropertyRandomStart(object) && duration > 0.0f) {
    const float start = Random01() * duration;
    for (int i = 0; i < 10; ++i)
      emitter->Update(start / 10.0f);
  }
  const Vector2 delay = GetPropertyLoopDelayInterval(object);
  const char* group = GetPropertyLoopGroupName(object);
  if (delay.x != 0.0f || delay.y != 0.0f || group) {
    auto* asset = new CLoopDelayer::SEffect(effect, delay.x, delay.y);
    asset->duration = duration;
    m_pLoopDelayer->AddAsset(group, asset);
  }
  m_effects.push_back(object);
}

// Sorts the map's objects by who looks after their resources. Logos go to m_logos, objects with a
// restaurant number are left to the slots, explicitly loaded sprites wait in m_farPictures until
// they come into reach, and the rest are requested at once. Each entry in m_held stands for one
// use that ReleaseHeld gives back.
void CRestaurantSelection::HoldMapObjects()
{
  if (m_pLayoutResource)
    RequestResourceLeaves(m_pLayoutResource);
  L::CLayout2D* layout = MapLayout();
  if (!layout)
    return;
  for (int i = 0; i < layout->GetObjectCount(); ++i) {
    IObject* object = layout->GetObject(i);
    if (Is(GetPropertyUIRestSelectionScreenPart(object), "Logo")) {
      // Only the logo of the language keeps its use.
      object->SetVisible(false);
      ReleaseObjectResource(object, false, false);
      m_logos.push_back(object);
      continue;
    }
    // -1 means the object belongs to no restaurant.
    if (GetPropertyPlaceNR(object) != -1)
      continue;
    if (Ulmara::CResourceBase* resource = GetObjectResource(object);
        object->GetTypeID() == L::OBJECT_SPRITE2D && resource && resource->m_bLoadExplicitly) {
      object->SetVisible(false);
      m_farPictures.push_back(object);
      continue;
    }
    RequestObjectResource(object);
    m_held.push_back(object);
  }
  // Called last, when m_logos is complete.
  OnLanguageChanged();
}

void CRestaurantSelection::HoldPicturesInReach(float offset)
{
  // The view shows x from −offset − a to −offset + a.
  const float a = GetScreenAspect(), left = -offset - 3.0f * a, right = -offset + 3.0f * a;
  bool requested = false;
  for (auto it = m_farPictures.begin(); it != m_farPictures.end();) {
    IObject* object = *it;
    const float x = object->GetPosition().x, half = object->GetSize().x / 2.0f;
    if (x + half < left || x - half > right) {
      ++it;
      continue;
    }
    RequestObjectResource(object);
    m_held.push_back(object);
    m_loadingPictures.push_back(object);
    // erase returns the next element, so the iterator is advanced in the other branch alone.
    it = m_farPictures.erase(it);
    requested = true;
  }
  if (requested)
    QueueRequestedResources();
}

// When the player returns from a restaurant's screens, gives the offset that centres that
// restaurant. Returns false, leaving offset untouched, for other previous screens, restaurants of
// another map and tiles without pictures.
bool CRestaurantSelection::RestaurantLeftOffset(float& offset) const
{
  if (m_iPreviousKind != GameScreen && m_iPreviousKind != LocationScreen && m_iPreviousKind != EnvUpgrades)
    return false;
  const int restaurant = m_pGameData->m_iCurrentLocation;
  const SRestaurantSlot* slot =
      restaurant >= 1 && size_t(restaurant) <= m_slots.size() ? m_slots[size_t(restaurant - 1)].get() : nullptr;
  if (!slot)
    return false;
  const auto [from, to] = slot->Span();
  if (from > to)
    return false;
  // The view shows x from −offset − a to −offset + a.
  const SScroll& scroll = *m_pScroll;
  // The offset runs against x: a tile from 4 to 6 has its centre at 5 and needs offset -5. The
  // upper limit is raised to softMin at least, because std::clamp requires low not to exceed high.
  offset = std::clamp(-(from + to) / 2.0f, scroll.softMin, std::max(scroll.softMin, scroll.softMax));
  return true;
}

// Returns where the map first shows and where it comes to rest. Coming back from a restaurant both
// are the same, as StartShowing then places the map without movement.
std::pair<float, float> CRestaurantSelection::FirstAndRestingOffsets() const
{
  if (float offset = 0.0f; RestaurantLeftOffset(offset))
    return {offset, offset};
  const SScroll& scroll = *m_pScroll;
  const float high = std::max(scroll.softMin, scroll.softMax);
  return {std::clamp(-m_scrollDelegate.initial.x, scroll.softMin, high),
          std::clamp(-m_scrollDelegate.fallback.x, scroll.softMin, high)};
}

void CRestaurantSelection::StartShowing()
{
  SScroll& scroll = *m_pScroll;
  float offset = 0.0f;
  if (!scroll.active || !RestaurantLeftOffset(offset)) {
    m_scrollDelegate.Start(scroll);
    return;
  }
  // The three values are set alike so that no distance is left for the scroll to travel.
  scroll.offset = scroll.current.x = scroll.target.x = offset;
  scroll.Apply();
}

// Decides which tiles load at first, covering the whole opening scroll. With start 0, rest -10,
// present offset 0 and aspect 1.5 the range is -4.5 to 14.5. It sets inReach without marking slots
// dirty, so it belongs before the first RefreshState. Tiles without pictures count as in reach.
void CRestaurantSelection::PlaceHousesInReach()
{
  // The map's way from where it shows first to where it rests (clamped as
  // CScrollDelegate::Start clamps them), unless it stays where it is.
  const SScroll& scroll = *m_pScroll;
  const auto [start, rest] = FirstAndRestingOffsets();
  const float a = GetScreenAspect();
  const float left = -std::max({start, rest, scroll.offset}) - 3.0f * a;
  const float right = -std::min({start, rest, scroll.offset}) + 3.0f * a;
  for (const auto& slot : m_slots)
    if (slot) {
      const auto [from, to] = slot->Span();
      slot->inReach = from > to || (to >= left && from <= right);
    }
}

// Loads tiles as the map scrolls towards them and drops those left far behind. The two distances
// differ on purpose: at offset 0 and aspect 2 a tile is taken when it touches -6 to 6 but dropped
// only when wholly outside -10 to 10. In between it keeps its state, so small movements do not
// load and unload it over and over.
void CRestaurantSelection::HoldHousesInReach(float offset)
{
  if (m_bLoading)
    return;
  // The view shows x from −offset − a to −offset + a.
  const float a = GetScreenAspect();
  bool changed = false;
  for (const auto& slot : m_slots) {
    if (!slot)
      continue;
    const auto [from, to] = slot->Span();
    if (from > to)
      continue;
    const bool nearBy = to >= -offset - 3.0f * a && from <= -offset + 3.0f * a;
    const bool farAway = to < -offset - 5.0f * a || from > -offset + 5.0f * a;
    if (nearBy == slot->inReach || (!nearBy && !farAway))
      continue;
    slot->inReach = nearBy;
    slot->dirty = true;
    slot->RefreshState();
    changed = true;
  }
  if (!changed)
    return;
  // Shown, hidden and given back together once the loader is idle, as a
  // refresh of the access values is.
  m_bSlotRefreshRunning = true;
  QueueRequestedResources();
}

// Shows each picture once its resource has loaded and takes it off the waiting list. A picture
// without a resource has nothing to wait for and is shown at once.
void CRestaurantSelection::ShowLoadedPictures()
{
  std::erase_if(m_loadingPictures, [](IObject* object) {
    const Ulmara::CResourceBase* resource = GetObjectResource(object);
    if (resource && !resource->IsLoaded())
      return false;
    object->SetVisible(true);
    return true;
  });
}

// Gives back the uses taken by HoldMapObjects, HoldPicturesInReach and the slots. Pictures still
// in m_farPictures were never requested, so that list is simply cleared; those in
// m_loadingPictures are also in m_held and are released there.
void CRestaurantSelection::ReleaseHeld()
{
  ReleaseLogos();
  for (IObject* object : m_held)
    ReleaseObjectResource(object, false, false);
  m_held.clear();
  m_farPictures.clear();
  m_loadingPictures.clear();
  for (const auto& slot : m_slots)
    if (slot)
      slot->ReleaseAll();
  if (m_pLayoutResource) {
    ReleaseResourceLeaves(m_pLayoutResource);
    ReleaseResourceContainers(m_pLayoutResource);
  }
}

// Works out each restaurant's access from its saved value and the player's level, and marks
// changed tiles dirty; showing them is left to RefreshRestaurantSlots. With force the tiles are
// marked even without a change.
void CRestaurantSelection::UpdateLocationAccess(bool force)
{
  // While a refresh runs the values are left alone and the wish is noted, so that ApplyState shows
  // the state whose resources were requested.
  if (m_bSlotRefreshRunning || m_bHighlightRefreshRunning) {
    m_bRefreshWanted = true;
    return;
  }
  IHUD* hud = m_pGameData->GetHUD();
  const int xpLevel = hud ? hud->GetLevel() : 1;
  for (SLocation& location : m_pGameData->GetLocations()) {
    SLocationSave* block = m_pGameData->GetLocationSave(location.Nr);
    if (!block)
      continue;
    const int old = location.access;
    int32_t& word = block->access;
    // A saved 0 means unlocked for good and outranks the level.
    if (word == 0) {
      location.access = 0;
    } else if (xpLevel < location.XPLevel) {
      location.access = 2;
    } else {
      // The level has just been reached: at level 5 a restaurant that needs 5 goes from locked to
      // for sale, and a saved 2 becomes 1 with it.
      if (old == 2) {
        location.access = 1;
        if (word == 2)
          word = 1;
      } else if (old == 0 && word == 1) {
        location.access = 1;
      }
    }
    // The slot machine is not bought: reaching its level opens it, in the save data too.
    if (location.Nr == kSlotMachine && word != 0 && xpLevel >= location.XPLevel) {
      location.access = 0;
      word = 0;
    }
    if (location.access != old || force)
      if (SRestaurantSlot* slot = GetSlot(location.Nr))
        slot->dirty = true;
  }
  m_pGameData->SetSaveDirty();
}

// Starts the first phase on each slot; slots that are not dirty return at once. A call during a
// running refresh is only noted, and the dirty marks wait for the next one.
void CRestaurantSelection::RefreshRestaurantSlots()
{
  if (m_bSlotRefreshRunning) {
    m_bRefreshWanted = true;
    return;
  }
  m_bSlotRefreshRunning = true;
  for (const auto& slot : m_slots)
    if (slot)
      slot->RefreshState();
}

// Has a running flag of its own, so highlights and tiles can be refreshed independently.
void CRestaurantSelection::RefreshHighlights()
{
  if (m_bHighlightRefreshRunning) {
    m_bRefreshWanted = true;
    return;
  }
  m_bHighlightRefreshRunning = true;
  for (const auto& slot : m_slots)
    if (slot)
      slot->UpdateHighlights();
}

// Opens all restaurants in memory alone; the saved access values are not touched. If a refresh is
// already running, the tiles stay dirty until a later one.
void CRestaurantSelection::ResetLocationAccess()
{
  for (SLocation& location : m_pGameData->GetLocations())
    location.access = 0;
  for (const auto& slot : m_slots)
    if (slot)
      slot->dirty = true;
  RefreshRestaurantSlots();
}

// Shows either the open or the locked form of what leads to another map. For a map that needs
// level 12, a player at level 11 sees Button_Locked, and from level 12 Button_Travel takes its
// place. Entries whose map is not found keep their visibility.
void CRestaurantSelection::UpdateSelectionLocks()
{
  IHUD* hud = m_pGameData->GetHUD();
  const int xpLevel = hud ? hud->GetLevel() : 1;
  for (const auto& travel : m_travelButtons) {
    const SSelectionMapEntry* entry = m_pGameData->FindAppStateByName(travel->m_target.c_str());
    if (!entry)
      continue;
    const bool reached = xpLevel >= entry->xpLevel;
    travel->SetVisible(Is(travel->GetName(), "Button_Travel") ? reached : !reached);
  }
  for (IObject* object : m_selectionParts) {
    const SSelectionMapEntry* entry = m_pGameData->FindAppStateByName(GetPropertyRestaurantSelection(object));
    if (!entry)
      continue;
    const bool reached = xpLevel >= entry->xpLevel;
    object->SetVisible(Is(GetPropertyUIRestSelectionScreenPart(object), "RestaurantSelection_Unlocked") ? reached
                                                                                                       : !reached);
  }
}

void CRestaurantSelection::OpenRestaurantInfo(int restaurant)
{
  if (restaurant == kSlotMachine) {
    PostDialog(EDialogID::SlotMachine);
    return;
  }
  // The restaurant and its texts are set up before the dialog is requested, so that they are in
  // place when it opens.
  if (IDialogManager* dialogs = m_pGameData->GetDialogManager())
    dialogs->SetRestaurantInfoLocation(restaurant);
  LoadLocationDictionary(restaurant);
  // The parameter names the restaurant for whoever shows the information.
  PostDialog(EDialogID::RestaurantInfo, restaurant);
}

// Buys the restaurant at its normal or its sale price, in coins and gems. A bad number or missing
// save data returns before anything is changed. The tile is only marked dirty here and changes
// with the next RefreshRestaurantSlots.
void CRestaurantSelection::UnlockRestaurant(int restaurant, bool sale)
{
  SLocationSave* block = m_pGameData->GetLocationSave(restaurant);
  if (restaurant < 1 || !block)
    return;
  STimeValue now;
  now.SetToGameTime();
  // Idle income counts from the moment of unlocking, not from an older start time.
  block->idleIncomeStart = now;
  SLocation* location = m_pGameData->GetSLocation(restaurant);
  location->access = 0;
  m_pGameData->SpendCoins(unsigned(sale ? location->CostOfferCoins : location->CostCoins), true);
  m_pGameData->SpendGems(unsigned(sale ? location->CostOfferGems : location->CostGems), true);
  // Saved as well as set in memory: UpdateLocationAccess goes by the saved value and would
  // otherwise put the restaurant back up for sale.
  block->access = 0;
  if (SRestaurantSlot* slot = GetSlot(restaurant))
    slot->dirty = true;
  m_pGameData->SetSaveDirty();
}

} // namespace Ovenfly
