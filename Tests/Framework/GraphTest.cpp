/*
 * Tests the graph loader on files built by the tool writers: .gra files with coded edges, and .agr
 * files in two layouts, one with links per node and one with an edge table. A test describes a
 * graph, writes its bytes, sometimes after changing a few, and loads them into a CGraph. The two
 * EdgesOf helpers turn linked lists into vectors, so that the order and identity of edges can be
 * compared. Content that is not recognised leaves the graph empty, while short files and excessive
 * counts are fatal.
 */
#include "Tests/Common/DataFileFixture.h"

#include "Framework/Resources/Graph/ulGraph.h"
#include "Tools/GraphWriter.h"

namespace {

using Ulmara::CGraph;
using Ulmara::SGraphEdge;
using Ulmara::SGraphNode;

std::vector<SGraphEdge*> EdgesOf(const SGraphNode* node)
{
  std::vector<SGraphEdge*> edges;
  for (auto* n = node->edges.head; n; n = n->next)
    edges.push_back(n->payload);
  return edges;
}

std::vector<SGraphEdge*> EdgesOf(const CGraph& graph)
{
  std::vector<SGraphEdge*> edges;
  for (auto* n = graph.m_edges.head; n; n = n->next)
    edges.push_back(n->payload);
  return edges;
}

// A .agr node carries 20 bytes of data and an edge 12. Filling them with one value lets a test
// tell which record was read.
std::array<uint8_t, 20> NodeData(uint8_t fill)
{
  std::array<uint8_t, 20> data;
  data.fill(fill);
  return data;
}

std::array<uint8_t, 12> EdgeData(uint8_t fill)
{
  std::array<uint8_t, 12> data;
  data.fill(fill);
  return data;
}

// An edge is given as from, to, code and data, with nodes counted from 0. The last one is a loop
// on node 1, and the 6 bytes before the data of a node must not end up in it.
Tools::SGraphFile ThreeNodeGraph()
{
  Tools::SGraphFile file;
  file.nodePrefixSize = 6;
  file.nodeDataSize = 3;
  file.edgeDataSize = 2;
  file.nodes = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
  file.edges = {{0, 1, 0xAB, {10, 11}}, {1, 2, 0xBA, {12, 13}}, {2, 0, 0x00, {14, 15}}, {1, 1, 0x17, {16, 17}}};
  file.gap = 5;
  return file;
}

// Holds both links and an edge table: layout 1 yields the three links, layout 2 the two table
// entries. Either way node 2 has a loop.
Tools::SAStarGraphFile AStarGraph(int32_t layout)
{
  Tools::SAStarGraphFile file;
  file.layout = layout;
  file.firstBlock = {1, 2, 3};
  file.secondBlock = {4, 5};
  file.nodes = {NodeData(0xA0), NodeData(0xA1), NodeData(0xA2)};
  file.links = {{{1, EdgeData(0xE0)}}, {}, {{2, EdgeData(0xE1)}, {0, EdgeData(0xE2)}}};
  file.edges = {{0, 1, EdgeData(0xE0)}, {2, 2, EdgeData(0xE1)}};
  return file;
}

class GraphTest : public DataFileFixture {};

TEST_F(GraphTest, GraphLayoutEdgeCodesGiveKinds)
{
  Write("Graphs/Kitchen.gra", Tools::MakeGraphFile(ThreeNodeGraph()));
  CGraph graph;
  graph.Load("Graphs/Kitchen.gra");

  ASSERT_EQ(graph.m_nodes.count, 3);
  EXPECT_EQ(graph.GetNode(1)->data, std::vector<uint8_t>({2, 2, 2})) << "the node prefix is skipped";
  const std::vector<SGraphEdge*> edges = EdgesOf(graph);
  ASSERT_EQ(edges.size(), 4u);
  // Code 0xAB gives kind 0 and 0xBA kind 1; the other two, 0x00 and 0x17, both give 2.
  const int32_t kinds[] = {0, 1, 2, 2};
  for (size_t i = 0; i < edges.size(); ++i)
    EXPECT_EQ(edges[i]->kind, kinds[i]) << "edge " << i;
  EXPECT_EQ(edges[1]->from, graph.GetNode(1));
  EXPECT_EQ(edges[1]->to, graph.GetNode(2));
  EXPECT_EQ(edges[2]->data, std::vector<uint8_t>({14, 15}));
  EXPECT_TRUE(graph.m_firstBlock.empty());
  // Node 1: edges 0 and 1, then the loop twice.
  EXPECT_EQ(EdgesOf(graph.GetNode(1)), std::vector<SGraphEdge*>({edges[0], edges[1], edges[3], edges[3]}));
}

TEST_F(GraphTest, NodesWithoutDataSizeGetNoData)
{
  Tools::SGraphFile file = ThreeNodeGraph();
  // The node prefix stays at 6 bytes, so the records are not empty, yet nodes and edges come out
  // without data.
  file.nodeDataSize = 0;
  file.edgeDataSize = 0;
  Write("Bare.gra", Tools::MakeGraphFile(file));
  CGraph graph;
  graph.Load("Bare.gra");
  ASSERT_EQ(graph.m_nodes.count, 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(graph.GetNode(i)->data.empty());
  EXPECT_TRUE(EdgesOf(graph)[0]->data.empty());
}

TEST_F(GraphTest, MissingGraFallsBackToAgrOfTheSameName)
{
  Write("Graphs/Route.agr", Tools::MakeAStarGraphFile(AStarGraph(2)));
  CGraph graph;
  // Only the .agr exists. The extension is matched whatever its case, and the fallback also
  // switches the format, as the filled first block shows.
  graph.Load("Graphs/Route.GRA");
  EXPECT_EQ(graph.m_nodes.count, 3);
  EXPECT_EQ(graph.m_firstBlock, std::vector<uint8_t>({1, 2, 3}));
}

TEST_F(GraphTest, AStarLayoutOneLinksEveryNode)
{
  Tools::SAStarGraphFile file = AStarGraph(1);
  file.links[1] = {{1, EdgeData(0xE3)}}; // a loop
  Write("Links.agr", Tools::MakeAStarGraphFile(file));
  CGraph graph;
  graph.Load("Links.agr");

  ASSERT_EQ(graph.m_nodes.count, 3);
  EXPECT_EQ(graph.m_firstBlock, std::vector<uint8_t>({1, 2, 3}));
  EXPECT_EQ(graph.m_secondBlock, std::vector<uint8_t>({4, 5}));
  EXPECT_EQ(graph.GetNode(2)->data, std::vector<uint8_t>(20, 0xA2));
  const std::vector<SGraphEdge*> edges = EdgesOf(graph);
  ASSERT_EQ(edges.size(), 4u);
  for (SGraphEdge* edge : edges)
    EXPECT_EQ(edge->kind, 0);
  EXPECT_EQ(edges[0]->to, graph.GetNode(1)) << "a link to a node whose record comes later";
  EXPECT_EQ(edges[1]->from, graph.GetNode(1));
  EXPECT_EQ(edges[1]->to, graph.GetNode(1));
  EXPECT_EQ(EdgesOf(graph.GetNode(1)), std::vector<SGraphEdge*>({edges[0], edges[1], edges[1]}));
  // Edges come in record order: one of node 0, the loop of node 1, then two of node 2, so index 3
  // is the link from 2 to 0.
  EXPECT_EQ(edges[3]->data, std::vector<uint8_t>(12, 0xE2));
}

TEST_F(GraphTest, AStarLayoutTwoReadsEdgeTable)
{
  Write("Table.agr", Tools::MakeAStarGraphFile(AStarGraph(2)));
  CGraph graph;
  graph.Load("Table.agr");
  EXPECT_EQ(graph.m_secondBlock, std::vector<uint8_t>({4, 5}));
  const std::vector<SGraphEdge*> edges = EdgesOf(graph);
  ASSERT_EQ(edges.size(), 2u);
  EXPECT_EQ(edges[0]->from, graph.GetNode(0));
  EXPECT_EQ(edges[0]->to, graph.GetNode(1));
  EXPECT_EQ(edges[1]->data, std::vector<uint8_t>(12, 0xE1));
  // An edge is entered at both its ends, a loop twice at its node, so 2 edges make 4 entries: 3 x
  // 40 + 4 x 12 + 2 x 32 = 232.
  EXPECT_EQ(graph.GetMemorySize(), 3u * 40 + 12u * 4 + 2u * 32)
      << "nodes: 12 per edge-list entry + data + 20; edges: data + 20";
}

TEST_F(GraphTest, EdgeNamingMissingNodeIsSkipped)
{
  Tools::SGraphFile file = ThreeNodeGraph();
  // Valid nodes are 0 to 2, so 3 is just past the end and -1 below it; only the third edge
  // remains.
  file.edges = {{0, 3, 0xAB, {}}, {-1, 0, 0xAB, {}}, {2, 1, 0xBA, {7, 7}}};
  Write("Broken.gra", Tools::MakeGraphFile(file));
  Tools::SAStarGraphFile astar = AStarGraph(1);
  // Node 9 does not exist. Node 0 keeps one link, and with the two of node 2 that makes three.
  astar.links[0] = {{9, EdgeData(0)}, {2, EdgeData(1)}};
  Write("Broken.agr", Tools::MakeAStarGraphFile(astar));

  CGraph graph;
  graph.Load("Broken.gra");
  ASSERT_EQ(EdgesOf(graph).size(), 1u);
  EXPECT_EQ(EdgesOf(graph)[0]->data, std::vector<uint8_t>({7, 7})) << "records after a skipped one stay aligned";

  CGraph other;
  other.Load("Broken.agr");
  EXPECT_EQ(EdgesOf(other).size(), 3u);
  EXPECT_EQ(EdgesOf(other)[0]->to, other.GetNode(2));
}

TEST_F(GraphTest, WrongSignatureOrLayoutReadsNothing)
{
  std::vector<uint8_t> bytes = Tools::MakeGraphFile(ThreeNodeGraph());
  // The four files fail in different ways: a changed first byte, .agr content named .gra, layout
  // 3, and an unknown extension. None of them is fatal.
  bytes[0] = 'g';
  Write("Lower.gra", bytes);
  Write("Swapped.gra", Tools::MakeAStarGraphFile(AStarGraph(2)));
  Write("Layout3.agr", Tools::MakeAStarGraphFile(AStarGraph(3)));
  Write("Other.grx", Tools::MakeGraphFile(ThreeNodeGraph()));
  for (const char* name : {"Lower.gra", "Swapped.gra", "Layout3.agr", "Other.grx"}) {
    SCOPED_TRACE(name);
    CGraph graph;
    graph.Load(name);
    EXPECT_EQ(graph.m_nodes.count, 0);
    EXPECT_EQ(graph.m_edges.count, 0);
    EXPECT_TRUE(graph.m_firstBlock.empty());
  }
}

TEST_F(GraphTest, MissingAndShortFilesAreRefused)
{
  CGraph graph;
  // The message names the .agr, the second name tried, although the .gra was asked for.
  SR_EXPECT_FATAL(graph.Load("Graphs/None.gra"), "Failed to open \"Graphs/None.agr\"");
  ExpectEveryCutFatal("Cut.gra", Tools::MakeGraphFile(ThreeNodeGraph()), [] { CGraph().Load("Cut.gra"); });
  for (int32_t layout : {1, 2})
    ExpectEveryCutFatal("Cut.agr", Tools::MakeAStarGraphFile(AStarGraph(layout)),
                        [] { CGraph().Load("Cut.agr"); });
}

TEST_F(GraphTest, HugeCountsAreRefusedBeforeAllocating)
{
  std::vector<uint8_t> nodes = Tools::MakeGraphFile(ThreeNodeGraph());
  // This is the highest byte of a little-endian count, so 3 becomes 0x7F000003. The load has to
  // stop with an ordinary end of file and not try to reserve that much memory.
  nodes[12 + 3] = 0x7F; // node count
  Write("HugeNodes.gra", nodes);
  std::vector<uint8_t> block = Tools::MakeAStarGraphFile(AStarGraph(2));
  block[36 + 3] = 0x7F; // first block size
  Write("HugeBlock.agr", block);
  std::vector<uint8_t> links = Tools::MakeAStarGraphFile(AStarGraph(1));
  links[20 + 3] = 0x7F; // node count
  Write("HugeLinks.agr", links);
  for (const char* name : {"HugeNodes.gra", "HugeBlock.agr", "HugeLinks.agr"}) {
    SCOPED_TRACE(name);
    SR_EXPECT_FATAL(CGraph().Load(name), "End of file on \"Win8Dir(");
  }
}

// Empty node records fit any file, so only the stated maximum stops them.
TEST_F(GraphTest, CountsPastTheMaximumAreFatalNamingTheFile)
{
  Tools::SGraphFile empty = ThreeNodeGraph();
  empty.nodePrefixSize = 0;
  empty.nodeDataSize = 0;
  empty.edges.clear();
  std::vector<uint8_t> bytes = Tools::MakeGraphFile(empty);
  bytes[12 + 3] = 0x00;
  bytes[12 + 2] = 0xEE; // 15.6 million nodes
  Write("Empty.gra", bytes);
  SR_EXPECT_FATAL(CGraph().Load("Empty.gra"), "Graph Empty.gra: 15597571 nodes, more than 65536");

  bytes[12 + 2] = 0x01; // 65,536 + 3 nodes
  Write("JustOver.gra", bytes);
  SR_EXPECT_FATAL(CGraph().Load("JustOver.gra"), "Graph JustOver.gra: 65539 nodes, more than 65536");
  bytes[12 + 2] = 0x00;
  // 0xFF03 is 65283, below the limit. Three nodes were written, but records of no size take no
  // bytes, so the load still succeeds.
  bytes[12 + 1] = 0xFF; // 65,283 nodes
  Write("Under.gra", bytes);
  CGraph graph;
  graph.Load("Under.gra");
  EXPECT_EQ(graph.m_nodes.count, 65283);
}

} // namespace
