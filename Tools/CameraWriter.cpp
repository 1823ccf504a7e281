/*
 * Lays out camera records through a single ByteOut, field by field with no offsets or padding, so
 * the order of the calls is the format and moving one changes the file.
 */
#include "Tools/CameraWriter.h"

#include "Tools/ByteOut.h"

namespace Tools {

namespace {

void PutKeys(ByteOut& out, const std::vector<std::array<float, 8>>& keys)
{
  // The count comes first, so an empty list is four zero bytes; each key then takes 32.
  out.I32(static_cast<int32_t>(keys.size()));
  for (const auto& key : keys)
    for (float value : key)
      out.F32(value);
}

} // namespace

std::vector<uint8_t> MakeCameraFile(const std::vector<SCameraRecord>& cameras, int32_t version,
                                    const std::string& header)
{
  ByteOut out;
  out.String(header);
  out.I32(version);
  out.I32(static_cast<int32_t>(cameras.size()));
  for (const SCameraRecord& camera : cameras) {
    out.I32(camera.length);
    out.String(camera.name);
    out.I32(camera.kind);
    out.U32(camera.a);
    out.U32(camera.b);
    if (version != 101)
      out.I32(0);
    out.F32(camera.fieldOfView);
    out.U32(camera.c);
    out.U32(camera.d);
    out.F32(camera.e);
    out.F32(camera.f);
    // Other kinds leave these 12 bytes out, so a reader needs kind to find the rotation.
    if (camera.kind == 0) {
      out.F32(camera.target.x);
      out.F32(camera.target.y);
      out.F32(camera.target.z);
    }
    out.F32(camera.rotation.x);
    out.F32(camera.rotation.y);
    out.F32(camera.rotation.z);
    out.F32(camera.rotation.w);
    PutKeys(out, camera.keys1);
    PutKeys(out, camera.keys2);
  }
  return std::move(out.Get());
}

} // namespace Tools
