/*
 * Checks a graphics device from the outside: tests create a Device, or a Rig that wraps one, feed
 * it small hand-made inputs and compare the resulting bytes with values worked out by hand. Data
 * mostly enters through encoded program files, buffers and textures, passes through the immediate
 * context by clears, copies or draws, and is read back through Texels, a mapped copy or the
 * presenter. Order matters in several tests, since later checks rely on the state left by earlier
 * calls. The refusal cases expect an empty result or false rather than a crash.
 */
#include "Platform/Gfx/HeadlessPresenter.h"
#include "Platform/Gfx/SwapChain.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Platform/GfxTestRig.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

using namespace GfxTest;

TEST(GfxProgramFile, NamesTheProgramItStandsFor)
{
  // The encoded file carries a stage and a name, so decoding must give both back unchanged. The
  // two failures after it show that one lost byte or a changed first byte is enough for the file
  // to be turned down.
  const auto bytes = EncodeProgramFile(ProgramStage::Pixel, "SimpleGeometry_Tex_PS");
  ProgramStage stage;
  std::string name;
  ASSERT_TRUE(DecodeProgramFile(bytes.data(), bytes.size(), stage, name));
  EXPECT_EQ(stage, ProgramStage::Pixel);
  EXPECT_EQ(name, "SimpleGeometry_Tex_PS");
  EXPECT_FALSE(DecodeProgramFile(bytes.data(), bytes.size() - 1, stage, name)); // cut short
  auto wrong = bytes;
  wrong[0] = 'X';
  EXPECT_FALSE(DecodeProgramFile(wrong.data(), wrong.size(), stage, name));
}

TEST(GfxDevice, ShadersComeOnlyFromProgramFilesOfTheirStage)
{
  Device device;
  const auto vs = EncodeProgramFile(ProgramStage::Vertex, "SimpleGeometry_Col_VS");
  // A well-formed file is not enough: the pixel file is refused by CreateVertexShader although
  // CreatePixelShader accepts the same bytes. The unknown name encodes without trouble and fails
  // only when a shader is made from it.
  const auto ps = EncodeProgramFile(ProgramStage::Pixel, "SimpleGeometry_Col_PS");
  const auto unknown = EncodeProgramFile(ProgramStage::Pixel, "NoSuchProgram");
  EXPECT_TRUE(device.CreateVertexShader(vs.data(), vs.size()));
  EXPECT_FALSE(device.CreateVertexShader(ps.data(), ps.size()));
  EXPECT_TRUE(device.CreatePixelShader(ps.data(), ps.size()));
  EXPECT_FALSE(device.CreatePixelShader(unknown.data(), unknown.size()));
  const char garbage[] = "not a program file";
  EXPECT_FALSE(device.CreatePixelShader(garbage, sizeof(garbage)));
}

// The matrix programs read from a constant buffer: whole when it lies in the
// buffer, and element by element (missing ones as 0) when the buffer ends
// inside it or is not there.
TEST(GfxProgram, RowTimesMatrixReadsOnlyWhatTheBufferHolds)
{
  // One float of padding puts the matrix at byte 4, so an implementation that ignored the offset
  // would read the wrong elements.
  float buffer[20]; // a float of padding, then the matrix, then three more
  // The values run from -2.5 to 3.5 in whole steps and are never 0, so an element wrongly read as
  // missing, or wrongly read at all, changes the sum. They and the vector are small binary
  // fractions, so the sums are exact and can be compared with EXPECT_EQ.
  for (int i = 0; i < 20; ++i)
    buffer[i] = static_cast<float>(i * 3 % 7) - 2.5f;
  const float v[4] = {1.5f, -2.0f, 0.25f, 3.0f};
  struct Case {
    const char* name;
    int slot;
    uint32_t bytes; // buffer size
    uint32_t offset;
  };
  // The matrix takes bytes 4 to 67, so a size of 68 just holds it. A size of 44 holds ten
  // elements: rows 0 and 1, and the first two of row 2.
  const Case cases[] = {{"inside", 1, sizeof(buffer), 4},
                        {"ending with it", 1, 68, 4},
                        {"ending inside it", 1, 44, 4},
                        {"ending before it", 1, 4, 4},
                        {"offset past the end", 1, sizeof(buffer), 1u << 31},
                        {"no buffer", 2, sizeof(buffer), 4},
                        {"slot out of range", -1, sizeof(buffer), 4}};
  for (const Case& c : cases) {
    ConstantBufferSet constants;
    constants.data[1] = reinterpret_cast<const uint8_t*>(buffer);
    constants.size[1] = c.bytes;
    float out[4];
    MultiplyRowByMatrix(v, constants, c.slot, c.offset, out);
    for (int col = 0; col < 4; ++col) {
      auto m = [&](int row) {
        // Elements lie row by row, so row 2, column 1 is at 4 + 4 * 9 = 40. The sum is made in 64
        // bits so that a large offset cannot wrap round to a place inside the buffer.
        const uint64_t at = uint64_t{c.offset} + 4 * (4 * row + col);
        // An element counts only when all four of its bytes fit. With 44 bytes, the element at 40
        // is read, and the next one, ending at 48, is 0. The slot is tested first because only
        // slot 1 was given data.
        return c.slot == 1 && at + 4 <= c.bytes ? buffer[at / 4] : 0.0f;
      };
      EXPECT_EQ(out[col], v[0] * m(0) + v[1] * m(1) + v[2] * m(2) + v[3] * m(3)) << c.name << " column " << col;
    }
  }
}

TEST(GfxDevice, InputLayoutNeedsEveryProgramInput)
{
  Device device;
  const auto vs = EncodeProgramFile(ProgramStage::Vertex, "SimpleGeometry_Tex_VS");
  // Position takes 12 bytes, colour 4 and texture coordinates 8, which gives the offsets 0, 12 and
  // 16.
  const InputElement full[] = {{"POS", 0, Format::R32G32B32_FLOAT, 0},
                               {"COL", 0, Format::R8G8B8A8_UNORM, 12},
                               {"UV", 0, Format::R32G32_FLOAT, 16}};
  const InputElement extra[] = {{"pos", 0, Format::R32G32B32_FLOAT, 0}, // semantics match in any case
                                {"COL", 0, Format::R8G8B8A8_UNORM, 12},
                                {"UV", 0, Format::R32G32_FLOAT, 16},
                                {"NORMAL", 0, Format::R32G32B32_FLOAT, 24}};
  const InputElement badFormat[] = {{"POS", 0, Format::BC1_UNORM, 0}};
  EXPECT_TRUE(device.CreateInputLayout(full, 3, vs.data(), vs.size()));
  EXPECT_TRUE(device.CreateInputLayout(extra, 4, vs.data(), vs.size()));
  // Passing a count of 2 leaves out UV, which the program reads, so the layout is refused.
  // Elements the program does not read, like NORMAL above, do no harm.
  EXPECT_FALSE(device.CreateInputLayout(full, 2, vs.data(), vs.size()));
  EXPECT_FALSE(device.CreateInputLayout(badFormat, 1, vs.data(), vs.size()));
}

TEST(GfxDevice, VertexFormatsDecode)
{
  // A program reading one four-component input, showing it as colour.
  RegisterVertexProgram({"Test_Attribute_VS", {{"POS", 0}, {"DATA", 0}}, 4,
                         [](const VertexInput& in, const ConstantBufferSet&, VertexOutput& out) {
                           // Attributes arrive in the order of the list above: POS is 0 and DATA
                           // is 1. The position goes through untransformed, so the corners below
                           // are already clip coordinates.
                           out.position[0] = in.attr[0].r;
                           out.position[1] = in.attr[0].g;
                           out.position[2] = 0;
                           out.position[3] = 1;
                           out.varying[0] = in.attr[1].r;
                           out.varying[1] = in.attr[1].g;
                           out.varying[2] = in.attr[1].b;
                           out.varying[3] = in.attr[1].a;
                         }});
  struct Case {
    Format format;
    uint8_t bytes[8];
    uint32_t expected;
  };
  // The two ends of the signed range: 32767 decodes to 1, while -32768 is negative and ends up as
  // 0 in the colour target.
  const int16_t full = 32767, minus = -32768;
  // Copies the two values in the machine's own byte order, as they would lie in a vertex buffer
  // filled by the program.
  auto i16 = [](int16_t a, int16_t b) {
    std::array<uint8_t, 4> r;
    std::memcpy(r.data(), &a, 2);
    std::memcpy(r.data() + 2, &b, 2);
    return r;
  };
  const auto snorm = i16(full, minus), sint = i16(1, 0);
  // Normalised and integer formats differ in scale: 51 as UNORM is 51 / 255 and comes back as 51,
  // but an integer 1 becomes 1.0 and shows as 255.
  const Case cases[] = {
      {Format::R8G8B8A8_UNORM, {255, 51, 0, 102}, Rgba(255, 51, 0, 102)},
      {Format::R8G8B8A8_UINT, {1, 0, 1, 0}, Rgba(255, 0, 255, 0)},
      {Format::R16G16_SNORM, {snorm[0], snorm[1], snorm[2], snorm[3]}, Rgba(255, 0, 0, 255)}, // b 0, a 1 by default
      {Format::R16G16_SINT, {sint[0], sint[1], sint[2], sint[3]}, Rgba(255, 0, 0, 255)},
  };
  Rig rig(1, 1);
  // The program is looked up by name, so it has to be registered before a shader is made from this
  // file.
  const auto vs = EncodeProgramFile(ProgramStage::Vertex, "Test_Attribute_VS");
  const auto ps = EncodeProgramFile(ProgramStage::Pixel, "SimpleGeometry_Col_PS");
  rig.context.SetVertexShader(rig.device.CreateVertexShader(vs.data(), vs.size()));
  rig.context.SetPixelShader(rig.device.CreatePixelShader(ps.data(), ps.size()));
  rig.context.SetTopology(Topology::TriangleList);
  for (const Case& c : cases) {
    const InputElement elements[] = {{"POS", 0, Format::R32G32_FLOAT, 0}, {"DATA", 0, c.format, 8}};
    // The attribute's format is part of the layout, so each case needs a layout of its own, while
    // the shaders stay bound.
    rig.context.SetInputLayout(rig.device.CreateInputLayout(elements, 2, vs.data(), vs.size()));
    // Each vertex is 16 bytes: two floats of position, then up to eight bytes of attribute. This
    // must agree with the offset 8 in the layout and the stride given to SetVertexBuffer.
    uint8_t vertices[3][16] = {};
    // One oversized triangle covers the whole clip square from -1 to 1, so no edge crosses the
    // pixel. The three vertices carry the same attribute, so interpolation cannot alter it.
    const float corners[3][2] = {{-1, 1}, {3, 1}, {-1, -3}};
    for (int v = 0; v < 3; ++v) {
      std::memcpy(vertices[v], corners[v], 8);
      std::memcpy(vertices[v] + 8, c.bytes, 8);
    }
    rig.context.SetVertexBuffer(rig.device.CreateBuffer({sizeof(vertices), Usage::Immutable, BindVertexBuffer}, vertices), 16, 0);
    // None of the expected colours is 9, 9, 9, 9, so a draw that did nothing would be noticed.
    rig.Clear(Rgba(9, 9, 9, 9));
    rig.context.Draw(3, 0);
    EXPECT_EQ(rig.Pixel(0, 0), c.expected) << "format " << int(c.format);
  }
}

TEST(GfxDevice, BufferCreationRules)
{
  Device device;
  EXPECT_FALSE(device.CreateBuffer({20, Usage::Dynamic, BindConstantBuffer}, nullptr)); // constants come in 16s
  EXPECT_TRUE(device.CreateBuffer({32, Usage::Dynamic, BindConstantBuffer}, nullptr));
  // An immutable buffer cannot be filled later, so it has to come with its data. A size of 0 is
  // refused whatever the usage.
  EXPECT_FALSE(device.CreateBuffer({32, Usage::Immutable, BindVertexBuffer}, nullptr));
  EXPECT_FALSE(device.CreateBuffer({0, Usage::Default, BindVertexBuffer}, nullptr));

  auto dynamic = device.CreateBuffer({64, Usage::Dynamic, BindVertexBuffer}, nullptr);
  // The new buffer needs 64 readable bytes to start from, and the dynamic one has them; what they
  // hold does not matter here.
  auto immutable = device.CreateBuffer({64, Usage::Immutable, BindIndexBuffer}, dynamic->Data());
  MappedSubresource mapped;
  Context& context = device.ImmediateContext();
  // Bytes written through the mapping must be visible in Data once unmapped; the last one, 63,
  // shows that the full size was mapped. The immutable buffer refuses the same call.
  ASSERT_TRUE(context.Map(*dynamic, MapMode::WriteDiscard, mapped));
  std::memset(mapped.data, 7, 64);
  context.Unmap(*dynamic);
  EXPECT_EQ(dynamic->Data()[63], 7);
  EXPECT_FALSE(context.Map(*immutable, MapMode::WriteDiscard, mapped));
}

// Reading a render target back the way the engine does: a staging copy, mapped.
TEST(GfxDevice, ReadBackThroughAStagingCopy)
{
  Rig rig(3, 2);
  rig.Clear(Rgba(10, 20, 30, 40));
  // Starting from the target's own description keeps size and format equal for the copy. Only the
  // usage changes, and the bindings go, as a staging texture is there for the processor to read.
  TextureDesc desc = rig.target->Desc();
  desc.usage = Usage::Staging;
  desc.bindFlags = 0;
  auto staging = rig.device.CreateTexture(desc, nullptr);
  ASSERT_TRUE(staging);
  rig.context.CopyResource(*staging, *rig.target);
  MappedSubresource mapped;
  ASSERT_TRUE(rig.context.Map(*staging, MapMode::Read, mapped));
  // Three texels of four bytes make a row of 12 with no padding, so the two rows take 24 bytes and
  // byte 23 is the alpha of the last texel.
  EXPECT_EQ(mapped.rowPitch, 12u);
  const auto* bytes = static_cast<const uint8_t*>(mapped.data);
  EXPECT_EQ(bytes[0], 10);
  EXPECT_EQ(bytes[23], 40);
  rig.context.Unmap(*staging);

  // A B8G8R8A8 texture maps its bytes in that order.
  desc.format = Format::B8G8R8A8_UNORM;
  auto bgra = rig.device.CreateTexture(desc, nullptr);
  // The copy has to reorder channels here, since the two formats differ: blue, 30, comes first and
  // red, 10, third.
  rig.context.CopyResource(*bgra, *rig.target);
  ASSERT_TRUE(rig.context.Map(*bgra, MapMode::Read, mapped));
  bytes = static_cast<const uint8_t*>(mapped.data);
  EXPECT_EQ(bytes[0], 30);
  EXPECT_EQ(bytes[2], 10);
  rig.context.Unmap(*bgra);
}

TEST(GfxDevice, RegionUpdatesAndCopies)
{
  Device device;
  Context& context = device.ImmediateContext();
  TextureDesc desc;
  desc.width = 4;
  desc.height = 4;
  desc.format = Format::R8_UNORM;
  auto alpha = device.CreateTexture(desc, nullptr);
  const uint8_t glyph[2 * 3] = {1, 2, 3, 4, 5, 6}; // 3 wide, 2 high
  // Edges are left, top, right and bottom, the last two exclusive: columns 1 to 3 and rows 2 to 3.
  // The source pitch of 3 is that of the glyph, not of the texture.
  const Rect box{1, 2, 4, 4};
  context.UpdateSubresource(*alpha, 0, &box, glyph, 3);
  ASSERT_TRUE(alpha->HoldsBytes()); // a byte a texel, sampled as (r, 0, 0, 1)
  // The glyph's first byte lands at column 1, row 2, and its last at column 3, row 3. The texel
  // left of the box keeps its initial 0.
  EXPECT_EQ(alpha->Bytes()[2 * 4 + 1], 1u);
  EXPECT_EQ(alpha->Bytes()[3 * 4 + 3], 6u);
  EXPECT_EQ(alpha->Bytes()[2 * 4 + 0], 0u);

  desc.format = Format::R8G8B8A8_UNORM;
  std::vector<uint32_t> pixels(16);
  for (uint32_t i = 0; i < 16; ++i)
    pixels[i] = i;
  const SubresourceData data{pixels.data(), 16};
  auto source = device.CreateTexture(desc, &data);
  auto dest = device.CreateTexture(desc, nullptr);
  // Takes the 2 × 2 block holding 5, 6, 9 and 10 and puts its corner at column 2, row 0. So 5
  // lands at index 2 and 10 at index 7, and texels outside keep the opaque black of a new texture.
  const Rect region{1, 1, 3, 3};
  context.CopySubresourceRegion(*dest, 0, 2, 0, *source, 0, &region);
  EXPECT_EQ(dest->Texels()[0 * 4 + 2], 5u);
  EXPECT_EQ(dest->Texels()[1 * 4 + 3], 10u);
  EXPECT_EQ(dest->Texels()[0], 0xFF000000u);
  // Overlapping copy within one texture.
  context.CopySubresourceRegion(*source, 0, 1, 0, *source, 0, nullptr);
  EXPECT_EQ(source->Texels()[1], 0u);
  EXPECT_EQ(source->Texels()[3], 2u);
}

namespace {

// A colour target that is also read, of 4 × 2 texels.
TextureDesc ReadTargetDesc(int mipLevels, uint32_t miscFlags = 0)
{
  TextureDesc desc;
  desc.width = 4;
  desc.height = 2;
  // 0 asks for the full chain down to one texel: 4 × 2, 2 × 1 and 1 × 1.
  desc.mipLevels = mipLevels;
  desc.bindFlags = BindRenderTarget | BindShaderResource;
  desc.miscFlags = miscFlags;
  return desc;
}

} // namespace

// Clears fill only the top level, depth and stencil each only when named,
// however many come before the texels are next used.
TEST(GfxDevice, ClearsTouchOnlyWhatTheyName)
{
  Device device(1);
  Context& context = device.ImmediateContext();
  TextureDesc desc = ReadTargetDesc(2);
  auto color = device.CreateTexture(desc, nullptr);
  // Level 1 is 2 × 1, so two texels with a pitch of 8 bytes fill it. They differ from the clear
  // colour, so a clear that reached this level would show.
  const uint32_t small[2] = {0x11223344u, 0x55667788u};
  context.UpdateSubresource(*color, 1, nullptr, small, 8);
  context.ClearRenderTarget(*color, {1, 0, 0, 1});
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(color->Texels(0)[i], Rgba(255, 0, 0, 255));
  EXPECT_EQ(color->Texels(1)[0], small[0]);
  EXPECT_EQ(color->Texels(1)[1], small[1]);

  desc.mipLevels = 1;
  desc.format = Format::D24_UNORM_S8_UINT;
  desc.bindFlags = BindDepthStencil;
  auto depth = device.CreateTexture(desc, nullptr);
  context.ClearDepthStencil(*depth, ClearDepth | ClearStencil, 0.0f, 9);
  // Stencil is in the top eight bits and depth in the 24 below: stencil 9 with depth 0 gives
  // 0x09000000.
  EXPECT_EQ(depth->Texels()[3], 0x09000000u);
  // The values passed for the part not named must be ignored. This call leaves 0x07000000, the
  // next fills in depth 1 as 0xFFFFFF without taking stencil 3, and the one with no flags changes
  // nothing.
  context.ClearDepthStencil(*depth, ClearStencil, 0.5f, 7);
  context.ClearDepthStencil(*depth, ClearDepth, 1.0f, 3);
  context.ClearDepthStencil(*depth, 0, 0.0f, 0);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(depth->Texels()[i], 0x07FFFFFFu);
}

namespace {
// How many of the pages wholly inside [texels, texels + count) are in memory.
size_t ResidentPages(const uint32_t* texels, size_t count)
{
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<uintptr_t>(texels), end = begin + count * sizeof(uint32_t);
  // The start is rounded up and the end down to page bounds, because mincore wants an aligned
  // address and because a page at either edge may also hold other data. With 4096-byte pages, a
  // start of 0x1010 becomes 0x2000.
  const uintptr_t first = (begin + page - 1) / page * page, last = end / page * page;
  std::vector<unsigned char> resident((last - first) / page);
  // mincore fills one byte per page, whose lowest bit says whether the page is in memory. A
  // failing call also gives 0, so a caller expecting 0 should first see a larger count, as the
  // test below does.
  if (resident.empty() || mincore(reinterpret_cast<void*>(first), last - first, resident.data()) != 0)
    return 0;
  return static_cast<size_t>(std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; }));
}
} // namespace

// A discarded target gives its texels' memory back and reads as newly made
// (opaque black, depth 0) until drawn to again; a depth buffer likewise.
TEST(GfxDevice, ADiscardedTargetGivesItsMemoryBackAndReadsAsNew)
{
  Device device(1);
  Context& context = device.ImmediateContext();
  TextureDesc desc;
  // 512 × 512 texels of four bytes are 1 MiB, or 256 pages of 4096 bytes. If the storage does not
  // start on a page bound, 255 whole pages remain, hence the check for more than 254.
  desc.width = desc.height = 512;
  desc.bindFlags = BindRenderTarget | BindShaderResource;
  for (const Format format : {Format::R8G8B8A8_UNORM, Format::D24_UNORM_S8_UINT}) {
    desc.format = format;
    desc.bindFlags = format == Format::D24_UNORM_S8_UINT ? BindDepthStencil : BindRenderTarget | BindShaderResource;
    auto target = device.CreateTexture(desc, nullptr);
    ASSERT_TRUE(target);
    const size_t count = size_t(desc.width) * desc.height;
    if (format == Format::D24_UNORM_S8_UINT)
      context.ClearDepthStencil(*target, ClearDepth | ClearStencil, 1.0f, 5);
    else
      context.ClearRenderTarget(*target, {1, 0, 0, 1});
    // Both the address and a sample texel are taken before the discard, so that memory use can be
    // measured later without asking the texture for its texels.
    const uint32_t* texels = target->Texels();
    const uint32_t drawn = texels[count / 2];
    EXPECT_GT(ResidentPages(texels, count), count * 4 / 4096 - 2) << "the clear touched every page";

    context.DiscardResource(*target);
    // The texels stay where they were; reading them through the texture
    // would touch them again.
    EXPECT_EQ(ResidentPages(texels, count), 0u) << "kept in memory after the discard";
    const uint32_t fresh = format == Format::D24_UNORM_S8_UINT ? 0u : 0xFF000000u;
    // The cleared value must differ from the fresh one, or the checks below would pass even if the
    // discard had left the texels alone.
    EXPECT_NE(drawn, fresh);
    for (size_t i : {size_t(0), count / 3, count - 1})
      EXPECT_EQ(target->Texels()[i], fresh) << "texel " << i;
  }
}

// Each smaller level averages the texels below it, rounding halves up; a
// side of one texel counts it twice.
TEST(GfxDevice, GenerateMipsAveragesEachLevelFromTheOneAbove)
{
  Device device(1);
  Context& context = device.ImmediateContext();
  TextureDesc desc = ReadTargetDesc(0, MiscGenerateMips);
  auto texture = device.CreateTexture(desc, nullptr);
  ASSERT_TRUE(texture);
  ASSERT_EQ(texture->LevelCount(), 3);
  // Each 2 × 2 group makes one texel of level 1; the values are chosen so that the sums leave
  // remainders.
  const uint32_t top[8] = {Rgba(0, 10, 255, 255), Rgba(1, 20, 255, 0),   Rgba(100, 0, 0, 255), Rgba(50, 0, 0, 255),
                           Rgba(2, 30, 255, 255), Rgba(2, 41, 255, 255), Rgba(0, 0, 0, 255),   Rgba(2, 0, 0, 255)};
  context.UpdateSubresource(*texture, 0, nullptr, top, 16);
  context.GenerateMips(*texture);
  EXPECT_EQ(texture->Texels(1)[0], Rgba(1, 25, 255, 191)); // 5 / 4, 101 / 4, 1020 / 4, 765 / 4 rounded
  EXPECT_EQ(texture->Texels(1)[1], Rgba(38, 0, 0, 255));
  // Level 1 is only one texel high, so its two texels count twice. Red is (1 + 38) / 2 = 19.5,
  // rounded up to 20; green 12.5 gives 13, blue 127.5 gives 128, and alpha is exactly 223.
  EXPECT_EQ(texture->Texels(2)[0], Rgba(20, 13, 128, 223));

  // Only textures made for it, and only colour targets that are also read.
  desc.bindFlags = BindShaderResource;
  EXPECT_FALSE(device.CreateTexture(desc, nullptr));
  desc.bindFlags = BindRenderTarget | BindShaderResource;
  desc.miscFlags = 0;
  auto plain = device.CreateTexture(desc, nullptr);
  context.UpdateSubresource(*plain, 0, nullptr, top, 16);
  context.GenerateMips(*plain);
  // Without the flag the call has no effect, so level 1 still holds the opaque black it was made
  // with.
  EXPECT_EQ(plain->Texels(1)[0], Rgba(0, 0, 0, 255));
}

TEST(GfxDevice, ATextureBoundAsTargetReadsAsEmpty)
{
  Rig rig(2, 1);
  rig.UsePrograms("SimpleGeometry_Tex_VS", "SimpleGeometry_Tex_PS");
  rig.Clear(Rgba(255, 255, 255, 255));
  // The texture being read is also the one being drawn to. The target was just cleared to white,
  // so a result of 0 shows that the draw took place and that the texture gave 0 in all four
  // channels.
  rig.SetTexture(rig.target);
  rig.DrawRect(0, 0, 2, 1, Rgba(255, 255, 255, 255));
  EXPECT_EQ(rig.Pixel(0, 0), 0u);
}

TEST(GfxSwapChain, PresentHandsTheBufferToThePresenter)
{
  Device device;
  // The output size given here is the presenter's own and stays apart from the 4 × 3 frame, as the
  // OutputSize checks show.
  HeadlessPresenter presenter(2560, 1440);
  auto swapChain = device.CreateSwapChain(4, 3, presenter);
  const auto& buffer = swapChain->Buffer();
  EXPECT_EQ(buffer->Desc().format, Format::B8G8R8A8_UNORM);
  device.ImmediateContext().ClearRenderTarget(*buffer, {1, 0, 0, 1});
  EXPECT_EQ(swapChain->Present(), PresentResult::Ok);
  EXPECT_EQ(presenter.FrameCount(), 1);
  ASSERT_EQ(presenter.Pixels().size(), 4u * 3u * 4u);
  // The buffer is stored blue first, but the presenter hands out red first, so byte 0 of the red
  // frame is 255 and byte 2 is 0.
  EXPECT_EQ(presenter.Pixels()[0], 255);
  EXPECT_EQ(presenter.Pixels()[2], 0);
  int w = 0, h = 0;
  presenter.OutputSize(w, h);
  EXPECT_EQ(w, 2560);
  EXPECT_EQ(h, 1440);

  swapChain->ResizeBuffers(8, 6);
  EXPECT_EQ(swapChain->Buffer()->Width(), 8);
  // After removal, Present reports the loss and does not reach the presenter, so the frame count
  // stays at 1.
  device.Remove();
  EXPECT_EQ(swapChain->Present(), PresentResult::DeviceRemoved);
  EXPECT_EQ(presenter.FrameCount(), 1);
}

TEST(GfxHeadlessPresenter, WritesTheLastFrameAsPng)
{
  const std::string dir = MakeTestDir("gfx_png");
  Device device;
  HeadlessPresenter presenter;
  EXPECT_FALSE(presenter.WritePng(dir + "/none.png")); // nothing presented yet
  auto swapChain = device.CreateSwapChain(5, 4, presenter);
  Context& context = device.ImmediateContext();
  context.ClearRenderTarget(*swapChain->Buffer(), {0, 0, 1, 1});
  swapChain->Present();
  // A second, different frame shows that the picture is taken from the latest one. The half green,
  // 127.5, rounds up to the 128 expected below.
  context.ClearRenderTarget(*swapChain->Buffer(), {1, 0.5f, 0, 0});
  swapChain->Present();
  EXPECT_EQ(presenter.Pixels()[3], 0) << "the frame keeps its alpha; only its picture is opaque";
  const std::string path = dir + "/frame.png";
  ASSERT_TRUE(presenter.WritePng(path));
  int w = 0, h = 0, channels = 0;
  // Asking for four channels makes the result four bytes a texel whatever the file holds, which
  // the indexing below relies on.
  unsigned char* png = stbi_load(path.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 4);
  for (int i = 0; i < w * h; ++i) {
    EXPECT_EQ(png[4 * i + 0], 255);
    EXPECT_EQ(png[4 * i + 1], 128);
    EXPECT_EQ(png[4 * i + 2], 0);
    EXPECT_EQ(png[4 * i + 3], 255);
  }
  stbi_image_free(png);
  // The folder is not created on the way: writing into a missing one fails.
  EXPECT_FALSE(presenter.WritePng(dir + "/missing-folder/frame.png"));
}

// A presenter told not to keep pixels still counts frames and their size, has
// no picture to write, and keeps the next frame once told to again.
TEST(GfxHeadlessPresenter, CountsFramesWithoutKeepingTheirPixelsWhenToldTo)
{
  const std::string dir = MakeTestDir("gfx_unkept");
  Device device;
  HeadlessPresenter presenter;
  auto swapChain = device.CreateSwapChain(3, 2, presenter);
  Context& context = device.ImmediateContext();
  context.ClearRenderTarget(*swapChain->Buffer(), {0, 1, 0, 1});
  swapChain->Present();
  ASSERT_FALSE(presenter.Pixels().empty());
  // Turning this off drops the frame already held at once, not at the next Present.
  presenter.KeepPixels(false);
  EXPECT_TRUE(presenter.Pixels().empty()) << "an older frame is not kept either";
  swapChain->Present();
  EXPECT_EQ(presenter.FrameCount(), 2);
  EXPECT_EQ(presenter.Width(), 3);
  EXPECT_EQ(presenter.Height(), 2);
  EXPECT_TRUE(presenter.Pixels().empty());
  EXPECT_FALSE(presenter.WritePng(dir + "/frame.png"));

  presenter.KeepPixels(true);
  // Blue instead of the earlier green, so the checks below can tell a newly kept frame from the
  // old one.
  context.ClearRenderTarget(*swapChain->Buffer(), {0, 0, 1, 1});
  swapChain->Present();
  ASSERT_EQ(presenter.Pixels().size(), 3u * 2u * 4u);
  EXPECT_EQ(presenter.Pixels()[2], 255);
  EXPECT_EQ(presenter.Pixels()[1], 0);
  EXPECT_TRUE(presenter.WritePng(dir + "/frame.png"));
}

namespace {

Platform::Gfx::OwnedTexels MallocTexels(size_t count, uint32_t value)
{
  // The block comes from malloc, so its owner has to release it with free. The count does not
  // travel with the pointer; it has to match the width times height of the description used with
  // it.
  Platform::Gfx::OwnedTexels texels(static_cast<uint32_t*>(std::malloc(count * sizeof(uint32_t))));
  std::fill(texels.get(), texels.get() + count, value);
  return texels;
}

} // namespace

// Decoded texels handed over become the texture's storage as they are;
// what a texture of one R8G8B8A8 level cannot be is refused, freeing them.
TEST(GfxDevice, TexelsHandedOverAreTheTexturesStorage)
{
  using namespace Platform::Gfx;
  Device device(1);
  TextureDesc desc;
  desc.width = 4;
  desc.height = 2;
  desc.bindFlags = BindShaderResource | BindRenderTarget;
  OwnedTexels texels = MallocTexels(8, 0x80FF4020u);
  // The address is noted before the move, because the texture owns the block afterwards. Finding
  // the same address in the texture proves that nothing was copied.
  const uint32_t* given = texels.get();
  const std::shared_ptr<Texture> texture = device.CreateTexture(desc, std::move(texels));
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(std::as_const(*texture).Texels(), given);
  EXPECT_EQ(texture->LevelCount(), 1);
  EXPECT_EQ(std::as_const(*texture).Texels()[7], 0x80FF4020u);

  // Three descriptions that each break one condition: a full mip chain, another channel order, and
  // a width one above the limit.
  TextureDesc mips = desc;
  mips.mipLevels = 0;
  TextureDesc other = desc;
  other.format = Format::B8G8R8A8_UNORM;
  TextureDesc huge = desc;
  huge.width = Device::kMaxTextureSize + 1;
  // A refused call still consumes its texels, so each gets a block of its own. Eight texels are
  // far too few for the oversized width, so the refusal must come before they are read.
  for (const TextureDesc& refused : {mips, other, huge})
    EXPECT_EQ(device.CreateTexture(refused, MallocTexels(8, 0)), nullptr);
}
