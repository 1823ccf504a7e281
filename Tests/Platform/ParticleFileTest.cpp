/*
 * Builds particle files in memory, writes them to bytes and opens them through the handle-based
 * Magic_ calls, then checks navigation, atlas numbering and what is refused. An open file carries
 * a current folder that decides which emitters can be loaded by name, so the order of the folder
 * calls matters. Loaded emitters are handles of their own that stay valid after the file is closed
 * and need their own unload. Failure shows as a 0 handle, a null name or false.
 */
#include "Tests/Platform/ParticleTestFiles.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace ParticleTest;
using ::testing::ElementsAre;

// Copies the one emitter of LineFile and changes the name alone, so the result still passes
// validation. Siblings need different names, since a file with the same emitter name twice is
// refused.
pp::EmitterDef Named(const std::string& name)
{
  pp::EmitterDef emitter = LineFile().root.emitters[0];
  emitter.name = name;
  return emitter;
}

// Root: emitters A and B, folder Fire with emitter Spark and folder Deep
// with emitter Ember.
pp::FileData TreeFile()
{
  pp::FileData file = LineFile();
  file.root.emitters = {Named("A"), Named("B")};
  pp::FolderDef deep{"Deep", {Named("Ember")}, {}};
  file.root.folders.push_back({"Fire", {Named("Spark")}, {deep}});
  return file;
}

// Walks a file the way its users load it: depth first from the root.
void LoadFolder(int file, const char* folder, std::vector<std::string>& loaded)
{
  // A failed ASSERT returns from this call only; a calling LoadFolder goes on with its own loop.
  ASSERT_TRUE(pp::Magic_SetCurrentFolder(file, folder));
  // Each level of the recursion has its own FindData, so the search of a parent folder survives
  // the searches inside its subfolders.
  pp::FindData find;
  for (const char* name = pp::Magic_FindFirst(file, &find, pp::kFindEmitters | pp::kFindFolders); name;
       name = pp::Magic_FindNext(file, &find)) {
    if (find.type == pp::kFoundEmitter) {
      const int emitter = pp::Magic_LoadEmitter(file, name);
      ASSERT_NE(emitter, 0) << name;
      // The name is copied into a std::string before the unload on the next line, after which the
      // emitter no longer has one.
      loaded.push_back(pp::Magic_GetEmitterName(emitter));
      pp::Magic_UnloadEmitter(emitter);
    } else {
      LoadFolder(file, name, loaded);
    }
  }
  // Goes back to the parent, because the caller's loop still loads emitters by names that are
  // looked up in the current folder. At the root this succeeds and stays there.
  ASSERT_TRUE(pp::Magic_SetCurrentFolder(file, ".."));
}

TEST(ParticleFile, FoldersAndEmittersAreWalkedDepthFirst)
{
  const int file = Open(TreeFile());
  ASSERT_NE(file, 0);
  std::vector<std::string> loaded;
  // Starts away from the root on purpose: the walk can find A and B first only if the empty folder
  // name leads back to the root.
  ASSERT_TRUE(pp::Magic_SetCurrentFolder(file, "Fire"));
  LoadFolder(file, "", loaded);
  EXPECT_THAT(loaded, ElementsAre("A", "B", "Spark", "Ember"));
  EXPECT_TRUE(pp::Magic_SetCurrentFolder(file, "..")) << "the root is its own parent";

  // The walk has ended at the root, which also holds A and B; the folder filter has to skip them.
  pp::FindData find;
  EXPECT_STREQ(pp::Magic_FindFirst(file, &find, pp::kFindFolders), "Fire");
  EXPECT_EQ(find.type, pp::kFoundFolder);
  EXPECT_EQ(pp::Magic_FindNext(file, &find), nullptr);
  EXPECT_EQ(pp::Magic_FindNext(file, &find), nullptr) << "stays at the end";

  EXPECT_EQ(pp::Magic_LoadEmitter(file, "Spark"), 0) << "not in the current folder";
  EXPECT_FALSE(pp::Magic_SetCurrentFolder(file, "Fire/Nope"));
  EXPECT_TRUE(pp::Magic_SetCurrentFolder(file, "Fire/Deep"));
  // Loaded before the file is closed and kept, to show below that it still answers by name
  // afterwards.
  const int ember = pp::Magic_LoadEmitter(file, "Ember");
  EXPECT_NE(ember, 0);
  EXPECT_EQ(pp::Magic_LoadEmitter(file, "ember"), 0) << "names are exact";

  pp::Magic_CloseFile(file);
  EXPECT_STREQ(pp::Magic_GetEmitterName(ember), "Ember") << "emitters outlive their file";
  // The search had already reached its end, and closing its file must not revive it.
  EXPECT_EQ(pp::Magic_FindNext(file, &find), nullptr);
  pp::Magic_UnloadEmitter(ember);
}

TEST(ParticleFile, StaticAtlasesAreNumberedOverOpenFiles)
{
  pp::FileData two = LineFile();
  two.atlases = {{"a.png", "Effects"}, {"b.png", ""}};
  pp::FileData three = LineFile();
  three.atlases = {{"c.png", ""}, {"d.png", ""}, {"e.png", ""}};
  // Index 1 within its own file, so the number seen when drawing is 2 + 1 = 3 while the first file
  // with its two atlases is open, and 1 once that is closed.
  three.root.emitters[0].types[0].atlas = 1;

  const int first = Open(two), second = Open(three);
  ASSERT_EQ(pp::Magic_GetStaticAtlasCount(first), 2);
  pp::StaticAtlas atlas;
  ASSERT_TRUE(pp::Magic_GetStaticAtlas(first, 0, &atlas));
  EXPECT_STREQ(atlas.file, "a.png");
  EXPECT_STREQ(atlas.path, "Effects");
  ASSERT_TRUE(pp::Magic_GetStaticAtlas(first, 1, &atlas));
  EXPECT_STREQ(atlas.path, "");
  EXPECT_FALSE(pp::Magic_GetStaticAtlas(first, 2, &atlas));
  EXPECT_FALSE(pp::Magic_GetStaticAtlas(first, -1, &atlas));

  const int emitter = pp::Magic_LoadEmitter(second, "Line");
  pp::Magic_EmitterToInterval1(emitter);
  pp::Magic_SetInterpolationMode(emitter, true);
  // Ten milliseconds are enough for the birth due at time 0; without a living particle there would
  // be no batch and no texture state to read.
  pp::Magic_Update(emitter, 10.0);
  // Prepares the arrays anew at each call, so that a change in the open files shows in the number.
  // GetVertices has to step to a batch before its render states can be read. The state starts at
  // -1, so reading no state at all cannot pass for a texture number.
  auto texture = [&] {
    pp::RenderingInfo info;
    const int arrays = pp::Magic_PrepareRenderArrays(emitter, &info);
    pp::RenderBatch batch;
    pp::RenderState state{-1, -1};
    EXPECT_EQ(pp::Magic_GetVertices(arrays, &batch), pp::kIteratorMore);
    while (pp::Magic_GetNextRenderState(arrays, &state) == pp::kIteratorMore && state.kind != pp::kStateTexture) {
    }
    return state.value;
  };
  EXPECT_EQ(texture(), 3) << "after the first file's two";
  pp::Magic_CloseFile(first);
  EXPECT_EQ(texture(), 1);
  pp::Magic_UnloadEmitter(emitter);
  pp::Magic_CloseFile(second);
}

TEST(ParticleFile, DamagedFilesAreRefused)
{
  const std::vector<uint8_t> good = Tools::MakeParticleFile(TreeFile());
  // Tries each shorter length, 0 included. The buffer behind the pointer still holds the whole
  // file, so the reader has to go by the size it is given.
  for (size_t size = 0; size < good.size(); ++size)
    ASSERT_EQ(pp::Magic_OpenFileInMemory(good.data(), size), 0) << "cut to " << size << " bytes";
  EXPECT_EQ(pp::Magic_OpenFileInMemory(nullptr, 100), 0);

  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  // Damage done to the finished bytes, for faults that a FileData cannot express.
  const Case byteCases[] = {
      {"wrong magic", [](std::vector<uint8_t>& b) { b[0] = 'X'; }},
      {"other version", [](std::vector<uint8_t>& b) { b[4] = 2; }},
      {"trailing data", [](std::vector<uint8_t>& b) { b.push_back(0); }},
  };
  for (const Case& c : byteCases) {
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    EXPECT_EQ(pp::Magic_OpenFileInMemory(bytes.data(), bytes.size()), 0) << c.what;
  }

  struct ContentCase {
    const char* what;
    std::function<void(pp::FileData&)> damage;
  };
  // Damage done before writing, so the writer must put out bad content as it stands for the reader
  // to refuse it. LineFile has one atlas, hence index 1 is the first out of range, and its
  // interval1 is 0, so an interval2 of 0 shows that an interval without length is refused too.
  const ContentCase contentCases[] = {
      {"atlas out of range", [](pp::FileData& f) { f.root.emitters[0].types[0].atlas = 1; }},
      {"intervals reversed", [](pp::FileData& f) { f.root.emitters[0].interval2 = 0.0f; }},
      {"negative interval", [](pp::FileData& f) { f.root.emitters[0].interval1 = -1.0f; }},
      {"no update time", [](pp::FileData& f) { f.root.emitters[0].updateTime = 0.0f; }},
      {"not a number", [](pp::FileData& f) { f.root.emitters[0].types[0].speed = std::nanf(""); }},
      {"infinite rate", [](pp::FileData& f) { f.root.emitters[0].types[0].rate = INFINITY; }},
      {"no life", [](pp::FileData& f) { f.root.emitters[0].types[0].life = 0.0f; }},
      {"no particle limit", [](pp::FileData& f) { f.root.emitters[0].types[0].maxParticles = 0; }},
      {"particle limit too high",
       [](pp::FileData& f) { f.root.emitters[0].types[0].maxParticles = pp::kMaxParticlesPerType + 1; }},
      {"unknown blend", [](pp::FileData& f) { f.root.emitters[0].types[0].blend = pp::BlendMode(2); }},
      {"unknown loop mode", [](pp::FileData& f) { f.root.emitters[0].loop = pp::LoopMode(2); }},
      {"same emitter name twice", [](pp::FileData& f) { f.root.emitters.push_back(f.root.emitters[0]); }},
      {"slash in a name", [](pp::FileData& f) { f.root.emitters[0].name = "a/b"; }},
      {"empty name", [](pp::FileData& f) { f.root.emitters[0].name = ""; }},
      {"folder named ..", [](pp::FileData& f) { f.root.folders.push_back({"..", {}, {}}); }},
      {"named root", [](pp::FileData& f) { f.root.name = "Root"; }},
      {"atlas without a file", [](pp::FileData& f) { f.atlases[0].file = ""; }},
      {"folders too deep",
       [](pp::FileData& f) {
         // One folder wrapped kMaxFolderDepth times gives kMaxFolderDepth + 1 nested levels below
         // the root: a limit of 2 would give F/F/F.
         pp::FolderDef folder{"F", {}, {}};
         for (int i = 0; i < pp::kMaxFolderDepth; ++i)
           folder = pp::FolderDef{"F", {}, {folder}};
         f.root.folders.push_back(folder);
       }},
  };
  for (const ContentCase& c : contentCases) {
    // A fresh file for each case, so that one fault alone causes the refusal.
    pp::FileData file = LineFile();
    c.damage(file);
    // The validator and the reader are checked side by side, as both have to reject the same
    // content.
    EXPECT_FALSE(pp::ValidateParticleFile(file).empty()) << c.what;
    EXPECT_EQ(Open(file), 0) << c.what;
  }
}

TEST(ParticleFile, UnknownHandlesAnswerNothing)
{
  // Not 0, so the calls have to look the handle up and miss instead of stopping at a test for
  // zero.
  const int none = 1 << 30;
  pp::FindData find;
  pp::StaticAtlas atlas;
  pp::Event event;
  pp::RenderingInfo info;
  pp::RenderArrayData data;
  pp::RenderBatch batch;
  pp::RenderState state;
  EXPECT_FALSE(pp::Magic_SetCurrentFolder(none, ""));
  EXPECT_EQ(pp::Magic_FindFirst(none, &find, 3), nullptr);
  EXPECT_EQ(pp::Magic_LoadEmitter(none, "Line"), 0);
  EXPECT_EQ(pp::Magic_GetStaticAtlasCount(none), 0);
  EXPECT_FALSE(pp::Magic_GetStaticAtlas(none, 0, &atlas));
  EXPECT_EQ(pp::Magic_DuplicateEmitter(none), 0);
  EXPECT_EQ(pp::Magic_GetEmitterName(none), nullptr);
  EXPECT_FALSE(pp::Magic_Update(none, 10.0));
  EXPECT_EQ(pp::Magic_GetNextEvent(none, &event), pp::kIteratorDone);
  EXPECT_FALSE(pp::Magic_InInterval(none));
  EXPECT_EQ(pp::Magic_PrepareRenderArrays(none, &info), 0);
  EXPECT_FALSE(pp::Magic_GetRenderArrayData(none, 0, &data));
  EXPECT_EQ(pp::Magic_GetVertices(none, &batch), pp::kIteratorDone);
  EXPECT_EQ(pp::Magic_GetNextRenderState(none, &state), pp::kIteratorDone);
  // These return nothing to compare; the check is that they come back.
  pp::Magic_Stop(none);
  pp::Magic_UnloadEmitter(none);
  pp::Magic_CloseFile(none);
}

} // namespace
