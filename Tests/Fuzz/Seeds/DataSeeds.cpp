/*
 * Builds starting inputs for the camera, spline, collision, mask, graph and texture animation fuzz
 * targets. The usual pattern is to fill one structure, copy it, change a few fields for a second
 * variant and pass both to the writer in Tools. Counts that belong together are set by hand here,
 * so a change to one has to be carried over to its partner.
 */
#include "Tests/Fuzz/Seeds/SeedList.h"

#include "Tools/CameraWriter.h"
#include "Tools/ColTreeWriter.h"
#include "Tools/GraphWriter.h"
#include "Tools/MaskWriter.h"
#include "Tools/SplineWriter.h"

#include <string>

SR_FUZZ_SEEDS(camera)
{
  Tools::SCameraRecord target;
  target.name = "Overview";
  target.kind = 0;
  target.fieldOfView = 0.8f;
  target.target = {1.0f, 2.0f, 3.0f};
  // Two keys of eight numbers each; the other camera has a single key, in keys2.
  target.keys1 = {{0, 1, 2, 3, 4, 5, 6, 7}, {1, 1, 2, 3, 4, 5, 6, 7}};
  Tools::SCameraRecord free;
  free.name = "Close";
  free.keys2 = {{0, 0, 0, 0, 0, 0, 0, 1}};
  return {Tools::MakeCameraFile({target, free}), Tools::MakeCameraFile({free}, 101)};
}

SR_FUZZ_SEEDS(spline)
{
  Tools::SSplinePathFile open;
  open.points = {{0, 0, 0}, {1, 2, 0}, {3, 1, 1}, {4, 4, 2}};
  Tools::SSplinePathFile closed;
  closed.closed = true;
  closed.points = {{0, 0, 0}, {2, 0, 0}};
  return {Tools::MakeSplineFile({open, closed}), Tools::MakeSplineFile({closed})};
}

SR_FUZZ_SEEDS(collision)
{
  Tools::SColTreeFile tree;
  tree.blockA = {1, 2, 3};
  tree.blockB = {4, 5};
  tree.recordsC.resize(2);
  tree.recordsD = {7, 8, 9};
  // Three nodes go with the three entries of nodeBytes below.
  tree.nodes.resize(3);
  tree.nodeBytes = {1, 0, 1};
  Tools::SColTreeFile oldest = tree;
  oldest.version = 0x0100;
  // The copy brought the node bytes along, so the variant with version 0x0100 has to drop them;
  // its three nodes stay.
  oldest.nodeBytes.clear();
  return {Tools::MakeColTreeFile(tree), Tools::MakeColTreeFile(oldest)};
}

SR_FUZZ_SEEDS(mask)
{
  Tools::SMaskFile mask;
  mask.width = 5;
  mask.height = 3;
  // One byte per pixel: 5 x 3 gives 15. Change it together with width and height.
  mask.bytes.assign(15, 0x80);
  Tools::SMaskFile gapped = mask;
  gapped.flags = 1;
  gapped.gap = 6;
  return {Tools::MakeMaskFile(mask), Tools::MakeMaskFile(gapped)};
}

SR_FUZZ_SEEDS(graph)
{
  Tools::SGraphFile graph;
  graph.nodePrefixSize = 4;
  graph.nodeDataSize = 8;
  graph.edgeDataSize = 4;
  graph.nodes = {{1, 2}, {3}, {4}};
  // The edges run 0 to 1, 1 to 2 and 2 to 0, a ring over the three nodes. Both edge codes occur,
  // and only the first edge has data.
  graph.edges = {{0, 1, Tools::kGraphEdgeCode0, {9}}, {1, 2, Tools::kGraphEdgeCode1, {}}, {2, 0, Tools::kGraphEdgeCode0, {}}};
  return {Tools::MakeGraphFile(graph)};
}

SR_FUZZ_SEEDS(astar_graph)
{
  Tools::SAStarGraphFile edges;
  edges.firstBlock = {1, 2, 3, 4};
  edges.secondBlock = {5, 6};
  edges.nodes.resize(3);
  edges.edges = {{0, 1}, {1, 2}, {2, 0}};
  Tools::SAStarGraphFile links = edges;
  links.layout = 1;
  links.edges.clear();
  // One entry for each of the three nodes, with two links, none and one. They take the place of
  // the edge list cleared above.
  links.links = {{{1}, {2}}, {}, {{0}}};
  return {Tools::MakeAStarGraphFile(edges), Tools::MakeAStarGraphFile(links)};
}

SR_FUZZ_SEEDS(tex_anim)
{
  // Writes as many textures as frames, both numbered from 0, so each frame names a texture
  // declared above it. FrameCount comes from params and is independent of that number: the second
  // call below states 10 and lists only T0 to T2.
  auto tax = [](const std::string& params, int frames) {
    std::string text = "<TexAnim><Version>1</Version><Resources>";
    for (int i = 0; i < frames; ++i)
      text += "<Texture Name='Texture:T" + std::to_string(i) + "' FileName='T" + std::to_string(i) + "' Format='Bmp'/>";
    text += "</Resources><Params>" + params + "</Params><Frames>";
    for (int i = 0; i < frames; ++i)
      text += "<Frame><Resource Type='Texture'>Texture:T" + std::to_string(i) + "</Resource></Frame>";
    text += "</Frames></TexAnim>";
    return Fuzz::Seed(text.begin(), text.end());
  };
  return {tax("<FrameCount>4</FrameCount><Duration>0.5</Duration><Type>Flip</Type><Loop>True</Loop>", 4),
          tax("<FrameCount>10</FrameCount><Duration>2</Duration><Type>UV</Type>", 3)};
}
