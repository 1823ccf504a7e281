/*
 * Builds small graph, A* graph, mask, camera, collision tree and spline files in memory and checks
 * the writers' binary layouts byte by byte. Each test fills a description with tiny, distinct
 * values, calls the matching Make function, then reads fields at known offsets or compares the
 * total size. Sizes are spelled out as sums, so a failing total can be traced to one part of a
 * record.
 */
#include <gtest/gtest.h>

#include "Tools/CameraWriter.h"
#include "Tools/ColTreeWriter.h"
#include "Tools/GraphWriter.h"
#include "Tools/MaskWriter.h"
#include "Tools/SplineWriter.h"

#include <cstring>
#include <string>

namespace {

// Copies the four bytes out because fields may sit at unaligned offsets, such as 41 in the A*
// test. Nothing checks bounds, so offset + 4 must not exceed the size.
int32_t I32At(const std::vector<uint8_t>& bytes, size_t offset)
{
  int32_t value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

std::string TextAt(const std::vector<uint8_t>& bytes, size_t offset, size_t size)
{
  return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                     bytes.begin() + static_cast<std::ptrdiff_t>(offset + size));
}

TEST(DataWriters, GraphTablesSitWhereTheHeaderSays)
{
  Tools::SGraphFile graph;
  graph.nodePrefixSize = 2;
  graph.nodeDataSize = 3;
  graph.edgeDataSize = 1;
  // The second node is shorter than nodeDataSize on purpose, to exercise the padding. Each node
  // takes 2 + 3 = 5 bytes, so with the table at 68 its data starts at 75 and the edge table at 78.
  graph.nodes = {{7, 7, 7}, {8}};
  graph.edges = {{1, 0, Tools::kGraphEdgeCode1, {9}}};
  graph.gap = 4;
  const std::vector<uint8_t> bytes = Tools::MakeGraphFile(graph);

  EXPECT_EQ(TextAt(bytes, 0, 8), "Graph   ");
  EXPECT_EQ(I32At(bytes, 12), 2);
  EXPECT_EQ(I32At(bytes, 16), 1);
  const int32_t nodeTable = I32At(bytes, 36);
  const int32_t edgeTable = I32At(bytes, 40);
  EXPECT_EQ(nodeTable, 64 + 4);
  EXPECT_EQ(bytes[static_cast<size_t>(nodeTable) + 5 + 2], 8) << "second node's data after its prefix";
  EXPECT_EQ(bytes[static_cast<size_t>(nodeTable) + 5 + 2 + 1], 0) << "data padded to the node data size";
  EXPECT_EQ(edgeTable, nodeTable + 2 * 5);
  EXPECT_EQ(I32At(bytes, static_cast<size_t>(edgeTable)), 1);
  EXPECT_EQ(bytes[static_cast<size_t>(edgeTable) + 8], 0xBA);
  EXPECT_EQ(bytes.size(), static_cast<size_t>(edgeTable) + 12 + 1);
}

TEST(DataWriters, AStarLayoutsOrderTheirBody)
{
  Tools::SAStarGraphFile graph;
  graph.firstBlock = {1};
  graph.secondBlock = {2, 2};
  graph.nodes.resize(2);
  // Links and edges are both filled, yet each layout's size counts just one of them: 111 bytes
  // with the 16-byte link, 107 with the 20-byte edge.
  graph.links = {{{1, {}}}, {}};
  graph.edges = {{0, 1, {}}};
  for (int32_t layout : {1, 2}) {
    graph.layout = layout;
    const std::vector<uint8_t> bytes = Tools::MakeAStarGraphFile(graph);
    EXPECT_EQ(TextAt(bytes, 0, 8), "A* graph");
    EXPECT_EQ(I32At(bytes, 12), 36);
    EXPECT_EQ(I32At(bytes, 16), layout);
    EXPECT_EQ(I32At(bytes, 36), 1) << "the first block opens the body";
    // Layout 1: blocks, then per node 20 bytes, a link count and links.
    // Layout 2: first block, nodes, second block, edges.
    const size_t secondBlockAt = layout == 1 ? 36 + 5 : 36 + 5 + 40;
    EXPECT_EQ(I32At(bytes, secondBlockAt), 2);
    EXPECT_EQ(bytes.size(), layout == 1 ? 36 + 5 + 6 + 2 * 24 + 16 : 36 + 5 + 40 + 6 + 20);
  }
}

TEST(DataWriters, MaskBytesSitAtTheirOffset)
{
  Tools::SMaskFile mask;
  mask.bytes = {5, 6};
  // The gap moves the data from 32 to 35, and the stored offset must follow it.
  mask.gap = 3;
  const std::vector<uint8_t> bytes = Tools::MakeMaskFile(mask);
  EXPECT_EQ(I32At(bytes, 16), 35);
  EXPECT_EQ(I32At(bytes, 20), 2);
  EXPECT_EQ(bytes[35], 5);
  EXPECT_EQ(bytes.size(), 37u);
}

TEST(DataWriters, RecordSizesFollowVersionAndKind)
{
  Tools::SCameraRecord camera;
  camera.name = "C";
  const size_t v102 = Tools::MakeCameraFile({camera}, 102).size();
  EXPECT_EQ(Tools::MakeCameraFile({camera}, 101).size(), v102 - 4) << "no word before the field of view";
  // Changed only after the version comparison, so that both sizes there share the default kind.
  camera.kind = 0;
  EXPECT_EQ(Tools::MakeCameraFile({camera}, 102).size(), v102 + 12) << "target point";

  Tools::SColTreeFile tree;
  tree.nodes.resize(1);
  tree.blockA = {1};
  EXPECT_EQ(Tools::MakeColTreeFile(tree).size(), 4u + 2 + 1 + 1 + 4 + 4 + 4 + 4 + 64 + 1);
  tree.version = 0x0101;
  EXPECT_EQ(Tools::MakeColTreeFile(tree).size(), 4u + 2 + 4 + 4 + 4 + 64 + 1);
  // blockA still holds its byte, but this version's file is one byte shorter, 82 against 83.
  tree.version = 0x0100;
  EXPECT_EQ(Tools::MakeColTreeFile(tree).size(), 4u + 2 + 4 + 4 + 4 + 64);

  EXPECT_EQ(Tools::MakeSplineFile({{true, {{}, {}}}}, 102, "ab").size(), 3u + 4 + 4 + 8 + 2 * 16);
}

} // namespace
