#pragma once
#include "Src/Managers/ovShopValue.h"

#include <cstddef>
#include <mutex>
#include <string>

namespace Ovenfly {

// A screen's button to the merchandise shop, shown while the backend names
// a shop.
class IShopControl {
public:
  virtual ~IShopControl() = default;
  virtual void SetShown(bool shown) = 0;
  virtual bool IsShown() const = 0;
};

// A screen that has such a button; null while it has none.
class IShopScreen {
public:
  virtual ~IShopScreen() = default;
  virtual IShopControl* GetShopControl() = 0;
};

// Keeps the companion's "shop" value, Base64-decoded; whether it is empty
// decides whether the current screen shows its merchandise-shop button.
// Owned by the server manager. The value may arrive on a companion thread,
// so the text is written and read under the lock.
class CShopListener {
public:
  CShopListener() = default;
  virtual ~CShopListener() = default;
  CShopListener(const CShopListener&) = delete;
  CShopListener& operator=(const CShopListener&) = delete;

  // A value that is not an object, or has no "shop", empties the text.
  virtual void OnValue(ShopValue value);
  virtual void OnValueChanged(const ShopValue& value) { OnValue(value); }

  std::string GetShopValue() const;
  // Game thread, each frame: a changed length shows or hides the current
  // screen's shop button, closes the merchandise dialog once the button has
  // gone, and asks for the offers again.
  void Update();

private:
  mutable std::mutex m_lock;
  std::string m_sShopText;
  size_t m_seenLength = 0;
};

} // namespace Ovenfly
