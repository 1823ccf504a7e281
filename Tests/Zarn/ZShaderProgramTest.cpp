/*
 * Checks how shader programs lay out constants, number their buffers and textures and match vertex
 * fields, and how graphics buffers are sized and recycled. The fixture brings up a device before
 * each test, and the program tests build their program from the same two shader files and three
 * bindings. Constant fields first gather in a pending group, and EndConstantBuffer turns that
 * group into a buffer, so offsets, stage and slot are read after that call. Transient buffers
 * return to free lists outside any program, so their counts depend on what was released before.
 */
#include "Tests/Zarn/RenderTestSupport.h"

#include "ZarN/ZBuffers.h"
#include "ZarN/ZShaderProgram.h"

#include <memory>

namespace {

using Zarn::CShaderProgram;

class ShaderProgram : public RenderTest {
protected:
  void SetUp() override
  {
    // The base set-up comes first and the device after it, before a test body makes a program or a
    // buffer.
    RenderTest::SetUp();
    Zarn::CreateDevice();
  }

  // CreateVertexLayout looks fields up by these binding names; a_Normal, used further down, has
  // none here.
  static std::unique_ptr<CShaderProgram> MakeProgram()
  {
    return std::make_unique<CShaderProgram>(
        "SimpleGeometry_Tex_VS.cso", "SimpleGeometry_Tex_PS.cso",
        std::vector<CShaderProgram::SInputBinding>{{"a_Position", "POS", 0}, {"a_Color", "COL", 0}, {"a_TexCoord", "UV", 0}});
  }
};

// Made before any program, so destroyed after the engine's own statics.
std::unique_ptr<CShaderProgram> g_programKeptUntilExit;

TEST_F(ShaderProgram, AProgramAStaticOwnerKeepsUntilExitIsDestroyedSafely)
{
  // Its destructor runs among the static destructors, after the engine's
  // table of live programs would have been.
  g_programKeptUntilExit = MakeProgram();
  // This covers only the creation. A failing destructor would show at process exit, after the test
  // has reported its result.
  EXPECT_NE(g_programKeptUntilExit, nullptr);
}

TEST_F(ShaderProgram, ConstantsArePackedWithoutCrossingSixteenBytes)
{
  auto program = MakeProgram();
  CShaderProgram::SConstantField* a = program->AddPixelConstantFloat();
  CShaderProgram::SConstantField* b = program->AddPixelConstantFloat();
  CShaderProgram::SConstantField* c = program->AddPixelConstantV4();
  program->EndConstantBuffer();
  // Two floats fill bytes 0 to 7. A four-float vector placed at 8 would end at 24 and cross the
  // 16-byte line, so it moves to 16 and the buffer ends at 32.
  EXPECT_EQ(a->offset, 0);
  EXPECT_EQ(b->offset, 4);
  EXPECT_EQ(c->offset, 16);
  const CShaderProgram::SConstantBuffer& buffer = *program->ConstantBuffers().front();
  EXPECT_EQ(buffer.cpu.size(), 32u);
  EXPECT_EQ(c->address, buffer.cpu.data() + 16);
  EXPECT_EQ(c->buffer, &buffer);

  CShaderProgram::SConstantField* f = program->AddVertexConstant(4);
  CShaderProgram::SConstantField* m = program->AddVertexConstantM4();
  program->EndConstantBuffer();
  // The 4-byte field leaves 12 bytes in its row, too few for the 64-byte matrix, which starts at
  // 16 and ends at 80. Offsets begin at 0 again because the previous group was ended.
  EXPECT_EQ(f->offset, 0);
  EXPECT_EQ(m->offset, 16);
  EXPECT_EQ(program->ConstantBuffers().front()->cpu.size(), 80u);

  // Twelve bytes still fit behind one float.
  CShaderProgram::SConstantField* g = program->AddVertexConstant(4);
  CShaderProgram::SConstantField* h = program->AddVertexConstant(12);
  program->EndConstantBuffer();
  EXPECT_EQ(g->offset, 0);
  EXPECT_EQ(h->offset, 4);
}

TEST_F(ShaderProgram, StagesTakeTheFirstFieldAndAreNumberedSeparately)
{
  auto program = MakeProgram();
  program->AddVertexConstantM4();
  program->EndConstantBuffer();
  program->AddPixelConstantFloat();
  program->AddVertexConstantV4(); // a pixel buffer all the same
  program->EndConstantBuffer();
  program->AddVertexConstantV4();
  program->EndConstantBuffer();
  program->EndConstantBuffer(); // nothing pending: nothing made

  const auto& buffers = program->ConstantBuffers(); // newest first
  ASSERT_EQ(buffers.size(), 3u);
  // By age the buffers are vertex, pixel, vertex. Slots are counted per stage, so the two oldest
  // both have slot 0 and the newest, being the second vertex buffer, has slot 1.
  EXPECT_TRUE(buffers[2]->vertexStage);
  EXPECT_EQ(buffers[2]->slot, 0);
  EXPECT_FALSE(buffers[1]->vertexStage);
  EXPECT_EQ(buffers[1]->slot, 0);
  EXPECT_TRUE(buffers[0]->vertexStage);
  EXPECT_EQ(buffers[0]->slot, 1);
}

TEST_F(ShaderProgram, TextureBindingsTakeSlotsInOrderWithFilteredWrapDefaults)
{
  auto program = MakeProgram();
  CShaderProgram::STextureBinding* first = program->AddTexture();
  CShaderProgram::STextureBinding* second = program->AddTexture();
  EXPECT_EQ(first->slot, 0);
  EXPECT_EQ(second->slot, 1);
  EXPECT_TRUE(first->filtered);
  EXPECT_EQ(first->addressU, 0);
  EXPECT_EQ(first->addressV, 0);
  EXPECT_EQ(first->texture, nullptr);
}

TEST_F(ShaderProgram, VertexLayoutMatchesFieldsToBindings)
{
  auto program = MakeProgram();
  const CShaderProgram::SVertexField fields[] = {
      {"a_Position", 2, 0, false},
      {"a_Normal", 2, 12, true}, // no binding, optional: left out
      {"a_Color", 5, 24, false},
      {"a_TexCoord", 1, 28, false},
  };
  const CShaderProgram::SVertexLayout layout = program->CreateVertexLayout(36, fields, 4);
  EXPECT_EQ(layout.stride, 36);
  EXPECT_NE(layout.layout, nullptr);

  // The same a_Normal without the optional flag must find a binding, so its absence is fatal. The
  // message counts fields from 0, hence #1.
  const CShaderProgram::SVertexField required[] = {{"a_Position", 2, 0, false}, {"a_Normal", 2, 12, false}};
  SR_EXPECT_FATAL(program->CreateVertexLayout(24, required, 2), "No shader binding found for field #1 \"a_Normal\"");
  const CShaderProgram::SVertexField badFormat[] = {{"a_Color", 10, 0, false}};
  SR_EXPECT_FATAL(program->CreateVertexLayout(4, badFormat, 1), "Field #0 \"a_Color\": Unsupported format 10");
}

TEST_F(ShaderProgram, BuffersAreRoundedToSixteenBytes)
{
  const uint8_t data[20] = {1, 2, 3};
  auto buffer = Zarn::CreateBuffer(Platform::Gfx::BindVertexBuffer, Platform::Gfx::Usage::Immutable, data, 20);
  ASSERT_NE(buffer, nullptr);
  // 20 bytes round up to 32. Byte 25 lies in the padding behind the copied data and has to read as
  // zero.
  EXPECT_EQ(buffer->Size(), 32u);
  EXPECT_EQ(buffer->Data()[2], 3);
  EXPECT_EQ(buffer->Data()[25], 0);
  EXPECT_EQ(Zarn::CreateBuffer(Platform::Gfx::BindConstantBuffer, Platform::Gfx::Usage::Dynamic, nullptr, 64)->Size(),
            64u);
}

TEST_F(ShaderProgram, TransientBuffersAreRecycledByPowerOfTwoClass)
{
  struct Case {
    int vertices, sizeClass;
  };
  // At 24 bytes a vertex, 1 and 2 vertices (24 and 48 bytes) share the 64-byte class 6, 3 and 5
  // (72 and 120) the 128-byte class 7, and 6 (144) needs class 8. 43688 vertices take 1048512
  // bytes, just under 2^20.
  for (const Case& c : {Case{1, 6}, Case{2, 6}, Case{3, 7}, Case{5, 7}, Case{6, 8}, Case{43688, 20}}) {
    SCOPED_TRACE(c.vertices);
    EXPECT_EQ(Zarn::TransientSizeClass(24u * uint32_t(c.vertices)), c.sizeClass);
  }
  Zarn::STransientBuffer* a = Zarn::AcquireTransientBuffer(3);
  ASSERT_NE(a->mapped, nullptr);
  EXPECT_EQ(a->buffer->Size(), 128u);
  Zarn::ReleaseTransientBuffer(a);
  EXPECT_EQ(Zarn::CountFreeTransientBuffers(7), 1);
  // 4 vertices need 96 bytes, which is class 7 again like the 72 bytes before, so the released
  // buffer fits and leaves the free list empty.
  Zarn::STransientBuffer* b = Zarn::AcquireTransientBuffer(4);
  EXPECT_EQ(b, a) << "the free buffer of the class is taken again";
  EXPECT_EQ(Zarn::CountFreeTransientBuffers(7), 0);
  Zarn::ReleaseTransientBuffer(b);
}

} // namespace
