/*
 * Turns JSON text into a tree of unchanging values and writes such a tree back as text. Parsing
 * goes through a bounded reader, then a recursive conversion builds children before the parent
 * that holds them. Contents sit in a shared constant block, so copying a value copies a pointer
 * and not the tree. Getters asked for the wrong kind return empty objects, which spares callers a
 * check of the kind.
 */
#include "Src/Managers/ovShopValue.h"

#include "Platform/System/BoundedJson.h"
#include "Platform/System/Log.h"

#include <iomanip>
#include <locale>
#include <sstream>

#include <nlohmann/json.hpp>

namespace Ovenfly {

// Only the member that fits the value's kind is filled; the other two stay empty.
struct ShopValue::Storage {
  std::string text;
  Members members;
  Items items;
};

namespace {

// The getters return references, so their empty results must be objects that outlive the call.
const std::string kNoText;
const ShopValue::Members kNoMembers;
const ShopValue::Items kNoItems;

void WriteQuoted(std::string& out, const std::string& text)
{
  out += '"';
  for (char c : text) {
    // A backslash goes before each quote or backslash: a"b is written as "a\"b".
    if (c == '"' || c == '\\')
      out += '\\';
    out += c;
  }
  out += '"';
}

ShopValue FromJson(const nlohmann::json& json)
{
  switch (json.type()) {
  case nlohmann::json::value_t::string:
    return ShopValue::MakeText(json.get<std::string>());
  case nlohmann::json::value_t::number_integer:
  case nlohmann::json::value_t::number_unsigned:
  case nlohmann::json::value_t::number_float:
    // Every number becomes a double, so integers beyond 2^53 can lose their last digits.
    return ShopValue::MakeNumber(json.get<double>());
  case nlohmann::json::value_t::boolean:
    return ShopValue::MakeBool(json.get<bool>());
  case nlohmann::json::value_t::object: {
    ShopValue::Members members;
    for (const auto& [key, member] : json.items())
      members.emplace(key, FromJson(member));
    return ShopValue::MakeObject(std::move(members));
  }
  case nlohmann::json::value_t::array: {
    ShopValue::Items items;
    items.reserve(json.size());
    for (const nlohmann::json& item : json)
      items.push_back(FromJson(item));
    return ShopValue::MakeArray(std::move(items));
  }
  // JSON null ends here, as does any type without a case above.
  default:
    return ShopValue();
  }
}

} // namespace

ShopValue ShopValue::Parse(const std::string& json)
{
  nlohmann::json root;
  std::string why;
  if (!Platform::System::ParseBoundedJson(json, root, {}, &why)) {
    Platform::System::LogTagged("Shop", "the shop value is not read: %s", why.c_str());
    return ShopValue();
  }
  return FromJson(root);
}

ShopValue ShopValue::MakeText(std::string text)
{
  ShopValue value;
  value.m_kind = Text;
  value.m_storage = std::make_shared<const Storage>(Storage{std::move(text), {}, {}});
  return value;
}

ShopValue ShopValue::MakeNumber(double number)
{
  ShopValue value;
  value.m_kind = Number;
  value.m_number = number;
  return value;
}

ShopValue ShopValue::MakeObject(Members members)
{
  ShopValue value;
  value.m_kind = Object;
  value.m_storage = std::make_shared<const Storage>(Storage{{}, std::move(members), {}});
  return value;
}

ShopValue ShopValue::MakeArray(Items items)
{
  ShopValue value;
  value.m_kind = Array;
  value.m_storage = std::make_shared<const Storage>(Storage{{}, {}, std::move(items)});
  return value;
}

ShopValue ShopValue::MakeBool(bool flag)
{
  ShopValue value;
  value.m_kind = flag ? True : False;
  // The kind itself carries the flag, so no storage is allocated.
  return value;
}

const std::string& ShopValue::GetText() const { return m_kind == Text ? m_storage->text : kNoText; }

const ShopValue::Members& ShopValue::GetMembers() const { return m_kind == Object ? m_storage->members : kNoMembers; }

const ShopValue::Items& ShopValue::GetItems() const { return m_kind == Array ? m_storage->items : kNoItems; }

ShopValue ShopValue::GetShopMember() const
{
  // Any kind but an object gives an empty map here, so the search fails and the result is null.
  const Members& members = GetMembers();
  const auto shop = members.find("shop");
  return shop == members.end() ? ShopValue() : shop->second;
}

std::string ShopValue::ToText() const
{
  std::string out;
  switch (m_kind) {
  case Text:
    WriteQuoted(out, GetText());
    break;
  case Number: {
    std::ostringstream stream;
    // Without this a global locale could write a decimal comma or group digits, which is not JSON.
    stream.imbue(std::locale::classic());
    // Up to 15 significant digits and no padding: 5.0 gives "5", 0.1 gives "0.1" and 1e20 gives
    // "1e+20".
    stream << std::setprecision(15) << m_number;
    out = stream.str();
    break;
  }
  case Object: {
    out += '{';
    bool first = true;
    // The map is sorted, so members come out in key order and not as they arrived: {"b":1,"a":2}
    // becomes {"a":2,"b":1}.
    for (const auto& [key, member] : GetMembers()) {
      if (!first)
        out += ',';
      first = false;
      WriteQuoted(out, key);
      out += ':';
      out += member.ToText();
    }
    out += '}';
    break;
  }
  case Array: {
    out += '[';
    for (size_t i = 0; i < GetItems().size(); ++i) {
      if (i)
        out += ',';
      out += GetItems()[i].ToText();
    }
    out += ']';
    break;
  }
  case True:
    out = "true";
    break;
  case False:
    out = "false";
    break;
  case Null:
    out = "null";
    break;
  }
  return out;
}

} // namespace Ovenfly
