/*
 * Turns a pack frame's layout into render arrays and decides at each draw which of their elements
 * show. Build walks the nested containers once and gives each leaf object a group mask, kept as
 * the element's id, and packed flags. The setters store the pack and sale state and write texts
 * straight into the elements, so a text set before Build is lost. Render compares the masks with
 * the stored state through MarkDrawn and then draws the arrays; a change of state therefore needs
 * no rebuild.
 */
#include "Src/Dialogs/Shop/ovOfferFrame.h"

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

// An element's id is the set of groups it belongs to; its flags carry the
// text id, the currency mark with its "UI_ID" and the language filter.
constexpr int kMain = 1;
// Bit 0 is the main list, bits 1 to 6 are the pack variants, 7 to 10 the sale circles and 11 the
// old price, so a new group must start at bit 12.
constexpr int kOldPrice = 1 << 11;
constexpr int kCoinMark = 1, kGemMark = 2;

// Two bits for each pack type, the plain one first: Gems with extra is 1 << (1 + 2 + 1), or 16.
constexpr int Variant(int type, bool extra) { return 1 << (1 + type * 2 + (extra ? 1 : 0)); }
constexpr int Circle(int sale) { return 1 << (7 + sale); }
constexpr int kCoinsBoth = Variant(COfferFrame::Coins, false) | Variant(COfferFrame::Coins, true);
constexpr int kGemsBoth = Variant(COfferFrame::Gems, false) | Variant(COfferFrame::Gems, true);
constexpr int kCoinsExtra = Variant(COfferFrame::Coins, true), kGemsExtra = Variant(COfferFrame::Gems, true);
constexpr int kBothPlain = Variant(COfferFrame::CoinsAndGems, false);
constexpr int kBothExtra = Variant(COfferFrame::CoinsAndGems, true);

// Bits 0 to 3 hold the text id, 4 to 7 the mark, 8 to 15 the UI_ID and the rest the language plus
// one, so that the default of -1 is stored as 0. A gem mark with UI_ID 3 gives 32 + 768 = 800. A
// text id must stay below 16, and pack numbers can match only up to 255.
int Flags(int textId, int mark = 0, int uiId = 0, int language = -1)
{
  return textId | mark << 4 | (uiId & 0xff) << 8 | (language + 1) << 16;
}
int TextIdOf(int flags) { return flags & 0xf; }
int MarkOf(int flags) { return (flags >> 4) & 0xf; }
int UIIdOf(int flags) { return (flags >> 8) & 0xff; }
int LanguageOf(int flags) { return (flags >> 16) - 1; }

// The order follows ESaleState, since the index CircleOf returns is passed to Circle as a sale
// state.
constexpr const char* kCircles[] = {"Circle_YouGetFree", "Circle_Save", "Circle_MostPopular", "Circle_BestValue"};

int CircleOf(const char* part)
{
  for (int i = 0; i < 4; ++i)
    if (Is(part, kCircles[i]))
      return i;
  return -1;
}

bool IsCurrencyState(const char* state) { return Is(state, "Coins") || Is(state, "Gems") || Is(state, "Coins_And_Gems"); }

struct SPlace {
  int groups;
  int flags;
};

// The state is checked before the part: a sprite in one of the three currency states never reaches
// the coin and gem marks below.
SPlace SpritePlace(const char* part, const char* state, const IObject* object)
{
  // This line shows in five of the six variants, mask 94: not for coins and gems without extra.
  if (Is(state, "Common") && Is(part, "Sale_IconLine"))
    return {kCoinsBoth | kGemsBoth | kBothExtra, 0};
  if (Is(state, "Coins_Or_Gems"))
    return {kCoinsExtra | kGemsExtra, 0};
  if (IsCurrencyState(state))
    return {Is(part, "Sale_IconLine") ? kBothExtra : kBothPlain, 0};
  // The mark leaves the choice of picture to MarkDrawn, which matches the UI_ID with the pack
  // number.
  if (Is(part, "Sprite_Coin"))
    return {kMain, Flags(0, kCoinMark, GetPropertyUIID(object))};
  if (Is(part, "Sprite_Gem"))
    return {kMain, Flags(0, kGemMark, GetPropertyUIID(object))};
  if (const int circle = CircleOf(part); circle >= 0)
    return {Circle(circle), 0};
  if (Is(part, "Old_Price_Line"))
    return {kOldPrice, 0};
  return {kMain, 0};
}

SPlace TextPlace(const char* part, const char* state, const IObject* object)
{
  using F = COfferFrame;
  // These come before the table because it holds the same part names with other groups:
  // "Text_Sale_Coins_New" is a coins-and-gems text here and a coins text there. A part not named
  // here still falls through to the table.
  if (IsCurrencyState(state)) {
    if (Is(part, "Text_Sale_Coins_Old"))
      return {kBothExtra, Flags(F::ExtraCoins)};
    if (Is(part, "Text_Sale_Coins_New"))
      return {kBothPlain, Flags(F::CoinsText)};
    if (Is(part, "Text_Sale_Gems_New"))
      return {kBothPlain, Flags(F::GemsText)};
  }
  static const struct {
    const char* part;
    int groups;
    int textId;
  } kTexts[] = {{"Text_Sale_Coins_New", kCoinsBoth, F::CoinsText},
                {"Text_Sale_Coins_Old", kCoinsExtra, F::ExtraCoins},
                {"Text_Sale_Coins", kCoinsBoth, F::Label},
                {"Only_Coins", kCoinsExtra, F::Label},
                {"Text_Sale_Gems_New", kGemsBoth, F::GemsText},
                {"Text_Sale_Gems_Old", kGemsExtra, F::ExtraGems},
                {"Text_Sale_Gems", kGemsBoth, F::Label},
                {"Only_Gems", kGemsExtra, F::Label},
                {"Coins_Or_Gems", kCoinsExtra | kGemsExtra, F::Label},
                {"Text_Old_Price", kOldPrice, F::OldPrice},
                {"Button_Text", kMain, F::Price},
                {"Button_TextVK", kMain, F::Price},
                {"Button_TextFB", kMain, F::Price}};
  for (const auto& text : kTexts)
    if (Is(part, text.part))
      return {text.groups, Flags(text.textId)};
  if (Is(part, "Text_Save"))
    return {Circle(F::Save), Flags(F::Percent, 0, 0, kNoLanguage)};
  if (Is(part, "Text_YouGetFree"))
    return {Circle(F::YouGetFree), Flags(F::Label, 0, 0, kNoLanguage)};
  // A circle that is a text object carries a language, so of several translations only the one for
  // the current language shows.
  if (const int circle = CircleOf(part); circle >= 0)
    return {Circle(circle), Flags(F::Label, 0, 0, LanguageFromCode(GetPropertyUILangSelectionFlag(object)))};
  return {kMain, Flags(F::Label)};
}

template <class TArray, class F>
void ForEachElement(CRenderDataArray* array, F f)
{
  // The cast yields null for an array of another kind and the loop then does nothing, so callers
  // can pass every array.
  auto* typed = dynamic_cast<TArray*>(array);
  for (int i = 0; typed && i < typed->m_iCapacity; ++i)
    if (auto* element = typed->GetElement(i))
      f(*element);
}

} // namespace

std::string GroupThousands(const std::string& digits)
{
  std::string grouped = digits;
  const size_t n = digits.size();
  // The comma nearer the end goes in first, so the index n - 6 still holds: "1234567" becomes
  // "1234,567" and then "1,234,567".
  if (n > 3)
    grouped.insert(n - 3, ",");
  if (n >= 7)
    grouped.insert(n - 6, ",");
  return grouped;
}

COfferFrame::~COfferFrame() { DeleteArrays(m_arrays); }

void COfferFrame::Build(CBaseDialogNode& dialog, IObject* object, const Vector2& offset, const Vector2& scale)
{
  // Clear also resets m_pBuy; with the old pointer kept, Sort would leave out the new buy button.
  Clear();
  m_base = offset;
  m_baseScale = scale;
  std::vector<SRenderElement> elements;
  Sort(dialog, object, elements);
  dialog.BuildRenderArrays(elements, m_arrays);
}

// Goes down into nested layouts and adds their leaves to one flat list, in layout order. Every
// level looks for its own dummy among its direct children; with several, the last one counts.
void COfferFrame::Sort(CBaseDialogNode& dialog, IObject* object, std::vector<SRenderElement>& elements)
{
  // The buy button's layout is placed at the dummy wherever it stands.
  const IObject* anchor = nullptr;
  for (IObject* child : ChildrenOf(object))
    if (child->GetTypeID() == L::OBJECT_DUMMY && Is(child->GetStringPropertyValue("UI_BuyDialogFramePart"), "Dummy_Button"))
      anchor = child;
  for (IObject* child : ChildrenOf(object)) {
    const char* part = child->GetStringPropertyValue("UI_BuyDialogFramePart");
    const char* state = child->GetStringPropertyValue("UI_BuyDialogFrameState");
    const int kind = child->GetTypeID();
    if (child == anchor)
      continue;
    if (IsContainerKind(kind)) {
      // The first buy layout becomes a real button and gets one element that holds its place in
      // the drawing order. Further ones, and the video ad button, are left out with their
      // contents.
      if (Is(part, "Button_Buy") && !m_pBuy) {
        m_pBuy = dialog.CreateButton("Button_Buy", nullptr, -1, nullptr);
        m_pBuy->Build(child, Placed(anchor ? anchor : child, m_base, m_baseScale), child->GetScale());
        elements.emplace_back(child, m_base.x, m_base.y, m_baseScale.x, m_baseScale.y, kMain, 0, -1);
      } else if (!Is(part, "VideoAd_Button") && !Is(part, "Button_Buy")) {
        Sort(dialog, child, elements);
      }
      continue;
    }
    SPlace place{kMain, 0};
    if (kind == L::OBJECT_SPRITE2D)
      place = SpritePlace(part, state, child);
    else if (kind == L::OBJECT_TEXT) {
      place = TextPlace(part, state, child);
      if (auto* text = dynamic_cast<L::CTextObject*>(child))
        text->SetCachedGeometry(nullptr);
    }
    // Drawn through its parents' world transforms, which hold the nested
    // layouts' places already.
    elements.emplace_back(child, m_base.x, m_base.y, m_baseScale.x, m_baseScale.y, place.groups, place.flags, -1);
  }
}

void COfferFrame::MarkDrawn(int language)
{
  // The extra form applies only outside a sale; in a sale the plain variant shows and a circle is
  // added. Coins with extra give 1 + 4 = 5 without a sale, and 1 + 2 + 256 = 259 with Save.
  const bool extraForm = m_bShowsExtra && m_iSaleState == NoSale;
  int shown = kMain | Variant(m_iType, extraForm);
  // The range check keeps a state outside the four circles from setting another group's bit.
  // Without extra no circle shows, whatever the sale state.
  if (m_bShowsExtra && m_iSaleState >= YouGetFree && m_iSaleState < NoSale)
    shown |= Circle(m_iSaleState);
  if (m_bShowsOldPrice)
    shown |= kOldPrice;
  const auto drawn = [&](int groups, int flags) {
    if (!(groups & shown))
      return false;
    // Marked pictures are chosen by pack number and currency, without the language filter; a
    // coins-and-gems pack uses the coin picture.
    if (const int mark = MarkOf(flags))
      return UIIdOf(flags) == m_iPackNumber && (mark == kCoinMark ? m_iType != Gems : m_iType == Gems);
    // An element stored without a language reads back as -1 and passes under every language.
    const int only = LanguageOf(flags);
    return only < 0 || only == kNoLanguage || only == language;
  };
  ForEachArray(m_arrays, [&](CRenderDataArray* array) {
    ForEachElement<CSpriteDataArray>(array, [&](SSpriteElement& e) { e.visible = drawn(e.id, e.flags); });
    ForEachElement<CTextDataArray>(array, [&](STextElement& e) { e.visible = drawn(e.id, e.flags); });
  });
}

void COfferFrame::Render(int language)
{
  if (!m_bInUse)
    return;
  MarkDrawn(language);
  ForEachArray(m_arrays, [&](CRenderDataArray* array) {
    // This array stands for the buy button, which draws itself. The return leaves only this lambda
    // call, so the arrays after it are still drawn.
    if (array->m_iObjectKind == L::OBJECT_LAYOUT2D) {
      if (m_pBuy)
        m_pBuy->Render();
      return;
    }
    array->Render();
  });
}

// Runs the same marking as Render but draws nothing. Only sprites and texts are listed, in array
// order.
std::vector<std::string> COfferFrame::DrawnNames(int language)
{
  std::vector<std::string> names;
  if (!m_bInUse)
    return names;
  MarkDrawn(language);
  ForEachArray(m_arrays, [&](CRenderDataArray* array) {
    ForEachElement<CSpriteDataArray>(array, [&](SSpriteElement& e) {
      if (e.visible)
        names.push_back(e.object->GetName());
    });
    ForEachElement<CTextDataArray>(array, [&](STextElement& e) {
      if (e.visible)
        names.push_back(e.object->GetName());
    });
  });
  return names;
}

void COfferFrame::SetOffset(const Vector2& delta)
{
  ForEachArray(m_arrays, [&](CRenderDataArray* array) { array->MoveBy(delta); });
}

void COfferFrame::Clear()
{
  DeleteArrays(m_arrays);
  m_pBuy = nullptr;
}

void COfferFrame::WriteText(int textId, const std::string& text)
{
  ForEachArray(m_arrays, [&](CRenderDataArray* array) {
    ForEachElement<CTextDataArray>(array, [&](STextElement& e) {
      // Label is 0, the id of texts that keep their layout wording, so it is never written. One id
      // may stand on several elements: CoinsText is on both the coins text and the coins-and-gems
      // text, and both are kept up to date.
      if (TextIdOf(e.flags) == textId && textId != Label)
        STextElement::SetText(e, text.c_str());
    });
  });
}

std::string COfferFrame::GetText(int textId) const
{
  std::string found;
  // A flag rather than found.empty(), since the first matching element may hold an empty text.
  bool done = false;
  auto& arrays = const_cast<Ulmara::CList<CRenderDataArray*>&>(m_arrays);
  ForEachArray(arrays, [&](CRenderDataArray* array) {
    ForEachElement<CTextDataArray>(array, [&](STextElement& e) {
      if (!done && TextIdOf(e.flags) == textId) {
        found = e.text;
        done = true;
      }
    });
  });
  return found;
}

void COfferFrame::SetContent(int type, int packNumber, int coins, int gems)
{
  m_iType = type;
  m_iPackNumber = packNumber;
  m_iCoins = coins;
  m_iGems = gems;
  // Both amounts are written whatever the type; MarkDrawn hides the one that the pack does not
  // sell.
  WriteText(CoinsText, GroupThousands(std::to_string(coins)));
  WriteText(GemsText, GroupThousands(std::to_string(gems)));
}

namespace {

// The phrase with its first "%s" or "%d" replaced by the text; the phrase is
// never read as a format of its own.
std::string FillPhrase(const std::string& phrase, const std::string& text)
{
  // Each step skips two characters, so "%%d" is not taken for a placeholder, and a lone "%" at the
  // end stops the search. "+%d" with "1,500" gives "+1,500"; a phrase without a placeholder comes
  // back unchanged.
  for (size_t at = phrase.find('%'); at != std::string::npos && at + 1 < phrase.size(); at = phrase.find('%', at + 2))
    if (phrase[at + 1] == 's' || phrase[at + 1] == 'd')
      return phrase.substr(0, at) + text + phrase.substr(at + 2);
  return phrase;
}

} // namespace

void COfferFrame::SetExtra(bool extra, int extraCoins, int extraGems, const std::string& coinsPhrase,
                           const std::string& gemsPhrase)
{
  m_bShowsExtra = extra;
  m_iExtraCoins = extraCoins;
  m_iExtraGems = extraGems;
  // The old extra texts may stay: their groups are not drawn while m_bShowsExtra is false.
  if (!extra)
    return;
  WriteText(ExtraCoins, FillPhrase(coinsPhrase, GroupThousands(std::to_string(extraCoins))));
  WriteText(ExtraGems, FillPhrase(gemsPhrase, GroupThousands(std::to_string(extraGems))));
}

void COfferFrame::SetPriceText(const std::string& text)
{
  // An empty price leaves the last one standing, while SetOldPriceText writes an empty text as it
  // is.
  if (!text.empty())
    WriteText(Price, text);
}

void COfferFrame::SetOldPriceText(const std::string& text) { WriteText(OldPrice, text); }

void COfferFrame::SetSaleState(int state, int percent)
{
  m_iSaleState = state;
  m_iSalePercent = percent;
  // Written in every state, though the text belongs to the Save circle and shows only with it.
  WriteText(Percent, std::to_string(percent) + "%");
}

void COfferFrame::SetInUse(bool inUse) { m_bInUse = inUse; }

void COfferFrame::SetBuyButtonShown(bool shown)
{
  // The choice is kept in the button alone, so a call before Build has no effect.
  if (m_pBuy)
    m_pBuy->SetVisible(shown);
}

} // namespace Ovenfly
