/*
 * A button that also remembers two cost texts of its layout, which stay hidden and empty until a
 * caller writes a number and shows them.
 */
#include "Src/Dialogs/Interior/ovFinishNowButton.h"

#include <cstring>
#include <string>

#include "Framework/Layout/ulIObject.h"

namespace Ovenfly {

// Built here: the base's constructor would sort the layout without this
// class's parts.
CFinishNowButton::CFinishNowButton(IObject* container) : CButton("FinishNow", nullptr)
{
  if (container)
    Build(container, {0.0f, 0.0f}, {1.0f, 1.0f});
}

// Unlike CEnvPriceButton, this passes every object to CButton first and then also keeps the two
// texts. Clearing and hiding come last, so they apply after whatever the base did.
void CFinishNowButton::AddLayoutObject(IObject* object)
{
  CButton::AddLayoutObject(object);
  const char* part = object->GetStringPropertyValue("UI_FinishNowButtonPart");
  IObject** slot = !part                                  ? nullptr
                   : std::strcmp(part, "Text_Coins") == 0 ? &m_pCoinsText
                   : std::strcmp(part, "Text_Gems") == 0  ? &m_pGemsText
                                                          : nullptr;
  // Objects without the property or with another value stay with the base alone.
  if (!slot)
    return;
  *slot = object;
  SetPlainText(object, "");
  object->SetVisible(false);
}

void CFinishNowButton::SetCoinsText(int coins)
{
  if (m_pCoinsText)
    SetPlainText(m_pCoinsText, std::to_string(coins).c_str());
}

void CFinishNowButton::SetGemsText(int gems)
{
  if (m_pGemsText)
    SetPlainText(m_pGemsText, std::to_string(gems).c_str());
}

} // namespace Ovenfly
