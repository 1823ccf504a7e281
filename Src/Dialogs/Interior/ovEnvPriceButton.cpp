/*
 * Sorts a price button's layout objects into slots and then picks a subset of them by price.
 * AddLayoutObject fills m_parts, SetPrice rebuilds m_shown from those slots, and SetVisible
 * touches only the parts in m_shown. A visible button must therefore be hidden before it gets a
 * price of another kind and shown again afterwards.
 */
#include "Src/Dialogs/Interior/ovEnvPriceButton.h"

#include <cstring>
#include <string>

#include "Framework/Layout/ulIObject.h"

namespace Ovenfly {

namespace {

const struct {
  const char* name;
  CEnvPriceButton::EPart part;
} kParts[] = {
    {"Text_Coins", CEnvPriceButton::CoinsText},         {"Text_Gems", CEnvPriceButton::GemsText},
    {"Coins", CEnvPriceButton::CoinsIcon},              {"Gems", CEnvPriceButton::GemsIcon},
    {"Text_Coins_Uno", CEnvPriceButton::CoinsTextAlone}, {"Text_Gems_Uno", CEnvPriceButton::GemsTextAlone},
    {"Coins_Uno", CEnvPriceButton::CoinsIconAlone},     {"Gems_Uno", CEnvPriceButton::GemsIconAlone},
    {"Text_Free", CEnvPriceButton::FreeText},
};

bool IsNumberText(CEnvPriceButton::EPart part)
{
  return part == CEnvPriceButton::CoinsText || part == CEnvPriceButton::CoinsTextAlone ||
         part == CEnvPriceButton::GemsText || part == CEnvPriceButton::GemsTextAlone;
}

} // namespace

// Objects with a known part name are kept from CButton, which gets the rest. They start hidden,
// since no price has been chosen yet.
void CEnvPriceButton::AddLayoutObject(IObject* object)
{
  const char* value = object->GetStringPropertyValue("UI_PriceButton_Part");
  for (const auto& entry : kParts)
    if (value && std::strcmp(value, entry.name) == 0) {
      object->SetVisible(false);
      m_parts[entry.part] = object;
      if (IsNumberText(entry.part))
        SetPlainText(object, "");
      return;
    }
  CButton::AddLayoutObject(object);
}

// Zero or less counts as no price in that currency: (250, 0) picks the lone coin icon and the lone
// text "250", (0, 0) the free text.
void CEnvPriceButton::SetPrice(int coins, int gems)
{
  m_shown.clear();
  const auto show = [this](EPart part, const int* number) {
    // A part that the layout lacks stays null and is passed over.
    if (!m_parts[part])
      return;
    if (number)
      SetPlainText(m_parts[part], std::to_string(*number).c_str());
    m_shown.push_back(m_parts[part]);
  };
  if (coins > 0 && gems > 0) {
    show(CoinsText, &coins);
    show(GemsText, &gems);
    show(GemsIcon, nullptr);
    show(CoinsIcon, nullptr);
  } else if (coins > 0) {
    show(CoinsIconAlone, nullptr);
    show(CoinsTextAlone, &coins);
  } else if (gems > 0) {
    show(GemsIconAlone, nullptr);
    show(GemsTextAlone, &gems);
  } else {
    show(FreeText, nullptr);
  }
}

void CEnvPriceButton::SetVisible(bool visible)
{
  SetState(visible ? m_baseState : Hidden, true);
  for (IObject* part : m_shown)
    part->SetVisible(visible);
}

} // namespace Ovenfly
