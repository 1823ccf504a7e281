#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Ovenfly {

// The companion's JSON-like value as the shop listener receives it. Text,
// object and array values share their storage between copies; the last copy
// frees it. A value never changes once made.
class ShopValue {
public:
  enum Kind : int { Text = 0, Number = 1, Object = 2, Array = 3, True = 4, False = 5, Null = 6 };
  using Members = std::map<std::string, ShopValue>; // kept in key order
  using Items = std::vector<ShopValue>;

  ShopValue() = default;
  static ShopValue MakeText(std::string text);
  static ShopValue MakeNumber(double number);
  static ShopValue MakeObject(Members members);
  static ShopValue MakeArray(Items items);
  static ShopValue MakeBool(bool value);
  // The companion's value as JSON text; text that is not JSON within the
  // usual bounds is null.
  static ShopValue Parse(const std::string& json);

  Kind GetKind() const { return m_kind; }
  // Empty for another kind.
  const std::string& GetText() const;
  double GetNumber() const { return m_number; }
  const Members& GetMembers() const;
  const Items& GetItems() const;
  // How many values share this one's storage; 0 for kinds without any.
  long UseCount() const { return m_storage.use_count(); }

  // A copy of the "shop" member of an object; null otherwise.
  ShopValue GetShopMember() const;
  std::string ToText() const;

private:
  struct Storage;
  Kind m_kind = Null;
  double m_number = 0.0;
  std::shared_ptr<const Storage> m_storage;
};

} // namespace Ovenfly
