/*
 * Formats a list of rewards as a compact JSON array with one object per reward. Members are
 * appended straight to the output text in a fixed order, between the caller's own leading and
 * trailing members, and optional values that are absent are left out.
 */
#include "Tools/RewardAnswerWriter.h"

#include <cstdio>

namespace Tools {
namespace {

// Places the commas between the members of one object, so each object needs a new list. Keys are
// escaped, but the value is inserted as it is and must already be valid JSON.
class MemberList {
public:
  explicit MemberList(std::string& out) : m_out(out) {}
  void Add(const std::string& key, const std::string& raw)
  {
    m_out += m_first ? "" : ",";
    m_first = false;
    m_out += JsonString(key) + ":" + raw;
  }

private:
  std::string& m_out;
  bool m_first = true;
};

void AddNumber(MemberList& members, const char* key, const std::optional<int>& value)
{
  // Tests for presence, not for the value: a 0 is still written.
  if (value)
    members.Add(key, std::to_string(*value));
}

} // namespace

std::string JsonString(const std::string& text)
{
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += char(c);
    }
  }
  return out + "\"";
}

std::string WriteRewardAnswer(const std::vector<RewardAnswer>& rewards)
{
  std::string out = "[";
  for (size_t r = 0; r < rewards.size(); ++r) {
    const RewardAnswer& reward = rewards[r];
    out += r ? ",{" : "{";
    MemberList members(out);
    for (const auto& [key, raw] : reward.leading)
      members.Add(key, raw);
    members.Add("type", JsonString(reward.type));
    if (reward.id)
      members.Add("id", JsonString(*reward.id));
    AddNumber(members, "level", reward.level);
    AddNumber(members, "change", reward.change);
    AddNumber(members, "gemsEquivalent", reward.gemsEquivalent);
    if (!reward.subset.empty()) {
      std::string list = "[";
      for (size_t i = 0; i < reward.subset.size(); ++i)
        list += (i ? "," : "") + JsonString(reward.subset[i]);
      members.Add("subset", list + "]");
    }
    if (!reward.additionalItems.empty()) {
      std::string items = "{";
      for (size_t i = 0; i < reward.additionalItems.size(); ++i)
        items += (i ? "," : "") + JsonString(reward.additionalItems[i].first) + ":" +
                 std::to_string(reward.additionalItems[i].second);
      members.Add("additionalItems", items + "}");
    }
    for (const auto& [key, raw] : reward.trailing)
      members.Add(key, raw);
    out += "}";
  }
  return out + "]";
}

} // namespace Tools
