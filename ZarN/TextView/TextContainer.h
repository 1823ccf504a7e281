#pragma once
#include <cstdint>
#include <utility>

namespace Zarn::Text {

// The area text is laid out in, in its own coordinates; the layout adds the
// origin it was given.
class IContainer {
public:
  virtual ~IContainer() = default;
  // (top, bottom) of the area.
  virtual std::pair<int, int> GetVerticalSpan() = 0;
  // (left, right) available to a line of the given top and height.
  virtual std::pair<int, int> GetLineSpan(int lineTop, int lineHeight) = 0;
};

// A plain rectangle from (0, 0).
class RectContainer : public IContainer {
public:
  std::pair<int, int> GetVerticalSpan() override { return {0, height}; }
  std::pair<int, int> GetLineSpan(int, int) override { return {0, width}; }

  int32_t width = 0;
  int32_t height = 0;
};

} // namespace Zarn::Text
