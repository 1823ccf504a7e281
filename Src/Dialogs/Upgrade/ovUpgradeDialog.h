#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"
#include "Src/Dialogs/Kit/ovPhraseFormat.h"
#include "Src/Dialogs/Kit/ovStagedLayout.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovLocationLoader.h"

namespace Ovenfly {

class CRow;
class CApparatusRow;
class CSpriteDataArray;
class CShopButton;
struct SLocationSave;
class CUpgradesButton;

// The kitchen upgrades between levels: one row per upgradeable appliance,
// ingredient and running special-offer machine of the current restaurant, a
// picture of the kitchen in the state of the selected row, and a panel with
// the next level's price and the claim button that buys, repairs, unlocks or
// switches. The row list scrolls by wheel, marker or finger; the switch turns
// an appliance's bought machine on or off. Used only on the restaurant
// screen.
class CUpgradeDialog : public CStagedLayoutDialog, public Ulmara::IEventHandler, public IKitchenUpgradesDialog {
public:
  static constexpr const char* kLayoutName = "Upgrades";
  // Script control indices of the "KitchenUpgrades" table.
  enum EControl : int {
    ButtonClaim = 0,
    ButtonEnvUpgrades = 1,
    ButtonGetCupcakes = 2,
    ButtonPlay = 3,
    ButtonUpgrade = 4,
    Scroll = 5,
    SwitchSlider = 6
  };
  enum EOccasion : int { OccasionNone, OccasionDiscount, OccasionBrokenApparatus, OccasionRefill, OccasionLocked };
  enum EScrollState : int { Idle = 0, Flinging = 1, SpringBack = 2, MarkerDrag = 3, ListDrag = 4, Sliding = 5 };
  static constexpr int kVisibleRows = 5;
  static constexpr float kSpringConstant = 50.0f;
  static constexpr float kSlideSpeed = 2.8f;
  static constexpr float kSmoothing = 15.0f;
  static constexpr float kWheelFactor = 0.1f;
  static constexpr float kDragStartMove = 0.01f;
  static constexpr float kDragStartDistance = 0.03f;
  static constexpr float kTapHoldTime = 0.1f;
  static constexpr float kFlingDeceleration = 7.0f;
  static constexpr float kStopSpeed = 0.01f;
  static constexpr float kMaxFlingSpeed = 2.8f;
  static constexpr float kRubberConstant = 50.0f;

  // One element of the detail panel, found by part, occasion and number.
  struct SDetail {
    IObject* object; // the layout's
    std::string part;
    int occasion = OccasionNone;
    int number = 0;
    bool videoAd = false;
    CPhraseFormat format; // a text's own phrase, read in the current language
    Vector2 baseScale{1.0f, 1.0f};
  };
  // One of the time, pieces and price bars: its level variants and texts.
  struct SBar {
    std::vector<IObject*> objects; // the layout's
    std::vector<Vector2> baseOffsets; // where each stands in the top place
    bool shown = false;
    int level = 0;
    int current = 0;
    int next = 0;
    // The custom statistic's phrase shown over the bar; empty for none.
    std::string title;
  };
  enum EBar : int { TimeBar = 0, PiecesBar = 1, PriceBar = 2 };

  explicit CUpgradeDialog(CGameData* gameData);
  ~CUpgradeDialog() override;

  // The dialog slots.
  bool BuildFromLayout() override;
  void AddLayoutRootObject(IObject* object) override;
  void PublishScriptTable() override;
  void Render() override;
  void Update(float dt) override;
  void Clear() override;
  void SetOffset(const Vector2& offset) override;
  void SetUIActiveObj(bool enabled, int element) override;
  void SetUIActiveObjNr(bool enabled, int element, int n) override;
  void SetChildrenEnabled(bool enabled) override;
  Vector2 GetElementPosition(int element) override;
  void OnShow() override;
  bool OnPointerDown(const Vector2& point) override;
  bool OnPointerUp(const Vector2& point) override;
  bool OnPointerMove(const Vector2& point) override;
  void OnEvent(const Ulmara::SEvent* event) override;

  // What other parts ask of the rows.
  void RemoveRow(const char* name) override;
  void RefreshRows() override { RefreshRowStates(); }
  void SelectRow(const char* name) override;
  void SetRowToSelect(const char* name) override { m_pendingRow = name ? name : ""; }

  void RefreshOfferTimer();
  CShopButton* GetShopButton() const { return m_pShopButton.get(); }

  // Rows: special-offer machines first, then the kitchen upgrade list.
  void CreateRows();
  void CreateRows(const std::vector<SKitchenUpgradeRow>& list);
  void ClearRows();
  void LayoutRows();
  void RefreshRowStates();
  // Stars, new, discount and machine marks of every row button.
  void RefreshRowLooks();
  // The same for one row: again after each state change of its button,
  // which shows every element of the state it enters.
  void RefreshRowLook(CRow& row);
  CRow* GetRowByName(const char* name);
  void SelectRow(CRow* row, bool playSound);
  CRow* GetSelectedRow() const { return m_pSelected; }
  const std::vector<std::unique_ptr<CRow>>& GetRows() const { return m_rows; }

  // The detail panel.
  void RefreshDetails();
  void HideDetails();
  void DeselectRow();
  void CheckAllUpgraded();
  // Whether an element of that part, number (-1 any) and occasion (-1 any)
  // shows.
  bool IsDetailShown(const char* part, int number = -1, int occasion = OccasionNone) const;
  // The prices as shown: coins, gems, the single one, and the old ones.
  struct SPriceTexts {
    std::string coins, gems, combined, oldCoins, oldGems, oldCombined, sale;
  };
  const SPriceTexts& GetPriceTexts() const { return m_prices; }
  // The strike-through width factor of an old price.
  static float StrikeThroughScale(int oldPrice);
  float GetStrikeThroughScale(int number) const { return m_strikeScale[number & 3]; }
  const SBar& GetBar(int bar) const { return m_bars[bar]; }
  // The level the picture shows: the one before a pending purchase.
  int GetShownLevel() const;
  bool IsPurchasePending() const { return m_bUpgradePending || m_bUnlockPending; }

  // Scrolling.
  void ScrollToRow(const char* name);
  void UpdateScroll(const Vector2& point, float dt);
  int GetScrollState() const { return m_iScrollState; }
  float GetScrollPosition() const { return m_fScroll; }
  float GetScrollLength() const { return m_fScrollLength; }
  float GetFlingSpeed() const { return m_fFlingSpeed; }
  float GetRowPitch() const { return m_fPitch; }
  float GetFraction() const { return Fraction(); }
  float GetMarkerY() const { return m_fMarkerY; }
  // The marker's track: its end (the list's top) and its length, and the
  // marker's centre (x, and y at the track end) and size.
  void SetMarkerGeometry(float trackEnd, float trackLength, const Vector2& center, const Vector2& size);
  // The scroll box's marker sprite: hidden in the layout, the dialog draws
  // it at its track position.
  void SetMarkerObject(IObject* marker);
  // From the marker's place in the layout to where it is drawn.
  Vector2 GetMarkerDrawOffset() const;
  // The list geometry: pitch, visible height, top margin and the list's
  // area (centre and size), normally from the layout.
  void SetListGeometry(float pitch, float visibleHeight, float topMargin, const Vector2& center, const Vector2& size);
  // The switch: its travel (left edge and width) and the quad it takes the
  // pointer in.
  void SetSwitchGeometry(float left, float width, const Vector2& touchCenter, const Vector2& touchSize);
  void SetSwitch(bool shown, bool on);
  bool IsSwitchShown() const { return m_bSwitchShown; }
  // The row list's area in pixels, below the heads-up display; the rows
  // are drawn within it.
  const SScissorRect& GetRowClip() const { return m_rowClip; }
  // The kitchen picture's area in pixels (the current restaurant's
  // sub-layout's box, below the display); nothing is clipped without one.
  const SScissorRect& GetPictureClip() const { return m_pictureClip; }
  bool IsPictureClipped() const { return m_bPictureClipped; }
  bool IsSwitchBarShown() const { return m_bSwitchBarShown; }

  bool m_bScrollEnabled = true;
  bool m_bSwitchEnabled = true;

private:
  void ShowDetail(const char* part, bool shown, int number = -1, int occasion = OccasionNone);
  void SetDetailText(const char* part, const std::string& text, int number = -1, int occasion = OccasionNone);
  template <class F>
  void ForDetails(const char* part, int number, int occasion, F f);
  void ShowPrices(CRow& row);
  void ShowApparatusDetails(CApparatusRow& row);
  void ShowIngredientDetails(CRow& row);
  bool ShowSpecialOfferDetails(CRow& row);
  void ShowCustomStatistics(CRow& row);
  void ShowBar(int bar, bool shown, int level = 0, int current = 0, int next = 0);
  // A shown bar titled by its custom statistic: the "CustomBarTitle" text
  // takes the place of the bar's own title.
  void SetBarTitle(int bar, const std::string& title);
  bool IsCustomBarTitle(const IObject* object) const;
  void AddToBar(int bar, IObject* object);
  void StackBars();
  void SetRefillLook(bool on);
  void SetAffordability(CRow& row, int coins, int gems);
  void SetClaim(int eventId, int state);
  void OpenShopPrompt(const CRow* row);
  void Post(int eventId, Ulmara::CEventArgs* arg = nullptr);
  void PlaySound(int sound);
  int LocationNr() const;
  SLocationSave* Block() const;
  bool OnLocationScreen() const;

  // Purchases.
  void OnPreUpgrade();
  void OnUpgrade();
  void OnRepair();
  void OnPreUnlock();
  void OnUnlocked();
  void OnRefill();
  void OnOfferTimeEnded();
  void OnLootBoxIntroClosed();
  void StoreLevel(CRow& row);
  void UpdatePending();

  // Scrolling internals.
  void AddRow(std::unique_ptr<CRow> row);
  // A row's button built once from the row template, at the row's place.
  std::unique_ptr<CUpgradesButton> MakeRowButton(const CRow& row) const;
  float Fraction() const;
  float Resistance(bool byRowCount) const;
  void Settle();
  void PlaceRowButtons();
  bool InList(const Vector2& point) const;
  bool InSwitch(const Vector2& point) const;
  CRow* RowUnder(const Vector2& point, bool asTap);
  void EndSlide();
  void RefreshMarker();
  bool OnMarker(const Vector2& point) const;
  void ToggleSwitchByClick();
  void SwitchFromSlider(bool on);

  std::vector<std::unique_ptr<CRow>> m_rows;
  CRow* m_pSelected = nullptr; // one of m_rows
  std::vector<SKitchenUpgradeRow> m_upgradeList;
  std::string m_pendingRow;
  bool m_bUpgradePending = false;
  bool m_bUnlockPending = false;
  int m_iLevelBefore = 0;
  int m_iCoinsSpent = 0;
  int m_iGemsSpent = 0;
  int m_iXPGained = 0;

  std::vector<SDetail> m_details;
  SBar m_bars[3];
  std::vector<IObject*> m_customBarTitles; // the layout's, in every bar
  float m_fBarStep = 0.0f;
  SPriceTexts m_prices;
  float m_strikeScale[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  int m_iClaimEvent = 0;
  int m_iClaimState = 0;
  bool m_bRefillLook = false;
  bool m_bCommonPictureShown = false;

  CButtonNode* m_pClaim = nullptr; // the base owns the buttons
  // The claim's argument while a running special offer's row is shown: the
  // offered machine, which the restaurant unlocks.
  CObjectArg m_unlockArg{nullptr};
  CButtonNode* m_pPlay = nullptr;
  CButtonNode* m_pEnvUpgrades = nullptr;
  CButtonNode* m_pRefill = nullptr;
  IObject* m_pRowTemplate = nullptr; // the layout's
  std::unique_ptr<CDialogArg> m_pPlayArg;
  std::unique_ptr<CDialogArg> m_pEnvArg;
  std::vector<IObject*> m_subLayouts; // the layout's restaurant sub-layouts
  // The shop button: opens the shop, and shows the end of the backend's
  // shop offers while they run.
  std::unique_ptr<CShopButton> m_pShopButton;
  void CreateShopButton(IObject* object);
  template <class Button> Button* DrawInPlace(IObject* object, Button* button);
  void OpenShop();
  // Offers and purchases reported online refresh the shop button's timer.
  struct SOnlineListener : IOnlineListener {
    explicit SOnlineListener(CUpgradeDialog* dialog) : dialog(dialog) {}
    void OnOffersChanged() override { dialog->RefreshOfferTimer(); }
    void OnWalletLogin() override { dialog->RefreshOfferTimer(); }
    CUpgradeDialog* dialog;
  };
  std::unique_ptr<SOnlineListener> m_pOnlineListener;
  void Listen(bool on);
  bool m_bSubscribed = false;
  void Subscribe(bool on);
  void DistributeRestaurantObjects();
  void UpdateClipRect();
  SScissorRect m_rowClip;
  SScissorRect m_pictureClip;
  bool m_bPictureClipped = false;
  void DrawPicture(IObject* subLayout);
  void ReadScrollBox(IObject* slider);
  std::vector<IObject*> RestaurantObjects() const;
  bool ClassifyPictureObject(const IObject* object, std::string& row, int& level) const;
  // With levelBeforePurchase false, a pending purchase's new level counts.
  bool IsRestaurantObjectShown(const IObject* object, bool levelBeforePurchase = true) const;
  void RequestStagedObjects(const std::vector<IObject*>& roots) override;
  // Requests the current restaurant's picture objects that match their
  // items' state and are not held yet.
  void RequestRestaurantResources();
  void RefreshPicture();

  // Scroll state; the marker's track runs from its end (the list's top) over
  // its length.
  float m_fTrackEnd = 0.0f;
  float m_fTrackLength = 0.0f;
  Vector2 m_markerCenter{0.0f, 0.0f};
  Vector2 m_markerSize{0.0f, 0.0f};
  float m_fMarkerY = 0.0f;
  std::unique_ptr<CSpriteDataArray> m_pMarker;
  float m_fPitch = 0.1f;
  float m_fVisibleHeight = 0.5f;
  float m_fTopMargin = 0.0f;
  Vector2 m_listCenter{0.0f, 0.0f};
  Vector2 m_listSize{0.0f, 0.0f};
  Vector2 m_firstRowCenter{0.0f, 0.0f};
  float m_fScroll = 0.0f;
  float m_fScrollLength = 0.0f;
  float m_fPrevFraction = 0.0f;
  int m_iScrollState = Idle;
  bool m_bTouchHeld = false;
  Vector2 m_pressPoint{0.0f, 0.0f};
  Vector2 m_prevPoint{0.0f, 0.0f};
  Vector2 m_pointer{0.0f, 0.0f};
  float m_fHoldTime = 0.0f;
  float m_fFlingSpeed = 0.0f;
  float m_fDisplacement = 0.0f;
  float m_fSpringSpeed = 0.0f;
  float m_fSlideStart = 0.0f;
  float m_fSlideDistance = 0.0f;
  float m_fSlideElapsed = 0.0f;
  float m_fWheelTarget = 0.0f;
  float m_fWheelSmoothed = 0.0f;
  float m_fMarkerGrab = 0.0f;
  float m_fPointerSmoothedY = 0.0f;
  bool m_bReleased = false;
  float m_fScrollSoundAccumulator = 0.0f;
  float m_fLastScroll = 0.0f;

  // The switch slider.
  float m_fSwitchLeft = 0.0f;
  float m_fSwitchWidth = 0.0f;
  Vector2 m_switchTouchCenter{0.0f, 0.0f};
  Vector2 m_switchTouchSize{0.0f, 0.0f};
  bool m_bSwitchShown = false;
  bool m_bSwitchBarShown = false;
  bool m_bSliderHeld = false;
  bool m_bSwitchedDuringHold = false;
};

} // namespace Ovenfly
