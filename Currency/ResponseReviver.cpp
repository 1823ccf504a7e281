/*
 * Reads each response object into one reused record. ForType admits the object, At and Named aim a
 * reader at the matching member, and End hands the record to the delegate and empties it.
 */
#include "Currency/ResponseReviver.h"

namespace currency {

binary::Reviver* ResponseReviver::ForType(std::string_view typeName)
{
  return typeName == "response" ? this : nullptr;
}

binary::Property* ResponseReviver::At(int position)
{
  // An answer carries the request id as its first unnamed value, whereas a request sends it by
  // name.
  return position == 0 ? m_string.Aim(&m_record.requestId, bounds::kRequestId) : nullptr;
}

binary::Property* ResponseReviver::Named(std::string_view name)
{
  // Readers are shared between members: m_string serves the request id, "extra", "bundle-url" and
  // "redirect", so each value needs its own Aim.
  Response& r = m_record;
  // Without an "error" the status stays kStatusSucceeded, the record's default.
  if (name == "error")
    return m_error.Aim(&r.status);
  if (name == "fields")
    return m_fields.Aim(&r.fields);
  if (name == "extra")
    return m_string.Aim(&r.extra, bounds::kExtra);
  if (name == "request")
    return m_buffer.Aim(&r.request, bounds::kExtra);
  if (name == "rewards")
    return m_strings.Aim(&r.rewards, bounds::kRewards, bounds::kReward);
  if (name == "player-token")
    return m_token.Aim(&r.playerToken);
  if (name == "session-token")
    return m_token.Aim(&r.sessionToken);
  if (name == "saves")
    return m_saves.Aim(&r.saves);
  if (name == "rewards-iterator")
    return m_double.Aim(&r.rewardsIterator);
  if (name == "pending-rewards")
    return m_double.Aim(&r.pendingRewards);
  if (name == "bundles")
    return m_bundles.Aim(&r.bundles);
  if (name == "flags")
    return m_flags.Aim(&r.flags);
  if (name == "bundle-url")
    return m_string.Aim(&r.bundleUrl, bounds::kUrl);
  if (name == "time")
    return m_double.Aim(&r.time);
  if (name == "signature")
    return m_buffer.Aim(&r.signature, bounds::kSignature);
  if (name == "redirect")
    return m_string.Aim(&r.redirect, bounds::kRedirect);
  return nullptr;
}

void ResponseReviver::End()
{
  // The clear must follow the call: it keeps a field missing from the next object from showing
  // this one's value.
  m_delegate->OnResponse(m_record);
  m_record.Clear();
}

} // namespace currency
