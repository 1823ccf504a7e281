/*
 * Serialises a collision tree into the bytes of a "BCT " file: signature and version, then counted
 * blocks in a fixed order, some present only from a certain version on.
 */
#include "Tools/ColTreeWriter.h"

#include "Tools/ByteOut.h"

namespace Tools {

std::vector<uint8_t> MakeColTreeFile(const SColTreeFile& tree)
{
  ByteOut out;
  out.Raw("BCT ", 4);
  out.U16(tree.version);
  if (tree.version >= 0x0102) {
    out.U8(static_cast<uint8_t>(tree.blockA.size()));
    // Masked like the count byte above, so count and data agree.
    out.Bytes(tree.blockA.data(), tree.blockA.size() & 0xFF);
    out.U32(static_cast<uint32_t>(tree.blockB.size()));
    out.Bytes(tree.blockB);
  }
  out.U32(static_cast<uint32_t>(tree.recordsC.size()));
  for (const auto& record : tree.recordsC)
    out.Bytes(record.data(), record.size());
  out.U32(static_cast<uint32_t>(tree.recordsD.size()));
  for (uint32_t record : tree.recordsD)
    out.U32(record);
  out.U32(static_cast<uint32_t>(tree.nodes.size()));
  for (const auto& node : tree.nodes)
    out.Bytes(node.data(), node.size());
  // Nodes beyond the end of nodeBytes get 0, which keeps one byte per node.
  if (tree.version >= 0x0101)
    for (size_t i = 0; i < tree.nodes.size(); ++i)
      out.U8(i < tree.nodeBytes.size() ? tree.nodeBytes[i] : 0);
  return std::move(out.Get());
}

} // namespace Tools
