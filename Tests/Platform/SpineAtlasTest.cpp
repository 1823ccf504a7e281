/*
 * Loads atlases from text or from a file through a fake host and checks the pages, region
 * coordinates and attachment quads that come out. The host supplies the file text and image sizes
 * and records which pages are created and disposed. The tests do not hand it to Atlas, so each one
 * constructs it before its first atlas call and lets it outlive the atlas.
 */
#include "Platform/Spine/Atlas.h"
#include "Platform/Spine/RegionAttachment.h"

#include "Tests/Platform/SpineFixtures.h"

#include <gtest/gtest.h>

using namespace Platform::Spine;

TEST(SpineAtlas, ReadsPagesAndRegionsThroughTheHost)
{
  FakeSpineHost host;
  host.files["anims/Chef.atlas"] = kSpineAtlas;
  // Page names are resolved against the atlas's own folder, so the images must be registered under
  // "anims/".
  host.images["anims/page.png"] = {64, 32};
  host.images["anims/second.png"] = {16, 16};
  int record = 0;
  {
    // The inner scope destroys the atlas while the host is still alive, so the disposals can be
    // read afterwards.
    auto atlas = Atlas::CreateFromFile("anims/Chef.atlas", &record);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->HostObject(), &record);
    EXPECT_EQ(host.createdPages, (std::vector<std::string>{"anims/page.png", "anims/second.png"}));
    ASSERT_EQ(atlas->Pages().size(), 2u);
    EXPECT_EQ(atlas->Pages()[0]->width, 64);
    EXPECT_EQ(atlas->Pages()[0]->hostObject, &host);
    EXPECT_EQ(atlas->Pages()[0]->atlas, atlas.get());

    const AtlasRegion* box = atlas->FindRegion("box");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->page, atlas->Pages()[0].get());
    // Coordinates are pixels divided by the page size: the box starts at (2, 4) and is 10 × 6, so
    // its far corner is (12, 10) on a 64 × 32 page.
    EXPECT_FLOAT_EQ(box->u, 2.0f / 64);
    EXPECT_FLOAT_EQ(box->v, 4.0f / 32);
    EXPECT_FLOAT_EQ(box->u2, 12.0f / 64);
    EXPECT_FLOAT_EQ(box->v2, 10.0f / 32);
    EXPECT_FALSE(box->rotate);

    // Rotated: 8 × 4 stored as 4 wide and 8 tall.
    const AtlasRegion* stick = atlas->FindRegion("stick");
    ASSERT_TRUE(stick);
    EXPECT_TRUE(stick->rotate);
    EXPECT_FLOAT_EQ(stick->u2, 24.0f / 64);
    EXPECT_FLOAT_EQ(stick->v2, 8.0f / 32);

    // The newer "bounds" form on the second page.
    const AtlasRegion* quad = atlas->FindRegion("quad");
    ASSERT_TRUE(quad);
    EXPECT_EQ(quad->page, atlas->Pages()[1].get());
    EXPECT_FLOAT_EQ(quad->u2, 1.0f);
    EXPECT_EQ(quad->originalWidth, 16);

    EXPECT_EQ(atlas->FindRegion("Box"), nullptr);  // names are exact
    EXPECT_TRUE(host.disposedPages.empty());
  }
  // Disposal reports the page name as the atlas writes it, whereas creation received the path with
  // its folder.
  EXPECT_EQ(host.disposedPages, (std::vector<std::string>{"page.png", "second.png"}));
}

TEST(SpineAtlas, MissingImageLeavesPageEmptyAndUsesDeclaredSize)
{
  FakeSpineHost host;
  auto atlas = Atlas::CreateFromText(kSpineAtlas, "", nullptr);
  ASSERT_TRUE(atlas);
  EXPECT_EQ(host.createdPages.front(), "page.png");
  EXPECT_EQ(atlas->Pages()[0]->width, 0);
  EXPECT_EQ(atlas->Pages()[0]->hostObject, nullptr);
  // The page's width stays 0 without an image, so the divisor 64 has to come from the atlas's size
  // line.
  EXPECT_FLOAT_EQ(atlas->FindRegion("box")->u2, 12.0f / 64);
}

TEST(SpineAtlas, UnreadableOrMalformedAtlasIsRefused)
{
  FakeSpineHost host;
  EXPECT_EQ(Atlas::CreateFromFile("missing.atlas", nullptr), nullptr);
  // An indented entry after a blank line has no page name before it, so there is no page to attach
  // it to.
  EXPECT_EQ(Atlas::CreateFromText("\n  size: 4,4\n", "", nullptr), nullptr);
  // Garbage lines become regions without size; nothing crashes.
  auto odd = Atlas::CreateFromText("page.png\nsize: x, y\nregion\n  xy: 1\n", "", nullptr);
  ASSERT_TRUE(odd);
  EXPECT_TRUE(odd->FindRegion("region"));
}

TEST(SpineAtlas, RegionAttachmentCornersAndTextureCoordinates)
{
  FakeSpineHost host;
  auto atlas = Atlas::CreateFromText(kSpineAtlas, "", nullptr);
  ASSERT_TRUE(atlas);

  // Whitespace: 6 × 4 packed out of 10 × 8, 1 from the left and 2 from the
  // bottom; the quad keeps the original size's frame.
  RegionAttachment trimmed("trimmed");
  trimmed.width = 10;
  trimmed.height = 8;
  trimmed.region = atlas->FindRegion("trimmed");
  trimmed.Update();
  // The 10 × 8 frame is centred on the origin and begins at (-5, -4). Adding the whitespace (1, 2)
  // gives (-4, -2), and the packed 6 × 4 ends at (2, 2).
  const float corners[8] = {-4, -2, -4, 2, 2, 2, 2, -2};
  for (int i = 0; i < 8; ++i)
    EXPECT_NEAR(trimmed.offsets[i], corners[i], 1e-5f) << i;

  // Rotated region, stored turned counter-clockwise: the image's top-left
  // corner is the packed bottom-left. Corners: bottom-left, top-left,
  // top-right, bottom-right.
  RegionAttachment stick("stick");
  stick.width = 8;
  stick.height = 4;
  stick.region = atlas->FindRegion("stick");
  stick.Update();
  const AtlasRegion& r = *stick.region;
  const float uvs[8] = {r.u2, r.v2, r.u, r.v2, r.u, r.v, r.u2, r.v};
  for (int i = 0; i < 8; ++i)
    EXPECT_FLOAT_EQ(stick.uvs[i], uvs[i]) << i;
}
