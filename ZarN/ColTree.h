#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "ZarN/ZMath.h"

namespace Zarn {

// A collision tree read from a "BCT " file. Nothing queries it yet; it keeps
// the file's blocks and records as read, and the work areas a query would use.
class CColTree {
public:
  static constexpr uint16_t kVersionNodeBytes = 0x0101; // per-node bytes
  static constexpr uint16_t kVersionBlocks = 0x0102;    // blocks A and B
  static constexpr int kWorkCapacity = 200;

  using SRecordC = std::array<uint8_t, 24>;
  using SNode = std::array<uint8_t, 64>;

  // Reads the file at path (the resource's full file name). A missing file,
  // a wrong magic and a short file are fatal.
  explicit CColTree(const char* path);

  uint16_t GetVersion() const { return m_version; }

  uint8_t m_countA = 0;
  std::vector<uint8_t> m_blockA;
  std::vector<uint8_t> m_blockB;
  std::vector<SRecordC> m_recordsC;
  std::vector<SNode> m_nodes;
  int m_nodeCount = 0;
  std::vector<uint8_t> m_nodeBytes; // zero for files older than 0x0101
  std::vector<uint32_t> m_recordsD;
  std::vector<int> m_nodeWork;      // one per node, zero-filled
  int m_counter = 0;
  int m_workCapacity = kWorkCapacity;
  std::vector<int> m_workA;
  std::vector<int> m_workB;
  V4 m_boxA{1000000.0f, 1000000.0f, 1000000.0f, 0.0f};
  V4 m_boxB{1000000.0f, 1000000.0f, 1000000.0f, 0.0f};

private:
  uint16_t m_version = 0;
};

} // namespace Zarn
