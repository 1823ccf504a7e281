/*
 * Exercises scene objects, which show another layout resource inside their own layout. A scene
 * object starts out deferred: load and unload notices that arrive then are only remembered, and
 * ApplyReplacements ends the deferral and builds a private copy of the resource's layout with the
 * scene object as its host. After that, the resource's load and unload act on the copy at once.
 * Some tests make a scene object by hand and commit it themselves, while others load a layout file
 * whose commit does the same. The rest cover cloning, scripts, ticking, drawing, layouts that
 * contain themselves and loading on another thread.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Assets/ulAsyncLoader.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulLayoutHelper.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulUserObject.h"
#include "Tests/Framework/LayoutFileSupport.h"
#include "Tests/Framework/LuaTestSupport.h"
#include "Tools/LayoutWriter.h"
#include "ZarN/ZTransform.h"

namespace {

using namespace Ulmara;
using namespace Ulmara::Layout;
using Tools::SLayoutFile;
using Tools::SLayoutObject;

// Counts ticks and remembers the world matrix it was drawn under.
struct RecordingDelegate : CUserObject::Delegate {
  void OnTick(CUserObject::STickParams* params) override { ticked += params->dt; }
  void Render() override
  {
    ++drawn;
    // The matrix is copied during the draw because the renderer puts the previous one back
    // afterwards.
    world = Zarn::Render::g_Transform.world.matrix;
  }
  float ticked = 0.0f;
  int drawn = 0;
  Zarn::M4 world;
};

// "Layout2D:Inner" (loaded) holds a user object "U" at offset (0.25, 0) of
// size 0.5 and a unit user object "V"; "Layout2D:Other" (not loaded) holds
// one container.
class LayoutScenes : public LayoutFileTest {
protected:
  void SetUp() override
  {
    LayoutFileTest::SetUp();
    SLayoutObject user = Object("U", {{"Offset", "Vector2", "0.25;0"}, {"Size", "Vector2", "0.5;0.5"}});
    user.type = "UserObject";
    SLayoutObject unit = Object("V");
    unit.type = "UserObject";
    SLayoutFile inner;
    // The order matters: tests reach "U" as object 0, both in the resource's layout and in the
    // nested copies.
    inner.xmlObjects = {user, unit};
    innerResource = Register("Inner", inner);
    innerResource->BeginLoad();
    innerResource->EndLoad();
    SLayoutFile other;
    other.xmlObjects = {Object("Alone")};
    // Only registered, not loaded, so tests can bind to it first and watch what its later load
    // does.
    otherResource = Register("Other", other);
  }

  static SLayoutObject SceneRecord(const char* name, const std::string& asset,
                                   std::vector<Tools::SLayoutProperty> properties = {})
  {
    return KindObject("Layout2D", OBJECT_LAYOUT2D, name, Tools::AssetRecord(asset), std::move(properties));
  }

  // A scene object made by hand, bound to the resource and still deferred.
  std::unique_ptr<CSceneObject> Deferred(CResourceBase* asset)
  {
    auto scene = std::make_unique<CSceneObject>(&context);
    scene->m_pAsset->SetValue(asset);
    // Update is what makes the object follow the asset just set. The object stays deferred until a
    // test calls ApplyReplacements.
    scene->Update();
    return scene;
  }

  // Gives null both when there is no nested layout and when its first object is of another class,
  // so callers need just one check.
  CUserObject* NestedUser(const CSceneObject& scene)
  {
    return scene.GetLayout() ? dynamic_cast<CUserObject*>(scene.GetLayout()->GetObject(0)) : nullptr;
  }

  CResourceLayout2D* innerResource = nullptr;
  CResourceLayout2D* otherResource = nullptr;
};

TEST_F(LayoutScenes, TheNestedLayoutWaitsForTheCommitAndIsAPrivateCopy)
{
  std::unique_ptr<CSceneObject> scene = Deferred(innerResource);
  EXPECT_TRUE(scene->IsDeferred());
  EXPECT_EQ(scene->GetLayout(), nullptr);
  // The notice is remembered but builds nothing yet, because the object is still deferred.
  scene->OnLoadEnd(innerResource);
  EXPECT_EQ(scene->GetLayout(), nullptr);

  scene->ApplyReplacements(); // what the owning layout's commit does
  EXPECT_FALSE(scene->IsDeferred());
  CLayout2D* nested = scene->GetLayout();
  ASSERT_NE(nested, nullptr);
  // The copy shares neither the document nor its objects with the resource, so changes made in one
  // scene don't show up in another or in the resource.
  EXPECT_NE(nested, innerResource->GetLayout());
  EXPECT_EQ(nested->GetObjectCount(), 2);
  EXPECT_NE(nested->GetObject(0), innerResource->GetLayout()->GetObject(0));
  // Only the copy knows a host. Making the scene object the parent of the copy's root is what lets
  // paths and placement continue from the outer layout into the nested one.
  EXPECT_EQ(nested->m_pHost, scene.get());
  EXPECT_EQ(nested->GetRoot()->GetParent(), scene.get());
  EXPECT_EQ(innerResource->GetLayout()->m_pHost, nullptr);

  // Live: the resource's unload and load drop and rebuild it at once.
  innerResource->Unload();
  EXPECT_EQ(scene->GetLayout(), nullptr);
  innerResource->BeginLoad();
  innerResource->EndLoad();
  ASSERT_NE(scene->GetLayout(), nullptr);
  // Another "Asset" is followed at the next refresh; one not loaded leaves none.
  scene->m_pAsset->SetValue(otherResource);
  // The refresh moves the binding to "Other", which isn't loaded, so the copy of "Inner" goes and
  // nothing takes its place until the load below.
  scene->RefreshLayoutResource();
  EXPECT_EQ(scene->GetLayout(), nullptr);
  otherResource->BeginLoad();
  otherResource->EndLoad();
  ASSERT_NE(scene->GetLayout(), nullptr);
  EXPECT_NE(scene->GetLayout()->FindObject("root/Alone"), nullptr);
  scene->m_pAsset->SetValue(nullptr);
  // Clearing the asset removes the binding as well as the copy, so a later load of the old
  // resource no longer concerns this object.
  scene->Update();
  EXPECT_EQ(scene->GetLayout(), nullptr);
  EXPECT_EQ(scene->GetResource(), nullptr);
}

TEST_F(LayoutScenes, TheLastRequestDuringTheDeferralWins)
{
  struct SCase {
    const char* what;
    std::vector<int> notices; // 1 load end, 2 unload begin of the resource
    bool built;
  };
  // Each notice replaces the one before it. Load then unload leaves nothing to build, and the
  // reverse order builds. With no notice at all, having bound to a loaded resource counts as the
  // request.
  const SCase cases[] = {
      {"bound to a loaded resource", {}, true},
      {"load then unload", {1, 2}, false},
      {"unload then load", {2, 1}, true},
      {"unload only", {2}, false},
  };
  for (const SCase& c : cases) {
    std::unique_ptr<CSceneObject> scene = Deferred(innerResource);
    // The notices are sent by hand while "Inner" itself stays loaded. The "unload only" row
    // therefore shows that the outcome follows the last notice, not the resource's current state.
    for (int notice : c.notices) {
      if (notice == 1)
        scene->OnLoadEnd(innerResource);
      else
        scene->OnUnloadBegin(innerResource);
    }
    EXPECT_EQ(scene->GetLayout(), nullptr) << c.what;
    scene->ApplyReplacements();
    EXPECT_EQ(scene->GetLayout() != nullptr, c.built) << c.what;
  }
  // Bound while the resource is not loaded: its later load builds after the commit.
  std::unique_ptr<CSceneObject> scene = Deferred(otherResource);
  // This time the notice comes from the resource itself. It arrives during the deferral, so the
  // copy appears only with the commit.
  otherResource->BeginLoad();
  otherResource->EndLoad();
  EXPECT_EQ(scene->GetLayout(), nullptr);
  scene->ApplyReplacements();
  EXPECT_NE(scene->GetLayout(), nullptr);
}

TEST_F(LayoutScenes, ALayoutFileCommitsItsSceneObjectsFromTheDescriptorAndTheBody)
{
  SLayoutFile file;
  file.binaryFile = "Outer.bil";
  // "Bin" travels in the binary body and the other two in the descriptor, so both readers have to
  // produce scene objects that the same commit then finishes.
  file.binaryObjects = {SceneRecord("Bin", "Layout2D:Inner", {{"Tail", "float", "2.5"}})};
  file.xmlObjects = {SceneRecord("Xml", "Layout2D:Inner"), SceneRecord("None", "")};
  CLayout2D* outer = Load("Outer", file);
  ASSERT_NE(outer, nullptr);
  for (const char* name : {"root/Bin", "root/Xml"}) {
    auto* scene = dynamic_cast<CSceneObject*>(outer->FindObject(name));
    ASSERT_NE(scene, nullptr) << name;
    EXPECT_EQ(scene->GetResource(), innerResource) << name;
    ASSERT_NE(scene->GetLayout(), nullptr) << name;
    EXPECT_EQ(scene->GetLayout()->GetObjectCount(), 2) << name;
    // The nested root keeps its own name below the host, which gives "root/Bin/root" for the first
    // object.
    EXPECT_STREQ(scene->GetLayout()->GetRoot()->GetFullPath(), (std::string(name) + "/root").c_str());
  }
  // "Tail" was written only to the body's record, so reading 2.5 shows that ordinary properties
  // survive next to the asset data.
  EXPECT_FLOAT_EQ(outer->FindObject("root/Bin")->GetFloatPropertyValue("Tail"), 2.5f);
  auto* none = dynamic_cast<CSceneObject*>(outer->FindObject("root/None"));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->GetLayout(), nullptr);
  // The commit ends the deferral even when there is nothing to nest, so an asset set later takes
  // effect right away.
  EXPECT_FALSE(none->IsDeferred());
  // The nested resource is what the object needs; one without has none to offer.
  EXPECT_TRUE(outer->FindObject("root/Xml")->ResourcesAvailable());
  EXPECT_FALSE(none->ResourcesAvailable());
  innerResource->Unload();
  EXPECT_FALSE(outer->FindObject("root/Xml")->ResourcesAvailable());
}

TEST_F(LayoutScenes, AClonedLayoutBuildsItsOwnNestedCopiesAtOnce)
{
  SLayoutFile file;
  file.xmlObjects = {SceneRecord("S", "Layout2D:Inner")};
  CLayout2D* outer = Load("Outer", file);
  ASSERT_NE(outer, nullptr);
  std::unique_ptr<CLayout2D> copy(outer->Clone());
  auto* original = static_cast<CSceneObject*>(outer->FindObject("root/S"));
  auto* cloned = dynamic_cast<CSceneObject*>(copy->FindObject("root/S"));
  ASSERT_NE(cloned, nullptr);
  // Nobody calls ApplyReplacements on the copy. A clone has to come out finished, with its own
  // nested layout hosted by itself and not by the object it was cloned from.
  EXPECT_FALSE(cloned->IsDeferred());
  ASSERT_NE(cloned->GetLayout(), nullptr);
  EXPECT_NE(cloned->GetLayout(), original->GetLayout());
  EXPECT_EQ(cloned->GetLayout()->m_pHost, cloned);
  // One clone by itself, too; the copies go with their objects.
  std::unique_ptr<IObject> single(original->Clone());
  ASSERT_NE(static_cast<CSceneObject*>(single.get())->GetLayout(), nullptr);
  // Each object deletes only its own nested copy, so the original's layout and host must be
  // unchanged once both clones are gone.
  copy.reset();
  single.reset();
  ASSERT_NE(original->GetLayout(), nullptr);
  EXPECT_EQ(original->GetLayout()->m_pHost, original);
}

TEST_F(LayoutScenes, ScriptsReachTheNestedLayoutUntilARebuildReplacesIt)
{
  SLayoutFile file;
  file.xmlObjects = {SceneRecord("S", "Layout2D:Inner"), SceneRecord("None", "")};
  CLayout2D* outer = Load("Outer", file);
  ASSERT_NE(outer, nullptr);
  auto* scene = static_cast<CSceneObject*>(outer->FindObject("root/S"));
  CLayoutHelper helper;
  LuaRunner lua;
  lua.Start();
  lua.SetGlobal("helper", &helper);
  lua.SetGlobal("outer", outer);
  ASSERT_TRUE(lua.Run("s = helper:CastToScene(outer:FindObject('root/S')) inner = s:GetLayout()")) << lua.LastError();
  EXPECT_EQ(lua.Eval("inner:GetObjectCount()"), "2");
  EXPECT_EQ(lua.Eval("inner:GetObject(0):GetName()"), "U");
  // The comparisons work because asking again for the same object gives Lua the same proxy, not a
  // new one.
  EXPECT_EQ(lua.Eval("s:GetLayout() == inner and s:GetBaseObject() == outer:FindObject('root/S')"), "true");
  EXPECT_EQ(lua.Eval("helper:CastToScene(outer:FindObject('root/None')):GetLayout()"), "nil");
  EXPECT_EQ(lua.Eval("helper:CastToScene(inner:GetObject(0))"), "nil");

  // Rebuilding deletes the layout behind the script's "inner". The variable keeps the old proxy,
  // and calling a method on it has to end in a script error.
  scene->Rebuild();
  EXPECT_FALSE(lua.Run("inner:GetObjectCount()")) << "the replaced layout is gone";
  // Lua's "and" gives its second operand when the first is true, so the result is the count "2"
  // and not "true". A new proxy that equalled the old one would give "false".
  EXPECT_EQ(lua.Eval("s:GetLayout() ~= inner and s:GetLayout():GetObjectCount()"), "2");
  lua.Stop();
}

TEST_F(LayoutScenes, NestedObjectsFollowTheHostAndAreTickedThroughIt)
{
  RecordingDelegate recorder;
  // The delegate is set on the resource's object before the copy is made. The recorder can hear
  // from the nested object only if copying carries the delegate over.
  static_cast<CUserObject*>(innerResource->GetLayout()->GetObject(0))->m_pDelegate = &recorder;
  std::unique_ptr<CSceneObject> scene = Deferred(innerResource);
  // Without a nested layout: the base size, nothing ticked.
  scene->m_pSizeProperty->SetValue({0.3f, 0.2f});
  scene->UpdateBounds();
  EXPECT_FLOAT_EQ(scene->GetBounds().width, 0.3f);
  EXPECT_FLOAT_EQ(scene->GetBounds().height, 0.2f);
  scene->Tick(0.5f);
  EXPECT_FLOAT_EQ(recorder.ticked, 0.0f);

  scene->ApplyReplacements();
  CUserObject* user = NestedUser(*scene);
  ASSERT_NE(user, nullptr);
  // The total is 0.5 and not 1, so the tick sent before the commit was dropped, not saved for
  // later.
  scene->Tick(0.5f);
  EXPECT_FLOAT_EQ(recorder.ticked, 0.5f);

  scene->SetOffset({0.5f, 0.25f});
  // The host's scale stretches the nested offset before the host's own offset is added. In y the
  // nested offset is 0, which leaves the host's 0.25.
  scene->SetScale({2.0f, 2.0f});
  EXPECT_FLOAT_EQ(user->GetPosition().x, 1.0f); // 0.5 + 2 x 0.25
  EXPECT_FLOAT_EQ(user->GetPosition().y, 0.25f);
  // The bounds are the root's: both user objects' boxes.
  scene->UpdateBounds();
  const IObject::SBounds& root = scene->GetLayout()->GetRoot()->GetBounds();
  EXPECT_FLOAT_EQ(scene->GetBounds().width, root.width);
  EXPECT_FLOAT_EQ(scene->GetBounds().centerX, root.centerX);
  // The unit box of "V" already gives the full width, and the host's scale of 2 is not part of it.
  EXPECT_FLOAT_EQ(root.width, 1.0f);
}

TEST_F(LayoutScenes, MemorySizeAddsTheNestedDocument)
{
  std::unique_ptr<CSceneObject> scene = Deferred(innerResource);
  const uint64_t alone = scene->GetMemorySize();
  // The qualified call bypasses the override, which shows that a scene object without a nested
  // layout adds nothing of its own.
  EXPECT_EQ(alone, scene->IObject::GetMemorySize());
  scene->ApplyReplacements();
  EXPECT_EQ(scene->GetMemorySize(), alone + innerResource->GetMemorySize());
  // The bound is 44 + 2 x 24 = 92. The size has to exceed it, so the equality above can't hold
  // merely because the nested document counted as zero.
  EXPECT_GT(innerResource->GetMemorySize(), 44u + 2u * 24u);
}

TEST_F(LayoutScenes, AViewportSceneDrawsWithoutTheSceneManagersWorldMatrix)
{
  // Has to exist before the scene object and its copy are made, as objects take their renderer
  // when they are created.
  RenderModuleScope render;
  RecordingDelegate recorder;
  // The copies made now take the module's renderers.
  static_cast<CUserObject*>(innerResource->GetLayout()->GetObject(0))->m_pDelegate = &recorder;
  std::unique_ptr<CSceneObject> scene = Deferred(innerResource);
  scene->ApplyReplacements();
  ASSERT_NE(scene->GetRenderer(), nullptr);

  CSceneManager& manager = render.module.GetSceneManager();
  // A shift of 0.5 along x ends up in m[3][0], the element checked below.
  Zarn::TranslationM4(manager.m_world, 0.5f, 0.0f, 0.0f);
  for (auto anchor : {IObject::ANCHOR_TYPE_CANVAS, IObject::ANCHOR_TYPE_VIEWPORT}) {
    scene->m_pAnchorType->SetValue(anchor);
    // Puts the manager's matrix in force again, so each anchor type starts from the same state.
    manager.ApplyMatrices();
    recorder.drawn = 0;
    scene->GetRenderer()->RenderObject(scene.get(), 0);
    EXPECT_EQ(recorder.drawn, 1) << anchor;
    // A canvas scene is drawn under the manager's shift of 0.5. A viewport scene has to be drawn
    // with no shift, so the renderer must swap the matrix for the length of the draw.
    EXPECT_FLOAT_EQ(recorder.world.m[3][0], anchor == IObject::ANCHOR_TYPE_VIEWPORT ? 0.0f : 0.5f) << anchor;
    // The scene manager's matrix is back in place afterwards.
    EXPECT_FLOAT_EQ(Zarn::Render::g_Transform.world.matrix.m[3][0], 0.5f) << anchor;
    EXPECT_FLOAT_EQ(manager.m_world.m[3][0], 0.5f) << anchor;
  }
  // Without a nested layout nothing is drawn.
  innerResource->Unload();
  recorder.drawn = 0;
  scene->GetRenderer()->RenderObject(scene.get(), 0);
  // A null object is accepted and draws nothing.
  scene->GetRenderer()->RenderObject(nullptr, 0);
  EXPECT_EQ(recorder.drawn, 0);
}

TEST_F(LayoutScenes, ALayoutThatShowsItselfIsNotNested)
{
  // Directly, and through another layout; the rest of the document stays.
  SLayoutFile self;
  // Nesting "Self" in itself would copy a document that contains the same scene object again,
  // without end. The object therefore stays empty, while its neighbour "In" is still built.
  self.xmlObjects = {SceneRecord("Me", "Layout2D:Self"), SceneRecord("In", "Layout2D:Inner")};
  CLayout2D* layout = Load("Self", self);
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(static_cast<CSceneObject*>(layout->FindObject("root/Me"))->GetLayout(), nullptr);
  EXPECT_NE(static_cast<CSceneObject*>(layout->FindObject("root/In"))->GetLayout(), nullptr);

  SLayoutFile ping, pong;
  ping.xmlObjects = {SceneRecord("ToPong", "Layout2D:Pong")};
  pong.xmlObjects = {SceneRecord("ToPing", "Layout2D:Ping")};
  // "Ping" is registered but not loaded, so "Pong" can load first with its scene object still
  // empty. Loading "Ping" afterwards is what closes the loop, and its notice must not make ToPing
  // build a copy.
  Register("Ping", ping);
  CLayout2D* pongLayout = Load("Pong", pong);
  CResourceBase* pingResource = manager->FindResource("Layout2D:Ping");
  pingResource->BeginLoad();
  pingResource->EndLoad();
  auto* toPing = static_cast<CSceneObject*>(pongLayout->FindObject("root/ToPing"));
  EXPECT_EQ(toPing->GetLayout(), nullptr);
  // Once the loop is broken the copy is made.
  toPing->m_pAsset->SetValue(innerResource);
  toPing->Update();
  EXPECT_NE(toPing->GetLayout(), nullptr);
}

TEST_F(LayoutScenes, ALoadOnTheLoaderThreadEndsAsASynchronousOne)
{
  // Many scene objects, so that the load overlaps the notifications.
  SLayoutFile file;
  // Thirty objects in the descriptor and one in the body give 31 scene objects that the loader
  // thread is creating while the notices arrive.
  for (int i = 0; i < 30; ++i)
    file.xmlObjects.push_back(SceneRecord(("S" + std::to_string(i)).c_str(), "Layout2D:Inner"));
  file.binaryFile = "Outer.bil";
  file.binaryObjects = {SceneRecord("B", "Layout2D:Inner")};
  // The passes differ in the state "Inner" is left in, and the outcome has to match that final
  // state however the two threads interleave.
  for (bool endLoaded : {true, false}) {
    const std::string name = endLoaded ? "Loaded" : "Unloaded";
    CResourceLayout2D* sync = Register("Sync" + name, file);
    CResourceLayout2D* async = Register("Async" + name, file);
    CResourceManager::Request(async, false);
    manager->QueueRequested();
    // The nested resource goes and comes back on the game thread meanwhile.
    for (int i = 0; i < 10; ++i) {
      // Every round sends an unload and a load notice to scene objects that may be half loaded,
      // deferred or already committed.
      innerResource->Unload();
      innerResource->BeginLoad();
      innerResource->EndLoad();
    }
    if (!endLoaded)
      innerResource->Unload();
    // Completes the asynchronous load before anything is compared. The synchronous layout is
    // loaded only afterwards, so it sees the same final state of "Inner" and can serve as the
    // reference.
    FinishAsync();
    sync->BeginLoad();
    sync->EndLoad();
    ASSERT_TRUE(async->IsLoaded()) << name;
    CLayout2D* a = async->GetLayout();
    CLayout2D* s = sync->GetLayout();
    ASSERT_EQ(a->GetObjectCount(), s->GetObjectCount());
    for (int i = 0; i < a->GetObjectCount(); ++i) {
      auto* sa = static_cast<CSceneObject*>(a->GetObject(i));
      auto* ss = static_cast<CSceneObject*>(s->GetObject(i));
      EXPECT_FALSE(sa->IsDeferred()) << name << " " << i;
      EXPECT_EQ(sa->GetLayout() != nullptr, endLoaded) << name << " " << i;
      EXPECT_EQ(ss->GetLayout() != nullptr, endLoaded) << name << " " << i;
    }
    // Gives back the request made at the start of the pass before the resource is unloaded.
    CResourceManager::Release(async, false);
    async->Unload();
    sync->Unload();
    innerResource->BeginLoad();
    innerResource->EndLoad();
  }
}

} // namespace
