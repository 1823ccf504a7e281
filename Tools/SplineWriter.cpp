#include "Tools/SplineWriter.h"

#include "Tools/ByteOut.h"

namespace Tools {

std::vector<uint8_t> MakeSplineFile(const std::vector<SSplinePathFile>& paths, int32_t version,
                                    const std::string& label)
{
  ByteOut out;
  out.String(label);
  out.I32(version);
  out.U32(static_cast<uint32_t>(paths.size()));
  for (const SSplinePathFile& path : paths) {
    out.U32(path.closed ? 1 : 0);
    out.U32(static_cast<uint32_t>(path.points.size()));
    for (const Zarn::V3& point : path.points) {
      out.F32(point.x);
      out.F32(point.y);
      out.F32(point.z);
      out.U32(0);
    }
  }
  return std::move(out.Get());
}

} // namespace Tools
