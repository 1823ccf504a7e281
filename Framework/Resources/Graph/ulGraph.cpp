/*
 * Builds a graph in memory from one of two binary layouts, chosen by the path's ending. Both
 * readers check the signature, seek to the tables, create the nodes first and then join them by
 * their index in the file. Counts are held against the bytes left and then against the fixed
 * limits before anything is created from them. File indices count from the start of the node list,
 * so the graph must be empty before Load, as it is when CResourceGraph makes a new one.
 */
#include "Framework/Resources/Graph/ulGraph.h"

#include "Platform/System/Log.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace Ulmara {

namespace {

namespace vfs = Zarn::VirtualFileSystem;

constexpr char kGraphSignature[] = "Graph   ";
constexpr char kAStarSignature[] = "A* graph";
constexpr uint8_t kEdgeCode0 = 0xAB;
constexpr uint8_t kEdgeCode1 = 0xBA;
// Node data of this size always has a position, as GetPosition needs only the first 8 of the 20
// bytes.
constexpr int kAStarNodeDataSize = 20;
constexpr int kAStarEdgeDataSize = 12;

// Only the path is lowered, so ending must be given in lower case: "MAP.GRA" matches ".gra", but
// nothing matches ".GRA".
bool EndsWithNoCase(const std::string& path, const char* ending)
{
  const size_t n = std::strlen(ending);
  if (path.size() < n)
    return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(path[path.size() - n + i])) != ending[i])
      return false;
  return true;
}

// The signature is compared after a must-read of its 8 bytes.
bool HasSignature(vfs::CFile* file, const char* signature)
{
  char bytes[8];
  file->Read(bytes, sizeof bytes, true);
  return std::memcmp(bytes, signature, sizeof bytes) == 0;
}

std::vector<uint8_t> ReadBytes(vfs::CFile* file, uint32_t size)
{
  // Checked before the vector is made, so that a corrupt size does not first cause a huge
  // allocation.
  file->RequireLeft(size);
  std::vector<uint8_t> bytes(size);
  if (size)
    file->Read(bytes.data(), static_cast<int>(size), true);
  return bytes;
}

// int32 size, then that many bytes.
std::vector<uint8_t> ReadBlock(vfs::CFile* file)
{
  // A negative size turns into a huge one, -1 into 4294967295, and so meets the check in ReadBytes
  // instead of passing as small.
  return ReadBytes(file, static_cast<uint32_t>(file->ReadInt32()));
}

// Offsets past the end would only be noticed by the next read, if any.
void SeekTo(vfs::CFile* file, int32_t offset)
{
  // An offset equal to the file size is allowed, so an empty table may sit at the very end.
  if (offset < 0 || offset > file->GetSize())
    ZARN_FATAL("End of file on \"%s://%s\"", file->GetVolumeName(), file->GetPath());
  file->SeekSet(offset);
}

// After the check against the file size, which names a short file first.
void CheckCount(int64_t count, int32_t most, const char* what, const std::string& path)
{
  // The count is 64 bits wide so that a caller can pass a sum of two counts without overflow.
  // Negative counts pass; the callers' loops then run zero times.
  if (count > most)
    ZARN_FATAL("Graph %s: %lld %s, more than %d", path.c_str(), static_cast<long long>(count), what, most);
}

int32_t KindOfCode(uint8_t code)
{
  switch (code) {
  case kEdgeCode0: return kGraphEdgeKind0;
  case kEdgeCode1: return kGraphEdgeKind1;
  default: return kGraphEdgeKind2;
  }
}

} // namespace

// An edge is also listed by its two end nodes, so only the graph's own list deletes it; going
// through the node lists would delete it twice.
CGraph::~CGraph()
{
  for (auto* n = m_edges.head; n; n = n->next)
    delete n->payload;
  for (auto* n = m_nodes.head; n; n = n->next)
    delete n->payload;
}

SGraphNode* CGraph::AddNode()
{
  auto* node = new SGraphNode;
  m_nodes.PushBack(node);
  return node;
}

// Both nodes must be non-null. The graph owns the new edge, and the nodes' lists only point to it.
SGraphEdge* CGraph::AddEdge(SGraphNode* from, SGraphNode* to, int32_t kind)
{
  auto* edge = new SGraphEdge;
  edge->from = from;
  edge->to = to;
  edge->kind = kind;
  from->edges.PushBack(edge);
  to->edges.PushBack(edge);
  m_edges.PushBack(edge);
  return edge;
}

// Copies the bytes, since the data block is not an array of floats. With fewer than 8 bytes it
// returns false and leaves x and y untouched.
bool SGraphNode::GetPosition(float& x, float& y) const
{
  if (data.size() < 2 * sizeof(float))
    return false;
  std::memcpy(&x, data.data(), sizeof(float));
  std::memcpy(&y, data.data() + sizeof(float), sizeof(float));
  return true;
}

// Walks the list, so the cost grows with the index. With 3 nodes, index 2 gives the last one and
// index 3 runs off the end to null.
SGraphNode* CGraph::GetNode(int index) const
{
  if (index < 0)
    return nullptr;
  auto* n = m_nodes.head;
  for (; n && index > 0; --index)
    n = n->next;
  return n ? n->payload : nullptr;
}

// Gives the readers direct lookup by index in place of a list walk for both ends of an edge. It is
// a snapshot, so it must be taken after the last AddNode.
std::vector<SGraphNode*> CGraph::NodeTable() const
{
  std::vector<SGraphNode*> table;
  table.reserve(static_cast<size_t>(m_nodes.count));
  for (auto* n = m_nodes.head; n; n = n->next)
    table.push_back(n->payload);
  return table;
}

// An estimate from fixed costs: 20 bytes per node or edge, its data, and 12 per entry in a node's
// edge list. A node with 2 edges and 20 data bytes counts as 24 + 20 + 20 = 64.
uint64_t CGraph::GetMemorySize() const
{
  uint64_t size = 0;
  for (auto* n = m_nodes.head; n; n = n->next)
    size += 12ull * static_cast<uint64_t>(n->payload->edges.count) + n->payload->data.size() + 20;
  for (auto* n = m_edges.head; n; n = n->next)
    size += n->payload->data.size() + 20;
  return size;
}

// Valid indices run from 0 to count - 1, so with 3 nodes an edge to 3 is logged and dropped. The
// caller has already read the edge's data, which keeps the file at the next record even then.
void CGraph::AddFileEdge(const std::vector<SGraphNode*>& nodes, int32_t from, int32_t to, int32_t kind,
                         std::vector<uint8_t> data, const std::string& path)
{
  const auto count = static_cast<int64_t>(nodes.size());
  if (from < 0 || from >= count || to < 0 || to >= count) {
    Platform::System::Log("Graph %s: edge %d -> %d names a missing node; skipped\n", path.c_str(), from, to);
    return;
  }
  AddEdge(nodes[static_cast<size_t>(from)], nodes[static_cast<size_t>(to)], kind)->data = std::move(data);
}

void CGraph::Load(const std::string& path)
{
  if (EndsWithNoCase(path, ".gra")) {
    if (vfs::Exists(path.c_str()))
      ReadGraph(path);
    else
      ReadAStarGraph(path.substr(0, path.size() - 4) + ".agr");
  } else if (EndsWithNoCase(path, ".agr")) {
    ReadAStarGraph(path);
  }
}

void CGraph::ReadGraph(const std::string& path)
{
  vfs::CScopedFile file(vfs::OpenOrFail(path.c_str()));
  if (!HasSignature(file.Get(), kGraphSignature))
    return;

  file->ReadInt32();
  const int32_t nodeCount = file->ReadInt32();
  const int32_t edgeCount = file->ReadInt32();
  const uint32_t nodePrefixSize = static_cast<uint32_t>(file->ReadInt32());
  file->ReadInt32();
  const int32_t nodeDataSize = file->ReadInt32();
  const int32_t edgeDataSize = file->ReadInt32();
  const int32_t nodeTable = file->ReadInt32();
  const int32_t edgeTable = file->ReadInt32();
  for (int i = 0; i < 5; ++i)
    file->ReadInt32();

  // A size of zero or less means the records carry no data block.
  const uint32_t nodeData = nodeDataSize > 0 ? static_cast<uint32_t>(nodeDataSize) : 0;
  const uint32_t edgeData = edgeDataSize > 0 ? static_cast<uint32_t>(edgeDataSize) : 0;

  SeekTo(file.Get(), nodeTable);
  // The sum is made in 64 bits, so a huge prefix size cannot wrap to a small one. Three nodes with
  // a prefix of 8 and 20 data bytes need 84 bytes.
  if (nodeCount > 0)
    file->RequireLeft(static_cast<uint64_t>(nodeCount) * (uint64_t{nodePrefixSize} + nodeData));
  CheckCount(nodeCount, kMaxGraphNodes, "nodes", path);
  for (int32_t i = 0; i < nodeCount; ++i) {
    file->SeekCur(static_cast<int>(nodePrefixSize));
    SGraphNode* node = AddNode();
    if (nodeData)
      node->data = ReadBytes(file.Get(), nodeData);
  }

  SeekTo(file.Get(), edgeTable);
  const std::vector<SGraphNode*> nodes = NodeTable();
  if (edgeCount > 0)
    file->RequireLeft(static_cast<uint64_t>(edgeCount) * (12 + uint64_t{edgeData}));
  CheckCount(edgeCount, kMaxGraphEdges, "edges", path);
  for (int32_t i = 0; i < edgeCount; ++i) {
    const int32_t from = file->ReadInt32();
    const int32_t to = file->ReadInt32();
    uint8_t code[4];
    // Four bytes are read to reach the edge's data, but only the first decides the kind.
    file->Read(code, sizeof code, true);
    std::vector<uint8_t> data;
    if (edgeData)
      data = ReadBytes(file.Get(), edgeData);
    AddFileEdge(nodes, from, to, KindOfCode(code[0]), std::move(data), path);
  }
}

void CGraph::ReadAStarGraph(const std::string& path)
{
  vfs::CScopedFile file(vfs::OpenOrFail(path.c_str()));
  if (!HasSignature(file.Get(), kAStarSignature))
    return;

  file->ReadInt32();
  const int32_t body = file->ReadInt32();
  const int32_t layout = file->ReadInt32();
  const int32_t nodeCount = file->ReadInt32();
  const int32_t edgeCount = file->ReadInt32();
  file->ReadInt32();
  file->ReadInt32();
  // Layout 1 keeps the links inside the node records; layout 2 has separate node and edge tables.
  // Any other value leaves the graph unchanged.
  if (layout != 1 && layout != 2)
    return;

  SeekTo(file.Get(), body);
  m_firstBlock = ReadBlock(file.Get());
  if (layout == 1) {
    m_secondBlock = ReadBlock(file.Get());
    // Links may point forward, so every node exists before the first record.
    // Each record holds at least its data and its link count.
    if (nodeCount > 0)
      file->RequireLeft(static_cast<uint64_t>(nodeCount) * (kAStarNodeDataSize + 4));
    CheckCount(nodeCount, kMaxGraphNodes, "nodes", path);
    for (int32_t i = 0; i < nodeCount; ++i)
      AddNode();
    const std::vector<SGraphNode*> nodes = NodeTable();
    for (int32_t i = 0; i < nodeCount; ++i) {
      nodes[static_cast<size_t>(i)]->data = ReadBytes(file.Get(), kAStarNodeDataSize);
      const uint32_t links = static_cast<uint32_t>(file->ReadInt32());
      file->RequireLeft(static_cast<uint64_t>(links) * (4 + kAStarEdgeDataSize));
      // Added to the edges made so far, because the limit holds for the whole graph and not for
      // one node's links.
      CheckCount(int64_t{m_edges.count} + links, kMaxGraphEdges, "edges", path);
      for (uint32_t k = 0; k < links; ++k) {
        // Read in its own statement: the order in which call arguments are evaluated is
        // unspecified, and the target comes before the data in the file.
        const int32_t target = file->ReadInt32();
        AddFileEdge(nodes, i, target, kGraphEdgeKind0, ReadBytes(file.Get(), kAStarEdgeDataSize), path);
      }
    }
  } else {
    if (nodeCount > 0)
      file->RequireLeft(static_cast<uint64_t>(nodeCount) * kAStarNodeDataSize);
    CheckCount(nodeCount, kMaxGraphNodes, "nodes", path);
    for (int32_t i = 0; i < nodeCount; ++i)
      AddNode()->data = ReadBytes(file.Get(), kAStarNodeDataSize);
    // Here the second block follows the nodes, while in layout 1 it precedes them; reading it
    // elsewhere would misplace all that follows.
    m_secondBlock = ReadBlock(file.Get());
    const std::vector<SGraphNode*> nodes = NodeTable();
    if (edgeCount > 0)
      file->RequireLeft(static_cast<uint64_t>(edgeCount) * (8 + kAStarEdgeDataSize));
    CheckCount(edgeCount, kMaxGraphEdges, "edges", path);
    for (int32_t i = 0; i < edgeCount; ++i) {
      const int32_t from = file->ReadInt32();
      const int32_t to = file->ReadInt32();
      AddFileEdge(nodes, from, to, kGraphEdgeKind0, ReadBytes(file.Get(), kAStarEdgeDataSize), path);
    }
  }
}

} // namespace Ulmara
