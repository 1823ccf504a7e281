#pragma once

namespace Platform::Gfx {

class Texture;

// Receives each finished frame from a swap chain.
class Presenter {
public:
  virtual ~Presenter() = default;
  // frame is the swap chain's buffer; it is only valid during the call.
  virtual void Present(const Texture& frame) = 0;
  // Size in pixels of the display the frames go to.
  virtual void OutputSize(int& width, int& height) const = 0;
};

} // namespace Platform::Gfx
