/*
 * Serialises two in-memory graph descriptions into byte vectors, each starting with an
 * eight-character tag and a fixed-size header. MakeGraphFile works out its table offsets before
 * writing, then emits fixed-size node and edge records that must match them. MakeAStarGraphFile
 * writes length-prefixed blocks instead, and the layout value decides whether the second block
 * goes before or after the nodes.
 */
#include "Tools/GraphWriter.h"

#include "Tools/ByteOut.h"

namespace Tools {

namespace {

constexpr int32_t kGraphHeaderSize = 64;
constexpr int32_t kAStarHeaderSize = 36;

void PutSized(ByteOut& out, const std::vector<uint8_t>& bytes, int32_t size)
{
  for (int32_t i = 0; i < size; ++i)
    out.U8(static_cast<size_t>(i) < bytes.size() ? bytes[i] : 0);
}

void PutBlock(ByteOut& out, const std::vector<uint8_t>& block)
{
  out.I32(static_cast<int32_t>(block.size()));
  out.Bytes(block);
}

} // namespace

std::vector<uint8_t> MakeGraphFile(const SGraphFile& graph)
{
  // A negative nodeDataSize counts as 0 here, matching PutSized, which then writes nothing. With a
  // prefix of 4, 20 data bytes, 3 nodes and no gap, a record is 24 bytes, the node table starts at
  // 64 and the edge table at 64 + 72 = 136.
  const int32_t nodeRecord = graph.nodePrefixSize + (graph.nodeDataSize > 0 ? graph.nodeDataSize : 0);
  const int32_t nodeTable = kGraphHeaderSize + static_cast<int32_t>(graph.gap);
  const int32_t edgeTable = nodeTable + nodeRecord * static_cast<int32_t>(graph.nodes.size());

  ByteOut out;
  out.Raw("Graph   ", 8);
  out.I32(0);
  out.I32(static_cast<int32_t>(graph.nodes.size()));
  out.I32(static_cast<int32_t>(graph.edges.size()));
  out.I32(graph.nodePrefixSize);
  out.I32(0);
  out.I32(graph.nodeDataSize);
  out.I32(graph.edgeDataSize);
  out.I32(nodeTable);
  out.I32(edgeTable);
  // The tag and nine integers end at byte 44, so this padding covers the rest of the header and
  // the gap.
  out.PadTo(static_cast<size_t>(nodeTable));
  for (const std::vector<uint8_t>& node : graph.nodes) {
    for (int32_t i = 0; i < graph.nodePrefixSize; ++i)
      out.U8(0xEE);
    PutSized(out, node, graph.nodeDataSize);
  }
  for (const SGraphFileEdge& edge : graph.edges) {
    out.I32(edge.from);
    out.I32(edge.to);
    out.U8(edge.kindCode);
    out.U8(0);
    out.U8(0);
    out.U8(0);
    PutSized(out, edge.data, graph.edgeDataSize);
  }
  return std::move(out.Get());
}

std::vector<uint8_t> MakeAStarGraphFile(const SAStarGraphFile& graph)
{
  ByteOut out;
  out.Raw("A* graph", 8);
  out.I32(0);
  out.I32(kAStarHeaderSize);
  out.I32(graph.layout);
  out.I32(static_cast<int32_t>(graph.nodes.size()));
  out.I32(static_cast<int32_t>(graph.edges.size()));
  out.I32(0);
  out.I32(0);

  PutBlock(out, graph.firstBlock);
  if (graph.layout == 1) {
    PutBlock(out, graph.secondBlock);
    for (size_t i = 0; i < graph.nodes.size(); ++i) {
      out.Bytes(graph.nodes[i].data(), graph.nodes[i].size());
      const std::vector<SAStarLink> none;
      // A node beyond the end of links gets a count of 0.
      const std::vector<SAStarLink>& links = i < graph.links.size() ? graph.links[i] : none;
      out.I32(static_cast<int32_t>(links.size()));
      for (const SAStarLink& link : links) {
        out.I32(link.target);
        out.Bytes(link.data.data(), link.data.size());
      }
    }
  } else {
    for (const auto& node : graph.nodes)
      out.Bytes(node.data(), node.size());
    PutBlock(out, graph.secondBlock);
    for (const SAStarEdge& edge : graph.edges) {
      out.I32(edge.from);
      out.I32(edge.to);
      out.Bytes(edge.data.data(), edge.data.size());
    }
  }
  return std::move(out.Get());
}

} // namespace Tools
