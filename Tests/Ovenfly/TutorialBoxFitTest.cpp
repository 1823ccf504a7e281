/*
 * Checks the geometry of tutorial boxes: the side of a point where a box goes, the room for the
 * girl, the wrap width of a text, and how a frame's pieces follow a stretched box. The first tests
 * call static functions of the manager with plain numbers. The fixture then builds a frame of
 * dummy pieces, whose Stretch returns the box size that Layout needs, so the two are called in
 * that order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Src/Tutorials/ovTutorialFrame.h"
#include "Src/Tutorials/ovTutorialsManager.h"
#include "Tests/Framework/LayoutTestSupport.h"

using namespace Ovenfly;

namespace {

const CTutorialsManager::SRect kBoxFitScreen{-1.75f, -1.0f, 1.75f, 1.0f};

TEST(TutorialBoxPlacement, TheArrowChoosesTheSideAndThePointer)
{
  struct Case {
    const char* name;
    int arrow;
    Vector2 point;
    CTutorialsManager::SRect screen;
    int direction;
    Vector2 center;
  };
  // Half the box is 0.3 by 0.2, which gives the offsets of the centre from the point. Arrows count
  // from 1 and directions from 0, so arrow 6 gives direction 5 and a centre at (-0.3, -0.2).
  const Vector2 size{0.6f, 0.4f};
  // Smaller than the box itself, so all sides are tried in vain and the last one, 7, stays.
  const CTutorialsManager::SRect tiny{-0.1f, -0.1f, 0.1f, 0.1f};
  const Case cases[] = {
      {"north of the point", 1, {0.0f, 0.0f}, kBoxFitScreen, 0, {0.0f, 0.2f}},
      {"south-west of the point", 6, {0.0f, 0.0f}, kBoxFitScreen, 5, {-0.3f, -0.2f}},
      {"centred without pointer", -1, {0.5f, 0.5f}, kBoxFitScreen, -1, {0.5f, 0.5f}},
      {"first side on the screen", 0, {1.7f, 0.0f}, kBoxFitScreen, 5, {1.4f, -0.2f}},
      {"below -1 acts as 0", -5, {1.7f, 0.0f}, kBoxFitScreen, 5, {1.4f, -0.2f}},
      {"above 8 acts as 0", 9, {1.7f, 0.0f}, kBoxFitScreen, 5, {1.4f, -0.2f}},
      {"nothing fits: the last side", 0, {0.0f, 0.0f}, tiny, 7, {-0.3f, 0.2f}},
  };
  // For arrow 0 at x = 1.7, directions 0 to 4 put the right edge at 2.0 or beyond, past the
  // screen's 1.75. Direction 5 has its centre at 1.4 and ends at 1.7, so it is the first that
  // fits.
  for (const Case& c : cases) {
    const auto placed = CTutorialsManager::PlaceBox(c.arrow, c.point, size, c.screen);
    EXPECT_EQ(placed.direction, c.direction) << c.name;
    EXPECT_NEAR(placed.center.x, c.center.x, 1e-5f) << c.name;
    EXPECT_NEAR(placed.center.y, c.center.y, 1e-5f) << c.name;
  }
}

TEST(TutorialBoxPlacement, TheGirlShowsOnlyWhereSheFits)
{
  struct Case {
    bool normal;
    Vector2 right, left;
    bool fits;
  };
  // Only the side she stands on counts: the right point against 1.75 when normal, the left one
  // against -1.75 when flipped. In the last case x is in range, and the height of 1.2 alone rules
  // her out.
  const Case cases[] = {{true, {1.0f, 0.5f}, {-1.9f, 0.5f}, true},
                        {true, {1.8f, 0.5f}, {0.0f, 0.5f}, false},
                        {false, {1.8f, 0.5f}, {-1.0f, 0.5f}, true},
                        {false, {0.0f, 0.5f}, {-1.8f, 0.5f}, false},
                        {false, {0.0f, 1.2f}, {-1.0f, 1.2f}, false}};
  for (const Case& c : cases)
    EXPECT_EQ(CTutorialsManager::GirlFits(c.normal, c.right, c.left, 1.75f), c.fits)
        << c.normal << " " << c.right.x << " " << c.left.x << " " << c.right.y;
}

TEST(TutorialTextWrap, TheWrapNearestTheTextAreaShapeIsChosen)
{
  // A text of area 1: wrapped at w it stands w wide (0.2 at the least).
  auto measure = [](float w) {
    const float width = std::clamp(w, 0.2f, 5.0f);
    return Vector2{width, 1.0f / width};
  };
  // The shape of this text is w / (1 / w) = w * w, so a ratio of 2 is met near w = 1.414, well
  // inside the clamp. There the text is as wide as its wrap.
  const auto fit = CTutorialsManager::ChooseWrap(2.0f, measure);
  EXPECT_NEAR(fit.size.x / fit.size.y, 2.0f, 0.05f);
  EXPECT_NEAR(fit.wrap, fit.size.x, 1e-5f);
}

TEST(TutorialTextWrap, AWidthThatNeverHoldsStopsAtTwoUnits)
{
  // A text that grows taller the wider it may be never settles.
  std::vector<float> tried;
  // Its shape is 1 / (1 + w), which stays below the wanted 1 for every positive width. Each width
  // is noted so that the number of tries can be bounded.
  auto measure = [&tried](float w) {
    tried.push_back(w);
    return Vector2{1.0f, 1.0f + w};
  };
  const auto fit = CTutorialsManager::ChooseWrap(1.0f, measure);
  // The search gives up at the first width past 2, and that width may exceed 2 by less than one
  // percent.
  EXPECT_GT(fit.wrap, 2.0f);
  EXPECT_LT(fit.wrap, 2.0f * 1.01f);
  EXPECT_LT(tried.size(), 200u);
}

// The frame's pieces as small dummies around a box of 0.6 by 0.4 whose
// centre piece is 0.5 by 0.3.
class TutorialFrameLayout : public ::testing::Test {
protected:
  void SetUp() override
  {
    context = MakeContext(1280, 720);
    // Pointers and edges start on the same eight anchors around the box, so an edge can later be
    // compared with the pointer of its side.
    const auto anchors = CTutorialsManager::BoxAnchors({0.6f, 0.4f});
    for (size_t d = 0; d < STutorialFrame::kDirections; ++d) {
      frame.pointers[d] = Piece(anchors[d], {0.1f, 0.1f});
      frame.edges[d] = Piece(anchors[d], {0.1f, 0.1f});
    }
    frame.center = Piece({0.0f, 0.0f}, {0.5f, 0.3f});
    frame.centerSize = {0.5f, 0.3f};
    frame.text = Piece({0.0f, 0.02f}, {0.4f, 0.2f});
    frame.girl = Piece({0.35f, 0.1f}, {0.2f, 0.3f});
    frame.fingers = Piece({0.3f, 0.0f}, {0.05f, 0.05f});
    frame.size = {0.7f, 0.5f};
  }

  // The offset and the scale are read back after Update and stored as the piece's starting values.
  // The objects are held by unique_ptr, so the pointer in a piece stays valid as more are added.
  STutorialFrame::SPiece Piece(Vector2 offset, Vector2 size)
  {
    objects.push_back(std::make_unique<TestObject>(&context));
    IObject* object = objects.back().get();
    object->SetSize(size);
    object->SetOffset(offset);
    object->Update();
    return {object, object->GetOffset(), object->GetScale()};
  }

  Vector2 At(const STutorialFrame::SPiece& piece) const { return piece.object->GetOffset(); }

  Ulmara::CAppContext context;
  std::vector<std::unique_ptr<TestObject>> objects;
  STutorialFrame frame;
};

TEST_F(TutorialFrameLayout, AnArrowOfOneKeepsTheBottomEdgeOnItsPointerAsTheBoxGrows)
{
  for (float grow : {1.0f, 1.5f, 2.5f}) {
    // Each growth starts from the original frame and not from the one stretched before.
    frame.Reset();
    const Vector2 box = frame.Stretch(grow);
    // Arrow 1 puts the box north of its point, so the pointer sits on the south side, index 4. Its
    // place is read after Stretch and before Layout, which has to bring the bottom edge there.
    const Vector2 south = At(frame.pointers[4]);
    frame.Layout(true, box.x, box.y, 1);
    const Vector2 bottom = At(frame.edges[STutorialFrame::BottomSide]);
    EXPECT_NEAR(bottom.x, south.x, 1e-4f) << grow;
    EXPECT_NEAR(bottom.y, south.y, 1e-4f) << grow;
    EXPECT_NEAR(At(frame.edges[STutorialFrame::TopSide]).y - bottom.y, box.y, 1e-4f) << grow;
  }
}

TEST_F(TutorialFrameLayout, TheFlippedGirlStandsMirroredAndNormalRestoresHer)
{
  const Vector2 box = frame.Stretch(1.0f);
  frame.Layout(true, box.x, box.y, -1);
  const Vector2 normal = At(frame.girl);
  EXPECT_GT(frame.girl.object->GetScale().x, 0.0f);
  frame.Layout(false, box.x, box.y, -1);
  const float centerX = At(frame.center).x;
  // Mirrored about the centre piece: with the centre at 0, a girl at 0.35 would stand at -0.35.
  EXPECT_NEAR(At(frame.girl).x, 2.0f * centerX - normal.x, 1e-4f);
  EXPECT_LT(frame.girl.object->GetScale().x, 0.0f);
  EXPECT_TRUE(frame.fingers.object->GetFlipX());
  // Laid out again without Reset, so a flip must not build on the one before.
  frame.Layout(true, box.x, box.y, -1);
  EXPECT_NEAR(At(frame.girl).x, normal.x, 1e-4f);
  EXPECT_GT(frame.girl.object->GetScale().x, 0.0f);
  EXPECT_FALSE(frame.fingers.object->GetFlipX());
}

TEST_F(TutorialFrameLayout, OnlyThePointerFacingThePointShows)
{
  frame.Stretch(1.0f);
  // Direction 0 means the box lies north of the point, so the pointer that faces the point is the
  // opposite one, 4 of the eight.
  frame.ShowPointer(0);
  for (size_t d = 0; d < STutorialFrame::kDirections; ++d)
    EXPECT_EQ(frame.pointers[d].object->IsVisible(), d == 4) << d;
}

} // namespace
