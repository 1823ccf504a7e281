/*
 * Plays emitters through the Magic_ calls and compares positions, events, particle counts and
 * filled vertex arrays with values worked out by hand. Most numbers follow from LineFile: births
 * 100 ms apart from time 0, each living 500 ms and moving 100 units a second. Drawing runs in a
 * fixed order: prepare the arrays, describe the caller's memory, fill, then step through batches
 * and their render states. The vertical axis and the atlas numbers are shared by the whole
 * process, so a test must put back what it changes and close its files.
 */
#include "Tests/Platform/ParticleTestFiles.h"

#include <gmock/gmock.h>

#include <cstring>
#include <vector>

namespace {

using namespace ParticleTest;
using ::testing::ElementsAre;

// Preparing the arrays already counts the living particles, so nothing needs to be filled. The
// zeroed info makes the answer 0 if the call writes nothing.
int ParticlesDrawn(int emitter)
{
  pp::RenderingInfo info{};
  pp::Magic_PrepareRenderArrays(emitter, &info);
  return info.particles;
}

TEST(ParticleLibrary, PlaybackCalls)
{
  const int file = Open(LineFile());
  const int e = pp::Magic_LoadEmitter(file, "Line");
  ASSERT_NE(e, 0);
  EXPECT_STREQ(pp::Magic_GetEmitterName(e), "Line");
  EXPECT_FALSE(pp::Magic_InInterval(e)) << "loaded stopped";
  // Time does not pass for an emitter that was loaded but not started, so the update reports that
  // nothing is playing.
  EXPECT_FALSE(pp::Magic_Update(e, 100.0));
  EXPECT_FALSE(pp::Magic_IsInterpolationMode(e));
  EXPECT_DOUBLE_EQ(pp::Magic_GetUpdateTime(e), 100.0);
  EXPECT_DOUBLE_EQ(pp::Magic_GetInterval1(e), 0.0);
  EXPECT_DOUBLE_EQ(pp::Magic_GetInterval2(e), 1000.0);
  EXPECT_DOUBLE_EQ(pp::Magic_GetDuration(e), 1000.0);

  pp::Magic_SetInterpolationMode(e, true);
  EXPECT_TRUE(pp::Magic_IsInterpolationMode(e));
  pp::Magic_EmitterToInterval1(e);
  EXPECT_TRUE(pp::Magic_InInterval(e));
  EXPECT_TRUE(pp::Magic_Update(e, 250.0));
  EXPECT_DOUBLE_EQ(pp::Magic_GetPosition(e), 250.0);
  pp::Event event;
  // Births fall at 0, 100 and 200 ms, which makes three within 250 ms. Reading an event uses it
  // up, so the loop must run to the end before the check that nothing is left.
  int born = 0;
  while (pp::Magic_GetNextEvent(e, &event) == pp::kIteratorMore)
    born += event.type == pp::kEventParticleBorn;
  EXPECT_EQ(born, 3);
  EXPECT_EQ(pp::Magic_GetNextEvent(e, &event), pp::kIteratorDone);

  EXPECT_FALSE(pp::Magic_GetEmitterPositionMode(e));
  pp::Magic_SetEmitterPositionMode(e, true);
  EXPECT_TRUE(pp::Magic_GetEmitterPositionMode(e));
  pp::Magic_SetEmitterDirection(e, 45.0f);
  EXPECT_FLOAT_EQ(pp::Magic_GetEmitterDirection(e), 45.0f);

  pp::Magic_SetLoopMode(e, true);
  // Five times the 1000 ms interval; without looping the emitter would be past its end.
  EXPECT_TRUE(pp::Magic_Update(e, 5000.0)) << "looping";
  pp::Magic_SetInterrupt(e, true);
  // The step is as long as a particle's life, so those alive at the interrupt are gone by its end
  // and nothing keeps the emitter going.
  EXPECT_FALSE(pp::Magic_Update(e, 500.0)) << "interrupted and died out";
  EXPECT_FALSE(pp::Magic_InInterval(e));

  pp::Magic_EmitterToInterval1(e);
  pp::Magic_Update(e, 250.0);
  // Unlike the interrupt, Stop leaves nothing to die out: no particle is drawn straight after it.
  pp::Magic_Stop(e);
  EXPECT_FALSE(pp::Magic_InInterval(e));
  EXPECT_EQ(ParticlesDrawn(e), 0);
  pp::Magic_UnloadEmitter(e);
  EXPECT_EQ(pp::Magic_GetEmitterName(e), nullptr);
  pp::Magic_CloseFile(file);
}

TEST(ParticleLibrary, SettingThePositionReplaysTheTimelineToIt)
{
  const int file = Open(LineFile());
  const int e = pp::Magic_LoadEmitter(file, "Line");
  ASSERT_NE(e, 0);
  pp::Magic_SetPosition(e, 400.0);
  EXPECT_DOUBLE_EQ(pp::Magic_GetPosition(e), 0.0) << "a stopped emitter has no timeline to move";
  pp::Magic_SetInterpolationMode(e, true);
  pp::Magic_EmitterToInterval1(e);
  struct Case {
    double to, at;
    int live; // born every 100 ms, living 500 ms
  };
  // Targets are held within 0 to 1000. A particle due exactly at the position is not yet born and
  // one aged 500 ms is gone: at 400 those of 0, 100, 200 and 300 live, at 1000 those of 600 to
  // 900, at 0 none. Going from 400 back to 150 also shows that particles born later are taken away
  // again.
  const Case cases[] = {{400.0, 400.0, 4}, {150.0, 150.0, 2}, {5000.0, 1000.0, 4}, {-3.0, 0.0, 0}};
  for (const Case& c : cases) {
    pp::Magic_SetPosition(e, c.to);
    EXPECT_DOUBLE_EQ(pp::Magic_GetPosition(e), c.at) << c.to;
    EXPECT_EQ(ParticlesDrawn(e), c.live) << c.to;
    pp::Event event;
    EXPECT_EQ(pp::Magic_GetNextEvent(e, &event), pp::kIteratorDone) << "no events for the jump";
  }
  pp::Magic_UnloadEmitter(e);
  pp::Magic_CloseFile(file);
}

TEST(ParticleLibrary, DuplicatesAreIndependent)
{
  Playing original(LineFile());
  // Brings the original to three living particles, which the copy has to take over along with the
  // interpolation mode.
  pp::Magic_Update(original.emitter, 250.0);
  const int copy = pp::Magic_DuplicateEmitter(original.emitter);
  ASSERT_NE(copy, 0);
  EXPECT_NE(copy, original.emitter);
  EXPECT_STREQ(pp::Magic_GetEmitterName(copy), "Line");
  EXPECT_TRUE(pp::Magic_IsInterpolationMode(copy));
  EXPECT_EQ(ParticlesDrawn(copy), 3);

  pp::Magic_Stop(original.emitter);
  EXPECT_FALSE(pp::Magic_Update(original.emitter, 100.0));
  // The copy goes on alone from 250 to 350 ms, where the birth at 300 makes a fourth particle and
  // the first is still alive.
  EXPECT_TRUE(pp::Magic_Update(copy, 100.0));
  EXPECT_EQ(ParticlesDrawn(copy), 4);
  EXPECT_EQ(ParticlesDrawn(original.emitter), 0);

  // Playing unloads only the original, so the copy has to be given back here.
  pp::Magic_UnloadEmitter(copy);
  EXPECT_FALSE(pp::Magic_Update(copy, 10.0));
  // The original was stopped above and needs a new start before an update can report it as
  // playing.
  pp::Magic_EmitterToInterval1(original.emitter);
  EXPECT_TRUE(pp::Magic_Update(original.emitter, 10.0));
}

// The framework's vertex: x, y, z floats, red, green, blue, alpha bytes, u,
// v floats.
struct Vertex {
  float x, y, z;
  uint8_t colour[4];
  float u, v;
};
// Draw passes the stride 24 and the offsets 0, 12 and 16 as plain numbers, which hold only while
// the struct has no padding: 12 + 4 + 8 bytes.
static_assert(sizeof(Vertex) == 24);

struct Drawn {
  pp::RenderingInfo info{};
  std::vector<Vertex> vertices;
  std::vector<uint16_t> indices;
  std::vector<pp::RenderBatch> batches;
  // Runs parallel to batches: states[i] belongs to batches[i].
  std::vector<std::vector<pp::RenderState>> states;
};

// Fills render arrays the way the framework's emitter does.
Drawn Draw(int emitter)
{
  // The checks here are EXPECTs because a fatal ASSERT cannot be used in a function that returns a
  // value.
  Drawn d;
  const int arrays = pp::Magic_PrepareRenderArrays(emitter, &d.info);
  EXPECT_NE(arrays, 0);
  pp::RenderArrayData vertexInfo, indexInfo;
  EXPECT_TRUE(pp::Magic_GetRenderArrayData(arrays, pp::kArrayNumberVertexInfo, &vertexInfo));
  EXPECT_TRUE(pp::Magic_GetRenderArrayData(arrays, pp::kArrayNumberIndexInfo, &indexInfo));
  EXPECT_EQ(vertexInfo.count, d.info.vertices);
  EXPECT_EQ(indexInfo.count, d.info.indices);
  EXPECT_EQ(d.info.flags & pp::kRenderColour, pp::kRenderColour);
  EXPECT_EQ(d.info.textureLayers, 1);

  // Sized before the pointers are handed over and not resized until the fill is done, since a
  // reallocation would leave the library writing to freed memory. The 7 in z and the 0xFFFF
  // indices are markers: z must survive the fill, while the indices must be overwritten.
  d.vertices.assign(size_t(vertexInfo.count), Vertex{0.0f, 0.0f, 7.0f, {}, 0.0f, 0.0f});
  d.indices.assign(size_t(indexInfo.count), 0xFFFF);
  const int offsets[] = {0, 12, 16};
  const int32_t kinds[] = {pp::kArrayPosition, pp::kArrayColour, pp::kArrayTexture};
  for (int i = 0; i < 3; ++i) {
    pp::RenderArrayData data;
    EXPECT_TRUE(pp::Magic_GetRenderArrayData(arrays, pp::kArrayNumberFirst + i, &data));
    EXPECT_EQ(data.kind, kinds[i]);
    EXPECT_TRUE(pp::Magic_SetRenderArrayData(arrays, pp::kArrayNumberFirst + i, d.vertices.data(), offsets[i], 24));
  }
  // The index array takes the number after the three vertex arrays; one further is past the end
  // and has to be refused.
  EXPECT_TRUE(pp::Magic_SetRenderArrayData(arrays, pp::kArrayNumberFirst + 3, d.indices.data(), 0,
                                           indexInfo.elementSize));
  EXPECT_FALSE(pp::Magic_SetRenderArrayData(arrays, pp::kArrayNumberFirst + 4, d.indices.data(), 0, 2));
  pp::Magic_FillRenderArrays(arrays);

  pp::RenderBatch batch;
  while (pp::Magic_GetVertices(arrays, &batch) == pp::kIteratorMore) {
    d.batches.push_back(batch);
    // Added even before a state is read, so a batch without states would still keep the two lists
    // in step.
    d.states.emplace_back();
    for (pp::RenderState state; pp::Magic_GetNextRenderState(arrays, &state) == pp::kIteratorMore;)
      d.states.back().push_back(state);
  }
  return d;
}

// One particle 500 ms old: at (50, 0), 10 units wide.
pp::FileData OneParticleFile()
{
  pp::FileData file = LineFile();
  pp::ParticleTypeDef& type = file.root.emitters[0].types[0];
  // At one birth a second the next is due at 1000 ms, so at 500 ms exactly one particle exists,
  // moved by 100 * 0.5 = 50 units.
  type.rate = 1.0f;
  type.life = 10000.0f;
  type.blend = pp::BlendMode::Additive;
  // Left, top, right and bottom edges, not a size: u runs from 0.25 to 0.5 in the quad.
  const float frame[4] = {0.25f, 0.0f, 0.5f, 0.5f};
  std::copy(frame, frame + 4, type.frame);
  const uint8_t colour[4] = {10, 20, 30, 40};
  // The same colour at both ends keeps the bytes independent of the particle's age.
  std::copy(colour, colour + 4, type.colourStart);
  std::copy(colour, colour + 4, type.colourEnd);
  return file;
}

TEST(ParticleLibrary, RenderArraysHoldTheSpriteQuads)
{
  Playing p(OneParticleFile());
  pp::Magic_Update(p.emitter, 500.0);
  const Drawn d = Draw(p.emitter);
  EXPECT_EQ(d.info.particles, 1);
  ASSERT_EQ(d.vertices.size(), 4u);
  // With y down the frame's top (v 0, counted from the image top) is on the
  // quad's low-y edge.
  const float expected[4][4] = {{45, -5, 0.25f, 0.0f}, {55, -5, 0.5f, 0.0f}, {55, 5, 0.5f, 0.5f}, {45, 5, 0.25f, 0.5f}};
  // The centre is (50, 0) and half the width is 5, so x runs from 45 to 55 and y from -5 to 5. The
  // corners go top left, top right, bottom right, bottom left.
  for (int k = 0; k < 4; ++k) {
    const Vertex& v = d.vertices[k];
    EXPECT_FLOAT_EQ(v.x, expected[k][0]) << k;
    EXPECT_FLOAT_EQ(v.y, expected[k][1]) << k;
    EXPECT_EQ(v.z, 7.0f) << "z is the caller's";
    EXPECT_THAT(v.colour, ElementsAre(10, 20, 30, 40));
    EXPECT_FLOAT_EQ(v.u, expected[k][2]) << k;
    EXPECT_FLOAT_EQ(v.v, expected[k][3]) << k;
  }
  // Two triangles that share the diagonal from corner 0 to corner 2.
  EXPECT_THAT(d.indices, ElementsAre(0, 1, 2, 0, 2, 3));
  ASSERT_EQ(d.batches.size(), 1u);
  EXPECT_EQ(d.batches[0].firstIndex, 0);
  EXPECT_EQ(d.batches[0].indexCount, 6);
  ASSERT_EQ(d.states[0].size(), 2u);
  EXPECT_EQ(d.states[0][0].kind, pp::kStateBlend);
  EXPECT_EQ(d.states[0][0].value, 1) << "additive";
  EXPECT_EQ(d.states[0][1].kind, pp::kStateTexture);
  // Atlas numbers count over the open files, so 0 is right only while no file opened earlier is
  // still open.
  EXPECT_EQ(d.states[0][1].value, 0);

  pp::Magic_SetAxis(1);
  const Drawn up = Draw(p.emitter);
  // The axis is not tied to an emitter, so it is put back at once, before it can turn the quads of
  // other tests.
  pp::Magic_SetAxis(0);
  EXPECT_FLOAT_EQ(up.vertices[0].y, 5.0f) << "with y up the top edge is at +y";
  EXPECT_FLOAT_EQ(up.vertices[0].v, 0.0f);
  EXPECT_FLOAT_EQ(up.vertices[2].y, -5.0f);
}

TEST(ParticleLibrary, RenderArraysTurnSprites)
{
  pp::FileData file = OneParticleFile();
  // Equal start and end make the spin constant: 180 degrees a second for 0.5 s gives a quarter
  // turn.
  file.root.emitters[0].types[0].spinStart = 180.0f;
  file.root.emitters[0].types[0].spinEnd = 180.0f;
  Playing p(file);
  pp::Magic_Update(p.emitter, 500.0); // turned 90 degrees
  const Drawn d = Draw(p.emitter);
  // The top-left corner (-5, -5) from the centre turns to (5, -5).
  EXPECT_NEAR(d.vertices[0].x, 55.0f, 1e-4);
  EXPECT_NEAR(d.vertices[0].y, -5.0f, 1e-4);
  // A quarter turn takes (x, y) to (-y, x), so the top-right corner (5, -5) goes to (5, 5) from
  // the centre at x 50.
  EXPECT_NEAR(d.vertices[1].x, 55.0f, 1e-4);
  EXPECT_NEAR(d.vertices[1].y, 5.0f, 1e-4);
}

TEST(ParticleLibrary, BatchesSplitWhereRenderStatesChange)
{
  pp::FileData file = OneParticleFile();
  file.atlases.push_back({"Second.png", ""});
  pp::EmitterDef& emitter = file.root.emitters[0];
  emitter.types.push_back(emitter.types[0]); // the same states: one batch
  emitter.types.push_back(emitter.types[0]);
  emitter.types[2].atlas = 1;
  Playing p(file);
  pp::Magic_Update(p.emitter, 500.0);
  const Drawn d = Draw(p.emitter);
  EXPECT_EQ(d.info.particles, 3);
  ASSERT_EQ(d.batches.size(), 2u);
  EXPECT_EQ(d.batches[0].firstIndex, 0);
  // Two quads of six indices each share a batch; the third type, with its other atlas, starts a
  // new one at index 12.
  EXPECT_EQ(d.batches[0].indexCount, 12);
  EXPECT_EQ(d.batches[1].firstIndex, 12);
  EXPECT_EQ(d.batches[1].indexCount, 6);
  EXPECT_EQ(d.states[1][1].value, 1);
  // Indices count from the start of the whole vertex array, not of the batch: the third quad's
  // corners begin at vertex 8.
  EXPECT_THAT(std::vector<uint16_t>(d.indices.begin() + 12, d.indices.end()), ElementsAre(8, 9, 10, 8, 10, 11));
}

TEST(ParticleLibrary, NothingToDraw)
{
  Playing p(LineFile());
  // Started but not yet updated, so even the birth at time 0 has not happened. Draw still expects
  // a valid handle for the empty arrays.
  const Drawn d = Draw(p.emitter);
  EXPECT_EQ(d.info.particles, 0);
  EXPECT_EQ(d.info.vertices, 0);
  EXPECT_TRUE(d.batches.empty());
}

} // namespace
