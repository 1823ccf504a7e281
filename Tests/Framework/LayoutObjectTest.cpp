/*
 * Checks the base layout object: its standard properties, how Update turns them into position,
 * size and world transform, and how setters, parents, clones, assets and renderers act on it.
 * Property values are stored in design units; anchor, pivot, rotation scale and scale policy are
 * worked in by Update, and the parent's transform is then combined with the result. Writing to a
 * property directly changes nothing until an update runs, while many setters run one themselves.
 * The last tests cover the renderer registry and how objects pick their renderer from it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Framework/Core/Render/ulRenderModule.h"
#include "Framework/Layout/ulObjectRenderer.h"
#include "Framework/Layout/ulObjectRendererCollection.h"
#include "Tests/Framework/LayoutTestSupport.h"
#include "Tests/Framework/ResourceTestSupport.h"

namespace {

using namespace Ulmara;
using namespace Ulmara::Layout;

// Allows for rounding in the sine, cosine and scale steps; values that pass through unchanged are
// compared exactly.
constexpr float kEps = 1e-4f;

void ExpectVector(const Vector2& v, float x, float y)
{
  EXPECT_NEAR(v.x, x, kEps);
  EXPECT_NEAR(v.y, y, kEps);
}

TEST(LayoutObject, StandardPropertiesInOrder)
{
  TestObject object(nullptr);
  const char* names[] = {"AnchorType", "Anchor",  "Offset",        "PivotOffset",  "Size",   "PixelSize",
                         "Scale",      "Color",   "Angle",         "UpLink",       "DownLink", "FlipX",
                         "FlipY",      "SameSizeOnRot", "UsePixelSize", "Shader", "UseScalePolicy", "ScalePolicy"};
  // Type codes in step with the names above: UpLink and DownLink are 13, an ObjectLink, and Shader
  // is 14, an Asset.
  const int types[] = {11, 12, 6, 6, 6, 6, 6, 10, 2, 13, 13, 3, 3, 3, 3, 14, 3, 19};
  ASSERT_EQ(object.GetProperties()->GetProperties().size(), 18u);
  int i = 0;
  for (const IProperty* property : object.GetProperties()->GetProperties()) {
    EXPECT_STREQ(property->GetName().c_str(), names[i]);
    EXPECT_EQ(property->GetType(), types[i]);
    ++i;
  }
  EXPECT_EQ(object.GetName(), nullptr);
  EXPECT_EQ(object.GetObjectID(), -1);
  EXPECT_TRUE(object.m_pSameSizeOnRot->GetValue());
  ExpectVector(object.m_pPixelSize->GetValue(), 100, 100);
  EXPECT_EQ(object.GetColor(), (RGBA{255, 255, 255, 255}));
  // Counts the base class and not TestObject, plus 16 and 4 for each of the 18 properties, which
  // is 88 in all.
  EXPECT_EQ(object.GetMemorySize(), sizeof(IObject) + 16 + 4 * 18);
}

TEST(LayoutObject, DefaultsGiveIdentityWorld)
{
  for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1080, 1920}}) {
    CAppContext context = MakeContext(w, h);
    TestObject object(&context);
    object.Update();
    // Portrait shrinks by width over height, 1080 / 1920 = 0.5625. The factor goes into the size,
    // while the world scale stays 1.
    const float k = h > w ? float(w) / float(h) : 1.0f;
    ExpectVector(object.GetSize(), k, k);
    const STransform2D& world = object.GetWorldTransform();
    EXPECT_EQ(world.x, 0.0f);
    EXPECT_EQ(world.y, 0.0f);
    EXPECT_EQ(world.scaleX, 1.0f);
    EXPECT_EQ(world.scaleY, 1.0f);
    EXPECT_EQ(world.angle, 0.0f);
    EXPECT_EQ(world.color, (RGBA{255, 255, 255, 255}));
    EXPECT_FALSE(world.flipX || world.flipY);
    // Update leaves no flag set, the dirty flag included.
    EXPECT_EQ(object.GetFlags(), 0u);
  }
}

TEST(LayoutObject, PortraitSameSizeOnRot)
{
  CAppContext context = MakeContext(1080, 1920);
  for (bool same : {true, false}) {
    TestObject object(&context);
    object.m_pSameSizeOnRot->SetValue(same);
    object.m_pOffset->SetValue({1.0f, -2.0f});
    object.m_pSizeProperty->SetValue({2.0f, 4.0f});
    object.Update();
    // With SameSizeOnRot off, a portrait screen changes neither offset nor size.
    const float k = same ? 0.5625f : 1.0f;
    EXPECT_FLOAT_EQ(object.GetRotationScale(), k);
    ExpectVector(object.GetPosition(), 1.0f * k, -2.0f * k);
    ExpectVector(object.GetSize(), 2.0f * k, 4.0f * k);
  }
  // Containers keep their size unscaled.
  TestObject container(&context, OBJECT_CONTAINER);
  // SameSizeOnRot is on by default here as well, so it is the container type that leaves 2 by 4 as
  // it is.
  container.m_pSizeProperty->SetValue({2.0f, 4.0f});
  container.Update();
  ExpectVector(container.GetSize(), 2.0f, 4.0f);
}

TEST(LayoutObject, ScalePolicies)
{
  // In each row the unit scale is the factor times 1080 over the screen height. For the first row:
  // 2048 / 1920 * 1080 / 1536 = 0.75.
  const struct {
    int width, height;
    IObject::ScalePolicy policy;
    float factor, unit;
  } cases[] = {
      {2048, 1536, IObject::SCALE_BY_WIDTH, 2048.0f / 1920, 0.75f},
      {2048, 1536, IObject::SCALE_BY_HEIGHT, 1536.0f / 1080, 1.0f},
      {1280, 720, IObject::SCALE_DO_NOT_SCALE, 1.0f, 1080.0f / 720},
      {1080, 2400, IObject::SCALE_BY_LONG_EDGE, 2400.0f / 1920, (2400.0f / 1920) * (1080.0f / 2400)},
      {1080, 2400, IObject::SCALE_BY_SHORT_EDGE, 1080.0f / 1080, 1080.0f / 2400},
  };
  for (const auto& c : cases) {
    CAppContext context = MakeContext(c.width, c.height);
    TestObject object(&context);
    // The policy has to be switched on; it then takes the size from PixelSize even though
    // UsePixelSize isn't set.
    object.m_pUseScalePolicy->SetValue(true);
    object.m_pScalePolicy->SetValue(c.policy);
    object.m_pOffset->SetValue({1.0f, 1.0f});
    object.Update();
    EXPECT_NEAR(object.GetScalePolicyFactor(), c.factor, kEps) << c.policy;
    EXPECT_NEAR(object.GetUnitScale(), c.unit, kEps) << c.policy;
    ExpectVector(object.GetPosition(), c.unit, c.unit);
    // PixelSize in screen pixels times the factor.
    const float side = 100.0f * 2.0f / float(c.height) * c.factor;
    ExpectVector(object.GetSize(), side, side);
  }
  // Without a context the factor is 1; a value outside the table keeps it.
  TestObject free(nullptr);
  free.m_pUseScalePolicy->SetValue(true);
  free.Update();
  EXPECT_EQ(free.GetScalePolicyFactor(), 1.0f);
  CAppContext context = MakeContext(1920, 540);
  TestObject odd(&context);
  // Updating the factors directly works without UseScalePolicy. Policy 2 gives 540 / 1080 = 0.5,
  // and the unknown 9 must leave that value alone.
  odd.m_pScalePolicy->SetValue(IObject::ScalePolicy(2));
  odd.UpdateScalePolicyFactors();
  odd.m_pScalePolicy->SetValue(IObject::ScalePolicy(9));
  odd.UpdateScalePolicyFactors();
  EXPECT_FLOAT_EQ(odd.GetScalePolicyFactor(), 0.5f);
  // The inverse relation, 1080 / 540.
  EXPECT_FLOAT_EQ(odd.GetDesignHeightRatio(), 2.0f);
}

TEST(LayoutObject, PixelSizeAndViewportAnchors)
{
  // The visible area reaches 1 up and down and 2 to each side of the layout origin, so the left
  // edge is at 0.25 - 2 and the top at -0.5 + 1. Where opposite anchors are both set, left wins
  // over right and top over bottom. The canvas type ignores both the anchor and the origin.
  CAppContext context = MakeContext(1600, 800); // aspect 2
  context.m_fLayoutOriginX = 0.25f;
  context.m_fLayoutOriginY = -0.5f;
  const struct {
    int type, anchor;
    float x, y;
  } cases[] = {
      {IObject::ANCHOR_TYPE_VIEWPORT, IObject::ANCHOR_LEFT | IObject::ANCHOR_TOP, 0.25f - 2, 0.5f},
      {IObject::ANCHOR_TYPE_VIEWPORT, IObject::ANCHOR_LEFT | IObject::ANCHOR_RIGHT, 0.25f - 2, -0.5f},
      {IObject::ANCHOR_TYPE_VIEWPORT, IObject::ANCHOR_RIGHT | IObject::ANCHOR_BOTTOM, 2.25f, -1.5f},
      {IObject::ANCHOR_TYPE_VIEWPORT, IObject::ANCHOR_TOP | IObject::ANCHOR_BOTTOM, 0.25f, 0.5f},
      {IObject::ANCHOR_TYPE_VIEWPORT, IObject::ANCHOR_CANVAS, 0.25f, -0.5f},
      {IObject::ANCHOR_TYPE_CANVAS, IObject::ANCHOR_LEFT | IObject::ANCHOR_TOP, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    TestObject object(&context);
    object.m_pAnchorType->SetValue(IObject::EAnchorType(c.type));
    object.m_pAnchor->SetValue(IObject::EAnchor(c.anchor));
    object.m_pUsePixelSize->SetValue(true);
    object.m_pPixelSize->SetValue({400.0f, 200.0f});
    object.Update();
    ExpectVector(object.GetPosition(), c.x, c.y);
    // Without a pivot offset, pivot point and position coincide.
    ExpectVector(object.GetPivotPoint(), c.x, c.y);
    // Pixels become units by 2 / 800, the screen height: 400 gives 1 and 200 gives 0.5.
    ExpectVector(object.GetSize(), 1.0f, 0.5f);
  }
}

TEST(LayoutObject, PivotTurnsWithTheAngle)
{
  CAppContext context = MakeContext(1920, 1080);
  TestObject object(&context);
  // The pivot point stays at the offset whatever the angle, and the object swings around it.
  // Unturned, the position would be (1, 0).
  object.m_pPivotOffset->SetValue({1.0f, 0.0f});
  object.m_pOffset->SetValue({2.0f, 0.0f});
  object.m_pAngle->SetValue(float(M_PI / 2));
  object.Update();
  // R = (cos, -sin) for a pivot on x: (0, -1); position = offset - R.
  ExpectVector(object.GetPivotPoint(), 2.0f, 0.0f);
  ExpectVector(object.GetPosition(), 2.0f, 1.0f);
}

TEST(LayoutObject, ComposingWithTheParent)
{
  CAppContext context = MakeContext(1920, 1080);
  TestObject parent(&context), child(&context);
  parent.m_pOffset->SetValue({1.0f, 0.0f});
  parent.m_pScale->SetValue({2.0f, -3.0f});
  parent.m_pAngle->SetValue(float(M_PI / 2));
  parent.m_pColor->SetValue({255, 128, 0, 255});
  parent.m_pFlipX->SetValue(true);
  parent.m_pFlipY->SetValue(true);
  // The child copies the parent's transform, so the parent must be up to date before SetParent.
  // That call also recomputes the child, which needs no Update of its own here.
  parent.Update();
  child.m_pOffset->SetValue({1.0f, 0.0f});
  child.m_pColor->SetValue({128, 255, 255, 128});
  child.m_pFlipX->SetValue(true);
  child.SetParent(&parent);
  const STransform2D& world = child.GetWorldTransform();
  // lx = 2 * 1, rotated by the parent's 90 degrees: (0, -2).
  EXPECT_NEAR(world.x, 1.0f, kEps);
  EXPECT_NEAR(world.y, -2.0f, kEps);
  // Scales multiply, angles add and flips cancel out: FlipX is set on both and ends up false,
  // FlipY comes from the parent alone. The parent's flips don't mirror the child's position.
  EXPECT_EQ(world.scaleX, 2.0f);
  EXPECT_EQ(world.scaleY, -3.0f);
  EXPECT_FLOAT_EQ(world.angle, float(M_PI / 2));
  // Channels multiply as fractions of 255, so white leaves the other value unchanged and 128 with
  // 128 gives 64.
  EXPECT_EQ(world.color, (RGBA{128, 128, 0, 128}));
  EXPECT_FALSE(world.flipX);
  EXPECT_TRUE(world.flipY);
  EXPECT_EQ(MultiplyColors({128, 255, 0, 0}, {128, 255, 0, 0}), (RGBA{64, 255, 0, 0}));

  // A negative scale keeps the size positive.
  child.m_pScale->SetValue({-2.0f, 1.0f});
  child.Update();
  // The size takes the absolute scale, and the sign survives only in the world scale: 2 * -2 = -4.
  ExpectVector(child.GetSize(), 2.0f, 1.0f);
  EXPECT_EQ(child.GetWorldTransform().scaleX, -4.0f);

  // UpdateColor recomputes the colour alone.
  child.m_pColor->SetValue({255, 255, 255, 255});
  // Changed only to show that UpdateColor doesn't pick it up; x remains 1 below.
  child.m_pOffset->SetValue({5.0f, 5.0f});
  child.UpdateColor();
  EXPECT_EQ(child.GetWorldTransform().color, (RGBA{255, 128, 0, 255}));
  EXPECT_NEAR(child.GetWorldTransform().x, 1.0f, kEps);

  // Detached, the child keeps the parent transform it copied last.
  child.SetParent(nullptr);
  // The old parent's scale is still there, so detaching doesn't reset to identity.
  EXPECT_EQ(child.GetParentTransform().scaleX, 2.0f);
}

TEST(LayoutObject, SetPositionOfTheCurrentPositionKeepsTheOffset)
{
  CAppContext context = MakeContext(1080, 1920);
  // Mixes viewport anchors, pivots, negative and uneven parent scales and angles of both signs,
  // because SetPosition has to work back from a position to an offset through those steps. The
  // portrait screen adds the rotation scale.
  const struct {
    int anchorType, anchor;
    Vector2 pivot;
    float angle;
    Vector2 parentOffset, parentScale;
    float parentAngle;
  } cases[] = {
      {0, 0, {0, 0}, 0.0f, {0, 0}, {1, 1}, 0.0f},
      {1, IObject::ANCHOR_LEFT | IObject::ANCHOR_TOP, {0.3f, -0.2f}, 0.7f, {0.5f, 0.1f}, {2, 0.5f}, 0.3f},
      {1, IObject::ANCHOR_RIGHT | IObject::ANCHOR_BOTTOM, {-1, 2}, -2.0f, {-1, 1}, {-1, 3}, -1.2f},
      {0, 0, {0.5f, 0.5f}, 3.0f, {0, 0}, {0.25f, 0.25f}, 2.5f},
  };
  for (const auto& c : cases) {
    TestObject parent(&context), child(&context);
    parent.m_pOffset->SetValue(c.parentOffset);
    parent.m_pScale->SetValue(c.parentScale);
    parent.m_pAngle->SetValue(c.parentAngle);
    parent.Update();
    child.m_pAnchorType->SetValue(IObject::EAnchorType(c.anchorType));
    child.m_pAnchor->SetValue(IObject::EAnchor(c.anchor));
    child.m_pPivotOffset->SetValue(c.pivot);
    child.m_pAngle->SetValue(c.angle);
    child.m_pOffset->SetValue({0.4f, -0.6f});
    child.SetParent(&parent);
    // Setting the position it already has must give back the stored offset: any step of Update
    // that isn't undone, or is undone in the wrong order, would show up as a drift from (0.4,
    // -0.6).
    child.SetPosition(child.GetPosition());
    ExpectVector(child.m_pOffset->GetValue(), 0.4f, -0.6f);
    child.SetPosition({0.1f, 0.2f});
    ExpectVector(child.GetPosition(), 0.1f, 0.2f);
  }
}

TEST(LayoutObject, Setters)
{
  CAppContext context = MakeContext(1080, 1920);
  TestObject object(&context);
  // 0.5 * 255 is 127.5 and is cut to 127, so reading it back gives slightly less than 0.5.
  object.SetAlphaF(0.5f);
  EXPECT_EQ(object.GetAlphaI(), 127);
  EXPECT_FLOAT_EQ(object.GetAlphaF(), 127.0f / 255.0f);
  EXPECT_EQ(object.GetWorldTransform().color.a, 127);
  // Changes the property alone; the world colour keeps 127 until an update.
  object.SetColorAlphaI(9); // no update
  EXPECT_EQ(object.GetWorldTransform().color.a, 127);

  // The argument is in scaled units and is divided by the rotation scale before it is stored,
  // 0.5625 / 0.5625 = 1. Here the object is only marked dirty.
  object.SetOffset({0.5625f, 0.0f});
  EXPECT_EQ(object.GetFlags() & IObject::kDirtyFlag, IObject::kDirtyFlag);
  ExpectVector(object.m_pOffset->GetValue(), 1.0f, 0.0f);
  ExpectVector(object.GetOffset(), 0.5625f, 0.0f);

  object.SetScale({3.0f, 3.0f});
  object.SetSize({1.125f, 0.5625f}); // through the rotation scale, Scale back to 1
  ExpectVector(object.m_pSizeProperty->GetValue(), 2.0f, 1.0f);
  ExpectVector(object.GetScale(), 1.0f, 1.0f);
  ExpectVector(object.GetSize(), 1.125f, 0.5625f);
  // SetSize has brought the object up to date and cleared the dirty flag that SetOffset left.
  EXPECT_EQ(object.GetFlags(), 0u);

  object.m_pUsePixelSize->SetValue(true);
  // With UsePixelSize on, PixelSize is written instead of Size. One unit is half the screen
  // height, so 1.0 becomes 1920 / 2 = 960.
  object.SetBaseSize({1.0f, 0.5f});
  ExpectVector(object.m_pPixelSize->GetValue(), 960.0f, 480.0f);
  object.SetAngle(1.5f);
  // SetAngle reaches the world transform without a separate update.
  EXPECT_EQ(object.GetWorldTransform().angle, 1.5f);

  ObjectLink link{"root/B", nullptr};
  object.SetUpLink(link);
  EXPECT_STREQ(object.GetUpLink().path.c_str(), "root/B");
  // Setting a link with only a path doesn't look up the object.
  EXPECT_EQ(object.GetUpLinkObject(), nullptr);
  EXPECT_STREQ(object.GetDownLink().path.c_str(), "");
}

TEST(LayoutObject, NamesAndPaths)
{
  TestObject parent(nullptr), child(nullptr);
  child.SetName("Child");
  EXPECT_STREQ(child.GetFullPath(), "Child");
  // Named before SetParent, which builds the child's path from the parent's name.
  parent.SetName("root");
  child.SetParent(&parent);
  EXPECT_STREQ(child.GetFullPath(), "root/Child");
  // A null name is ignored and the old one stays.
  child.SetName(nullptr);
  EXPECT_STREQ(child.GetName(), "Child");
  TestObject unnamed(nullptr);
  unnamed.UpdateFullPath();
  // An object without a name has a null name but an empty path.
  EXPECT_STREQ(unnamed.GetFullPath(), "");
}

TEST(LayoutObject, ScriptGettersCheckTheType)
{
  TestObject object(nullptr);
  auto* text = new CStringProperty("Label", PROP_STRING);
  text->SetValue("hi");
  object.GetProperties()->AddProperty(text);
  object.GetProperties()->AddProperty(new CGenericProperty<int>("PlaceNR", 7));
  // The type code marks this byte as an enumeration, which GetIntPropertyValue also reads.
  object.GetProperties()->AddProperty(new CGenericProperty<unsigned char>("Wrap", PROP_TEXTURE_WRAP, 2));
  object.m_pAnchor->SetValue(IObject::EAnchor(5));

  // Property names are found whatever their case.
  EXPECT_TRUE(object.HasProperty("placenr"));
  EXPECT_FALSE(object.HasProperty("Missing"));
  EXPECT_STREQ(object.GetStringPropertyValue("Label"), "hi");
  EXPECT_EQ(object.GetIntPropertyValue("PlaceNR"), 7);
  EXPECT_EQ(object.GetIntPropertyValue("Anchor"), 5);
  EXPECT_EQ(object.GetIntPropertyValue("Wrap"), 2);
  EXPECT_TRUE(object.GetBoolPropertyValue("SameSizeOnRot"));
  EXPECT_FLOAT_EQ(object.GetFloatPropertyValue("Angle"), 0.0f);
  object.m_pAngle->SetValue(2.5f);
  EXPECT_FLOAT_EQ(object.GetFloatPropertyValue("Angle"), 2.5f);

  // Another type answers as a missing property does.
  EXPECT_EQ(object.GetStringPropertyValue("PlaceNR"), nullptr);
  EXPECT_EQ(object.GetStringPropertyValue("Missing"), nullptr);
  EXPECT_EQ(object.GetIntPropertyValue("Label"), 0);
  // Angle holds 2.5, yet the answer is 0 and not 2: the getters don't convert between types.
  EXPECT_EQ(object.GetIntPropertyValue("Angle"), 0);
  EXPECT_FLOAT_EQ(object.GetFloatPropertyValue("PlaceNR"), 0.0f);
  EXPECT_FALSE(object.GetBoolPropertyValue("Label"));
}

TEST(LayoutObject, CloneCopiesValuesAndOverrides)
{
  CAppContext context = MakeContext(1920, 1080);
  context.m_sLanguageCode = "de";
  TestObject source(&context), parent(&context);
  source.SetName("Panel");
  source.SetParent(&parent);
  source.m_pOffset->SetValue({0.5f, 0.25f});
  source.GetProperties()->AddProperty(new CGenericProperty<int>("PlaceNR", 3));
  auto* german = new PropertyReplacement(&context);
  german->SetLanguageCondition("de");
  // The entry refers to the source's own Angle property. A clone must refer to its own instead, or
  // applying the replacement there would change the source.
  german->AddEntry(source.m_pAngle, new CGenericProperty<float>("Angle", PROP_FLOAT, 1.0f));
  source.GetProperties()->AddReplacement(german);

  std::unique_ptr<IObject> copy(source.Clone());
  // The parent isn't taken over, and the path is rebuilt without it.
  EXPECT_EQ(copy->GetParent(), nullptr);
  EXPECT_STREQ(copy->GetFullPath(), "Panel");
  EXPECT_EQ(copy->GetIntPropertyValue("PlaceNR"), 3);
  ExpectVector(copy->GetPosition(), 0.5f, 0.25f);
  copy->ApplyReplacements();
  EXPECT_FLOAT_EQ(copy->GetAngle(), 1.0f);
  // The clone's replacement has left the source alone.
  EXPECT_FLOAT_EQ(source.GetAngle(), 0.0f);
  context.m_sLanguageCode = "fr";
  // The condition no longer holds, so the event puts back the value from before the replacement.
  copy->OnLayoutEvent(PropertyReplacement::KIND_LANGUAGE);
  EXPECT_FLOAT_EQ(copy->GetAngle(), 0.0f);
}

TEST(LayoutObject, AssetProtocol)
{
  CResourceManager manager;
  ProbeResource first("a", &manager, false), second("b", &manager, false);
  TestObject object(nullptr);
  auto* asset = new CResourceProperty("Asset", PROP_ASSET);
  object.GetProperties()->AddProperty(asset);
  // An asset property without a value counts as not available.
  EXPECT_FALSE(object.ResourcesAvailable());
  object.RequestResources(); // nothing listened to yet

  asset->SetValue(&first);
  // The object starts listening to the resource in Update, not when the property is set, so
  // requests made before it would reach nothing.
  object.Update();
  EXPECT_EQ(object.listened, &first);
  object.RequestResources();
  EXPECT_EQ(first.m_iRequestCount, 1);
  // A request alone isn't enough; the resource must also have finished loading.
  EXPECT_FALSE(object.ResourcesAvailable());
  first.BeginLoad();
  first.EndLoad();
  EXPECT_TRUE(object.ResourcesAvailable());
  object.ReleaseResources();
  // Each request is matched by a release, so the count is back at 0 before the asset is exchanged.
  EXPECT_EQ(first.m_iRequestCount, 0);

  asset->SetValue(&second);
  object.Update();
  EXPECT_EQ(object.listened, &second);
}

// A renderer that reports its deletion.
struct CountingRenderer : CDebugObjectRenderer {
  // The counter belongs to the test and has to outlive the renderer, whose destructor writes to
  // it.
  explicit CountingRenderer(int* deleted) : deleted(deleted) {}
  ~CountingRenderer() override { ++*deleted; }
  void RenderObject(IObject* object, int param) override
  {
    drawn = object;
    lastParam = param;
  }
  int* deleted;
  IObject* drawn = nullptr;
  int lastParam = -1;
};

TEST(LayoutRenderers, RegistryAndDefaults)
{
  int deleted = 0;
  {
    // Lives in a block of its own so that its destruction can be observed through the counter.
    CObjectRendererCollection collection;
    collection.RegisterDefaultRenderers();
    // Types without a default renderer and numbers outside the known range both answer null.
    for (int type : {12, 13, 14, 17, -1, 1000})
      EXPECT_EQ(collection.GetRenderer(type), nullptr) << type;
    for (int type : {7, 10, 11, 15, 16})
      EXPECT_NE(collection.GetRenderer(type), nullptr) << type;
    EXPECT_NE(collection.GetRenderer(7), collection.GetRenderer(10));

    auto* first = new CountingRenderer(&deleted);
    // The collection owns what is registered, so the test never deletes a renderer.
    collection.RegisterRenderer(40, first);
    EXPECT_EQ(collection.GetRenderer(40), first);
    // Registering for a type in use deletes the renderer that was there.
    collection.RegisterRenderer(40, new CountingRenderer(&deleted));
    EXPECT_EQ(deleted, 1);
    collection.RegisterRenderer(3, new CountingRenderer(&deleted));

    auto* renderer = static_cast<CountingRenderer*>(collection.GetRenderer(3));
    TestObject object(nullptr);
    // Render passes the stored object and parameter on to RenderObject.
    renderer->SetObject(&object);
    renderer->SetParam(4);
    renderer->Render();
    EXPECT_EQ(renderer->drawn, &object);
    EXPECT_EQ(renderer->lastParam, 4);
  }
  // One deleted when it was replaced and two with the collection.
  EXPECT_EQ(deleted, 3);
}

TEST(LayoutRenderers, ObjectsTakeTheRendererOfTheirType)
{
  // The renderer is chosen when the object is created, so one made without a render module has
  // none.
  TestObject before(nullptr, OBJECT_SOUND);
  EXPECT_EQ(before.GetRenderer(), nullptr);
  CRenderModule module;
  g_pRenderModule = &module;
  TestObject sound(nullptr, OBJECT_SOUND), unknown(nullptr, 12);
  EXPECT_EQ(sound.GetRenderer(), module.GetSceneManager().GetRendererCollection()->GetRenderer(OBJECT_SOUND));
  EXPECT_NE(sound.GetRenderer(), nullptr);
  EXPECT_EQ(unknown.GetRenderer(), nullptr);
  // The module ends with this test, so the global pointer must not keep its address.
  g_pRenderModule = nullptr;
}

} // namespace
