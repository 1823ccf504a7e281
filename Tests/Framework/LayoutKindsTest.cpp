/*
 * Loads dummies and user objects from small layout files and checks the dummy's mesh, bounds and
 * hit test and the user object's hook calls. An object is stored either in the descriptor or in a
 * body with a version of its own, and the two forms differ in vertex colour and in how they take
 * an empty mesh. LoadDummy is the common path for loaded dummies. A mesh that can't be used is
 * replaced by a rectangle built from Size, recognisable by its six vertices.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulUserObject.h"
#include "Tests/Framework/LayoutFileSupport.h"
#include "Tests/Framework/LayoutTestSupport.h"
#include "Tools/LayoutWriter.h"

// Dummy meshes and user objects as layout files give them.
namespace {

using namespace Ulmara;
using namespace Ulmara::Layout;
using Tools::SLayoutFile;
using Tools::SLayoutMesh;
using Tools::SLayoutObject;
using Tools::SLayoutProperty;

class LayoutKinds : public LayoutFileTest {
protected:
  // A bodyVersion of -1 keeps the object in the descriptor; 0 or more stores it in a body of that
  // version. Tail goes in after the caller's properties, so a reader that loses its place in the
  // record shows up as a wrong value. The result is null if the loaded object is no dummy.
  CDummyObject* LoadDummy(const std::string& name, std::vector<SLayoutProperty> properties,
                          std::optional<SLayoutMesh> mesh, const char* version = "1.8", int bodyVersion = -1)
  {
    SLayoutObject object;
    object.type = "Dummy";
    object.typeId = OBJECT_DUMMY;
    object.properties = std::move(properties);
    object.properties.push_back({"Tail", "float", "2.5"});
    object.mesh = std::move(mesh);
    object.name = "D";
    auto* dummy = dynamic_cast<CDummyObject*>(LoadSingle(name, object, bodyVersion >= 0, version, bodyVersion));
    // Whatever the mesh, the record was read to its end.
    if (dummy) {
      EXPECT_FLOAT_EQ(dummy->GetFloatPropertyValue("Tail"), 2.5f) << name;
    }
    return dummy;
  }

  // A right triangle in the right half: (0, 0), (1, 0), (1, 1).
  static SLayoutMesh Triangle() { return {{0, 0, 1, 0, 1, 1}, {0, 0, 1, 0, 1, 1}, {0, 1, 2}}; }
};

TEST_F(LayoutKinds, OlderDummiesTakeTheirSizeRectangle)
{
  // Both forms get a usable triangle, yet six vertices come back: at this version the stored mesh
  // is ignored and Size decides. Size 2;1 has a half width of 1 unit scale, so 0.9 is inside and
  // 1.1 outside.
  for (int body : {-1, 7}) {
    CDummyObject* dummy = LoadDummy("Old" + std::to_string(body), {{"Size", "Vector2", "2;1"}}, Triangle(), "1.7", body);
    ASSERT_NE(dummy, nullptr) << body;
    ASSERT_EQ(dummy->GetMesh().size(), 6u);
    const float k = dummy->GetUnitScale();
    EXPECT_FLOAT_EQ(dummy->GetBounds().width, 2.0f * k);
    EXPECT_FLOAT_EQ(dummy->GetBounds().height, 1.0f * k);
    EXPECT_FLOAT_EQ(dummy->GetBounds().centerX, 0.0f);
    EXPECT_FLOAT_EQ(dummy->GetBounds().centerY, 0.0f);
    EXPECT_TRUE(dummy->ContainsPoint({0.9f * k, 0.0f}));
    EXPECT_FALSE(dummy->ContainsPoint({1.1f * k, 0.0f}));
  }
}

TEST_F(LayoutKinds, PointsOnTheSharedDiagonalOrAnOuterEdgeAreOutside)
{
  CDummyObject dummy(&context);
  dummy.Update();
  struct SCase {
    Vector2 point;
    bool inside;
  };
  // The new dummy spans -0.5 to 0.5 on both axes and is split from (-0.5, 0.5) to (0.5, -0.5). A
  // point on the split belongs to neither triangle, while (0.2, 0.1) and (-0.2, -0.1) each lie
  // within one.
  const SCase cases[] = {
      {{0.0f, 0.0f}, false},   {{0.25f, -0.25f}, false}, {{-0.25f, 0.25f}, false}, {{0.5f, 0.0f}, false},
      {{0.0f, -0.5f}, false},  {{0.2f, 0.1f}, true},     {{-0.2f, -0.1f}, true},   {{0.6f, 0.0f}, false},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(dummy.ContainsPoint(c.point), c.inside) << c.point.x << ", " << c.point.y;
}

TEST_F(LayoutKinds, TheWorldTransformPlacesTheMesh)
{
  CDummyObject* dummy = LoadDummy("Placed", {{"Offset", "Vector2", "0.5;0"}}, Triangle());
  ASSERT_NE(dummy, nullptr);
  // Less the offset this is (0.8, 0.2), below the slanted edge of the triangle.
  EXPECT_TRUE(dummy->ContainsPoint({1.3f, 0.2f}));
  EXPECT_FALSE(dummy->ContainsPoint({0.3f, 0.2f}));
  // The bounds follow the object's position, not the mesh, whose middle would be at 1.0.
  EXPECT_FLOAT_EQ(dummy->GetBounds().centerX, 0.5f);
  // Mirrored on x: the triangle moves to the left of the object.
  dummy->SetScale({-1.0f, 1.0f});
  // Undoing offset and mirroring gives (-0.3 - 0.5) / -1 = 0.8, the same local point as before.
  // SetScale takes effect without a call to Update.
  EXPECT_TRUE(dummy->ContainsPoint({-0.3f, 0.2f}));
  EXPECT_FALSE(dummy->ContainsPoint({1.3f, 0.2f}));
  // A clone has its own copy of the mesh.
  std::unique_ptr<CDummyObject> copy(static_cast<CDummyObject*>(dummy->Clone()));
  EXPECT_NE(copy->GetMesh().data(), dummy->GetMesh().data());
  ASSERT_EQ(copy->GetMesh().size(), 3u);
  EXPECT_EQ(copy->GetMesh()[2].y, 1.0f);
  EXPECT_TRUE(copy->ResourcesAvailable());
}

TEST_F(LayoutKinds, DescriptorMeshesAreWhiteAndUnusableOnesGiveTheSizeRectangle)
{
  struct SCase {
    const char* what;
    SLayoutMesh mesh;
    size_t vertices; // 6: the size rectangle
  };
  // Each variant breaks one rule of a usable mesh; here eight values are announced but six are
  // given.
  SLayoutMesh shortList = Triangle();
  shortList.verticesLength = 8;
  SLayoutMesh oddLength = Triangle();
  oddLength.vertices.pop_back();
  SLayoutMesh otherUV = Triangle();
  otherUV.uv.resize(4);
  SLayoutMesh noTriangles = Triangle();
  // Four indices don't divide into triangles.
  noTriangles.indices.push_back(0);
  SLayoutMesh beyond = Triangle();
  // With three vertices the highest valid index is 2.
  beyond.indices = {0, 1, 3};
  SLayoutMesh noText = Triangle();
  noText.indices.clear();
  noText.indicesLength = 3;
  const SCase cases[] = {
      {"usable", Triangle(), 3},         {"values fewer than Length", shortList, 6}, {"odd Length", oddLength, 6},
      {"UV of other Length", otherUV, 6}, {"not triangles", noTriangles, 6},       {"index beyond", beyond, 6},
      {"Length without text", noText, 6},
  };
  int n = 0;
  for (const SCase& c : cases) {
    CDummyObject* dummy = LoadDummy("Xml" + std::to_string(n++), {{"Size", "Vector2", "3;3"}}, c.mesh);
    ASSERT_NE(dummy, nullptr) << c.what;
    ASSERT_EQ(dummy->GetMesh().size(), c.vertices) << c.what;
    const SVertex& v = dummy->GetMesh()[1];
    // The sum reaches 1020 only if all four channels are 255.
    EXPECT_EQ(v.r + v.g + v.b + v.a, 4 * 255) << c.what;
  }
  CDummyObject* usable = LoadDummy("Uv", {}, Triangle());
  EXPECT_EQ(usable->GetMesh()[2].u, 1.0f);
  EXPECT_EQ(usable->GetMesh()[2].x, 1.0f);
  EXPECT_EQ(usable->GetMesh()[2].y, 1.0f);
}

TEST_F(LayoutKinds, AnEmptyIndexListNeverContains)
{
  CDummyObject* dummy = LoadDummy("Empty", {{"Size", "Vector2", "3;3"}}, SLayoutMesh{{}, {}, {}});
  ASSERT_NE(dummy, nullptr);
  // An empty descriptor mesh counts as usable: it stays empty and Size 3;3 doesn't replace it. In
  // a body the same mesh is rejected and gives the rectangle.
  EXPECT_TRUE(dummy->GetMesh().empty());
  EXPECT_FALSE(dummy->ContainsPoint({0.0f, 0.0f}));
  EXPECT_FALSE(dummy->ContainsPoint({0.1f, 0.2f}));
  // The bounds stay those of a new object.
  EXPECT_FLOAT_EQ(dummy->GetBounds().width, 1.0f);
  EXPECT_FLOAT_EQ(dummy->GetBounds().height, 1.0f);
}

TEST_F(LayoutKinds, BodyMeshesTakeTheObjectsColour)
{
  CDummyObject* dummy = LoadDummy("Body", {{"Color", "RGBA", "10;20;30;40"}}, Triangle(), "1.8", 8);
  ASSERT_NE(dummy, nullptr);
  ASSERT_EQ(dummy->GetMesh().size(), 3u);
  // Unlike the descriptor form, which stays white, the vertices carry the Color property.
  const SVertex& v = dummy->GetMesh()[1];
  EXPECT_EQ(v.r, 10);
  EXPECT_EQ(v.a, 40);
  EXPECT_EQ(v.x, 1.0f);
  EXPECT_TRUE(dummy->ContainsPoint({0.8f, 0.2f}));

  SLayoutMesh otherUV = Triangle();
  otherUV.uv.resize(4);
  SLayoutMesh beyond = Triangle();
  beyond.indices = {0, 1, 7};
  int n = 0;
  for (const SLayoutMesh& mesh : {otherUV, beyond, SLayoutMesh{}}) {
    CDummyObject* rejected =
        LoadDummy("Rejected" + std::to_string(n++), {{"Size", "Vector2", "2;2"}}, mesh, "1.8", 8);
    ASSERT_NE(rejected, nullptr);
    ASSERT_EQ(rejected->GetMesh().size(), 6u);
    // Half of the width 2, to the left of the centre.
    EXPECT_EQ(rejected->GetMesh()[0].x, -1.0f);
    EXPECT_EQ(rejected->GetMesh()[0].r, 255);
  }
}

// A game hook that notes its ticks and draws.
struct CountingDelegate : CUserObject::Delegate {
  void OnTick(CUserObject::STickParams* params) override { ticks.push_back(params->object); }
  void Render() override { ++draws; }
  std::vector<CUserObject*> ticks;
  int draws = 0;
};

TEST_F(LayoutKinds, AUserObjectOfALayoutWaitsForItsDelegate)
{
  SLayoutObject object;
  object.type = "UserObject";
  object.typeId = OBJECT_USEROBJECT;
  object.name = "U";
  for (int body : {-1, 8}) {
    auto* user = dynamic_cast<CUserObject*>(LoadSingle("User" + std::to_string(body), object, body >= 0, "1.8", body));
    ASSERT_NE(user, nullptr) << body;
    EXPECT_EQ(user->m_pDelegate, nullptr);
    CUserObjectRenderer renderer;
    // Without a delegate, ticking and drawing must pass without effect, so the counts below come
    // from the second round alone.
    user->Tick(0.5f);
    renderer.RenderObject(user, 0);
    CountingDelegate hook;
    user->m_pDelegate = &hook;
    user->Tick(0.5f);
    renderer.RenderObject(user, 0);
    EXPECT_EQ(hook.ticks, std::vector<CUserObject*>{user});
    EXPECT_EQ(hook.draws, 1);
    // The object holds a plain pointer to a hook that ends with this iteration.
    user->m_pDelegate = nullptr;
  }
}

} // namespace
