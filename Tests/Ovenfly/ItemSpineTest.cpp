// A place's private Spine instances: each place animates its own copy of a
// kitchen Spine object, so two places never share a pose.
#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Game/ovItemData.h"
#include "Tests/Ovenfly/CustomerFixtures.h"

namespace {

using namespace Ovenfly;

using ItemSpine = RestaurantTest;

TEST_F(ItemSpine, EachPlaceGetsItsOwnInstanceOfASpineObject)
{
  std::unique_ptr<Ulmara::Layout::CSpineAnimObject> spine(
      SpineObject(SpineResource("Plate", {SpineClip("Patty_Add"), SpineClip("Bun_Add")})));
  ASSERT_NE(spine->GetAnimation(), nullptr);
  CItemData first;
  CItemData second;
  first.AddSpineObject(spine.get());
  second.AddSpineObject(spine.get());
  Ulmara::CSpineAnimation* mine = first.SpineInstance(spine.get());
  Ulmara::CSpineAnimation* theirs = second.SpineInstance(spine.get());
  ASSERT_NE(mine, nullptr);
  EXPECT_NE(mine, spine->GetAnimation()) << "not the object's own instance";
  EXPECT_NE(mine, theirs);
  EXPECT_TRUE(mine->DoesAnimationExist("Bun_Add"));

  mine->SetAnimation("Patty_Add", false, 0);
  EXPECT_STREQ(mine->GetCurrentAnimationName(0), "Patty_Add");
  EXPECT_EQ(theirs->GetCurrentAnimationName(0), nullptr) << "the other place's pose is untouched";

  // Anything but a Spine object with an instance adds nothing.
  Ulmara::Layout::CDummyObject dummy(nullptr);
  first.AddSpineObject(&dummy);
  EXPECT_EQ(first.SpineInstance(&dummy), nullptr);
}

} // namespace
