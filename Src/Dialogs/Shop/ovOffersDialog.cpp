/*
 * Runs the special offers screen: it sorts the layout's objects into groups by part and state,
 * then decides for each group whether it is drawn. BuildElement fills the groups, frames and
 * buttons, and AfterBuild picks out the timer emitters. Refresh reads the offer slots and the
 * clock, sets the state and the active flag, and refills the frames; it runs on showing and on
 * store or offer events. Update counts down between refreshes and stops the offers at the end.
 * Drawing and pointer handling read the state that these leave behind.
 */
#include "Src/Dialogs/Shop/ovOffersDialog.h"

#include <cmath>
#include <cstdio>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovEffectDataArray.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/HUD/ovHUDButtonStates.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Dialogs/Shop/ovShopPurchase.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovGameClock.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Managers/ovOffersManager.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

// A sprite's or text's group: its part and the state it is drawn in. Frames
// get groups of their own above every part's.
constexpr int kStates = 16;
// Part ids must stay below 625, as 625 * 16 would reach the frames' groups.
constexpr int kFrameGroups = 10000;
// Packs both numbers into one id: part 3 in state 5 gives 53, and 53 / 16 and 53 % 16 give them
// back. A state outside 0 to 15 would spill into the next part.
int OffersDialogGroupOf(int part, int state) { return part * kStates + state; }
int OffersDialogPartOf(int group) { return group / kStates; }
int StateOf(int group) { return group % kStates; }

int StateValue(const char* state)
{
  static const char* const kNames[] = {"Gems_2X",      "Coins_2X",      "Coins_And_Gems_2X",
                                       "Coins_Or_Gems_2X", "Half_Price", "Starter_Pack",
                                       "Starter_Pack_Promo", "OfferFinished"};
  // The index is returned as the state, so the names must stay in the order of the state values.
  // "Half_Price" gives 4.
  for (int i = 0; i < int(std::size(kNames)); ++i)
    if (Is(state, kNames[i]))
      return i;
  // An object with an unknown state name is treated as belonging to every state.
  return Is(state, "Offers") ? COffersDialog::Offers : COffersDialog::AnyState;
}

int PartValue(const char* part)
{
  static const struct {
    const char* name;
    int id;
  } kParts[] = {{"Timer_Text_Left", COffersDialog::TimerTextLeft},   {"Timer_Text_Right", COffersDialog::TimerTextRight},
                {"Timer_Effect_Left", COffersDialog::TimerEffectLeft}, {"Timer_Effect_Right", COffersDialog::TimerEffectRight},
                {"Timer_Part_Left", COffersDialog::TimerPartLeft},   {"Timer_Part_Right", COffersDialog::TimerPartRight},
                {"Buy_Coins_Gems_Frame", COffersDialog::Frame},      {"Button_Back", COffersDialog::ButtonBack},
                {"Button_Close", COffersDialog::ButtonClose}};
  for (const auto& entry : kParts)
    if (Is(part, entry.name))
      return entry.id;
  // Unmarked and unknown parts are plain decoration, shown by their state alone.
  return COffersDialog::Ordinary;
}

// The game data's offers manager; another kind of manager has no slots.
class CGameOfferSlots : public IOfferSlots {
public:
  // The manager is looked up at each call, so one that is created or replaced later is picked up.
  // Without it all slots are closed and the end is 0, which makes Refresh stop the offers.
  explicit CGameOfferSlots(CGameData* gameData) : m_pGameData(gameData) {}
  bool IsSlotOpen(int slot) const override { return Offers() && Offers()->IsSlotOpen(slot); }
  bool HasCoinsBonusOffer() const override { return Offers() && Offers()->HasCoinsBonusOffer(); }
  bool HasGemsBonusOffer() const override { return Offers() && Offers()->HasGemsBonusOffer(); }
  int64_t GetEndSeconds() const override { return Offers() ? Offers()->GetEndSeconds() : 0; }

private:
  const COffersManager* Offers() const
  {
    return m_pGameData ? dynamic_cast<const COffersManager*>(m_pGameData->GetOffersMan()) : nullptr;
  }
  CGameData* m_pGameData;
};

} // namespace

// The packs in the order in which they fill a row.
struct COffersDialog::SCandidate {
  // The fields must keep the order of the table below, whose rows are passed on by position. The
  // slot tells whether the pack is on offer; the pack number is one more than its index in the
  // price lists.
  int type;
  int slot;
  int coins;
  int gems;
  int packNumber;
};

namespace {

// The order is what the player sees: coin and gem packs alternate from small to large, and a row
// is filled from the left until it is full.
constexpr struct {
  int type, slot, coins, gems, packNumber;
} kCandidates[] = {{COfferFrame::Coins, 0, 2500, 0, 2},      {COfferFrame::Gems, 6, 0, 10, 2},
                   {COfferFrame::Coins, 1, 8000, 0, 3},      {COfferFrame::Gems, 7, 0, 35, 3},
                   {COfferFrame::Coins, 2, 15000, 0, 4},     {COfferFrame::Gems, 8, 0, 60, 4},
                   {COfferFrame::Coins, 3, 35000, 0, 5},     {COfferFrame::Gems, 9, 0, 125, 5},
                   {COfferFrame::Coins, 4, 100000, 0, 6},    {COfferFrame::Gems, 10, 0, 300, 6},
                   {COfferFrame::Coins, 5, 1000000, 0, 8},   {COfferFrame::Gems, 11, 0, 5000, 8}};

// The coin amount of a pack number, for the frames no offer fills.
int CoinsOfPack(int packNumber)
{
  for (const auto& c : kCandidates)
    if (c.type == COfferFrame::Coins && c.packNumber == packNumber)
      return c.coins;
  // A number without a coin pack, such as 7, shows no coins; 4 gives 15000.
  return 0;
}

} // namespace

// Draws one frame in the layout's order, only while the offers run.
class COffersDialog::CFrameMarker : public CRenderDataArray {
public:
  // It stands in the render list where the frame was in the layout, so objects before and after
  // the frame keep their order around it.
  CFrameMarker(COffersDialog& dialog, int index) : m_dialog(dialog), m_iIndex(index)
  {
    m_iId = Frame;
    m_iObjectKind = -1;
  }
  void Render() override
  {
    if (m_dialog.m_bActive)
      m_dialog.m_frames[size_t(m_iIndex)].Render(m_dialog.Language());
  }

private:
  COffersDialog& m_dialog;
  int m_iIndex;
};

// The handlers stay for the dialog's whole life; OnEvent ignores what arrives while it is closed.
COffersDialog::COffersDialog(CGameData* gameData)
  : CGroupedMenuDialog("Special Offers", EDialogID::SpecialOffers, kLayoutName, gameData), CWalletHostHolder(gameData),
    m_pGameSlots(std::make_unique<CGameOfferSlots>(gameData))
{
  if (m_pDispatcher) {
    std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
    for (EUserEventType event : {EUserEventType::RefreshPrices, EUserEventType::OffersRefresh,
                                 EUserEventType::OfferTimeEnded, EUserEventType::OfferOpened})
      m_pDispatcher->AddHandler(this, int(event));
  }
}

COffersDialog::~COffersDialog()
{
  if (m_pDispatcher) {
    std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
    m_pDispatcher->RemoveHandler(this);
  }
  // Named with its class because a destructor does not reach overrides of derived classes; the
  // call says plainly which Clear runs.
  COffersDialog::Clear();
}

// A slot source that was set takes the place of the game's own.
const IOfferSlots* COffersDialog::Slots() const { return m_pSlots ? m_pSlots : m_pGameSlots.get(); }

bool COffersDialog::IsOpen(int slot) const { return Slots()->IsSlotOpen(slot); }

int COffersDialog::Language() const
{
  const SSaveData* save = m_pOwner ? m_pOwner->GetSaveData() : nullptr;
  return save ? save->language : 0;
}

void COffersDialog::BeforeBuild()
{
  // The old build's buttons and emitters must be forgotten first, as BuildElement and AfterBuild
  // only fill pointers that are still null.
  for (COfferFrame& frame : m_frames)
    frame.Clear();
  m_pBack = m_pClose = nullptr;
  m_pLeftEffect = m_pRightEffect = nullptr;
  m_bHasPromoZone = false;
}

// Called for each layout object with its parent's position and scale. Special parts are taken out
// first; other containers are opened up, so that their children land in groups of their own.
void COffersDialog::BuildElement(IObject* object, float x, float y, float scaleX, float scaleY,
                                 std::vector<SRenderElement>& elements)
{
  const char* partName = object->GetStringPropertyValue("UI_SpecialOffersScreenPart");
  const char* stateName = object->GetStringPropertyValue("UI_SpecialOffersState");
  const int kind = object->GetTypeID();
  const int part = PartValue(partName), state = StateValue(stateName);
  if (kind == L::OBJECT_SOUND)
    return; // the layout's sounds are never played
  if (kind == L::OBJECT_DUMMY) {
    if (state == StarterPackPromo) {
      // The zone's corners: the rectangle about its centre, turned and moved.
      const Vector2 at = Placed(object, {x, y}, {scaleX, scaleY}), half = HalfSize(object, {scaleX, scaleY});
      const float angle = object->GetAngle() * 3.14159265f / 180.0f, c = std::cos(angle), s = std::sin(angle);
      const Vector2 corners[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
      // The corners keep their order around the rectangle, which InPromoZone relies on. With half
      // sizes 100 and 50 and a turn of 90 degrees, the corner (-100, -50) moves to (50, -100) from
      // the centre.
      for (int i = 0; i < 4; ++i)
        m_promoZone[size_t(i)] = {at.x + corners[i].x * c - corners[i].y * s, at.y + corners[i].x * s + corners[i].y * c};
      m_bHasPromoZone = true;
    }
    return;
  }
  if (part == Frame && IsContainer(object)) {
    // Places count from 1 in the layout, so place 1 is frame 0, and a place of 0 or beyond the
    // last frame is dropped.
    const int index = object->GetIntPropertyValue("PlaceNR") - 1;
    if (index < 0 || index >= kFrameCount)
      return;
    m_frames[size_t(index)].Build(*this, object, {x, y}, {scaleX, scaleY});
    // One element stands for the whole frame; its id is what CreateGroupArray turns into a marker.
    elements.emplace_back(object, x, y, scaleX, scaleY, kFrameGroups + index, 0, -1);
    return;
  }
  if ((part == ButtonBack || part == ButtonClose) && IsContainer(object)) {
    CButtonNode*& button = part == ButtonBack ? m_pBack : m_pClose;
    // The first object of the part makes the button. Later ones, say for another state, only add
    // something to draw.
    if (!button) {
      button = CreateButton(partName, nullptr, int(EUserEventType::CloseDialog), nullptr);
      button->Build(object, Placed(object, {x, y}, {scaleX, scaleY}), object->GetScale());
    }
    elements.emplace_back(object, x, y, scaleX, scaleY, OffersDialogGroupOf(part, state), 0, -1);
    return;
  }
  if (IsContainer(object)) {
    BuildChildren(object, x, y, scaleX, scaleY, elements, [this](IObject* child) { return AcceptLayoutObject(child); });
    return;
  }
  elements.emplace_back(object, x, y, scaleX, scaleY, OffersDialogGroupOf(part, state), 0, -1);
}

CRenderDataArray* COffersDialog::CreateGroupArray(const std::vector<SRenderElement>* group, int kind)
{
  // Id 10005 becomes a marker for frame 5; everything else gets the base class's array.
  if (group && !group->empty() && group->front().id >= kFrameGroups)
    return new CFrameMarker(*this, group->front().id - kFrameGroups);
  return CGroupedMenuDialog::CreateGroupArray(group, kind);
}

// Takes the first emitter of each side, and only those two are set to loop. The pointers belong to
// the effect elements and are valid until the next build or Clear.
void COffersDialog::AfterBuild()
{
  for (auto* node = GetElements().head; node; node = node->next) {
    auto* effects = dynamic_cast<CEffectDataArray*>(node->payload);
    for (int i = 0; effects && i < effects->m_iCapacity; ++i) {
      SEffectElement* element = effects->GetElement(i);
      if (!element || !element->emitter)
        continue;
      if (OffersDialogPartOf(element->id) == TimerEffectLeft && !m_pLeftEffect)
        m_pLeftEffect = element->emitter;
      else if (OffersDialogPartOf(element->id) == TimerEffectRight && !m_pRightEffect)
        m_pRightEffect = element->emitter;
      else
        continue;
      element->emitter->SetLoopMode(1);
    }
  }
}

bool COffersDialog::BuildFromLayout() { return CGroupedMenuDialog::BuildFromLayout(); }

CButtonNode* COffersDialog::ButtonOfGroup(int group) const
{
  // Frames have buttons of their own, which are not tied to a group here.
  if (group >= kFrameGroups)
    return nullptr;
  return OffersDialogPartOf(group) == ButtonBack ? m_pBack : OffersDialogPartOf(group) == ButtonClose ? m_pClose : nullptr;
}

bool COffersDialog::Draws(int part, int state) const { return ShowsGroup(OffersDialogGroupOf(part, state)); }

bool COffersDialog::ShowsGroup(int group) const
{
  if (group >= kFrameGroups)
    return true;
  const int part = OffersDialogPartOf(group), state = StateOf(group);
  const bool promo = IsOpen(PromoSlot);
  // A group passes in its own state or in any state. "Offers" covers everything but an open promo
  // slot, and the coins-or-gems group covers the three 2X states, so it is drawn for Gems2X,
  // Coins2X and CoinsAndGems2X.
  const bool passes = state == m_iState || state == AnyState || (state == Offers && !promo) ||
                      (state == CoinsOrGems2X && m_iState >= Gems2X && m_iState <= CoinsAndGems2X);
  if (!passes)
    return false;
  // Without running offers only parts numbered from Frame up remain, so the order of the part
  // values matters here.
  if (!m_bActive)
    return part >= Frame;
  // The promo uses the left timer and the other offers the right one, so only one of them is
  // drawn.
  if (part == TimerPartRight || part == TimerTextRight)
    return !promo;
  if (part == TimerPartLeft || part == TimerTextLeft)
    return promo;
  return true;
}

void COffersDialog::OnShow()
{
  PlaceAtDialogAnchor();
  if (CHUD* hud = HUDOf(m_pOwner))
    hud->OnDialogShown(EDialogID::SpecialOffers);
  Refresh();
}

void COffersDialog::OnEvent(const Ulmara::SEvent*)
{
  // The event's kind does not matter, since Refresh reads everything anew. A closed dialog can
  // skip it because OnShow refreshes too.
  if (m_bOpen)
    Refresh();
}

void COffersDialog::RunTimerEffects(bool left, bool right)
{
  for (auto [emitter, run] : {std::pair{m_pLeftEffect, left}, std::pair{m_pRightEffect, right}}) {
    if (!emitter)
      continue;
    if (run)
      emitter->Restart();
    else
      emitter->Stop();
  }
}

void COffersDialog::Stop()
{
  m_bActive = false;
  m_iState = OfferFinished;
  RunTimerEffects(false, false);
}

void COffersDialog::Refresh()
{
  const IOfferSlots* slots = Slots();
  const int64_t now = STimeValue::Unpack(GetLocalGameTime()).seconds;
  const int64_t remaining = slots->GetEndSeconds() - now;
  const bool coins = slots->HasCoinsBonusOffer(), gems = slots->HasGemsBonusOffer();
  // A bonus for coins or gems must be running besides the time left; an open slot alone does not
  // start the offers.
  if (remaining < 1 || (!coins && !gems)) {
    Stop();
  } else {
    m_bActive = true;
    // The first match wins, so an open half price slot hides the starter pack and promo states,
    // and the 2X states come last.
    m_iState = IsOpen(HalfPriceSlot)     ? HalfPrice
               : IsOpen(StarterPackSlot) ? StarterPack
               : IsOpen(PromoSlot)       ? StarterPackPromo
               : coins && gems           ? CoinsAndGems2X
               : coins                   ? Coins2X
                                         : Gems2X;
    RunTimerEffects(m_iState == StarterPackPromo, m_iState != StarterPackPromo);
  }
  // Done for stopped offers too, so the frames do not keep packs from an offer that has ended.
  FillFrames();
  for (auto* node = m_buttons.head; node; node = node->next)
    if (CButtonNode* button = node->payload; button != m_pBack && button != m_pClose)
      button->SetState(m_iState == OfferFinished ? Hidden : Available, true);
  // Just one of the two is available at a time: Close in the promo and Back in every other state.
  if (m_pBack)
    m_pBack->SetState(m_iState == StarterPackPromo ? Hidden : Available, true);
  if (m_pClose)
    m_pClose->SetState(m_iState == StarterPackPromo ? Available : Hidden, true);
}

std::string COffersDialog::PackPrice(int type, int packNumber) const
{
  const SSaveData* save = m_pOwner ? m_pOwner->GetSaveData() : nullptr;
  // Pack numbers 1 to 8 map to indexes 0 to 7; anything else, or a missing save, gives an empty
  // price.
  const int tier = packNumber - 1;
  if (!save || tier < 0 || tier >= 8)
    return {};
  return type == COfferFrame::Coins ? save->coinPackPrices[tier] : save->gemPackPrices[tier];
}

std::string COffersDialog::Phrase(const char* key) const
{
  const SLoadedDictionary* dictionary = m_pOwner ? m_pOwner->GetMainDictionary() : nullptr;
  const char* text = dictionary ? dictionary->GetText(key) : nullptr;
  return text ? text : "";
}

void COffersDialog::FillFrames()
{
  // Every frame is first reset to a plain coin pack that is not in use, so nothing of an earlier
  // offer survives. The first row gets pack 2, the second pack 3, and so on.
  for (int index = 0; index < kFrameCount; ++index) {
    COfferFrame& frame = m_frames[size_t(index)];
    const int packNumber = index / kColumns + 2;
    frame.SetSaleState(COfferFrame::NoSale, 0);
    frame.SetContent(COfferFrame::Coins, packNumber, CoinsOfPack(packNumber), 0);
    frame.SetInUse(false);
    frame.SetExtra(false, 0, 0);
    frame.SetOldPriceShown(false);
    frame.SetBuyButtonShown(false);
    frame.SetPriceText(PackPrice(COfferFrame::Coins, packNumber));
  }
  // Only one row is put to use: the second for the starter pack, the third for the promo, and the
  // first otherwise.
  const int row = IsOpen(StarterPackSlot) ? 1 : IsOpen(PromoSlot) ? 2 : 0;
  for (int column = 0; column < kColumns; ++column) {
    m_frames[size_t(row * kColumns + column)].SetInUse(true);
    m_frames[size_t(row * kColumns + column)].SetBuyButtonShown(true);
  }
  // Carried through all the calls, so the next pack goes right after the last one placed.
  int count = 0;
  for (const auto& c : kCandidates)
    PlacePack({c.type, c.slot, c.coins, c.gems, c.packNumber}, row, count);
}

void COffersDialog::PlacePack(const SCandidate& candidate, int row, int& count)
{
  // Four packs at most are placed, and the count grows only with a placed pack, so skipped
  // candidates leave no gap. With only the half price slot open, the table order gives 35000
  // coins, 125 gems, 100000 coins and 300 gems.
  if (count > 3 || !IsPackEligible(candidate.slot))
    return;
  COfferFrame& frame = m_frames[size_t(row * kColumns + count)];
  if (!frame.IsInUse())
    return;
  const std::string price = PackPrice(candidate.type, candidate.packNumber);
  frame.SetSaleState(COfferFrame::NoSale, 0);
  frame.SetContent(candidate.type, candidate.packNumber, candidate.coins, candidate.gems);
  frame.SetExtra(true, candidate.coins, candidate.gems, Phrase("EXTRA_COINS"), Phrase("EXTRA_GEMS"));
  frame.SetPriceText(price);
  frame.SetOldPriceShown(false);
  if (IsOpen(HalfPriceSlot)) {
    frame.SetSaleState(COfferFrame::Save, 50);
    frame.SetOldPriceText(price);
    frame.SetOldPriceShown(true);
  }
  ++count;
}

// Half price adds slots 3, 4, 9 and 10 whatever their own state. Slots 2 and 8 follow the starter
// pack and promo slots and their own state is not asked; the rest must be open themselves.
bool COffersDialog::IsPackEligible(int slot) const
{
  if (IsOpen(HalfPriceSlot) && (slot == 3 || slot == 4 || slot == 9 || slot == 10))
    return true;
  if (slot == 2 || slot == 8)
    return IsOpen(StarterPackSlot) || IsOpen(PromoSlot);
  return slot <= 22 && IsOpen(slot);
}

// Reads the slots and not m_iState, so the answer does not depend on whether this dialog was ever
// shown or refreshed.
int COffersDialog::GetMapBadgeState() const
{
  if (IsOpen(StarterPackSlot) || IsOpen(PromoSlot))
    return 2;
  return Slots()->HasCoinsBonusOffer() || Slots()->HasGemsBonusOffer() ? 4 : 0;
}

void COffersDialog::Update(float dt)
{
  if (!m_bActive)
    return;
  const int64_t secs = Slots()->GetEndSeconds() - int64_t(STimeValue::Unpack(GetLocalGameTime()).seconds);
  if (secs < 1) {
    Stop();
    return;
  }
  char text[48];
  // Hours are not cut at a day: 93784 seconds read "26:03:04".
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(secs / 3600),
                static_cast<long long>(secs % 3600 / 60), static_cast<long long>(secs % 60));
  m_timerText = text;
  // The text goes to both sides in every state, so a change of state needs no new text; ShowsGroup
  // decides which one is seen.
  for (int state = 0; state < kStates; ++state)
    for (int part : {TimerTextLeft, TimerTextRight})
      SetGroupText(OffersDialogGroupOf(part, state), text);
  for (auto* emitter : {m_pLeftEffect, m_pRightEffect})
    if (emitter)
      emitter->Update(dt);
}

bool COffersDialog::InPromoZone(const Vector2& point) const
{
  if (!m_bHasPromoZone)
    return false;
  // Inside a convex quad: on the same side of every edge.
  bool positive = false, negative = false;
  // The sign of the cross product tells the side of the edge. For the square (0,0), (2,0), (2,2),
  // (0,2) the point (1,1) gives 2 at each edge and is inside, while (3,1) gives 2 and then -2 and
  // is outside. A point on an edge gives 0 and counts as inside, and either direction of the
  // corners works.
  for (size_t i = 0; i < 4; ++i) {
    const Vector2 a = m_promoZone[i], b = m_promoZone[(i + 1) % 4];
    const float cross = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
    positive |= cross > 0.0f;
    negative |= cross < 0.0f;
  }
  return !(positive && negative);
}

bool COffersDialog::OnPointerDown(const Vector2& point)
{
  // The press is taken here before the base class sees it, so no button under the promo zone
  // reacts.
  if (m_iState == StarterPackPromo && InPromoZone(point))
    return true;
  return CGroupedMenuDialog::OnPointerDown(point);
}

bool COffersDialog::OnPointerUp(const Vector2& point)
{
  CButtonNode* released = ReleasedButton(point);
  if (!released)
    return false;
  // The release counts as handled but buys nothing: Back and Close carry their own CloseDialog
  // event, and finished offers have nothing to sell.
  if (m_iState >= OfferFinished || released == m_pBack || released == m_pClose)
    return true;
  for (COfferFrame& frame : m_frames) {
    if (frame.GetBuyButton() != released || !frame.IsInUse())
      continue;
    const int kind = frame.GetType() == COfferFrame::Coins ? Shop::CoinPack : Shop::GemPack;
    // The shop takes the pack's index from 0, the same one PackPrice uses, so pack 2 is bought as
    // 1.
    Shop::BuyPackOnline(GetWalletHost(), kind, frame.GetPackNumber() - 1);
    break;
  }
  return true;
}

void COffersDialog::SetOffset(const Vector2& offset)
{
  // Worked out before the base class takes over the new offset, after which the difference would
  // be lost. Corners and frames are moved by the difference: going from 10 to 25 shifts them by
  // 15.
  const Vector2 delta{offset.x - m_offset.x, offset.y - m_offset.y};
  CGroupedMenuDialog::SetOffset(offset);
  for (Vector2& corner : m_promoZone)
    corner = {corner.x + delta.x, corner.y + delta.y};
  for (COfferFrame& frame : m_frames)
    frame.SetOffset(delta);
}

void COffersDialog::Clear()
{
  CGroupedMenuDialog::Clear();
  // The promo zone's corners are left until BeforeBuild; OnPointerDown does not look at them in
  // the finished state set below.
  for (COfferFrame& frame : m_frames)
    frame.Clear();
  m_pBack = m_pClose = nullptr;
  m_pLeftEffect = m_pRightEffect = nullptr;
  m_iState = OfferFinished;
  m_bActive = false;
}

} // namespace Ovenfly
