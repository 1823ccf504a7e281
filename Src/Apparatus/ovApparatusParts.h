#pragma once

// What the appliance base uses of the item nodes on its places, which are
// built with the kitchen scene nodes: only the operations it calls.
namespace Ovenfly {

class CItemData;

class IItemNode {
public:
  virtual ~IItemNode() = default;

  virtual int GetPlaceNumber() const = 0;
  virtual bool IsShown() const = 0;
  virtual bool IsEnabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // Back to an empty place.
  virtual void Reset() = 0;
  virtual CItemData& GetItemData() = 0;
  // What the tutorial scripts hold: whether the place hands its output on,
  // and how long its item has cooked, in seconds.
  virtual void SetOutputEnabled(bool /*enabled*/) {}
  virtual void SetElapsedCookingTime(float /*seconds*/) {}
};

} // namespace Ovenfly
