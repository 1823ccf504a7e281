/*
 * Builds a mask file in memory: a fixed header, filler bytes, then the mask bytes.
 */
#include "Tools/MaskWriter.h"

#include "Tools/ByteOut.h"

namespace Tools {

std::vector<uint8_t> MakeMaskFile(const SMaskFile& mask)
{
  constexpr int32_t kHeaderSize = 32;
  ByteOut out;
  out.Raw("MASK", 4);
  out.U16(1);
  out.U16(0);
  out.I32(mask.width);
  out.I32(mask.height);
  // Offset of the mask bytes from the file's start: a gap of 8 gives 40.
  out.I32(kHeaderSize + static_cast<int32_t>(mask.gap));
  out.I32(static_cast<int32_t>(mask.bytes.size()));
  out.I32(mask.flags);
  out.I32(mask.flagBWord);
  for (uint32_t i = 0; i < mask.gap; ++i)
    out.U8(0xEE);
  out.Bytes(mask.bytes);
  return std::move(out.Get());
}

} // namespace Tools
