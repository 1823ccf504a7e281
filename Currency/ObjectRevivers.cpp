/*
 * Fills places in a record from the typed objects of an answer. Aim must set the target before a
 * value arrives, At or Named picks the reader for each value, and End drops the target so the
 * reviver can be aimed again.
 */
#include "Currency/ObjectRevivers.h"

#include "Currency/Base64.h"

namespace currency {

binary::Property* FieldsReviver::Named(std::string_view name)
{
  // Names past the bound are read and not kept.
  const std::string key(name);
  // A full map still takes a new amount for a name it already holds.
  if (m_target->size() >= bounds::kFields && m_target->count(key) == 0)
    return nullptr;
  // operator[] stores 0 under a new name before its amount is read.
  return m_amount.Aim(&(*m_target)[key]);
}

binary::Property* TokenReviver::At(int position)
{
  if (position == 0)
    return m_textReviver.Aim(&m_text, bounds::kTokenPart);
  if (position == 1)
    return m_bytesReviver.Aim(&m_bytes, bounds::kTokenPart);
  return nullptr;
}

// Joined here because both parts must be in first. Clearing them keeps one token's parts out of
// the next: text "ab" with bytes "AB" becomes "ab.QUI=".
void TokenReviver::End()
{
  *m_target = m_text + "." + Base64Encode(m_bytes);
  m_text.clear();
  m_bytes.clear();
  m_target = nullptr;
}

binary::Property* SaveReviver::At(int position)
{
  switch (position) {
  case 0: return m_name.Aim(&m_target->name, bounds::kSaveName);
  case 1: return m_data.Aim(&m_target->data, bounds::kSaveData);
  case 2: return m_number.Aim(&m_target->number);
  default: return nullptr;
  }
}

binary::Property* BundleReviver::At(int position)
{
  switch (position) {
  case 0: return m_text.Aim(&m_target->key, bounds::kBundleText);
  case 1: return m_text.Aim(&m_target->value, bounds::kBundleText);
  default: return nullptr;
  }
}

} // namespace currency
