#include "Tests/Fuzz/Support/FuzzInput.h"

#include "Platform/Gfx/Device.h"

// Program files (".cso"), which name the device program a shader resource
// stands for: made into a vertex shader, a pixel shader and an input layout of
// the simple vertex, as the engine's shader programs make them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  using namespace Platform::Gfx;
  static Device device(1);
  static const InputElement kLayout[] = {
      {"POSITION", 0, Format::R32G32B32_FLOAT, 0},
      {"COLOR", 0, Format::R8G8B8A8_UNORM, 12},
      {"TEXCOORD", 0, Format::R32G32_FLOAT, 16},
  };
  device.CreateVertexShader(data, size);
  device.CreatePixelShader(data, size);
  device.CreateInputLayout(kLayout, 3, data, size);
  return 0;
}
