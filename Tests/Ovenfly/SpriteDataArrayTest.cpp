/*
 * Checks how arrays of sprites and of animated sprites turn layout objects into textured quads and
 * keep them up to date. Sprite tests make an object on a small headless screen, add it to an array
 * and compare the element's corners and texture coordinates after flips, fills, turns and moves;
 * others read drawn pixels or follow who releases a texture. The animated kind is tested without a
 * screen, for its choice of frame and its unrotated quads. Corners run from left bottom to right
 * bottom, right top and left top throughout.
 */
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <vector>

#include "Framework/Core/Assets/ulResourceDescriptorList.h"
#include "Framework/Layout/ulImageSource.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Layout/ulAnimSpriteObject.h"
#include "Src/Dialogs/Kit/ovAnimeSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovRenderDataArray.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Tests/Ovenfly/SpriteScreen.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"

namespace {

using namespace Ovenfly;
using Ulmara::Layout::CSpriteObject;
using Ulmara::Layout::SSpriteQuad;

constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;

// A picture that fills (u, v) of its texture, as a padded texture gives.
class CUsedPart : public Ulmara::Layout::ImageSource {
public:
  // The texture is borrowed and must outlive this source and its clones.
  CUsedPart(Zarn::VideoMemory::CTextureBase* texture, float u, float v) : ImageSource(TYPE_TEXTURE), texture(texture), u(u), v(v) {}
  // Scales the coordinates the quad already holds, so it expects them to span the full texture; a
  // second call on the same quad would shrink them again.
  void Apply(SSpriteQuad& quad) override
  {
    quad.texture = texture;
    for (Ulmara::Vector2& uv : quad.uv)
      uv = {uv.x * u, uv.y * v};
  }
  ImageSource* Clone() const override { return new CUsedPart(texture, u, v); }

  Zarn::VideoMemory::CTextureBase* texture;
  float u, v;
};

// A 64 x 64 headless screen in an open frame, the simple shader loaded and a
// white 2 x 2 texture.
class SpriteArrays : public RenderTest {
protected:
  void SetUp() override
  {
    RenderTest::SetUp();
    StartFrame();
    screen.Start(ContentDir());
  }
  // The sprites' image sources point at the screen's white texture, so they go before the screen
  // is stopped.
  void TearDown() override
  {
    objects.clear();
    screen.Stop();
    RenderTest::TearDown();
  }

  // Returns a borrowed sprite. The vector holds pointers, so earlier sprites stay where they are
  // when it grows. Update comes last to bring size, offset and image into effect before an array
  // reads them.
  CSpriteObject* Sprite(Ulmara::Vector2 size, Ulmara::Vector2 offset = {}, float u = 1.0f, float v = 1.0f)
  {
    objects.push_back(std::make_unique<CSpriteObject>(nullptr));
    CSpriteObject* sprite = objects.back().get();
    sprite->m_pSizeProperty->SetValue(size);
    sprite->SetOffset(offset);
    sprite->SetImageSource(new CUsedPart(screen.white.get(), u, v));
    sprite->Update();
    return sprite;
  }

  static void ExpectPairs(const Ulmara::Vector2 (&actual)[4], const std::vector<Ulmara::Vector2>& expected,
                          const char* what)
  {
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5f) << what << " corner " << i;
      EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5f) << what << " corner " << i;
    }
  }

  SpriteScreen screen;
  std::vector<std::unique_ptr<CSpriteObject>> objects;
};

struct FlipCase {
  bool flipX, flipY;
  std::vector<Ulmara::Vector2> uv;
};

// A flip swaps coordinates within the used part, so 0.75 trades places with 0. Mirroring over the
// whole texture would give 1 - 0.75 = 0.25 and show the padding.
TEST_F(SpriteArrays, CoordinatesRunFromTheLeftBottomCornerOverTheUsedPart)
{
  const FlipCase cases[] = {
      {false, false, {{0, 0}, {0.75f, 0}, {0.75f, 0.5f}, {0, 0.5f}}},
      {true, false, {{0.75f, 0}, {0, 0}, {0, 0.5f}, {0.75f, 0.5f}}},
      {false, true, {{0, 0.5f}, {0.75f, 0.5f}, {0.75f, 0}, {0, 0}}},
      {true, true, {{0.75f, 0.5f}, {0, 0.5f}, {0, 0}, {0.75f, 0}}},
  };
  for (const FlipCase& c : cases) {
    CSpriteObject* sprite = Sprite({0.5f, 0.5f}, {}, 0.75f, 0.5f);
    sprite->m_pFlipX->SetValue(c.flipX);
    sprite->m_pFlipY->SetValue(c.flipY);
    sprite->Update();
    CSpriteDataArray array(1);
    array.AddElement(sprite, 0, 0, -1);
    const SSpriteElement& element = *array.GetElement(0);
    EXPECT_EQ(element.texture, screen.white.get());
    ExpectPairs(element.uv, c.uv, c.flipX ? (c.flipY ? "both" : "x") : (c.flipY ? "y" : "none"));
  }
}

TEST_F(SpriteArrays, TheFillPullsTheRightCornersLeft)
{
  CSpriteObject* sprite = Sprite({0.4f, 0.2f});
  CSpriteDataArray array(1);
  array.AddElement(sprite, 0, 0, -1);
  SSpriteElement& element = *array.GetElement(0);
  element.fillEnabled = true;
  for (float fill : {0.0f, 0.25f, 1.0f}) {
    element.fill = fill;
    // The fill is written straight to the element, so the corners have to be recomputed by hand.
    // With 0.25 the right edge is at -0.2 + 0.4 * 0.25 = -0.1, and with 0 it meets the left edge.
    SSpriteElement::UpdateGeometry(element);
    const float right = -0.2f + 0.4f * fill;
    ExpectPairs(element.corners, {{-0.2f, -0.1f}, {right, -0.1f}, {right, 0.1f}, {-0.2f, 0.1f}}, "fill");
  }
}

TEST_F(SpriteArrays, TheOwnAngleAlsoTurnsTheOffset)
{
  CSpriteObject* sprite = Sprite({0.2f, 0.4f}, {0.5f, 0.0f});
  CSpriteDataArray array(1);
  array.AddElement(sprite, 0, 0, -1);
  // A positive angle turns clockwise, (x, y) to (y, -x). Corner 0 at (-0.1, -0.2) becomes (-0.2,
  // 0.1), and adding the turned centre gives (-0.2, -0.4).
  array.SetTransform({0.0f, 0.0f, 1.0f, 1.0f, kQuarterTurn, 0.0f, 0.0f});
  // The quad turned a quarter, its centre (0.5, 0) turned to (0, -0.5).
  ExpectPairs(array.GetElement(0)->corners, {{-0.2f, -0.4f}, {-0.2f, -0.6f}, {0.2f, -0.6f}, {0.2f, -0.4f}}, "turned");

  array.MoveBy({1.0f, 1.0f});
  EXPECT_NEAR(array.GetElement(0)->corners[0].x, 0.8f, 1e-5f);
  // Rebuilds the quad instead of moving it: the turn and the move before it are dropped. The
  // centre is 1 + 0.5 = 1.5, and half the width of 0.2 gives 1.4 and 1.6.
  array.SetLayoutOffset({1.0f, 0.0f});
  ExpectPairs(array.GetElement(0)->corners, {{1.4f, -0.2f}, {1.6f, -0.2f}, {1.6f, 0.2f}, {1.4f, 0.2f}}, "re-centred");
}

TEST_F(SpriteArrays, ATintedTurnedQuadDrawsOnTheHeadlessScreen)
{
  CSpriteObject* sprite = Sprite({1.0f, 1.0f});
  sprite->m_pAngle->SetValue(std::numbers::pi_v<float> / 4);
  sprite->SetColorProperty({255, 128, 0, 255});
  sprite->Update();
  std::unique_ptr<CRenderDataArray> array(CreateRenderDataArray(1, 1, sprite, 0, 0, -1, {}));
  array->AddElement(sprite, 0, 0, -1);
  array->Render();
  auto near = [](uint32_t pixel, uint32_t r, uint32_t g, uint32_t b) {
    return std::abs(int(pixel & 255) - int(r)) <= 2 && std::abs(int(pixel >> 8 & 255) - int(g)) <= 2 &&
           std::abs(int(pixel >> 16 & 255) - int(b)) <= 2;
  };
  // A diamond of half-diagonal 0.71 around the centre: 22.6 pixels.
  EXPECT_TRUE(near(Pixel(32, 32), 255, 128, 0)) << std::hex << Pixel(32, 32);
  // The samples tell the turned square from an upright one, which would reach 16 pixels each way.
  // A point 19 pixels along an axis lies only in the diamond; (14, 14) lies only in the upright
  // square, as 14 + 14 is more than 22.6.
  EXPECT_TRUE(near(Pixel(32, 32 + 19), 255, 128, 0)) << std::hex << Pixel(32, 51);
  EXPECT_TRUE(near(Pixel(32 + 19, 32), 255, 128, 0)) << std::hex << Pixel(51, 32);
  EXPECT_TRUE(near(Pixel(32 + 14, 32 + 14), 0, 0, 0)) << std::hex << Pixel(46, 46);

  // A hidden array or element draws nothing.
  Zarn::Render::ClearRenderTarget();
  array->SetVisible(false);
  EXPECT_FALSE(sprite->IsVisible());
  array->Render();
  // The array is shown again so that the elements' own flags alone stop the second draw. The
  // target is not cleared between the two draws, so one pixel check covers both.
  array->SetVisible(true);
  static_cast<CSpriteDataArray*>(array.get())->SetElementsVisible(false, -2, -2, -2);
  array->Render();
  EXPECT_TRUE(near(Pixel(32, 32), 0, 0, 0)) << std::hex << Pixel(32, 32);

  // Drawn at an offset, a quarter of the screen to the right.
  static_cast<CSpriteDataArray*>(array.get())->SetElementsVisible(true, -2, -2, -2);
  // Draws the element directly, without the array. The offset of 0.5 is 16 pixels on this screen,
  // so the diamond is centred on column 48 and ends near column 25, which leaves column 20 black.
  SSpriteElement::RenderAt(*static_cast<CSpriteDataArray*>(array.get())->GetElement(0), {0.5f, 0.0f});
  EXPECT_TRUE(near(Pixel(48, 32), 255, 128, 0)) << std::hex << Pixel(48, 32);
  EXPECT_TRUE(near(Pixel(20, 32), 0, 0, 0)) << std::hex << Pixel(20, 32);
}

// Element 0 gets no object and element 1 is never set. The calls that walk the array must get past
// both, and the mask in the last check leaves alpha out.
TEST_F(SpriteArrays, ElementsWithoutObjectOrTextureAreKeptAndSkipped)
{
  CSpriteDataArray array(2);
  array.SetElement(0, nullptr, {}, {1, 1}, 0, 0, -1);
  ASSERT_NE(array.GetElement(0)->shader, nullptr) << "bound to the shared default sprite";
  array.SetTransform({1.0f, 0.0f, 1.0f, 1.0f, 0.5f, 0.0f, 0.0f});
  array.RefreshFrames();
  array.Render();
  array.MarkElementsDirty();
  EXPECT_TRUE(array.GetElement(1)->geometryChanged);
  EXPECT_EQ(Pixel(32, 32) & 0xffffffu, 0u);
}

TEST_F(SpriteArrays, DeletingAScreensOwnElementReleasesOnlyAnOwnTexture)
{
  using namespace Zarn::VideoMemory;
  auto* own = new SSpriteElement;
  own->texture = CreateTexture(0, "Own sprite", new CDataAlpha);
  own->ownTexture = true;
  auto* borrowing = new SSpriteElement;
  borrowing->texture = CreateTexture(0, "Shared sprite", new CDataAlpha);
  // The element is gone after this call, so the texture is looked up by name and not through the
  // old pointer.
  DeleteSpriteElement(own);
  EXPECT_EQ(FindTexture("Own sprite"), nullptr);
  DeleteSpriteElement(borrowing);
  CTexture* shared = FindTexture("Shared sprite");
  EXPECT_NE(shared, nullptr) << "a texture the element does not own stays";
  // Deleting the element left this texture alone, so the test releases it itself.
  ReleaseTexture(0, shared);
  DeleteSpriteElement(nullptr);
}

} // namespace

namespace {

using Ovenfly::CAnimeSpriteDataArray;
using Ovenfly::SAnimeSpriteElement;

// The frame is the position times the frame count, cut to a whole number and held between 0 and
// the last frame. With 4 frames, 0.49 gives 1.96 and so 1; 1.0 gives 4, held at 3; -0.3 gives
// -1.2, held at 0.
TEST(AnimeSpriteArrays, TheFrameIsTruncatedAndKeptWithinTheFrames)
{
  const struct {
    float position;
    int frame;
  } cases[] = {{0.0f, 0}, {0.49f, 1}, {0.99f, 3}, {1.0f, 3}, {1.5f, 3}, {-0.3f, 0}};
  SAnimeSpriteElement element;
  EXPECT_EQ(element.FrameIndex(), -1) << "no frames";
  element.frames.frameCount = 4;
  element.frames.frames.resize(4);
  for (const auto& c : cases) {
    element.frames.position = c.position;
    EXPECT_EQ(element.FrameIndex(), c.frame) << c.position;
  }
}

TEST(AnimeSpriteArrays, QuadsStayUnrotatedAroundTheirCentres)
{
  Ulmara::Layout::CAnimSpriteObject object(nullptr);
  object.m_pSizeProperty->SetValue({0.4f, 0.2f});
  object.SetOffset({0.5f, 0.0f});
  object.m_pAngle->SetValue(1.0f);
  object.Update();
  CAnimeSpriteDataArray array(1);
  array.SetElement(0, &object, {0.1f, 0.0f}, {2.0f, 1.0f}, 0, 0, -1);
  const SAnimeSpriteElement& element = *array.GetElement(0);
  // Half (0.4, 0.1) around (0.1, 0) + 2 x (0.5, 0).
  EXPECT_NEAR(element.corners[0].x, 0.7f, 1e-5f);
  EXPECT_NEAR(element.corners[2].y, 0.1f, 1e-5f);
  // Only the shift is applied, 0.7 + 1 = 1.7 and -0.1 + 1 = 0.9: the scale of 3 and the angle of 2
  // change nothing, just as the object's own angle did not.
  array.ApplyParentTransform({1.0f, 1.0f}, {3.0f, 3.0f}, {}, 2.0f);
  EXPECT_NEAR(element.corners[0].x, 1.7f, 1e-5f);
  EXPECT_NEAR(element.corners[0].y, 0.9f, 1e-5f);
  // Drops the earlier shift and the object's offset. The centre is 0 + 0.1 and the half width
  // stays 0.4, so the left edge lies at -0.3.
  array.PlaceAt({0.0f, 0.0f}, {1.0f, 1.0f}, {}, 0.0f);
  EXPECT_NEAR(element.corners[0].x, -0.3f, 1e-5f) << "at the point plus its own position, same size";
  EXPECT_NEAR(element.corners[2].y, 0.1f, 1e-5f);
  array.MoveBy({0.0f, 1.0f});
  EXPECT_NEAR(element.corners[2].y, 1.1f, 1e-5f);
}

} // namespace
