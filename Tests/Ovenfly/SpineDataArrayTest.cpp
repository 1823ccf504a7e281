/*
 * Checks that an array of Spine elements gives its elements separate animation instances over one
 * loaded resource, advances them and draws them where the elements lie. The fixture writes a
 * skeleton to disk, loads it through a resource manager and shows it in an object, which
 * SetElement takes as the pattern for new instances. Drawing goes to a recorder installed as the
 * global Spine renderer, so the checks count and compare draws instead of pixels. A last test runs
 * without a resource, where only positions and visibility change.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Spine/ulResourceSpineAnim.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/Spine/Skeleton.h"
#include "Src/Dialogs/Kit/ovSpineDataArray.h"
#include "Tests/Framework/SpineTestSupport.h"
#include "Tests/Zarn/RenderTestSupport.h"

namespace {

using namespace Ovenfly;
using Ulmara::CSpineAnimation;
using Ulmara::Layout::CSpineAnimObject;

// The Spine tests' skeleton and atlas loaded as "SpineAnim:Hero", a Spine
// object showing it, and a renderer that records the draws.
class SpineArrays : public RenderTest {
protected:
  void SetUp() override
  {
    RenderTest::SetUp();
    StartEngine();
    SpineTest::WriteHero(ContentDir());
    SpineTest::WriteText(ContentDir() + "/hero.xml", "<S><UseAtlas>True</UseAtlas></S>");
    SpineTest::WriteText(ContentDir() + "/Spines.res", "<R><SpineAnim Name='SpineAnim:Hero' FileName='hero'/></R>");
    manager = std::make_unique<Ulmara::CResourceManager>();
    manager->AddLoader(new Ulmara::CResourceSpineAnim::CLoader(11));
    manager->AddResourceList("Spines.res", nullptr);
    resource = static_cast<Ulmara::CResourceSpineAnim*>(manager->FindResource("SpineAnim:Hero"));
    ASSERT_NE(resource, nullptr);
    resource->BeginLoad();
    resource->EndLoad();
    ASSERT_TRUE(resource->IsLoaded());
    object = std::make_unique<CSpineAnimObject>(nullptr);
    object->m_pAsset->SetValue(resource);
    object->Update();
    ASSERT_NE(object->GetAnimation(), nullptr);
    Ulmara::SetSpineRenderer(&recorder);
  }
  // The recorder is a member of the fixture, so the global renderer is unset before it goes. The
  // object shows a resource that came from the manager and is therefore released first.
  void TearDown() override
  {
    Ulmara::SetSpineRenderer(nullptr);
    object.reset();
    manager.reset();
    RenderTest::TearDown();
  }

  std::unique_ptr<Ulmara::CResourceManager> manager;
  Ulmara::CResourceSpineAnim* resource = nullptr;
  std::unique_ptr<CSpineAnimObject> object;
  SpineTest::DrawRecorder recorder;
};

float ArmRotation(const CSpineAnimation& animation) { return animation.FindBone("arm")->rotation; }

TEST_F(SpineArrays, EachElementAnimatesAndDrawsItsOwnInstance)
{
  CSpineDataArray array(2);
  array.SetElement(0, object.get(), {0.25f, 0.0f}, {1.0f, 1.0f}, 0, 0, -1);
  array.SetElement(1, object.get(), {-0.5f, 0.0f}, {1.0f, 1.0f}, 0, 0, -1);
  CSpineAnimation* first = array.GetElement(0)->animation;
  CSpineAnimation* second = array.GetElement(1)->animation;
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_NE(first, object->GetAnimation()) << "not the object's own";
  EXPECT_EQ(first->GetMaster(), resource->GetAnimation());

  // Only the first plays "idle" (the arm turns 90 degrees a second).
  first->SetAnimation("idle", true, 0);
  // Half a second at 90 degrees a second gives 45. The other two instances play no clip and must
  // stay at 0, which shared bones would break.
  array.Update(0.5f);
  EXPECT_NEAR(ArmRotation(*first), 45.0f, 1e-3f);
  EXPECT_NEAR(ArmRotation(*second), 0.0f, 1e-3f);
  EXPECT_NEAR(ArmRotation(*object->GetAnimation()), 0.0f, 1e-3f);

  // Each is drawn at its element's position (half a reference height is 480).
  array.Render();
  EXPECT_EQ(recorder.begins, 2);
  EXPECT_FLOAT_EQ(first->GetSkeleton()->x, 0.25f * 480.0f);
  EXPECT_FLOAT_EQ(second->GetSkeleton()->x, -0.5f * 480.0f);
  ASSERT_FALSE(recorder.draws.empty());
  ASSERT_EQ(recorder.draws.size() % 2, 0u);
  // Both instances draw the same skeleton, so the first half of the record belongs to element 0
  // and the second half to element 1. Equal slots then differ only by the distance of the
  // elements, 0.25 + 0.5 = 0.75, times 480 = 360.
  const size_t half = recorder.draws.size() / 2;
  // Slot s1 hangs on the root, which the arm's turn leaves alone.
  EXPECT_NEAR(recorder.draws[0].vertices[0].x - recorder.draws[half].vertices[0].x, 0.75f * 480.0f, 1e-3f);
  EXPECT_NE(recorder.draws[0].texture, nullptr);

  array.GetElement(1)->visible = false;
  // The recorder's count runs on: 2 from the first pass plus 1 for the element still visible.
  array.Render();
  EXPECT_EQ(recorder.begins, 3) << "a hidden element is skipped";
  array.SetVisible(false);
  array.Render();
  EXPECT_EQ(recorder.begins, 3) << "a hidden array draws nothing";
}

TEST(SpineArraysWithoutData, UpdateAndDrawNothingButMove)
{
  Ulmara::Layout::CSpineAnimObject object(nullptr);
  object.Update();
  Ovenfly::CSpineDataArray array(1);
  array.SetElement(0, &object, {0.25f, 0.0f}, {1.0f, 1.0f}, 0, 0, -1);
  const Ovenfly::SSpineElement& element = *array.GetElement(0);
  EXPECT_EQ(element.animation, nullptr);
  array.Update(0.1f);
  array.Render();

  // The scale of 2 does not multiply the base position: 1 + 0.25 = 1.25, not 1.5.
  array.ApplyParentTransform({1.0f, 0.5f}, {2.0f, 2.0f}, {}, 0.0f);
  EXPECT_FLOAT_EQ(element.position.x, 1.25f) << "the offset plus the base position";
  array.PlaceAt({0.5f, 0.25f}, {1.0f, 1.0f}, {}, 0.0f);
  EXPECT_FLOAT_EQ(object.GetPosition().x, 0.5f) << "the object itself is moved";
  // Adds to where PlaceAt left the object: 0.25 + 0.25 = 0.5.
  array.MoveBy({0.0f, 0.25f});
  EXPECT_FLOAT_EQ(object.GetPosition().y, 0.5f);
  array.SetVisible(false);
  EXPECT_FALSE(object.IsVisible());
  EXPECT_FALSE(element.visible);
}

} // namespace
