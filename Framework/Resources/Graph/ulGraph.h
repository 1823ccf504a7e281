#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Framework/Core/ulList.h"

namespace Zarn::VirtualFileSystem {
class CFile;
}

namespace Ulmara {

struct SGraphEdge;

struct SGraphNode {
  // Every edge that starts or ends here, in creation order; an edge from the
  // node to itself is in the list twice.
  CList<SGraphEdge*> edges;
  std::vector<uint8_t> data; // empty when the file gives none

  // The place of a node is the two floats x, y that start its data; a node
  // with less data has none.
  bool GetPosition(float& x, float& y) const;
};

enum EGraphEdgeKind : int32_t {
  kGraphEdgeKind0 = 0,
  kGraphEdgeKind1 = 1,
  kGraphEdgeKind2 = 2, // also the kind of an edge made without one
};

struct SGraphEdge {
  SGraphNode* from = nullptr;
  SGraphNode* to = nullptr;
  int32_t kind = kGraphEdgeKind2;
  std::vector<uint8_t> data;
};

// The most nodes and edges a graph file may declare: a file of empty node
// records would otherwise make any number of nodes.
constexpr int32_t kMaxGraphNodes = 1 << 16;
constexpr int32_t kMaxGraphEdges = 1 << 20;

// A directed graph whose nodes and edges carry data blocks for their users,
// with two blocks for the whole graph. Nothing here looks inside the blocks.
class CGraph {
public:
  CGraph() = default;
  CGraph(const CGraph&) = delete;
  CGraph& operator=(const CGraph&) = delete;
  virtual ~CGraph();

  SGraphNode* AddNode();
  SGraphEdge* AddEdge(SGraphNode* from, SGraphNode* to, int32_t kind = kGraphEdgeKind2);

  // By the path's ending, without regard to case: ".gra" reads the "Graph   "
  // layout, or the ".agr" file of the same name when that one is missing;
  // ".agr" reads the "A* graph" layout; other endings read nothing. A file
  // with the wrong signature leaves the graph as it was; a short one is fatal.
  void Load(const std::string& path);

  // The node at an index of the node list, or null.
  SGraphNode* GetNode(int index) const;
  uint64_t GetMemorySize() const;

  std::vector<uint8_t> m_firstBlock;
  std::vector<uint8_t> m_secondBlock;
  CList<SGraphNode*> m_nodes; // in file order
  CList<SGraphEdge*> m_edges; // in creation order

private:
  void ReadGraph(const std::string& path);
  void ReadAStarGraph(const std::string& path);
  // An edge between file node indices; one naming no node is left out.
  void AddFileEdge(const std::vector<SGraphNode*>& nodes, int32_t from, int32_t to, int32_t kind,
                   std::vector<uint8_t> data, const std::string& path);
  std::vector<SGraphNode*> NodeTable() const;
};

} // namespace Ulmara
