/*
 * Checks how request counts of resources rise and fall, when a load or unload follows, and how
 * lists, layout objects and language fonts take part. CountedResource is an asset whose load only
 * sets a flag; Add registers it with the real resource manager, so the counting functions and the
 * asynchronous loader run as they do elsewhere. Requests and releases change counts first, and a
 * separate pass (LoadRequestedResourcesNow, QueueRequestedResources or UnloadUnused) usually acts
 * on them, which is why the tests call these in between.
 */
#include <future>
#include <thread>

#include "Framework/Core/Assets/ulAsyncLoader.h"
#include "Framework/Layout/ulAnimSpriteObject.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulGraphObject.h"
#include "Framework/Layout/ulImageSource.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Text/ulResourceFont.h"
#include "Src/Game/ovResourceCounts.h"
#include "Tests/Ovenfly/GameDataTestSupport.h"
#include "ZarN/ZLanguage.h"

namespace {

using namespace Ovenfly;
using Ulmara::CResourceBase;

// Loads nothing; a list when given members. Its load can be held until a
// future is ready.
class CountedResource : public CResourceBase {
public:
  // The members become the dependencies, and a non-empty list is what makes HasDependencies true,
  // so the same class serves as leaf and as list.
  CountedResource(Ulmara::CResourceManager* manager, std::vector<CResourceBase*> members = {})
      : CResourceBase("counted", manager)
  {
    m_dependencies = std::move(members);
  }
  // Unloading happens here because virtual calls made during this destructor still reach this
  // class's Release; from a base destructor they no longer would.
  ~CountedResource() override { Unload(); }
  void Release() override { loaded = false; }
  // Leaves the flag alone: a resource counts as loaded only after Commit, so one the loader has
  // finished but the game thread has not committed still reports false.
  void Load() override
  {
    if (hold.valid())
      hold.wait();
  }
  void Commit() override { loaded = true; }
  bool IsLoaded() const override { return loaded; }
  Ulmara::CResourceParams* GetParams() override { return &params; }
  bool HasDependencies() const override { return !m_dependencies.empty(); }

  bool loaded = false;
  // A default-made future is not valid, so Load waits only in a test that sets one.
  std::shared_future<void> hold;
  Ulmara::CResourceParams params;
};

class ResourceCounts : public GameDataTest {
protected:
  void TearDown() override
  {
    ResetLanguageFonts();
    GameDataTest::TearDown();
  }
  Ulmara::CResourceManager* Manager() { return Ulmara::CResourceManager::GetInstance(); }
  // The manager receives the new resource; tests keep the returned pointer just to look at it and
  // do not delete it.
  CountedResource* Add(const char* name, std::vector<CResourceBase*> members = {})
  {
    auto* resource = new CountedResource(Manager(), std::move(members));
    Manager()->AddResource(name, resource);
    return resource;
  }
  // The fonts are registered first, since FindLanguageFonts can only pick up names the manager
  // already knows.
  void AddLanguageFonts()
  {
    Add("Font:GUI.Fonts.DFKai_[jp]");
    Add("Font:GUI.Fonts.HANBatangB_[ko]");
    Add("Font:GUI.Fonts.simkai_[zh-Hans]");
    Add("Font:GUI.Fonts.Yuanti_[zh-Hant]");
    FindLanguageFonts();
  }
};

TEST_F(ResourceCounts, TheLastReleaseCancelsAndTheUnloadPassDrops)
{
  CountedResource* texture = Add("Texture:Kitchen.Oven");
  RequestResource(texture);
  RequestResource(texture);
  LoadRequestedResourcesNow();
  ASSERT_TRUE(texture->loaded);
  ReleaseResource(texture);
  EXPECT_EQ(texture->m_iRequestCount, 1);
  // One request is left, so this pass must keep the texture; the same call after the second
  // release drops it.
  Manager()->UnloadUnused();
  EXPECT_TRUE(texture->loaded);
  ReleaseResource(texture);
  Manager()->UnloadUnused();
  EXPECT_FALSE(texture->loaded);

  // A queued load leaves the queue with its last request.
  std::promise<void> open;
  CountedResource* first = Add("Texture:A");
  // Holds the loader inside the first load, so that the second resource is still waiting while its
  // requests are released. Without it the loader could finish both before the check.
  first->hold = open.get_future().share();
  CountedResource* second = Add("Texture:B");
  RequestResource(first);
  RequestResource(second);
  RequestResource(second);
  QueueRequestedResources();
  EXPECT_FALSE(IsResourceLoaderIdle());
  Ulmara::CAsyncLoader* loader = Manager()->GetAsyncLoader();
  // Goes from two requests to one, which must not cancel the load; only the next release, down to
  // zero, takes it off the queue.
  ReleaseResource(second);
  EXPECT_TRUE(loader->IsQueued(second) || second->loaded);
  ReleaseResource(second);
  EXPECT_FALSE(loader->IsQueued(second));
  // Lets the first load return. It has to come before the loop, which would otherwise never see
  // the loader idle.
  open.set_value();
  // The loader stays busy until the game thread commits what it loaded.
  while (!loader->IsIdle()) {
    loader->ProcessLoaded();
    std::this_thread::yield();
  }
  EXPECT_TRUE(first->loaded);
  EXPECT_FALSE(second->loaded);
  loader->ClearDone();
  Manager()->ClearAsyncPending();
  EXPECT_TRUE(IsResourceLoaderIdle());
}

TEST_F(ResourceCounts, WalksCountLeavesOrLists)
{
  CountedResource* texture = Add("Texture:Plain");
  CountedResource* shared = Add("Texture:Shared");
  // A leaf with this flag is passed over by the leaf walks, so its count stays 0 throughout.
  shared->m_bLoadExplicitly = true;
  CountedResource* inner = Add("List:Inner", {texture, shared});
  // The texture can be reached twice from here, once through inner and once directly.
  CountedResource* outer = Add("List:Outer", {inner, texture});

  // A plain texture is no list, so the container walk has nothing to count.
  RequestResourceContainers(texture);
  EXPECT_EQ(texture->m_iRequestCount, 0);
  RequestResourceLeaves(inner);
  EXPECT_EQ(texture->m_iRequestCount, 1);
  EXPECT_EQ(shared->m_iRequestCount, 0);
  EXPECT_EQ(inner->m_iRequestCount, 0);

  // Counts the outer list and the nested one, but not the leaves: the texture keeps the 1 it got
  // from the leaf walk.
  RequestResourceContainers(outer);
  EXPECT_EQ(outer->m_iRequestCount, 1);
  EXPECT_EQ(inner->m_iRequestCount, 1);
  EXPECT_EQ(texture->m_iRequestCount, 1);

  // Both paths count: 1 from before plus 2 makes 3. Releasing outer takes 2 off again and
  // releasing inner the last one.
  RequestResourceLeaves(outer);
  EXPECT_EQ(texture->m_iRequestCount, 3);
  ReleaseResourceLeaves(outer);
  ReleaseResourceLeaves(inner);
  EXPECT_EQ(texture->m_iRequestCount, 0);
  EXPECT_EQ(shared->m_iRequestCount, 0);
  ReleaseResourceContainers(outer);
  EXPECT_EQ(outer->m_iRequestCount, 0);
  EXPECT_EQ(inner->m_iRequestCount, 0);
  // Below zero is allowed and stays cancelled.
  ReleaseResource(texture);
  EXPECT_EQ(texture->m_iRequestCount, -1);
}

TEST_F(ResourceCounts, ObjectResourcesByKind)
{
  CountedResource* effectFile = Add("Effect:Sparks");
  Ulmara::Layout::CEffectObject effect(nullptr);
  effect.m_pAsset->SetValue(effectFile);
  Ulmara::Layout::CGraphObject graph(nullptr);
  graph.m_pAsset->SetValue(effectFile);

  EXPECT_EQ(GetObjectResource(&effect), effectFile);
  // The graph holds the same asset as the effect but reports no resource, so releasing through it,
  // even with force, leaves the count at 1.
  EXPECT_EQ(GetObjectResource(&graph), nullptr);
  // The count is already 0 and must stay there instead of going to -1.
  ReleaseObjectResource(&effect, false, false);
  EXPECT_EQ(effectFile->m_iRequestCount, 0);
  RequestResource(effectFile);
  ReleaseObjectResource(&graph, false, true);
  EXPECT_EQ(effectFile->m_iRequestCount, 1);
  ReleaseObjectResource(&effect, false, false);
  EXPECT_EQ(effectFile->m_iRequestCount, 0);
}

TEST_F(ResourceCounts, AnimatedSpritesCountTheirAnimationAndScenesGiveUpTheirLayoutWhileLoaded)
{
  CountedResource* anim = Add("TexAnim:Flame");
  CountedResource* panel = Add("Layout2D:Panel", {Add("Texture:Frame")});
  Ulmara::Layout::CAnimSpriteObject sprite(nullptr);
  sprite.m_pAsset->SetValue(anim);
  Ulmara::Layout::CSceneObject scene(nullptr);
  scene.m_pAsset->SetValue(panel);
  EXPECT_EQ(GetObjectResource(&sprite), anim);
  EXPECT_EQ(GetObjectResource(&scene), panel);

  // The animation's count never goes below 0.
  ReleaseObjectResource(&sprite, false, true);
  EXPECT_EQ(anim->m_iRequestCount, 0);
  RequestResource(anim);
  ReleaseObjectResource(&sprite, false, true);
  EXPECT_EQ(anim->m_iRequestCount, 0);

  // The layout: not while it is not loaded, then whatever its count says.
  ReleaseObjectResource(&scene, false, false);
  EXPECT_EQ(panel->m_iRequestCount, 0);
  // Set by hand, without a load pass, because the release of a scene's layout depends on this
  // flag.
  panel->loaded = true;
  CResourceBase* frame = panel->m_dependencies[0];
  // Request and release both pass their flags as true, and the panel and its frame are expected
  // back at 0 together.
  RequestResource(panel, true, true);
  ReleaseObjectResource(&scene, true, true);
  EXPECT_EQ(panel->m_iRequestCount, 0);
  EXPECT_EQ(frame->m_iRequestCount, 0);
  // Unlike the animation, a loaded layout is released below zero: 0 becomes -1.
  ReleaseObjectResource(&scene, false, false);
  EXPECT_EQ(panel->m_iRequestCount, -1);
  // Takes back the flag set by hand, so the panel does not go into the teardown marked as loaded.
  panel->loaded = false;
}

TEST_F(ResourceCounts, SpritesGiveTheirImageAndTextsTheirFontASharedOneOnlyWithForce)
{
  CountedResource* picture = Add("Texture:Badge");
  Ulmara::Layout::CSpriteObject sprite(nullptr);
  EXPECT_EQ(GetObjectResource(&sprite), nullptr); // no image source
  sprite.SetImageSource(new Ulmara::Layout::ImageFromTexture(picture));
  EXPECT_EQ(GetObjectResource(&sprite), picture);
  RequestResource(picture);
  RequestResource(picture);
  ReleaseObjectResource(&sprite, false, false);
  EXPECT_EQ(picture->m_iRequestCount, 1);

  auto* font = new Ulmara::CResourceFont("Fonts/Sans.fnt", "Fonts/", 0, Ulmara::CResourceFont::Params{}, nullptr,
                                         nullptr, nullptr, Manager());
  Manager()->AddResource("Font:Sans", font);
  Ulmara::Layout::CTextObject text(nullptr);
  text.m_pAsset->SetValue(font);
  // The text is updated once after its asset is set, before its font is asked for.
  text.Update();
  ASSERT_EQ(GetObjectResource(&text), font);
  RequestResource(font);
  font->m_bLoadExplicitly = true; // shared
  ReleaseObjectResource(&text, false, false);
  EXPECT_EQ(font->m_iRequestCount, 1);
  ReleaseObjectResource(&text, false, true);
  EXPECT_EQ(font->m_iRequestCount, 0);
  // No longer shared, the font is released without force: 1 becomes 0.
  font->m_bLoadExplicitly = false;
  RequestResource(font);
  ReleaseObjectResource(&text, false, false);
  EXPECT_EQ(font->m_iRequestCount, 0);
}

TEST_F(ResourceCounts, FontsOfOtherLanguagesAreParkedForTheLoadPass)
{
  Make(false);
  data->language = Zarn::LANG_FR;
  AddLanguageFonts();
  CResourceBase* japanese = GetLanguageFont(FONT_JP);
  ASSERT_NE(japanese, nullptr);
  // In French the load pass sets these requests aside: the count falls from 3 to 0 and nothing is
  // loaded.
  for (int i = 0; i < 3; ++i)
    RequestResource(japanese);
  LoadRequestedResourcesNow();
  EXPECT_FALSE(japanese->IsLoaded());
  EXPECT_EQ(japanese->m_iRequestCount, 0);
  // The releases are taken from the requests set aside, so the count stays at 0 instead of ending
  // at -3.
  for (int i = 0; i < 3; ++i)
    ReleaseResource(japanese);
  EXPECT_EQ(japanese->m_iRequestCount, 0);

  // In Japanese the font is kept and loaded.
  data->language = Zarn::LANG_JP;
  RequestResource(japanese);
  LoadRequestedResourcesNow();
  EXPECT_TRUE(japanese->IsLoaded());
  EXPECT_EQ(japanese->m_iRequestCount, 1);
}

TEST_F(ResourceCounts, SelectingALanguageMovesTheExtraRequest)
{
  Make(false);
  AddLanguageFonts();
  CResourceBase* japanese = GetLanguageFont(FONT_JP);
  CResourceBase* korean = GetLanguageFont(FONT_KO);
  data->language = Zarn::LANG_JP;
  // Selecting requests the font and loads it at once; no load pass is run here.
  SelectLanguageFont(Zarn::LANG_JP);
  EXPECT_EQ(japanese->m_iRequestCount, 1);
  EXPECT_TRUE(japanese->IsLoaded());

  data->language = Zarn::LANG_KO;
  SelectLanguageFont(Zarn::LANG_KO);
  // After a switch from one extra font to another the pending requests are flushed before the
  // counts are checked: Japanese goes from 1 to 0 and Korean from 0 to 1.
  FlushPendingFontRequests();
  EXPECT_EQ(japanese->m_iRequestCount, 0);
  EXPECT_FALSE(japanese->IsLoaded());
  EXPECT_EQ(korean->m_iRequestCount, 1);
  EXPECT_TRUE(korean->IsLoaded());

  // A language without an extra font drops it.
  data->language = Zarn::LANG_FR;
  // No flush is needed here: with no new font to request, the Korean one is released and unloaded
  // by the selection itself.
  SelectLanguageFont(Zarn::LANG_FR);
  EXPECT_EQ(korean->m_iRequestCount, 0);
  EXPECT_FALSE(korean->IsLoaded());
}

} // namespace
