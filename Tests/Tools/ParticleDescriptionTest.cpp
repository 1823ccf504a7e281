/*
 * Follows one particle description from text to a loaded file. The sample in kDescription is
 * parsed into a FileData tree, turned into bytes by MakeParticleFile, read back with
 * ParseParticleFile, and finally built by the srtool command and opened through the Magic_ calls.
 * The tests repeat the sample's names and numbers as literals, so a change to the sample has to be
 * carried into them. The parsers report a failure by returning false and filling an error string.
 */
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Tools/SrtoolRunner.h"

#include "Platform/Particles/Particles.h"
#include "Tools/ParticleDescription.h"
#include "Tools/ParticleWriter.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

namespace pp = Platform::Particles;
using ::testing::ElementsAre;

// Only folders are closed by an end; an emitter or type lasts until the next statement that starts
// something else. The first end closes Burners, so Glow falls to Stove, and the second closes
// Stove.
const char* const kDescription = R"(# kitchen effects
image Steam.png Effects/Textures
image Sparks.png

emitter Puff
  seed 42
  intervals 100 900
  loop loop
  update 20
  type
    atlas 1
    frame 0 0 0.5 0.25
    blend additive
    rate 12.5
    life 800
    max 40
    speed 60 10
    angle -90 30
    colour 255 240 200 255 255 255 255 0
    size 8 24
    spin 45

folder Stove
  emitter Flame
    type
  folder Burners
    emitter Small
  end
  emitter Glow
end
)";

TEST(ParticleDescription, ReadsEveryStatement)
{
  pp::FileData file;
  std::string error;
  ASSERT_TRUE(Tools::ParseParticleDescription(kDescription, file, error)) << error;
  // Sizes are checked with ASSERT because the lines after them index into the vectors.
  ASSERT_EQ(file.atlases.size(), 2u);
  EXPECT_EQ(file.atlases[0].file, "Steam.png");
  EXPECT_EQ(file.atlases[0].folder, "Effects/Textures");
  EXPECT_EQ(file.atlases[1].folder, "");

  ASSERT_EQ(file.root.emitters.size(), 1u);
  const pp::EmitterDef& puff = file.root.emitters[0];
  EXPECT_EQ(puff.name, "Puff");
  EXPECT_EQ(puff.seed, 42u);
  EXPECT_EQ(puff.interval1, 100.0f);
  EXPECT_EQ(puff.interval2, 900.0f);
  EXPECT_EQ(puff.loop, pp::LoopMode::Loop);
  EXPECT_EQ(puff.updateTime, 20.0f);
  ASSERT_EQ(puff.types.size(), 1u);
  const pp::ParticleTypeDef& t = puff.types[0];
  // Atlas numbers count from zero in the order of the image lines, so 1 means Sparks.png.
  EXPECT_EQ(t.atlas, 1);
  EXPECT_THAT(t.frame, ElementsAre(0.0f, 0.0f, 0.5f, 0.25f));
  EXPECT_EQ(t.blend, pp::BlendMode::Additive);
  EXPECT_EQ(t.rate, 12.5f);
  EXPECT_EQ(t.life, 800.0f);
  EXPECT_EQ(t.maxParticles, 40u);
  EXPECT_EQ(t.speed, 60.0f);
  EXPECT_EQ(t.speedSpread, 10.0f);
  EXPECT_EQ(t.angle, -90.0f);
  EXPECT_EQ(t.angleSpread, 30.0f);
  EXPECT_THAT(t.colourStart, ElementsAre(255, 240, 200, 255));
  EXPECT_THAT(t.colourEnd, ElementsAre(255, 255, 255, 0));
  EXPECT_EQ(t.sizeStart, 8.0f);
  EXPECT_EQ(t.sizeEnd, 24.0f);
  EXPECT_EQ(t.spinStart, 45.0f);
  EXPECT_EQ(t.spinEnd, 45.0f) << "one value holds over life";

  ASSERT_EQ(file.root.folders.size(), 1u);
  const pp::FolderDef& stove = file.root.folders[0];
  EXPECT_EQ(stove.name, "Stove");
  ASSERT_EQ(stove.emitters.size(), 2u);
  EXPECT_EQ(stove.emitters[0].name, "Flame");
  EXPECT_EQ(stove.emitters[0].types.size(), 1u);
  EXPECT_EQ(stove.emitters[1].name, "Glow") << "after the inner folder's end";
  ASSERT_EQ(stove.folders.size(), 1u);
  EXPECT_EQ(stove.folders[0].emitters[0].name, "Small");
}

// Equal bytes alone would not reveal a value the writer leaves out, since both runs would lack it.
// So a name two folders deep and one colour value are also read from the tree that came back.
TEST(ParticleDescription, WrittenFilesReadBack)
{
  pp::FileData file, back;
  std::string error;
  ASSERT_TRUE(Tools::ParseParticleDescription(kDescription, file, error)) << error;
  const std::vector<uint8_t> bytes = Tools::MakeParticleFile(file);
  ASSERT_TRUE(pp::ParseParticleFile(bytes.data(), bytes.size(), back, error)) << error;
  EXPECT_EQ(Tools::MakeParticleFile(back), bytes);
  EXPECT_EQ(back.root.folders[0].folders[0].emitters[0].name, "Small");
  EXPECT_EQ(back.root.emitters[0].types[0].colourStart[1], 240);
}

TEST(ParticleDescription, RefusesMistakesWithTheirLine)
{
  struct Case {
    const char* text;
    const char* message;
  };
  // Each message is searched for as a part of the error, so a case may leave out the line number.
  // 1e99 is beyond the range of a float, and 256 is one more than a colour byte holds. With two
  // folders open, a single end closes Burners and leaves Stove open. Equal intervals are refused
  // too, as the first must be strictly smaller.
  const Case cases[] = {
      {"seed 1", "line 1: seed outside an emitter"},
      {"emitter A\nrate 3", "line 2: rate outside a particle type"},
      {"emitter A\ntype\nrate fast", "line 3: rate needs a number"},
      {"emitter A\ntype\nrate 1e99", "line 3: rate needs a number"},
      {"emitter A\ntype\ncolour 1 2 3", "colour needs four or eight"},
      {"emitter A\ntype\ncolour 1 2 3 256", "colour needs four or eight"},
      {"emitter A\ntype\nmax -1", "max needs a whole number"},
      {"emitter A\nloop twice", "loop needs once or loop"},
      {"emitter A\ntype\nblend multiply", "blend needs normal or additive"},
      {"end", "line 1: end without a folder"},
      {"folder Stove\nfolder Burners\nend", "folder \"Stove\" has no end"},
      {"wobble 3", "unknown statement wobble"},
      {"emitter A\ntype\natlas 0", "uses atlas 0 of 0"},
      {"emitter A\nemitter A", "two emitters named \"A\""},
      {"emitter A\nintervals 5 5", "interval 1 < interval 2"},
  };
  for (const Case& c : cases) {
    pp::FileData file;
    std::string error;
    EXPECT_FALSE(Tools::ParseParticleDescription(c.text, file, error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " gave: " << error;
  }
}

TEST(ParticleDescription, SrtoolBuildsAFileTheLibraryOpens)
{
  const std::string dir = MakeTestDir("SrtoolParticles");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before srtool reads it.
  std::ofstream(dir + "/effects.txt") << kDescription;
  ASSERT_EQ(RunSrtool("particles " + dir + "/effects.txt " + dir + "/Effects.ptc"), 0);

  std::ifstream in(dir + "/Effects.ptc", std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const int file = pp::Magic_OpenFileInMemory(bytes.data(), bytes.size());
  ASSERT_NE(file, 0);
  // Small is loaded by its bare name below, so its folder has to be made current first.
  ASSERT_TRUE(pp::Magic_SetCurrentFolder(file, "Stove/Burners"));
  const int small = pp::Magic_LoadEmitter(file, "Small");
  EXPECT_NE(small, 0);
  pp::Magic_UnloadEmitter(small);
  pp::Magic_CloseFile(file);

  std::ofstream(dir + "/bad.txt") << "emitter A\ntype\nrate fast\n";
  // The exit status tells the failures apart: 1 for a bad description or an unreadable input, 2
  // when the output argument is left off.
  EXPECT_EQ(RunSrtool("particles " + dir + "/bad.txt " + dir + "/Bad.ptc"), 1);
  EXPECT_EQ(RunSrtool("particles " + dir + "/missing.txt " + dir + "/Bad.ptc"), 1);
  EXPECT_EQ(RunSrtool("particles " + dir + "/effects.txt"), 2);
}

} // namespace
