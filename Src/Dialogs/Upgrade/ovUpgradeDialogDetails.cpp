// The detail panel of the kitchen-upgrade dialog: prices, bars, the claim
// button's purpose and the completion mark of the restaurant.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Apparatus/ovAutomaticMachine.h"
#include "Src/Dialogs/Upgrade/ovApparatusRow.h"
#include "Src/Dialogs/Upgrade/ovIngredientRow.h"
#include "Src/Dialogs/Upgrade/ovSpecialOfferRow.h"
#include "Src/Dialogs/Upgrade/ovUpgradeDialog.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/HUD/ovUpgradesButton.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {

namespace {

// A row at this level offers no further upgrade, whatever its records say.
constexpr int kUpgradeLevelWithoutOffer = 3;

// In these lists the "CoinsGems" entries serve a price with a single currency; "Coins" and "Gems"
// lights and texts serve a price in both. ShowPrices clears all three lists before it shows a
// choice from them.
const char* const kIconParts[] = {"Coins", "Gems"};
const char* const kLightParts[] = {"Light_Coins", "Light_Gems", "Light_CoinsGems"};
const char* const kPriceTextParts[] = {"Text_Coins", "Text_Gems", "Text_CoinsGems"};

// A null part and a negative number or occasion act as wildcards. The occasion defaults to
// OccasionNone in the callers' declarations, not to -1, so a call that leaves it out skips the
// discount, repair and refill elements even when they carry the same part name.
bool Matches(const CUpgradeDialog::SDetail& detail, const char* part, int number, int occasion)
{
  return (!part || detail.part == part) && (number < 0 || detail.number == number) &&
         (occasion < 0 || detail.occasion == occasion);
}

} // namespace

// No match means no call of f, so the callers need no check for a part that the layout lacks.
template <class F>
void CUpgradeDialog::ForDetails(const char* part, int number, int occasion, F f)
{
  for (SDetail& detail : m_details)
    if (Matches(detail, part, number, occasion))
      f(detail);
}

void CUpgradeDialog::ShowDetail(const char* part, bool shown, int number, int occasion)
{
  // An element flagged videoAd is hidden here whichever way the call goes, so a broad call such as
  // the one in SetRefillLook cannot bring it up.
  ForDetails(part, number, occasion, [&](SDetail& detail) { detail.object->SetVisible(shown && !detail.videoAd); });
}

void CUpgradeDialog::SetDetailText(const char* part, const std::string& text, int number, int occasion)
{
  ForDetails(part, number, occasion, [&](SDetail& detail) { SetPlainText(detail.object, text.c_str()); });
}

bool CUpgradeDialog::IsDetailShown(const char* part, int number, int occasion) const
{
  return std::any_of(m_details.begin(), m_details.end(), [&](const SDetail& detail) {
    return Matches(detail, part, number, occasion) && detail.object->IsVisible();
  });
}

float CUpgradeDialog::StrikeThroughScale(int oldPrice)
{
  // Adding 1 before the logarithm makes the result the digit count, and three digits are the width
  // the sprite is drawn for: 250 gives ceil(2.4) / 3 = 1.0, 45 gives 2 / 3, 10 also gives 2 / 3,
  // and 0 gives 0. Four digits stretch it to 4 / 3. The conversion to double comes before fabs, so
  // the smallest int does not overflow.
  return float(std::ceil(std::log10(std::fabs(double(oldPrice)) + 1.0)) / 3.0);
}

void CUpgradeDialog::SetClaim(int eventId, int state)
{
  // Event 0 means "keep the purpose, change only the state". RefreshDetails and its helpers rely
  // on this: they set the event first and decide later whether the button is Available or Hidden.
  if (eventId)
    m_iClaimEvent = eventId;
  m_iClaimState = state;
  if (!m_pClaim)
    return;
  if (eventId) {
    m_pClaim->m_iEventId = eventId;
    // The argument is reset along with the event, so the machine of a special offer does not stay
    // attached when the button next serves a repair or an upgrade.
    m_pClaim->m_pEventArg = eventId == int(EUserEventType::SpecialOfferUnlock) ? &m_unlockArg : nullptr;
  }
  m_pClaim->SetState(EButtonState(state), true);
}

// Sets up a bar from scratch: values, variant and texts, with any custom title dropped.
// SetBarTitle therefore has to come after this call, and StackBars after both, since it reads the
// shown flag and the title.
void CUpgradeDialog::ShowBar(int bar, bool shown, int level, int current, int next)
{
  SBar& target = m_bars[bar];
  target.shown = shown;
  target.level = level;
  target.current = current;
  target.next = next;
  target.title.clear();
  for (IObject* object : target.objects) {
    // The custom titles are in the object list of every bar, so showing or hiding any bar hides
    // them until SetBarTitle brings one back.
    if (IsCustomBarTitle(object)) {
      object->SetVisible(false);
      continue;
    }
    // An object without "UpgradeLevel" fits each level; one with it fits only its own. At level 2
    // the bar shows its level 2 variant and its common objects, and the variants for other levels
    // are hidden.
    const bool variant = !object->HasProperty("UpgradeLevel") || GetPropertyUpgradeLevel(object) == level;
    object->SetVisible(shown && variant);
    if (!shown || !variant)
      continue;
    const char* part = object->GetStringPropertyValue("UpgradesScreenBarPart");
    if (part && std::strcmp(part, "Text_Current") == 0)
      SetPlainText(object, std::to_string(current).c_str());
    else if (part && std::strcmp(part, "Text_Next") == 0)
      SetPlainText(object, std::to_string(next).c_str());
  }
}

bool CUpgradeDialog::IsCustomBarTitle(const IObject* object) const
{
  return std::find(m_customBarTitles.begin(), m_customBarTitles.end(), object) != m_customBarTitles.end();
}

void CUpgradeDialog::SetBarTitle(int bar, const std::string& title)
{
  SBar& target = m_bars[bar];
  // A hidden bar ignores the title; otherwise the shared title text would appear with no bar under
  // it.
  if (!target.shown)
    return;
  target.title = title;
  for (IObject* object : target.objects) {
    if (IsCustomBarTitle(object)) {
      SetPlainText(object, title.c_str());
      // An empty title hides the custom text and leaves the bar's own title as ShowBar set it. A
      // bar's own title hidden below comes back with the next ShowBar, which sets the visibility
      // anew.
      object->SetVisible(!title.empty());
    } else if (object->GetTypeID() == Ulmara::Layout::OBJECT_TEXT &&
               !object->GetStringPropertyValue("UpgradesScreenBarPart") && !title.empty()) {
      // The bar's own title: what its numbers count is the statistic's.
      object->SetVisible(false);
    }
  }
}

// The two vectors run in parallel, index by index. The offset must be taken before StackBars has
// moved the object, because it is the base for each later placement.
void CUpgradeDialog::AddToBar(int bar, IObject* object)
{
  m_bars[bar].objects.push_back(object);
  m_bars[bar].baseOffsets.push_back(object->GetOffset());
}

// The bars are laid out in the top place; the shown ones stack below it.
void CUpgradeDialog::StackBars()
{
  int place = 0;
  // This is the order from top to bottom, and a hidden bar uses up no place. With only pieces and
  // time shown, pieces stays at place 0 and time moves down by one m_fBarStep.
  for (int bar : {PriceBar, PiecesBar, TimeBar}) {
    SBar& target = m_bars[bar];
    if (!target.shown)
      continue;
    for (size_t i = 0; i < target.objects.size(); ++i) {
      // The one custom title stands over the bar it titles.
      if (IsCustomBarTitle(target.objects[i]) && target.title.empty())
        continue;
      // The position is worked out from the stored base and not from the current offset, so
      // repeated refreshes do not push the bars further down.
      const Vector2 base = target.baseOffsets[i];
      target.objects[i]->SetOffset({base.x, base.y - float(place) * m_fBarStep});
      target.objects[i]->Update();
    }
    ++place;
  }
}

// Switches everything with the refill occasion, whatever its part or number, together with the
// refill button, which is not among the details.
void CUpgradeDialog::SetRefillLook(bool on)
{
  m_bRefillLook = on;
  ShowDetail(nullptr, on, -1, OccasionRefill);
  if (m_pRefill)
    m_pRefill->SetVisible(on);
}

void CUpgradeDialog::HideDetails()
{
  // Elements without part or occasion (the panel's frame) always show.
  for (SDetail& detail : m_details)
    if (!detail.part.empty() || detail.occasion != OccasionNone)
      detail.object->SetVisible(false);
  for (int bar = 0; bar < 3; ++bar)
    ShowBar(bar, false);
  // The refill button and the claim button are handled apart from the loop above. Event 0 leaves
  // the claim's event as it was and only hides the button.
  SetRefillLook(false);
  m_bSwitchShown = m_bSwitchBarShown = false;
  SetClaim(0, Hidden);
  m_bCommonPictureShown = false;
  // Comes after the flags are reset, so that the picture is refreshed for the emptied panel.
  RefreshPicture();
}

void CUpgradeDialog::DeselectRow()
{
  HideDetails();
  if (m_pSelected && m_pSelected->m_pButton) {
    // The state change goes first and the look second, since entering a state turns on marks that
    // this row may not have.
    m_pSelected->m_pButton->SetState(Available, true);
    RefreshRowLook(*m_pSelected);
  }
  m_pSelected = nullptr;
}

// Records which currency falls short, one at a time with coins first. With 100 coins and 2 gems
// against a price of 150 and 5, only the coins are reported short, though the gems are too. The
// prices are compared as unsigned and must not be negative: -1 would become a huge amount. Without
// save data the balance counts as zero.
void CUpgradeDialog::SetAffordability(CRow& row, int coins, int gems)
{
  const SSaveData* save = m_pOwner ? m_pOwner->GetSaveData() : nullptr;
  const unsigned balanceCoins = save ? save->coins : 0u;
  const unsigned balanceGems = save ? save->gems : 0u;
  if (balanceCoins < unsigned(coins)) {
    row.m_bCoinsFine = false;
    row.m_bGemsFine = true;
  } else {
    row.m_bCoinsFine = true;
    row.m_bGemsFine = balanceGems >= unsigned(gems);
  }
}

void CUpgradeDialog::ShowPrices(CRow& row)
{
  // The argument true asks for the price to pay now, false for the price before a discount.
  const int coins = row.GetCoinPrice(true), gems = row.GetGemPrice(true);
  const int oldCoins = row.GetCoinPrice(false), oldGems = row.GetGemPrice(false);
  // Bit 1 stands for coins and bit 2 for gems, so a price in both gives 3. The mask stays 0 for a
  // repair, for a switched-on machine and for a row without a price.
  row.m_iCurrencyMask = 0;
  m_prices = SPriceTexts{};
  // Leaves the discount elements alone, because ShowDetail is called here with its default
  // occasion; they are dealt with further down.
  auto hideAll = [&] {
    for (const char* part : kIconParts)
      ShowDetail(part, false);
    for (const char* part : kLightParts)
      ShowDetail(part, false);
    for (const char* part : kPriceTextParts)
      ShowDetail(part, false);
  };
  // A single price uses the icon with number 2 and the shared light and text. The icons with
  // number 1 belong to the arrangement with two prices.
  auto showSingle = [&](const char* icon) {
    hideAll();
    ShowDetail(icon, true, 2);
    ShowDetail("Light_CoinsGems", true);
    ShowDetail("Text_CoinsGems", true);
  };
  const bool repair = row.NeedsRepair();
  // The arrangement follows the old prices. A row priced at 200 coins and 5 gems keeps its
  // two-price look even if the discount takes the coins down to 0.
  const bool onlyCoins = oldCoins > 0 && oldGems < 1;
  const bool onlyGems = oldCoins < 1 && oldGems > 0;
  const bool both = oldCoins > 0 && oldGems > 0;
  // The order of the cases matters: a switched-on machine shows no price even if other conditions
  // hold, and a repair cost takes precedence over the upgrade price.
  if (row.IsMachineSwitchedOn()) {
    hideAll();
  } else if (repair) {
    m_prices.coins = m_prices.combined = std::to_string(row.GetRepairCost());
    showSingle("Coins");
  } else if (onlyCoins || onlyGems) {
    row.m_iCurrencyMask = onlyCoins ? 1 : 2;
    (onlyCoins ? m_prices.coins : m_prices.gems) = std::to_string(onlyCoins ? coins : gems);
    m_prices.combined = std::to_string(onlyCoins ? coins : gems);
    showSingle(onlyCoins ? "Coins" : "Gems");
  } else if (both) {
    row.m_iCurrencyMask = 3;
    m_prices.coins = std::to_string(coins);
    m_prices.gems = std::to_string(gems);
    hideAll();
    for (const char* part : kIconParts)
      ShowDetail(part, true, 1);
    for (const char* part : {"Light_Coins", "Light_Gems", "Text_Coins", "Text_Gems"})
      ShowDetail(part, true);
  } else {
    hideAll();
  }

  // The old price struck through, as wide as its digits.
  m_strikeScale[1] = StrikeThroughScale(oldCoins);
  m_strikeScale[2] = StrikeThroughScale(oldGems);
  // Index 3 belongs to the single struck-through price, which is in gems only when the row has no
  // coin price. The indices match the numbers of the layout's discount sprites.
  m_strikeScale[3] = StrikeThroughScale(onlyGems ? oldGems : oldCoins);
  ForDetails(nullptr, -1, OccasionDiscount, [&](SDetail& detail) {
    if (detail.object->GetTypeID() == Ulmara::Layout::OBJECT_SPRITE2D && detail.number >= 1 && detail.number <= 3)
      detail.object->SetScaleProperty({detail.baseScale.x * m_strikeScale[detail.number], detail.baseScale.y});
  });
  const bool discount = row.HasDiscount() && !row.IsMaxLevel() && !repair;
  // Everything for a discount is hidden first, so a row without one, at its maximum level or in
  // need of repair leaves no old price behind.
  ShowDetail(nullptr, false, -1, OccasionDiscount);
  if (discount) {
    m_prices.oldCoins = std::to_string(oldCoins);
    m_prices.oldGems = std::to_string(oldGems);
    m_prices.oldCombined = std::to_string(onlyGems ? oldGems : oldCoins);
    m_prices.sale = FormatNumbers("%d%%", {row.GetDiscountPercent()});
    ForDetails(nullptr, -1, OccasionDiscount, [&](SDetail& detail) {
      // Elements that are tied to no currency, such as a sticker, keep this default and show with
      // any discount.
      bool shown = true;
      if (detail.part == "Text_Coins" || detail.number == 1)
        shown = both && row.HasCoinDiscount();
      else if (detail.part == "Text_Gems" || detail.number == 2)
        shown = both && row.HasGemDiscount();
      else if (detail.part == "Text_CoinsGems" || detail.number == 3)
        shown = !both;
      detail.object->SetVisible(shown);
    });
  }
  SetDetailText("Text_Coins", m_prices.coins);
  SetDetailText("Text_Gems", m_prices.gems);
  SetDetailText("Text_CoinsGems", m_prices.combined);
  SetDetailText("Text_Coins_Repair", repair ? m_prices.coins : std::string(), -1, -1);
  // The old prices use the same part names as the current ones and are told apart by the occasion
  // alone.
  SetDetailText("Text_Coins", m_prices.oldCoins, -1, OccasionDiscount);
  SetDetailText("Text_Gems", m_prices.oldGems, -1, OccasionDiscount);
  SetDetailText("Text_CoinsGems", m_prices.oldCombined, -1, OccasionDiscount);
  SetDetailText("Text_SaleSticker", m_prices.sale, -1, -1);
  // The check has to use the amount that is on display: a repair is paid in coins only, so its gem
  // amount is 0.
  if (repair)
    SetAffordability(row, row.GetRepairCost(), 0);
  else
    SetAffordability(row, coins, gems);
}

// Fills the panel for an appliance. RefreshDetails has already set the claim button and the
// prices; with a switched-on machine this method takes the claim away again.
void CUpgradeDialog::ShowApparatusDetails(CApparatusRow& row)
{
  ShowBar(PriceBar, false);
  CApparatus* apparatus = row.Apparatus();
  const int level = row.GetLevel();
  const bool machineOn = row.IsMachineSwitchedOn();
  const SApparatusUpgrade* record = apparatus ? apparatus->FindUpgrade(level) : nullptr;
  // Null when there is no record for the following level, which the helpers below turn into -1.
  const SApparatusUpgrade* next = apparatus ? apparatus->FindUpgrade(level + 1) : nullptr;
  auto pieces = [](const SApparatusUpgrade* upgrade) {
    // A positive output count wins over the number of places: output 0 with 3 places gives 3,
    // output 2 with 3 places gives 2. The -1 for a missing record also fails the "at least 1"
    // tests below.
    return !upgrade ? -1 : upgrade->OutputCount > 0 ? upgrade->OutputCount : upgrade->PlaceCount;
  };
  // The fraction is cut off, so 4.8 shows as 4, and a time under one second becomes 0 and hides
  // the time bar.
  auto seconds = [](const SApparatusUpgrade* upgrade) { return upgrade ? int(upgrade->CookingTime) : -1; };
  const int piecesNow = pieces(record);
  bool differs = false;
  // Looks through all levels, not just the next one. Counts of 2, 2, 2 make the bar pointless and
  // hide it; 2, 2, 3 keep it even at the first level, where the next step changes nothing.
  if (apparatus)
    for (const SApparatusUpgrade* upgrade : apparatus->m_lUpgrades)
      differs = differs || pieces(upgrade) != piecesNow;
  // A switched-on machine skips the test for a changing count, but the record's own wish to hide
  // the bar still holds.
  const bool hidePieces = (record && record->hidePlaceCount) || (!machineOn && (piecesNow < 1 || !differs));
  ShowBar(PiecesBar, !hidePieces, level, piecesNow, pieces(next));
  const bool hideTime = (record && record->hidePreparationTime) || seconds(record) < 1;
  ShowBar(TimeBar, !hideTime, level, seconds(record), seconds(next));
  SetRefillLook(false);
  for (const char* part : {"Text_SwitchOn", "Text_SwitchOff", "Text_Unlock"})
    ShowDetail(part, false);
  if (!machineOn) {
    // With the machine off the normal claim stays in place, and the switch appears only if the
    // machine is owned.
    SetSwitch(row.HasOwnedMachine(), false);
    return;
  }
  // Nothing can be claimed while the machine runs in place of the appliance, so the claim and its
  // caption are withdrawn and only the name and the switch remain.
  SetClaim(0, Hidden);
  ShowDetail("Text_Switch_Cooking_Machine", false);
  ShowDetail("Text_Upgrade", false);
  ShowDetail("Text_Name", true);
  SetSwitch(true, true);
}

void CUpgradeDialog::ShowIngredientDetails(CRow& row)
{
  ShowBar(TimeBar, false);
  ShowBar(PiecesBar, false);
  // If the cast or the lookup gives nothing, both records stay null and the price bar is hidden.
  auto* ingredientRow = dynamic_cast<CIngredientRow*>(&row);
  CIngredient* ingredient = ingredientRow ? ingredientRow->Ingredient() : nullptr;
  const int level = row.GetLevel();
  const SIngredientUpgrade* record = ingredient ? ingredient->FindUpgrade(level) : nullptr;
  const SIngredientUpgrade* next = ingredient ? ingredient->FindUpgrade(level + 1) : nullptr;
  const bool income = record && record->IncomeCoins > 0;
  ShowBar(PriceBar, income, level, income ? record->IncomeCoins : 0, next ? next->IncomeCoins : -1);
  // This method is reached only for an unlocked row, so the same property that offers the purchase
  // of a locked row leads to the refill here.
  const bool refill = row.CanBeBoughtOpen();
  SetRefillLook(refill);
  if (refill && m_pOwner) {
    ILocationData* location = m_pOwner->GetLocationData();
    IApparatus* heap = location ? location->FindCupcakeHeap() : nullptr;
    // Without a heap the count shows as 0.
    const int left = heap ? heap->GetPortionCount() : 0;
    // Each text carries its own phrase, so the number is put in per element and not with one
    // common string.
    ForDetails("Text_Refill_Count", -1, -1,
               [&](SDetail& detail) { SetPlainText(detail.object, FormatNumbers(detail.format.Get().c_str(), {left}).c_str()); });
    // The refill price is taken from the concrete class, hence the cast; a null location gives a
    // null result and the text is left as it is.
    if (auto* data = dynamic_cast<CLocationData*>(location))
      SetDetailText("Text_Refill_Price", FormatNumbers("%d", {data->GetCupcakeRefillPrice()}), -1, -1);
  }
  for (const char* part : {"Text_SwitchOn", "Text_SwitchOff", "Text_Unlock"})
    ShowDetail(part, false);
  SetSwitch(false, false);
}

// False when the offer is over and the panel shows only that.
bool CUpgradeDialog::ShowSpecialOfferDetails(CRow& row)
{
  // The cast is unchecked. RefreshDetails must call this only for special-offer rows, which it
  // does by handling the other two kinds first.
  auto& offer = static_cast<CSpecialOfferRow&>(row);
  switch (offer.GetStatus()) {
  case SSaveData::OfferMinus1:
  case SSaveData::OfferMinus2: {
    // The caption names what the claim will do: a machine that is on offers "off", and the other
    // way round.
    const bool on = offer.GetStatus() == SSaveData::OfferMinus1;
    ShowDetail("Text_SwitchOff", on);
    ShowDetail("Text_SwitchOn", !on);
    ShowDetail("Text_Unlock", false);
    ShowDetail("Text_Timer", false, -1, -1);
    ShowDetail("Effect_Timer", false, -1, -1);
    if (m_pClaim)
      m_pClaim->SelectSet(0);
    // The event is set now with the old state passed along; the button becomes Available after the
    // switch, for both this case and a running offer.
    SetClaim(int(EUserEventType::ApparatusSwitch), m_iClaimState);
    break;
  }
  case SSaveData::OfferRunning:
    ShowDetail("Text_SwitchOn", false);
    ShowDetail("Text_SwitchOff", false);
    ShowDetail("Text_Unlock", true);
    ShowDetail("Text_Timer", true, -1, -1);
    ShowDetail("Effect_Timer", true, -1, -1);
    // The claim button holds a pointer to m_unlockArg, so the machine must be stored there before
    // the button can be used for the unlock.
    m_unlockArg.m_pObject = static_cast<SSpecialOfferMachine*>(offer.Machine());
    SetClaim(int(EUserEventType::SpecialOfferUnlock), m_iClaimState);
    break;
  default:
    // HideDetails also hides the "offer ended" text, so that text has to be shown after it.
    HideDetails();
    ShowDetail("Text_Offer_Ended", true);
    return false;
  }
  SetClaim(0, Available);
  ShowDetail("Text_Upgrade", false);
  ShowBar(PriceBar, false);
  SAutomaticMachine* machine = offer.Machine();
  const int level = row.GetLevel();
  const int places = machine ? machine->placeNr : 0;
  // The offered machine has one set of values and no next level, so current and next are the same
  // number. A missing machine hides both bars.
  ShowBar(PiecesBar, machine && places >= 1 && !machine->hidePlaceCount, level, places, places);
  const int cooking = machine ? int(machine->cookingTime) : 0;
  ShowBar(TimeBar, machine && cooking >= 1 && !machine->hidePreparationTime, level, cooking, cooking);
  SetRefillLook(false);
  SetSwitch(false, false);
  return true;
}

void CUpgradeDialog::ShowCustomStatistics(CRow& row)
{
  if (!row.m_bHasCustomStatistics || row.IsMachineSwitchedOn())
    return;
  // The row's own statistics replace the standard bars that were set up just before, so all three
  // are cleared first.
  for (int bar = 0; bar < 3; ++bar)
    ShowBar(bar, false);
  const int level = row.GetLevel();
  // At the maximum level both numbers come from that level, which avoids asking for statistics
  // beyond it.
  const int next = row.IsMaxLevel() ? level : level + 1;
  // The order must match EBar, because the index of a name is used as the bar number.
  static const char* const kBarNames[] = {"TimeBar", "PiecesBar", "PriceBar"};
  for (int index = 0; index < 2; ++index)
    for (int bar = 0; bar < 3; ++bar)
      if (row.m_customStatisticBar[index] == kBarNames[bar]) {
        // Each row has up to two statistics, and each one names the bar it wants; a name that
        // matches none of the three shows nothing. ShowBar has to come first because it clears the
        // title.
        ShowBar(bar, true, level, row.GetStatisticValue(level, index), row.GetStatisticValue(next, index));
        SetBarTitle(bar, row.GetStatisticTitle(index));
      }
}

void CUpgradeDialog::RefreshDetails()
{
  // While a purchase is pending the panel keeps what it shows; a refresh now would mix the new
  // level's values into the state before the purchase.
  if (IsPurchasePending() || !m_pSelected)
    return;
  CRow& row = *m_pSelected;
  ShowDetail("Text_Name", true);
  SetDetailText("Text_Name", row.GetDisplayName());
  ShowDetail("Text_Offer_Ended", false);
  // A special offer's countdown belongs to its own row only.
  if (row.GetKind() != CRow::KIND_SPECIAL_OFFER) {
    ShowDetail("Text_Timer", false, -1, -1);
    ShowDetail("Effect_Timer", false, -1, -1);
  }
  // The repair look shows only while the selected row needs repair.
  ShowDetail(nullptr, row.NeedsRepair(), -1, OccasionBrokenApparatus);
  // The default look of the claim; a special offer whose machine can be switched changes it to set
  // 0.
  if (m_pClaim)
    m_pClaim->SelectSet(1);

  if (!row.IsUnlocked()) {
    // The event is set for each locked row, also for one that cannot be bought open; whether the
    // button appears is decided further down.
    SetClaim(int(EUserEventType::PreUnlockItem), m_iClaimState);
    m_bCommonPictureShown = false;
    for (int bar = 0; bar < 3; ++bar)
      ShowBar(bar, false);
    row.m_iCurrencyMask = 0;
    for (const char* part : {"New_Sticker", "Coins", "Gems", "Light_Coins", "Light_Gems", "Light_CoinsGems", "XPPart",
                             "Text_XP", "Text_Upgrade", "Text_SwitchOn", "Text_SwitchOff",
                             "Text_Switch_Cooking_Machine"})
      ShowDetail(part, false, -1, -1);
    ShowDetail(nullptr, false, -1, OccasionDiscount);
    SetSwitch(false, false);
    SetRefillLook(false);
    ForDetails("Text_Unlock_Level_Nr", -1, -1, [&](SDetail& detail) {
      SetPlainText(detail.object, FormatNumbers(detail.format.Get().c_str(), {row.GetUnlockLevel()}).c_str());
    });
    if (!row.CanBeBoughtOpen()) {
      for (const char* part : {"Text_Coins", "Text_Gems", "Text_CoinsGems", "Text_Unlock"})
        ShowDetail(part, false);
      // Such a row opens by level only, so the unlock level remains as the information and nothing
      // can be claimed.
      SetClaim(0, Hidden);
    } else {
      ShowDetail("Text_Unlock", true);
      SetClaim(0, Available);
      ILocationData* location = m_pOwner ? m_pOwner->GetLocationData() : nullptr;
      IApparatus* heap = location ? location->FindCupcakeHeap() : nullptr;
      const int coins = heap ? heap->m_iCupcakeUnlockCoins : 0, gems = heap ? heap->m_iCupcakeUnlockGems : 0;
      // True when exactly one of the two prices is positive. For 0 coins and 10 gems the combined
      // text is "10" and the gem icon with number 2 shows; for 100 coins and 5 gems both icons
      // with number 1 show, each with its own text.
      const bool onlyOne = (coins > 0) != (gems > 0);
      m_prices = SPriceTexts{};
      m_prices.coins = std::to_string(coins);
      m_prices.gems = std::to_string(gems);
      m_prices.combined = std::to_string(coins > 0 ? coins : gems);
      ShowDetail(coins > 0 ? "Coins" : "Gems", true, onlyOne ? 2 : 1);
      if (!onlyOne)
        ShowDetail("Gems", true, 1);
      // Named arrays: a list chosen by the conditional would outlive its
      // elements.
      static constexpr const char* kOnePrice[] = {"Light_CoinsGems", "Text_CoinsGems"};
      static constexpr const char* kTwoPrices[] = {"Light_Coins", "Light_Gems", "Text_Coins", "Text_Gems"};
      if (onlyOne)
        for (const char* part : kOnePrice)
          ShowDetail(part, true);
      else
        for (const char* part : kTwoPrices)
          ShowDetail(part, true);
      SetDetailText("Text_Coins", m_prices.coins);
      SetDetailText("Text_Gems", m_prices.gems);
      SetDetailText("Text_CoinsGems", m_prices.combined);
      SetAffordability(row, coins, gems);
    }
  } else {
    // The general state is set first and the method for the row's kind runs afterwards, since it
    // may override the claim, the captions and the bars.
    m_bCommonPictureShown = true;
    if (row.NeedsRepair()) {
      SetClaim(int(EUserEventType::Repair), Available);
      ShowDetail("Text_Upgrade", false);
    } else if (!row.IsMaxLevel() && row.GetLevel() != kUpgradeLevelWithoutOffer &&
               row.GetKind() != CRow::KIND_SPECIAL_OFFER) {
      // Reached only below the maximum level, away from level 3 and for rows that are not special
      // offers; those choose their claim event in ShowSpecialOfferDetails.
      SetClaim(int(EUserEventType::PreUpgrade), Available);
      ShowDetail("Text_Upgrade", true);
    } else {
      SetClaim(0, Hidden);
      ShowDetail("Text_Upgrade", false);
    }
    ShowPrices(row);
    ShowDetail("New_Sticker", row.IsNew(), -1, -1);
    ShowDetail("Text_Switch_Cooking_Machine", false);
    switch (row.GetKind()) {
    case CRow::KIND_APPARATUS: ShowApparatusDetails(static_cast<CApparatusRow&>(row)); break;
    case CRow::KIND_INGREDIENT: ShowIngredientDetails(row); break;
    default:
      if (!ShowSpecialOfferDetails(row))
        return;
      break;
    }
    // Must follow the method for the row's kind, whose bars it replaces.
    ShowCustomStatistics(row);
  }

  const bool offerRuns = row.GetKind() == CRow::KIND_SPECIAL_OFFER &&
                         static_cast<CSpecialOfferRow&>(row).GetStatus() == SSaveData::OfferRunning;
  // An ordinary row shows XP only when an upgrade can still earn some; a running offer shows its
  // reward without a test of the amount.
  const bool xp = (row.IsUnlocked() && !row.IsMaxLevel() && !row.NeedsRepair() && !row.IsMachineSwitchedOn() &&
                   row.GetRewardXP() > 0 && row.GetKind() != CRow::KIND_SPECIAL_OFFER) ||
                  offerRuns;
  ShowDetail("Text_XP", xp, -1, -1);
  ShowDetail("XPPart", xp, -1, -1);
  if (xp)
    SetDetailText("Text_XP", FormatNumbers("+%d XP", {row.GetRewardXP()}), -1, -1);
  ShowDetail("Text_Unlock_Level_Nr", !row.IsUnlocked(), -1, -1);
  // Comes last because the places depend on which bars ended up shown and which of them has a
  // custom title.
  StackBars();
  RefreshPicture();
}

void CUpgradeDialog::CheckAllUpgraded()
{
  SLocationSave* block = Block();
  // Without this test an empty list would pass the loop below and mark the restaurant as complete.
  if (!block || m_rows.empty())
    return;
  // Special offers do not count. A single row that is locked or below level 3 ends the check.
  for (const auto& row : m_rows)
    if (row->GetKind() != CRow::KIND_SPECIAL_OFFER && (!row->IsUnlocked() || row->GetLevel() < 3))
      return;
  // Block words 1590 and 1591: the restaurant's fully-upgraded mark and
  // whether completing it counts for the achievement.
  if (block->envCompletion[0] == 1)
    return;
  // Set once: later calls return at the test above, so the achievement event and the save request
  // are not repeated.
  block->envCompletion[0] = 1;
  if (block->envCompletion[1] > 0)
    m_pOwner->GetAchievementsMan()->OnGameEvent(13);
  m_pOwner->SetSaveDirty();
}

} // namespace Ovenfly
