#pragma once
#include <array>
#include <cstdint>
#include <vector>

// Writers for graph files: the "Graph   " layout (".gra") and the
// "A* graph" layout (".agr").
namespace Tools {

// Edge kind codes of the "Graph   " layout.
constexpr uint8_t kGraphEdgeCode0 = 0xAB;
constexpr uint8_t kGraphEdgeCode1 = 0xBA;

struct SGraphFileEdge {
  int32_t from = 0;
  int32_t to = 0;
  uint8_t kindCode = kGraphEdgeCode0;
  std::vector<uint8_t> data; // edgeDataSize bytes (padded or cut to it)
};

struct SGraphFile {
  int32_t nodePrefixSize = 0; // bytes before each node's data (filled with 0xEE)
  int32_t nodeDataSize = 0;
  int32_t edgeDataSize = 0;
  std::vector<std::vector<uint8_t>> nodes; // each nodeDataSize bytes (padded or cut)
  std::vector<SGraphFileEdge> edges;
  uint32_t gap = 0; // unused bytes between the header and the node table
};

// The 64-byte header, the node table and then the edge table.
std::vector<uint8_t> MakeGraphFile(const SGraphFile& graph);

struct SAStarLink {
  int32_t target = 0;
  std::array<uint8_t, 12> data{};
};

struct SAStarEdge {
  int32_t from = 0;
  int32_t to = 0;
  std::array<uint8_t, 12> data{};
};

struct SAStarGraphFile {
  int32_t layout = 2;
  std::vector<uint8_t> firstBlock;
  std::vector<uint8_t> secondBlock;
  std::vector<std::array<uint8_t, 20>> nodes;
  std::vector<std::vector<SAStarLink>> links; // layout 1: one list per node
  std::vector<SAStarEdge> edges;             // layout 2
};

// The 36-byte header and the body of the layout.
std::vector<uint8_t> MakeAStarGraphFile(const SAStarGraphFile& graph);

} // namespace Tools
