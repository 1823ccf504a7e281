/*
 * Exercises layout containers, user objects and shader helpers on small object trees built by
 * hand, with no layout file involved. Parents hand transforms, ticks, draw calls and resource
 * questions down to their children, and the tests read the results back from stub objects and a
 * draw log that keeps call order. The shader tests load three small shader resources, let the
 * factory attach a helper to an object, and look at what Apply writes into the shader's interface.
 * That interface belongs to the shader and is shared by the objects using it, so the order of
 * Apply calls decides what it holds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Framework/Core/Render/ulResourceShader.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulShaderHelpers.h"
#include "Framework/Layout/ulUserObject.h"
#include "Tests/Common/HeadlessDevice.h"
#include "Tests/Framework/LayoutTestSupport.h"
#include "Tests/Framework/ResourceTestSupport.h"
#include "Tests/Framework/SimpleShaderSupport.h"

namespace {

using namespace Ulmara;
using namespace Ulmara::Layout;

// Notes the objects it is asked to draw, in order.
struct LogRenderer : IObjectRenderer {
  // Objects sharing one log leave their names in draw order, so a test can compare the whole
  // sequence at once.
  void RenderObject(IObject* object, int) override { drawn.push_back(object->GetName()); }
  std::vector<std::string> drawn;
};

// Counts the questions it was asked.
struct CountingObject : TestObject {
  using TestObject::TestObject;
  // The count rises even when the answer is no, so zero means the question never reached this
  // object.
  bool ResourcesAvailable() override
  {
    ++asked;
    return available;
  }
  void Tick(float dt) override { ticked += dt; }
  int asked = 0;
  bool available = true;
  float ticked = 0.0f;
};

// Bounds are relative to the container, not the world. The child's world x is 1 + 2 * 1 = 3, and
// back in the container's frame (3 - 1) / 2 = 1. Its size 2 x 1 shrinks by its own scale 0.5 to 1
// x 0.5, while the container's scale 2 leaves the result untouched.
TEST(LayoutContainer, BoundsOfTheChildrenInTheContainersFrame)
{
  CAppContext context = MakeContext(1920, 1080);
  CContainerObject empty(&context);
  empty.Update();
  EXPECT_TRUE(empty.ResourcesAvailable());
  // With no children the extent is negative, so code reading bounds can't assume a width of zero
  // or more.
  EXPECT_EQ(empty.GetBounds().width, -2.0f);
  EXPECT_EQ(empty.GetBounds().height, -2.0f);
  EXPECT_EQ(empty.GetBounds().centerX, 0.0f);

  CContainerObject outer(&context);
  outer.m_pOffset->SetValue({1.0f, 0.0f});
  outer.m_pScale->SetValue({2.0f, 2.0f});
  auto* child = new TestObject(&context);
  child->m_pSizeProperty->SetValue({2.0f, 1.0f});
  child->m_pScale->SetValue({0.5f, 0.5f});
  child->m_pOffset->SetValue({1.0f, 0.0f}); // world (3, 0), scale 1
  outer.AddChild(child);
  outer.Update();
  outer.UpdateBounds();
  EXPECT_NEAR(child->GetPosition().x, 3.0f, 1e-5f);
  EXPECT_NEAR(outer.GetBounds().width, 1.0f, 1e-5f);
  EXPECT_NEAR(outer.GetBounds().height, 0.5f, 1e-5f);
  EXPECT_NEAR(outer.GetBounds().centerX, 1.0f, 1e-5f);
  EXPECT_NEAR(outer.GetBounds().centerY, 0.0f, 1e-5f);
}

TEST(LayoutContainer, ChildListOperations)
{
  CAppContext context = MakeContext(1920, 1080);
  CContainerObject a(&context), b(&context);
  a.SetName("A");
  b.SetName("B");
  auto* x = new TestObject(&context);
  auto* y = new TestObject(&context);
  x->SetName("X");
  y->SetName("Y");
  a.AddChild(x);
  a.AddChild(y);
  EXPECT_STREQ(y->GetFullPath(), "A/Y");
  // Inserting an object that is already a child moves it: the order turns from X, Y to Y, X and
  // the count stays at two.
  a.InsertChild(y, 0);
  EXPECT_EQ(a.IndexOfChild(y), 0);
  EXPECT_EQ(a.IndexOfChild(x), 1);
  a.InsertChild(y, 2); // past the end once y is out: ignored
  EXPECT_EQ(a.IndexOfChild(y), 0);
  EXPECT_EQ(y->GetParent(), &a);

  // No RemoveChild is needed first. AddChild takes Y out of its old parent, so an object sits in
  // one child list at a time.
  b.AddChild(y);
  EXPECT_EQ(a.GetChildCount(), 1);
  EXPECT_EQ(y->GetParent(), &b);
  EXPECT_STREQ(y->GetFullPath(), "B/Y");
  // The path follows a later rename of the parent, so it isn't fixed at the moment of adding.
  b.SetName("Renamed");
  EXPECT_STREQ(y->GetFullPath(), "Renamed/Y");

  a.m_pOffset->SetValue({2.0f, 0.0f});
  // Update hands the offset 2 down to X before it is detached. X then keeps that last parent
  // transform although its parent is null.
  a.Update();
  a.RemoveChild(x, false);
  EXPECT_STREQ(x->GetFullPath(), "X");
  EXPECT_EQ(x->GetParent(), nullptr);
  EXPECT_EQ(x->GetParentTransform().x, 2.0f);
  a.RemoveChild(x, false); // not a child any more: ignored
  b.RemoveChild(y, true);
  EXPECT_EQ(b.GetChildCount(), 0);
  // Removing with false left X alive and in the test's hands, so it is deleted here. Y was removed
  // with true and must not be touched again.
  delete x;
}

// The resource question stops at the first child that says no: child 1 refuses, so child 2 is
// never asked. Ticks have no such cut and reach child 2 although it is invisible.
TEST(LayoutContainer, PassesOnRequestsAndTicks)
{
  CAppContext context = MakeContext(1920, 1080);
  CContainerObject container(&context);
  CountingObject* children[3];
  // The loop variable is a reference to the pointer, so the new object lands in the array and can
  // be inspected after the container has it.
  for (auto*& child : children) {
    child = new CountingObject(&context);
    container.AddChild(child);
  }
  children[1]->available = false;
  EXPECT_FALSE(container.ResourcesAvailable());
  EXPECT_EQ(children[2]->asked, 0);
  children[2]->SetVisible(false);
  container.Tick(0.25f);
  EXPECT_EQ(children[2]->ticked, 0.25f);
}

TEST(LayoutContainer, RendererSkipsInvisibleSubtrees)
{
  CAppContext context = MakeContext(1920, 1080);
  LogRenderer log;
  CContainerRenderer renderer;
  CContainerObject root(&context);
  auto* first = new TestObject(&context);
  auto* inner = new CContainerObject(&context);
  auto* nested = new TestObject(&context);
  auto* last = new TestObject(&context);
  first->SetName("first");
  nested->SetName("nested");
  last->SetName("last");
  for (IObject* object : {static_cast<IObject*>(first), static_cast<IObject*>(nested), static_cast<IObject*>(last)})
    object->SetRenderer(&log);
  // The container renderer draws children through their own renderers, so the inner container
  // needs one for its subtree to be reached. The root has none because it is passed in directly.
  inner->SetRenderer(&renderer);
  inner->AddChild(nested);
  root.AddChild(first);
  root.AddChild(inner);
  root.AddChild(last);

  renderer.RenderObject(&root, 0);
  EXPECT_EQ(log.drawn, (std::vector<std::string>{"first", "nested", "last"}));
  log.drawn.clear();
  inner->SetVisible(false);
  renderer.RenderObject(&root, 0);
  EXPECT_EQ(log.drawn, (std::vector<std::string>{"first", "last"}));
  log.drawn.clear();
  root.SetVisible(false);
  // Visibility is also checked on the object passed in, not just on children, and a null object is
  // accepted and draws nothing.
  renderer.RenderObject(&root, 0);
  renderer.RenderObject(nullptr, 0);
  EXPECT_TRUE(log.drawn.empty());
}

// The clone is deep: it has child objects of its own, with parent and path pointing at the copy.
// After Update the first child lies at -1 + 0.5 = -0.5, where the source's offset would give 1.5,
// and it inherits the colour and flip copied from the source container.
TEST(LayoutContainer, CloneCarriesTheChildren)
{
  CAppContext context = MakeContext(1920, 1080);
  CContainerObject source(&context);
  source.SetName("Group");
  source.m_pOffset->SetValue({1.0f, 0.0f});
  source.m_pColor->SetValue({255, 0, 255, 255});
  source.m_pFlipX->SetValue(true);
  for (const char* name : {"S1", "S2"}) {
    auto* child = new TestObject(&context);
    child->SetName(name);
    child->m_pOffset->SetValue({0.5f, 0.0f});
    source.AddChild(child);
  }
  std::unique_ptr<CContainerObject> copy(static_cast<CContainerObject*>(source.Clone()));
  copy->SetName("Copy");
  copy->m_pOffset->SetValue({-1.0f, 0.0f});
  copy->Update();
  ASSERT_EQ(copy->GetChildCount(), 2);
  IObject* first = copy->GetChild(0);
  EXPECT_NE(first, source.GetChild(0));
  EXPECT_STREQ(first->GetFullPath(), "Copy/S1");
  EXPECT_EQ(first->GetParent(), copy.get());
  EXPECT_FLOAT_EQ(first->GetPosition().x, -0.5f);
  EXPECT_EQ(first->GetWorldTransform().color, (RGBA{255, 0, 255, 255}));
  EXPECT_TRUE(first->GetWorldTransform().flipX);
}

// A game hook that notes its ticks and draws into a shared log.
struct LogDelegate : CUserObject::Delegate {
  // One hook can serve several objects, so the object in the parameters is what tells their ticks
  // apart.
  void OnTick(CUserObject::STickParams* params) override { ticks.push_back(params->object); }
  void Render() override { log->drawn.push_back("delegate"); }
  std::vector<CUserObject*> ticks;
  // Must be set before the first Render, which writes through it; ticking doesn't use it.
  LogRenderer* log = nullptr;
};

TEST(LayoutUserObject, DelegateTicksAndDrawsInOrder)
{
  CAppContext context = MakeContext(1920, 1080);
  LogRenderer log;
  LogDelegate hook;
  hook.log = &log;
  CContainerRenderer containerRenderer;
  CUserObjectRenderer userRenderer;
  CContainerObject root(&context);
  auto* before = new TestObject(&context);
  auto* user = new CUserObject(&context);
  auto* after = new TestObject(&context);
  before->SetName("before");
  after->SetName("after");
  before->SetRenderer(&log);
  after->SetRenderer(&log);
  user->SetRenderer(&userRenderer);
  // The casts give the list one element type, which can't be deduced from a mix of test and user
  // object pointers.
  for (IObject* object : {static_cast<IObject*>(before), static_cast<IObject*>(user), static_cast<IObject*>(after)})
    root.AddChild(object);

  EXPECT_TRUE(user->ResourcesAvailable());
  root.Tick(0.1f); // no delegate yet: nothing
  containerRenderer.RenderObject(&root, 0);
  EXPECT_EQ(log.drawn, (std::vector<std::string>{"before", "after"}));

  user->m_pDelegate = &hook;
  // The clone takes over the delegate pointer, so the hook set just before is shared. It lives on
  // the test's stack, and neither object may delete it.
  std::unique_ptr<CUserObject> copy(static_cast<CUserObject*>(user->Clone()));
  EXPECT_EQ(copy->m_pDelegate, &hook);
  log.drawn.clear();
  containerRenderer.RenderObject(&root, 0);
  EXPECT_EQ(log.drawn, (std::vector<std::string>{"before", "delegate", "after"}));
  user->SetVisible(false);
  // The invisible user object still ticks. The copy is not under the root and needs its own Tick,
  // hence exactly two entries in this order.
  root.Tick(0.1f);
  copy->Tick(0.1f);
  EXPECT_EQ(hook.ticks, (std::vector<CUserObject*>{user, copy.get()}));
}

// Shaders of each interface kind, on the simple programs.
class LayoutShaderHelpers : public ResourceTest {
protected:
  // The three shaders use the same two programs and differ in their interface class. Each kind
  // string serves as registered interface name, config file name, ClassName and resource name, so
  // the four must stay equal. Interfaces and files have to be in place before LoadRequested reads
  // them.
  void SetUp() override
  {
    ResourceTest::SetUp();
    SimpleShaderTest::WriteSimpleShaderFiles(dir);
    auto* loader = new CResourceShader::CLoader();
    loader->RegisterInterface("VS_mat_PS_tex_f", new ShaderInterface_VS_mat_PS_tex_f(new TexturedVertexConfig()));
    loader->RegisterInterface("VS_mat_PS_3tex", new ShaderInterface_VS_mat_PS_3tex(new TexturedVertexConfig()));
    loader->RegisterInterface("VS_mat_PS_2tex_col",
                              new ShaderInterface_VS_mat_PS_2tex_col(new TexturedVertexConfig()));
    manager->AddLoader(loader);
    std::string list = "<Resources><Directory Path='System' ExplicitDir='False'>";
    for (const char* kind : {"VS_mat_PS_tex_f", "VS_mat_PS_3tex", "VS_mat_PS_2tex_col"}) {
      Write(std::string("System/Shaders/") + kind + ".shcfg",
            std::string("<Shader><VertexShader Path='Shader_Simple_VS.cso'/><PixelShader Path='Shader_Simple_PS.cso'/>"
                        "<ShaderInterface ClassName='") + kind + "'/></Shader>");
      list += std::string("<Shader Name='Shader:") + kind + "' FileName='" + kind + "'/>";
    }
    Write("Shaders.res", list + "</Directory></Resources>");
    manager->AddResourceList("Shaders.res", "Shaders");
    manager->RequestGroup("Shaders");
    manager->LoadRequested();
  }
  CResourceBase* Shader(const char* kind) { return manager->FindResource((std::string("Shader:") + kind).c_str()); }
  template <class I>
  I* Interface(const char* kind)
  {
    // Gives null when the shader's interface is of another class. Call it only for a loaded
    // shader, since the binding is dereferenced.
    return dynamic_cast<I*>(GetShaderBinding(Shader(kind))->shaderInterface);
  }

  HeadlessDevice device;
  ShaderHelperFactory factory;
  CAppContext context = MakeContext(1920, 1080);
};

TEST_F(LayoutShaderHelpers, FloatParameterAndWrapModes)
{
  ASSERT_TRUE(Shader("VS_mat_PS_tex_f")->IsLoaded());
  TestObject first(&context), second(&context);
  auto* value = new CGenericProperty<float>("ShaderParameter_Float", PROP_FLOAT, 0.5f);
  first.GetProperties()->AddProperty(value);
  first.GetProperties()->AddProperty(new CGenericProperty<unsigned char>("UVWrapModeU", PROP_TEXTURE_WRAP, 2));
  first.GetProperties()->AddProperty(new CGenericProperty<unsigned char>("UVWrapModeV", PROP_TEXTURE_WRAP, 1));
  // Both objects use the same shader and thus the same interface. The first one's properties are
  // added before this point because the helper looks them up when it binds.
  for (TestObject* object : {&first, &second}) {
    object->SetShaderHelperFactory(&factory);
    object->SetShader(Shader("VS_mat_PS_tex_f"));
    ASSERT_NE(object->GetShaderHelper(), nullptr);
  }
  auto* shaderInterface = Interface<ShaderInterface_VS_mat_PS_tex_f>("VS_mat_PS_tex_f");
  // Starts from the opposite value, so that true after Apply proves Apply wrote it.
  shaderInterface->m_textures[0].linear = false;
  first.GetShaderHelper()->m_matrix.m[3][0] = 5.0f;
  first.GetShaderHelper()->Apply();
  EXPECT_EQ(shaderInterface->m_floats[0], 0.5f);
  EXPECT_FALSE(shaderInterface->m_textures[0].repeatU); // "Mirror" clamps
  EXPECT_TRUE(shaderInterface->m_textures[0].repeatV);
  EXPECT_TRUE(shaderInterface->m_textures[0].linear);
  EXPECT_EQ(shaderInterface->m_matrix.m[3][0], 5.0f);

  // The second object has no parameter: it keeps the first's value.
  second.GetShaderHelper()->Apply();
  EXPECT_EQ(shaderInterface->m_floats[0], 0.5f);
  // The matrix belongs to the helper and is written at each Apply, so the second helper's
  // untouched 0 replaces the first one's 5. The float, with no property behind it, was left alone.
  EXPECT_EQ(shaderInterface->m_matrix.m[3][0], 0.0f);

  // A property added after the bind is unseen until the next bind.
  second.GetProperties()->AddProperty(new CGenericProperty<float>("ShaderParameter_Float", PROP_FLOAT, 0.75f));
  second.GetShaderHelper()->Apply();
  EXPECT_EQ(shaderInterface->m_floats[0], 0.5f);
  second.RebuildShaderHelper();
  second.GetShaderHelper()->Apply();
  EXPECT_EQ(shaderInterface->m_floats[0], 0.75f);

  // Unloading the shader takes the interface away; loading brings it back.
  Shader("VS_mat_PS_tex_f")->Unload();
  first.GetShaderHelper()->Apply();
  // The object keeps its helper after the unload; just the binding is gone, and Apply has to cope
  // with that.
  EXPECT_EQ(first.GetShaderHelper()->GetBinding(), nullptr);
}

TEST_F(LayoutShaderHelpers, KindsAndObjectsWithoutHelper)
{
  TestObject object(&context);
  object.SetShader(Shader("VS_mat_PS_2tex_col"));
  EXPECT_EQ(object.GetShaderHelper(), nullptr); // no factory yet
  object.SetShaderHelperFactory(&factory);
  // Setting the factory is enough to create the helper for the shader chosen earlier; SetShader
  // isn't repeated.
  auto* helper = dynamic_cast<ShaderHelper_VS_mat_PS_2tex_col*>(object.GetShaderHelper());
  ASSERT_NE(helper, nullptr);
  EXPECT_EQ(helper->GetObject(), &object);
  object.GetProperties()->AddProperty(new CGenericProperty<RGBA>("ShaderParameter_Color", PROP_RGBA, RGBA{1, 2, 3, 4}));
  object.GetProperties()->AddProperty(new CGenericProperty<unsigned char>("UVWrapModeU", PROP_TEXTURE_WRAP, 1));
  // Both properties were added after the helper was bound, so without this Apply would not see
  // them.
  object.RebuildShaderHelper();
  object.GetShaderHelper()->Apply();
  auto* colour = Interface<ShaderInterface_VS_mat_PS_2tex_col>("VS_mat_PS_2tex_col");
  EXPECT_EQ(colour->m_color[2], 3);
  EXPECT_TRUE(colour->m_textures[0].repeatU);
  // The single U wrap property governs both textures, not just the first.
  EXPECT_TRUE(colour->m_textures[1].repeatU);

  object.SetShader(Shader("VS_mat_PS_3tex"));
  // The factory has no helper for this kind, though its shader is loaded, and the previous
  // shader's helper doesn't linger. Callers must expect null here as well as without a shader.
  EXPECT_EQ(object.GetShaderHelper(), nullptr);
  object.SetShader(nullptr);
  EXPECT_EQ(object.GetShaderHelper(), nullptr);
  EXPECT_EQ(factory.Create(nullptr), nullptr);
}

} // namespace
