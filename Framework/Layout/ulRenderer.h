#pragma once

namespace Ulmara {

// Base of every renderer: layout object renderers, and what render nodes draw.
class IRenderer {
public:
  virtual ~IRenderer() = default;
  virtual void Render() = 0;
};

} // namespace Ulmara
