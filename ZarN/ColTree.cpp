/*
 * Reads a BCT file into record arrays, strictly in file order, with the version deciding which
 * parts are present, and then sets up zeroed work buffers.
 */
#include "ZarN/ColTree.h"

#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <cstring>

namespace Zarn {

namespace {

namespace vfs = VirtualFileSystem;

// count records of elementSize bytes each; the count is checked against what
// is left of the file before anything is allocated.
template <typename T>
void ReadRecords(vfs::CFile* file, std::vector<T>& out, uint32_t count)
{
  // Widened before multiplying: 0x40000000 records of 4 bytes would wrap to 0 in 32 bits and pass
  // the check.
  file->RequireLeft(static_cast<uint64_t>(count) * sizeof(T));
  out.resize(count);
  if (count)
    file->Read(out.data(), static_cast<int>(count * sizeof(T)), true);
}

} // namespace

CColTree::CColTree(const char* path)
{
  vfs::CScopedFile file(vfs::OpenOrFail(path));

  char magic[4];
  file->Read(magic, sizeof magic, true);
  if (std::memcmp(magic, "BCT ", sizeof magic) != 0)
    ZARN_FATAL("Not a BCT file: %.4s", magic);
  m_version = static_cast<uint16_t>(file->ReadInt16());

  if (m_version >= kVersionBlocks) {
    m_countA = static_cast<uint8_t>(file->ReadInt8());
    ReadRecords(file.Get(), m_blockA, m_countA);
    ReadRecords(file.Get(), m_blockB, static_cast<uint32_t>(file->ReadInt32()));
  }
  ReadRecords(file.Get(), m_recordsC, static_cast<uint32_t>(file->ReadInt32()));
  ReadRecords(file.Get(), m_recordsD, static_cast<uint32_t>(file->ReadInt32()));
  // Kept in a local because the node bytes further on have no count of their own in the file.
  const uint32_t nodeCount = static_cast<uint32_t>(file->ReadInt32());
  ReadRecords(file.Get(), m_nodes, nodeCount);
  m_nodeCount = static_cast<int>(nodeCount);
  if (m_version >= kVersionNodeBytes)
    ReadRecords(file.Get(), m_nodeBytes, nodeCount);
  else
    m_nodeBytes.assign(nodeCount, 0);

  // One entry per node, like m_nodeBytes, so all three arrays share the node index.
  m_nodeWork.assign(nodeCount, 0);
  m_workA.assign(kWorkCapacity, 0);
  m_workB.assign(kWorkCapacity, 0);
}

} // namespace Zarn
