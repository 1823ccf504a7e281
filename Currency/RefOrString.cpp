/*
 * Writes a token argument as a shared reference, as null when its text is empty, or as a token
 * object split back into text and bytes.
 */
#include "Currency/RefOrString.h"

#include "Currency/Base64.h"

#include <string_view>

namespace currency {

void RefOrString::WriteTo(binary::ValueBuilder& slot) const
{
  if (const Reference* reference = std::get_if<Reference>(&m_value)) {
    reference->WriteTo(slot);
    return;
  }
  const std::string_view token = std::get<std::string>(m_value);
  if (token.empty()) {
    slot.Null();
    return;
  }
  // A token without "." is all text part.
  const size_t dot = token.rfind('.');
  // The last "." splits, since base64 has none: "a.b.QUI=" gives the text "a.b" and the base64
  // "QUI=".
  const std::string_view text = token.substr(0, dot);
  // Without the test, npos + 1 would wrap to 0 and take the whole token as base64.
  const std::string_view base64 = dot == std::string_view::npos ? std::string_view() : token.substr(dot + 1);
  binary::ObjectBuilder child;
  if (!slot.BeginToken(child))
    return;
  child.String(text, true);
  child.Buffer(Base64Decode(base64), false);
  slot.EndToken(child);
}

} // namespace currency
