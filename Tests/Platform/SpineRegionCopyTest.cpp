#include "Platform/Spine/Atlas.h"
#include "Platform/Spine/RegionAttachment.h"

#include "Tests/Platform/SpineFixtures.h"

#include <gtest/gtest.h>

using namespace Platform::Spine;

namespace {

// A box drawn from the atlas, as the skeleton reader leaves it.
RegionAttachment Box(const Atlas& atlas)
{
  RegionAttachment box("box");
  box.width = 10;
  box.height = 6;
  box.region = atlas.FindRegion("box");
  box.Update();
  return box;
}

} // namespace

TEST(SpineRegionCopy, AnOwnCopyChangesWithoutTouchingTheAtlasAndGoesBackOnReturn)
{
  FakeSpineHost host;
  host.images["page.png"] = {64, 32};
  auto atlas = Atlas::CreateFromText(kSpineAtlas, "", nullptr);
  ASSERT_TRUE(atlas);
  const AtlasRegion* shared = atlas->FindRegion("box");
  const AtlasRegion before = *shared;
  RegionAttachment box = Box(*atlas);

  AtlasRegion* own = box.OwnRegion();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, shared);
  EXPECT_EQ(box.region, own);
  EXPECT_EQ(box.OwnRegion(), own) << "asked again, the same copy";
  ASSERT_NE(box.OwnPage(), nullptr);
  EXPECT_EQ(own->page, box.OwnPage());
  EXPECT_NE(own->page, shared->page);
  EXPECT_EQ(own->page->hostObject, &host) << "the copy starts with the atlas page's texture";

  int texture = 0;
  own->page->hostObject = &texture;
  own->width = own->originalWidth = 40;
  own->u2 = 0.5f;
  box.Update();
  EXPECT_EQ(shared->page->hostObject, &host);
  EXPECT_EQ(shared->width, before.width);
  EXPECT_FLOAT_EQ(shared->u2, before.u2);
  EXPECT_FLOAT_EQ(box.uvs[4], 0.5f);

  box.ReturnRegion();
  EXPECT_EQ(box.region, shared);
  EXPECT_EQ(box.OwnPage(), nullptr);
  box.Update();
  EXPECT_FLOAT_EQ(box.uvs[4], before.u2);
  box.ReturnRegion();
  EXPECT_EQ(box.region, shared) << "a second return changes nothing";
}

TEST(SpineRegionCopy, WithoutARegionThereIsNothingToCopy)
{
  RegionAttachment loose("loose");
  EXPECT_EQ(loose.OwnRegion(), nullptr);
  EXPECT_EQ(loose.OwnPage(), nullptr);
  loose.ReturnRegion();
  EXPECT_EQ(loose.region, nullptr);
}

TEST(SpineRegionCopy, TheOffsetUpdateKeepsTextureCoordinatesSetByHand)
{
  FakeSpineHost host;
  auto atlas = Atlas::CreateFromText(kSpineAtlas, "", nullptr);
  ASSERT_TRUE(atlas);
  RegionAttachment box = Box(*atlas);
  for (float& uv : box.uvs)
    uv = 0.25f;
  box.scaleX = 2;
  box.UpdateOffsets();
  EXPECT_FLOAT_EQ(box.offsets[0], -10.0f);
  for (float uv : box.uvs)
    EXPECT_FLOAT_EQ(uv, 0.25f);
}
