/*
 * Checks four pieces of screen arithmetic with numbers worked out by hand: the point-in-quad test,
 * the scissor rectangle, the highlighter that enlarges objects, and the split of a float into
 * whole and fraction. The scissor tests share the global render device, whose back buffer size the
 * fixture sets before a rectangle is made and zeroes afterwards. The highlighter tests build their
 * own highlighter and follow an object through registering, enlarging, restoring and forgetting,
 * in which order decides what each call may still do.
 */
#include <gtest/gtest.h>

#include <new>

#include "Framework/Layout/ulUserObject.h"
#include "Src/Game/ovDropHighlighter.h"
#include "Src/Game/ovGeometry.h"
#include "ZarN/ZRenderDevice.h"

namespace {

using Ovenfly::IsPointInQuad;
using Ulmara::Vector2;

// The quad is cut along the diagonal Q0-Q2. The edges that meet at Q0 count as inside, while Q1-Q2
// and Q2-Q3 count as outside, so a point on the border gets its answer from the edge it lies on.
// For example (0.5, 0) is in and (0.5, 1) is out.
TEST(Geometry, PointsInAQuadFollowItsTwoTriangles)
{
  const Vector2 square[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Turned and moved: (1, 1) (3, 2) (2, 4) (0, 3).
  const Vector2 turned[4] = {{1, 1}, {3, 2}, {2, 4}, {0, 3}};
  // Each case carries its own reason, printed on failure, because the loop gives the same line
  // number for all of them.
  const struct {
    const Vector2* quad;
    Vector2 point;
    bool inside;
    const char* what;
  } cases[] = {
      {square, {0.5f, 0.5f}, true, "the diagonal belongs to the first triangle"},
      {square, {0.25f, 0.75f}, true, "second triangle"},
      {square, {0.5f, 0.0f}, true, "edge Q0-Q1"},
      {square, {0.0f, 0.0f}, true, "corner Q0"},
      {square, {1.0f, 0.5f}, false, "edge Q1-Q2"},
      {square, {0.5f, 1.0f}, false, "edge Q2-Q3"},
      {square, {0.0f, 0.5f}, true, "edge Q3-Q0, the second triangle's own"},
      {square, {1.0f, 1.0f}, false, "corner Q2"},
      {square, {-0.01f, 0.5f}, false, "left of it"},
      {square, {0.5f, 1.5f}, false, "above it"},
      {turned, {2.0f, 2.5f}, true, "centre of a turned quad"},
      {turned, {1.0f, 1.5f}, true, "near Q0"},
      {turned, {3.0f, 1.0f}, false, "below Q1"},
      {turned, {0.5f, 1.0f}, false, "outside the edge Q3-Q0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsPointInQuad(c.point, c.quad), c.inside) << c.what;
}

// When the corners coincide or lie on one line, both triangles have no area. Even a point equal to
// a corner is then outside, although corner Q0 of a proper quad is inside.
TEST(Geometry, AQuadWithoutAreaHoldsNothing)
{
  const Vector2 point[4] = {{1, 1}, {1, 1}, {1, 1}, {1, 1}};
  const Vector2 line[4] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
  EXPECT_FALSE(IsPointInQuad({1, 1}, point));
  EXPECT_FALSE(IsPointInQuad({1, 1}, line));
  EXPECT_FALSE(IsPointInQuad({0, 0}, line));
}

} // namespace

namespace {

using Ovenfly::CDropHighlighter;
using Ovenfly::SScissorRect;
using Ovenfly::SplitFloat;

// A 1600 x 800 back buffer (aspect 2) for the rectangle tests.
struct ScissorRect : ::testing::Test {
  void SetUp() override
  {
    Zarn::g_Device.backBufferWidth = 1600;
    Zarn::g_Device.backBufferHeight = 800;
  }
  // The device is global, so a size left behind would leak into tests that do not use this
  // fixture.
  void TearDown() override { Zarn::g_Device.backBufferWidth = Zarn::g_Device.backBufferHeight = 0; }
};

void ExpectPixels(const SScissorRect& rect, uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
  EXPECT_EQ(rect.x, x);
  EXPECT_EQ(rect.y, y);
  EXPECT_EQ(rect.width, width);
  EXPECT_EQ(rect.height, height);
}

// Scene y runs from 1 at the top to -1, and x from -2 to 2 at aspect 2, so one unit is 400 pixels.
// Edges are measured from the top left corner: left is -0.5 + 2 = 1.5, or pixel 600, and top is 1
// - 0.5 = 0.5, or pixel 200.
TEST_F(ScissorRect, CornersGiveEdgesAndPixels)
{
  SScissorRect rect;
  rect.SetFromCorners({-0.5f, -0.5f}, {0.5f, 0.5f});
  ExpectPixels(rect, 600, 200, 400, 400);
  EXPECT_FLOAT_EQ(rect.left, 1.5f);
  EXPECT_FLOAT_EQ(rect.right, 2.5f);
  EXPECT_FLOAT_EQ(rect.top, 0.5f);
  EXPECT_FLOAT_EQ(rect.bottom, 1.5f);
  EXPECT_FLOAT_EQ(rect.baseTop, 0.5f);
  EXPECT_FLOAT_EQ(rect.centreX, 0.0f);
  EXPECT_FLOAT_EQ(rect.sizeY, 1.0f);
}

// The scroll value counts from baseTop and not from the current top, and a positive one moves the
// rectangle up. 0.25 gives top 0.5 - 0.25 = 0.25, which is pixel 100.
TEST_F(ScissorRect, ScrollingIsAbsoluteAndKeepsTheSize)
{
  SScissorRect rect;
  rect.SetFromCorners({-0.5f, -0.5f}, {0.5f, 0.5f});
  rect.ScrollVertically(0.25f);
  ExpectPixels(rect, 600, 100, 400, 400);
  // Scrolling twice by the same amount must land where one call does. If the steps added up, the
  // second would push the top above the screen.
  rect.ScrollVertically(0.5f);
  rect.ScrollVertically(0.5f);
  EXPECT_EQ(rect.y, 0u);
  EXPECT_FLOAT_EQ(rect.top, 0.0f);
  rect.ScrollVertically(0.0f);
  ExpectPixels(rect, 600, 200, 400, 400);
}

// Only the pixel rectangle is cut to the screen. In the first case left is 1.5 + 2 = 3.5, or pixel
// 1400, so 200 of the 400 pixels remain. In the second, scrolling by -1 puts the top at pixel 600
// of 800, which leaves a height of 200.
TEST_F(ScissorRect, ClampCutsAtTheScreenWithoutRecomputingTheSize)
{
  SScissorRect rect;
  // From x = 1.5 to 2.5 in scene units: past the right edge at 2.
  rect.SetFromCorners({1.5f, -0.5f}, {2.5f, 0.5f});
  ExpectPixels(rect, 1400, 200, 200, 400);

  // Scrolled down past the bottom: the height shrinks and stays shrunk when
  // scrolled back, until a refresh.
  SScissorRect low;
  low.SetFromCorners({-0.5f, -0.5f}, {0.5f, 0.5f});
  low.ScrollVertically(-1.0f);
  ExpectPixels(low, 600, 600, 400, 200);
  low.ScrollVertically(0.0f);
  ExpectPixels(low, 600, 200, 400, 200);
  low.Refresh();
  ExpectPixels(low, 600, 200, 400, 400);

  // Left of and above the screen: x and y stop at 0.
  SScissorRect corner;
  corner.SetFromCorners({-3.0f, 0.5f}, {-1.0f, 1.5f});
  EXPECT_EQ(corner.x, 0u);
  EXPECT_EQ(corner.y, 0u);
}

TEST_F(ScissorRect, VisibleFractionAndRefreshFollowTheScreen)
{
  SScissorRect rect;
  rect.SetFromCorners({-0.5f, -0.5f}, {0.5f, 0.5f});
  // The visible width is a share of the pixel width: 0.25 of 400 is 100. The fraction is
  // remembered, so Refresh applies it to the new width and gets 200 from 800 without a second
  // call.
  rect.SetVisibleFraction(0.25f);
  EXPECT_EQ(rect.visibleWidth, 100u);
  // The screen grows to 3200 x 1600: the same scene rectangle doubles.
  Zarn::g_Device.backBufferWidth = 3200;
  Zarn::g_Device.backBufferHeight = 1600;
  rect.Refresh();
  ExpectPixels(rect, 1200, 400, 800, 800);
  EXPECT_EQ(rect.visibleWidth, 200u);
}

// The object's size and offset are both multiplied by the scale, and the origin is added after
// that. The centre is therefore (0.25 * 2 + 0, 0 * 2 + 0.5).
TEST_F(ScissorRect, AnObjectIsPlacedByItsScaleAndOrigin)
{
  Ulmara::Layout::CUserObject object(nullptr);
  object.SetSize({1.0f, 0.5f});
  object.SetOffset({0.25f, 0.0f});
  SScissorRect rect;
  rect.SetFromObject(object, {2.0f, 2.0f}, {0.0f, 0.5f});
  // Size (2, 1) around (0.5, 0.5).
  EXPECT_FLOAT_EQ(rect.sizeX, object.GetSize().x * 2.0f);
  EXPECT_FLOAT_EQ(rect.centreX, object.GetOffset().x * 2.0f);
  EXPECT_FLOAT_EQ(rect.centreY, 0.5f);
}

TEST(DropHighlighter, EnlargesARegisteredObjectOnce)
{
  CDropHighlighter highlighter(1.1f);
  Ulmara::Layout::CUserObject added(nullptr), other(nullptr);
  added.SetScaleProperty({2.0f, 1.0f});
  other.SetScaleProperty({1.0f, 1.0f});
  const CDropHighlighter::SEntry& entry = highlighter.Register(&added, nullptr);
  // A second registration hands back the existing entry. A new one would take the current scale as
  // the unscaled size, and an object that is already enlarged would grow further each time.
  EXPECT_EQ(&highlighter.Register(&added, nullptr), &entry);
  EXPECT_FLOAT_EQ(entry.unscaled.x, 2.0f);
  EXPECT_FALSE(entry.enlarged);

  // The result tells whether the object grew in this call, so it is false both for one already
  // enlarged and for one that has no entry.
  EXPECT_TRUE(highlighter.Enlarge(&added));
  EXPECT_FALSE(highlighter.Enlarge(&added)) << "grows once";
  EXPECT_FALSE(highlighter.Enlarge(&other)) << "never registered";
  EXPECT_FLOAT_EQ(added.GetScale().x, 2.2f);
  EXPECT_FLOAT_EQ(added.GetScale().y, 1.1f);
  EXPECT_FLOAT_EQ(other.GetScale().x, 1.0f);
  EXPECT_TRUE(highlighter.Register(&added, nullptr).enlarged);
  EXPECT_FLOAT_EQ(CDropHighlighter::Instance().GetFactor(), 1.1f);
  EXPECT_EQ(&CDropHighlighter::Instance(), &CDropHighlighter::Instance());
}

// Restore writes back the scale remembered at registration and clears the enlarged mark, which
// lets the next Enlarge work from 2.0 again and reach 2.2 rather than 2.42.
TEST(DropHighlighter, ARestoredObjectIsEnlargedAgainOnceAndAForgottenOneNever)
{
  CDropHighlighter highlighter(1.1f);
  Ulmara::Layout::CUserObject plate(nullptr), stranger(nullptr);
  plate.SetScaleProperty({2.0f, 1.0f});
  stranger.SetScaleProperty({3.0f, 3.0f});
  highlighter.Register(&plate, nullptr);
  highlighter.Enlarge(&plate);
  plate.SetScaleProperty({5.0f, 5.0f}); // moved on by something else meanwhile

  EXPECT_TRUE(highlighter.Restore(&plate));
  EXPECT_FLOAT_EQ(plate.GetScale().x, 2.0f) << "the remembered scale, not the current one";
  EXPECT_FLOAT_EQ(plate.GetScale().y, 1.0f);
  ASSERT_NE(highlighter.Find(&plate), nullptr);
  EXPECT_FALSE(highlighter.Find(&plate)->enlarged);
  highlighter.Enlarge(&plate);
  highlighter.Enlarge(&plate);
  EXPECT_FLOAT_EQ(plate.GetScale().x, 2.2f);

  EXPECT_FALSE(highlighter.Restore(&stranger));
  EXPECT_FLOAT_EQ(stranger.GetScale().x, 3.0f);
  // Forgetting drops the entry but leaves the object's scale as it is. The plate was enlarged at
  // that moment, so it stays at 2.2, and neither Enlarge nor Restore reaches it any more.
  highlighter.Forget(&plate);
  EXPECT_EQ(highlighter.Find(&plate), nullptr);
  highlighter.Enlarge(&plate);
  EXPECT_FALSE(highlighter.Restore(&plate));
  EXPECT_FLOAT_EQ(plate.GetScale().x, 2.2f);
}

// A bowl's layout freed without a word to the highlighter, and a cup made
// in its memory: the cup is a stranger, never given the bowl's scale. The
// bowl's appliance, going, forgets its entries without touching the bowl.
TEST(DropHighlighter, AnObjectMadeWhereAHighlightedOneWasFreedIsAStranger)
{
  CDropHighlighter highlighter(1.1f);
  // Only the addresses of these two matter: they stand for the owners under which entries are
  // registered.
  const int soupMaker = 0, creamDispenser = 0;
  // Placement in one fixed buffer makes the reuse of the address certain, where the heap would
  // leave it to chance. The objects must then be destroyed by hand.
  alignas(Ulmara::Layout::CUserObject) unsigned char memory[sizeof(Ulmara::Layout::CUserObject)];
  auto* bowl = new (memory) Ulmara::Layout::CUserObject(nullptr);
  bowl->SetScaleProperty({2.0f, 2.0f});
  highlighter.Register(bowl, &soupMaker);
  ASSERT_TRUE(highlighter.Enlarge(bowl));
  bowl->~CUserObject();

  auto* cup = new (memory) Ulmara::Layout::CUserObject(nullptr);
  ASSERT_EQ(static_cast<void*>(cup), static_cast<void*>(bowl)) << "the same address";
  cup->SetScaleProperty({0.5f, 0.5f});
  EXPECT_EQ(highlighter.Find(cup), nullptr);
  EXPECT_FALSE(highlighter.Enlarge(cup));
  EXPECT_FALSE(highlighter.Restore(cup));
  EXPECT_FLOAT_EQ(cup->GetScale().x, 0.5f) << "not the bowl's remembered scale";
  const CDropHighlighter::SEntry& entry = highlighter.Register(cup, &creamDispenser);
  EXPECT_FLOAT_EQ(entry.unscaled.x, 0.5f);
  EXPECT_FALSE(entry.enlarged);
  EXPECT_TRUE(highlighter.Enlarge(cup)) << "its own entry grows it";
  EXPECT_FLOAT_EQ(cup->GetScale().x, 0.55f);

  // Entries go by their owner. The cup sits at the bowl's address but was registered for the cream
  // dispenser, so clearing the soup maker's entries must not take it along.
  highlighter.ForgetAllOf(&soupMaker);
  EXPECT_TRUE(highlighter.Restore(cup)) << "the cream dispenser's entry stays";
  EXPECT_FLOAT_EQ(cup->GetScale().x, 0.5f);
  highlighter.ForgetAllOf(&creamDispenser);
  EXPECT_EQ(highlighter.Find(cup), nullptr);
  cup->~CUserObject();
}

TEST(SplitFloat, KeepsTheSignInBothParts)
{
  const struct {
    float value, fraction, whole;
  } cases[] = {{3.75f, 0.75f, 3.0f}, {-1.25f, -0.25f, -1.0f}, {0.0f, 0.0f, 0.0f}, {-2.0f, -0.0f, -2.0f}};
  for (const auto& c : cases) {
    // Starts at a value that no case expects, so a call that failed to write the whole part would
    // show, also where that part is 0.
    float whole = 99.0f;
    EXPECT_FLOAT_EQ(SplitFloat(c.value, whole), c.fraction) << c.value;
    EXPECT_FLOAT_EQ(whole, c.whole) << c.value;
  }
}

} // namespace
