#pragma once
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"
#include "Framework/Core/ulValueTypes.h"
#include "Src/AppStates/ovAppState.h"
#include "Src/Managers/RVSWrapper/ovRVSDelegate.h"
#include "Src/Managers/ovShopListener.h"

namespace Ulmara {
class CLayout2DRenderer;
class CResourceBase;
class ISceneNode;
} // namespace Ulmara
namespace Ulmara::Layout {
class CLayout2D;
class IObject;
} // namespace Ulmara::Layout

namespace Ovenfly {

class CButton;
class CButtonNode;
class CButtonRow;
class CDialogArg;
class CGameData;
class CInteractiveButton;
class CInteractiveButtonSlots;
class CLoopDelayer;
class CShopButton;
class CTravelButton;
struct SLocation;
struct SSelectionMapEntry;

// One restaurant map: the scrolling picture of the restaurants of one region,
// registered under the map's name. It loads in stages behind the loading
// screen, shows each restaurant's tile by its access value (open, for sale,
// locked), leads to the restaurant screen, the unlock dialog and the other
// maps, and carries the menu buttons.
class CRestaurantSelection : public CAppState, public Ulmara::IEventHandler, public IShopScreen {
public:
  using IObject = Ulmara::Layout::IObject;
  using Vector2 = Ulmara::Vector2;

  static constexpr const char* kLayers[] = {"Background", "RestaurantSelection", "AchievementsBadge", "OffersBadge",
                                            "BlurNode",   "GameDialogsHUD",      "LoadingLayer",      "InterstitialNode"};
  static constexpr int kEvents[] = {121, 36, 131, 127, 101, 102, 103, 29, 51, 66, 31, 23, 25, 26, 27, 19, 65, 140};

  // The pending commands.
  enum ECommand : int { GrantCurrency = 2, ExitGame = 12, ResetProgress = 17 };
  // What leaving tears down: 0 an ordinary switch, 2 to the restaurant
  // screen, 1 the game exits.
  enum ELeaveMode : int { LeaveNormal = 0, LeaveExit = 1, LeaveToRestaurant = 2 };

  struct SScroll;

  // Told when the scroll's movement ends or is interrupted and when a
  // tutorial finishes.
  class IScrollListener {
  public:
    virtual ~IScrollListener() = default;
    virtual void OnMovementFinished(SScroll&) {}
    virtual void OnMovementInterrupted(SScroll&) {}
    virtual void OnTutorialFinished(SScroll&) {}
  };

  // The horizontal scroll of the map in scene units: follows drags, limits a
  // fling, eases toward its target, springs back into the soft bounds and
  // never passes the hard bounds; the view follows the offset.
  struct SScroll : public Ulmara::IEventHandler {
    explicit SScroll(CRestaurantSelection* map) : m_pMap(map) {}
    ~SScroll() override;

    void Reset();
    void Subscribe();
    void OnEvent(const Ulmara::SEvent* event) override;
    void OnPress(const Vector2& point);
    void OnMove(const Vector2& point);
    // True when the release ended a drag (it goes no further).
    bool OnRelease(const Vector2& point);
    void Step();
    void Apply();
    bool SnapToSoftBounds();
    void Cancel();
    void DropPressedItem();
    void NotifyInterrupted();
    void NotifyFinished();
    void AddListener(IScrollListener* listener) { listeners.push_back(listener); }
    void RemoveListener(IScrollListener* listener) { toRemove.push_back(listener); }
    bool IsMoving() const;

    Vector2 press, current, target;
    float offset = 0.0f;
    float minOffset = 0.0f, maxOffset = 0.0f;
    float softMin = 0.0f, softMax = 0.0f;
    float speed = 1.0f;
    bool inputEnabled = true;
    bool active = true;
    bool dragging = false;
    bool pressed = false;
    CButtonNode* pressedItem = nullptr; // not owned
    std::vector<IScrollListener*> listeners, toRemove;

  private:
    // Moves the target by the distance from the offset to the nearer soft bound.
    void SpringBack();
    bool OutsideSoftBounds() const { return offset < softMin || offset > softMax; }
    CRestaurantSelection* m_pMap;
    bool m_bSubscribed = false;
  };

  // The automatic scroll from the initial to the default position, after
  // loading and after a tutorial.
  class CScrollDelegate : public IScrollListener {
  public:
    void Start(SScroll& scroll);
    void End(SScroll& scroll);
    void OnMovementFinished(SScroll& scroll) override { End(scroll); }
    void OnMovementInterrupted(SScroll& scroll) override { End(scroll); }
    void OnTutorialFinished(SScroll& scroll) override;

    Vector2 initial, fallback;
    bool active = false;

  private:
    void EaseToDefault(SScroll& scroll);
  };

  // One restaurant of the map: its layout objects by access value, its three
  // buttons, its sale highlights and the play button's special-offer effects.
  struct SRestaurantSlot {
    static constexpr int kHighlights = 5;

    SRestaurantSlot(CRestaurantSelection* owner, int restaurant);
    ~SRestaurantSlot();

    // Buttons deleted, lists emptied, timer restarted.
    void Reset();
    // The first half of a refresh: the objects of the new state take their
    // resources.
    void RefreshState();
    // The second half, once the loader is idle.
    void ApplyState();
    void UpdateHighlights();
    void ShowHighlights();
    // The button of the current access value when it takes the press.
    CButton* HitTest(const Vector2& point);
    bool OnRelease(const Vector2& point);
    void Update(float dt);
    // Releases the objects shown before the last refresh.
    void ReleaseObjects();
    // The map's x from the left edge of its state pictures to the right one;
    // left above right when it has none.
    std::pair<float, float> Span() const;
    void ReleaseAll();
    void AddTitleObject(IObject* object);
    int Access() const;
    // The play button's state set: 1 when every level has a result.
    int PlaySet() const;
    void SetButtonsEnabled(bool enabled);

    int number;
    std::vector<IObject*> locked, forSale, unlocked, forSaleUnlocked;
    std::unique_ptr<CButton> play, lockedButton, forSaleButton;
    CRestaurantSelection* map; // not owned
    bool dirty = true;
    // Out of the scroll's reach the state pictures are neither held nor
    // shown; the buttons stay as the state sets them.
    bool inReach = true;
    std::array<IObject*, kHighlights> highlights{};
    std::array<bool, kHighlights> highlightShown{};
    bool effectsShown = false;
    float effectPeriod = 1.0f;
    float effectTimeLeft = 1.0f;
    std::vector<IObject*> prepared, previous;
  };

  CRestaurantSelection(Ulmara::CApplication* application, Ulmara::CAppConfig* config, int kind);
  ~CRestaurantSelection() override;

  void DeclareResources(const char* text) override;
  void OnEnter() override;
  void OnLeave() override;
  void HandleInput(float dt) override;
  void Update(float dt) override;
  void OnEvent(const Ulmara::SEvent* event) override;
  void SetSceneVisible(bool visible) override;
  void OnSuspend() override;
  // What the central object asks of a map.
  void BuildRestaurantSlots() override { CreateRestaurantSlots(); }
  void FreeRestaurantSlots() override { m_slots.clear(); }
  void Command(int command) override { SetPendingCommand(command); }
  void ReceiveValues(float value, int) override { ScrollToPosition(value); }
  void Refresh() override;

  void SwitchToAppState(int kind);
  void BuildScene();

  // Building the map.
  void CreateRestaurantSlots();
  void BuildMapLayout();
  void BuildMapObjects(Ulmara::Layout::CLayout2D* layout);
  void HoldMapObjects();
  void UpdateLocationAccess(bool force);
  void RefreshRestaurantSlots();
  void RefreshHighlights();
  void UpdateSelectionLocks();
  void OpenRestaurantInfo(int restaurant);
  // The challenge badge of a restaurant of this map; 0 for every badge.
  void ShowChallengeBadge(int restaurant, bool shown);
  void UnlockRestaurant(int restaurant, bool sale);
  void ResetLocationAccess();

  // Services.
  void PublishMenuButtonTable();
  void RefreshOffersButton();
  // Opens the cloud sign-in prompt a level-up left pending.
  void OpenPendingCloudSignIn();
  void UpdateAchievementsBadge();
  // Its badge and visibility follow the save record's promo-code words.
  void RefreshRedeemButton();
  // The shop button follows the backend's shop offers: it slides in the
  // first time, later it stands there at once.
  void OnBackendOffersChanged();
  // After event 29: the loot-box introduction once an offer is available.
  void CheckLootBoxIntro();
  void ShowLootBoxIntro();
  // After a cloud save: the sales of restaurants 3, 5 and 6 start over.
  void RecheckSales();
  // Picks the logo of the current language; it is shown once loaded.
  void OnLanguageChanged();
  // Restaurant 35 is introduced once to a player who has reached its level.
  void CheckNewRestaurantIntro();
  void OpenNewRestaurantIntro();
  void SetButtonsActive(bool active);
  void SetButtonKindActive(bool active, int kind);
  void SetRestaurantButtonsActive(bool active, int kind, int restaurant);
  Vector2 GetButtonPosition(int kind);

  void ScrollToPosition(float x);
  // A press and a release in scene units past the heads-up display and the
  // dialogs; the map's content is hit where it is drawn.
  void OnPressed(Vector2 point);
  void OnReleased(Vector2 point);

  bool IsLoading() const { return m_bLoading; }
  bool IsLoadingResources() const override { return m_bLoading; }
  int GetLeaveMode() const { return m_iLeaveMode; }
  SScroll& GetScroll() { return *m_pScroll; }
  CScrollDelegate& GetScrollDelegate() { return m_scrollDelegate; }
  // Null for a restaurant of another map.
  SRestaurantSlot* GetSlot(int restaurant);
  CButton* GetMenuButton(int kind);
  // The merchandise button; null while the map has none.
  IShopControl* GetShopControl() override;
  CButtonRow* GetMenuGroup() { return m_pMenuGroup.get(); }
  CInteractiveButtonSlots* GetButtonPanel() { return m_pPanel.get(); }
  CShopButton* GetShopButton() { return m_pShopButton; }
  CInteractiveButton* GetLootBoxButton() { return m_pLootBoxButton; }
  IObject* GetLogo() const { return m_pLogo; }
  const std::vector<std::unique_ptr<CTravelButton>>& GetTravelButtons() const { return m_travelButtons; }

private:
  // One loading phase; false when the frame ends there.
  bool RunLoadingPhase(float dt);
  void FinishLoading();
  void RunPendingCommand();
  void GrantCurrencyCommand();
  void ShowLoadedLayers();
  void OnChallengeReleased(CButton& button, int restaurant);
  void OnTravelReleased(CTravelButton& button);
  // Moves the objects that draw through their own transform with the scroll.
  void MoveScrolledObjects(float offset);
  // Plain pictures whose textures load only when asked for by themselves
  // (Load "False") wait hidden until the scroll brings them within a screen
  // of the view; they show once loaded.
  void HoldPicturesInReach(float offset);
  // The houses follow the same reach, taken when the scroll comes within a
  // screen of them and given back when it is more than two screens away;
  // before the map first shows, the reach is that of the automatic scroll's
  // way from its start to its rest.
  void PlaceHousesInReach();
  // Where the map shows first and where it comes to rest once shown: back
  // from a restaurant of this map, both at that restaurant, centred as far
  // as the soft bounds let it be; otherwise the automatic scroll's initial
  // and default positions.
  std::pair<float, float> FirstAndRestingOffsets() const;
  // The offset that centres the restaurant just left when the map is
  // entered from it; false otherwise.
  bool RestaurantLeftOffset(float& offset) const;
  // The loading screen is gone: the map rests at the restaurant just left,
  // or the automatic scroll starts.
  void StartShowing();
  void HoldHousesInReach(float offset);
  void ShowLoadedPictures();
  void ReadScrollBound(IObject* object, const char* role);
  void AddBackgroundAnimation(IObject* object);
  void AddBackgroundEffect(IObject* object);
  void AddMenuButton(IObject* object, const char* role);
  void AddInteractiveButton(IObject* object, const char* role);
  void SwapLogos();
  // Gives the logos back the uses the map holding took from them.
  void ReleaseLogos();
  // The sale of restaurant 3, 5 or 6 runs.
  static bool IsSaleRunning(int restaurant);
  // A sale runs whose offer id the record does not hold as used.
  bool IsFreshSaleRunning() const;
  void HoldObject(IObject* object);
  void ReleaseHeld();
  void TearDownMap();
  SSelectionMapEntry* Entry();
  Ulmara::Layout::CLayout2D* MapLayout();

  CGameData* m_pGameData;
  Ulmara::CResourceBase* m_pLayoutResource = nullptr;
  std::unique_ptr<Ulmara::CLayout2DRenderer> m_pLayoutRenderer;
  int m_iPreviousKind = 0;
  int m_iLeaveMode = LeaveNormal;

  bool m_bLoading = true;
  bool m_bDictionariesAcquirePending = true;
  bool m_bContainersPending = true;
  bool m_bScriptTablesPending = false;
  bool m_bDictionariesPending = true;
  bool m_bSceneBuildPending = true;
  bool m_bSlotRefreshRunning = false;
  bool m_bHighlightRefreshRunning = false;
  bool m_bRefreshWanted = false;
  bool m_bSelectionLocksPending = false;
  bool m_bIntroPending = false;

  // Shared framework resources, each taken once and released by the destructor.
  std::vector<Ulmara::CResourceBase*> m_heldFramework;

  std::vector<std::unique_ptr<SRestaurantSlot>> m_slots;
  std::vector<CButton*> m_mapButtons; // the challenge and coming-soon buttons
  std::vector<CButton*> m_comingSoonButtons;
  std::vector<std::unique_ptr<CButton>> m_ownedButtons;
  std::vector<std::pair<CButton*, int>> m_challengeButtons;
  std::vector<std::unique_ptr<CTravelButton>> m_travelButtons;
  std::vector<IObject*> m_selectionParts;
  std::vector<IObject*> m_spines, m_effects;
  std::unique_ptr<CLoopDelayer> m_pLoopDelayer;
  std::vector<IObject*> m_held;
  std::vector<IObject*> m_farPictures, m_loadingPictures;
  std::unique_ptr<CDialogArg> m_pChallengeArg;

  // The menu buttons by kind (1 options, 2 achievements, 3 offers,
  // 8 merchandise, 9 redeem) with their dialog arguments.
  struct SMenuButton {
    int kind;
    std::unique_ptr<CButton> button;
    std::unique_ptr<CDialogArg> arg;
  };
  std::vector<SMenuButton> m_menuButtons;
  // The menu buttons in their slots, hidden ones leaving no gap.
  std::unique_ptr<CButtonRow> m_pMenuGroup;
  // The buttons that slide in and out; it owns them.
  std::unique_ptr<CInteractiveButtonSlots> m_pPanel;
  CShopButton* m_pShopButton = nullptr;
  CInteractiveButton* m_pLootBoxButton = nullptr;

  // One logo per language: the one shown and the one shown once loaded.
  std::vector<IObject*> m_logos;
  IObject* m_pLogo = nullptr;
  IObject* m_pPendingLogo = nullptr;
  bool m_bLogoSwitchPending = false;

  // The online parts' listener, registered once and removed when the game exits.
  class COnlineListener : public IOnlineListener {
  public:
    explicit COnlineListener(CRestaurantSelection* map) : m_pMap(map) {}
    void OnOffersChanged() override;
    void OnWalletLogin() override;

  private:
    CRestaurantSelection* m_pMap;
  };
  std::unique_ptr<COnlineListener> m_pOnlineListener;
  // The backend wrapper's offers; registered and removed with the online
  // listener, and also when the map goes, as the wrapper outlives it.
  class RVSManagerDelegate : public RVSWrapper::RVSDelegate {
  public:
    explicit RVSManagerDelegate(CRestaurantSelection* map) : m_pMap(map) {}
    void OnOfferAdded(RVSWrapper::SOffer*) override;
    void OnOffersChanged() override;
    void OnOfferUpdated(RVSWrapper::SOffer*) override;

  private:
    CRestaurantSelection* m_pMap;
  };
  std::unique_ptr<RVSManagerDelegate> m_pBackendDelegate;
  void DropBackendDelegate();

  std::unique_ptr<SScroll> m_pScroll;
  CScrollDelegate m_scrollDelegate;
  std::vector<std::unique_ptr<Ulmara::ISceneNode>> m_ownedNodes;
};

// Set once the first map of the run has finished loading.
inline bool g_bMapLoadedOnce = false;

} // namespace Ovenfly
