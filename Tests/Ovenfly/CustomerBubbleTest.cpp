/*
 * Draws a customer node on a small headless screen and reads single pixels to see which parts of
 * its request bubble appear. SetUp() writes a two-sprite layout, loads it, gives both sprites a
 * white picture and hangs the bubble on the customer's state. Each test then changes the state or
 * the node, draws again and compares pixels inside the frame and the meter.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovCustomerType.h"
#include "Src/Game/ovRequestBubble.h"
#include "Src/Nodes/ovCustomerNode.h"
#include "Tests/Framework/LayoutTestSupport.h"
#include "Tests/Ovenfly/SpriteScreen.h"
#include "Tools/LayoutWriter.h"

namespace {

using namespace Ovenfly;
namespace L = Ulmara::Layout;

Tools::SLayoutObject Sprite(const char* name, const char* size, const char* offset)
{
  return PlacedObject("Sprite2D", 1, name, size, offset);
}

// A standing customer waiting at a bubble in the middle of a 64 x 64
// headless screen (32 pixels a unit). The bubble's frame is a white 0.5 x 0.25
// box left of the middle, its meter a 0.25 x 1.0 bar right of it.
class CustomerBubbles : public RenderTest {
protected:
  void SetUp() override
  {
    RenderTest::SetUp();
    StartFrame();
    manager = screen.StartWithLayouts(ContentDir(), context, dispatcher);
    Tools::SLayoutFile file;
    file.xmlObjects = {Sprite("Frame", "0.5;0.25", "-0.5;0"), Sprite("MeterFill", "0.25;1", "0.5;0")};
    std::ofstream(ContentDir() + "/Bubble.2dl") << Tools::MakeLayoutDescriptor(file);
    std::ofstream(ContentDir() + "/Bubble.res") << "<R><Layout2D Name='Layout2D:Bubble' FileName='Bubble'/></R>";
    manager->AddResourceList("Bubble.res", nullptr);
    Ulmara::CResourceBase* resource = manager->FindResource("Layout2D:Bubble");
    // Both halves of the load are run by hand here, because the layout's objects are looked up
    // right after.
    resource->BeginLoad();
    resource->EndLoad();
    ASSERT_TRUE(resource->IsLoaded());
    L::CLayout2D* layout = static_cast<Ulmara::CResourceLayout2D*>(resource)->GetLayout();
    for (const char* name : {"root/Frame", "root/MeterFill"}) {
      auto* sprite = static_cast<L::CSpriteObject*>(layout->FindObject(name));
      // With a white picture a pixel shows exactly the colour the sprite is drawn in, so the
      // meter's colour can be compared directly.
      sprite->SetImageSource(new WhitePicture(screen.white.get()));
      sprite->Update();
      bubble.m_baseObjects.push_back(sprite);
    }
    // The node reaches the bubble through its state, so state, type and bubble are all wired
    // before the first draw.
    state.m_pDishBubble = &bubble;
    state.m_iState = CCustomerNode::WAITING;
    node.m_pState = &state;
    node.m_pType = &type;
    node.m_bFree = false;
  }
  void TearDown() override
  {
    // The sprite screen is stopped while the render fixture under it is still up.
    screen.Stop();
    RenderTest::TearDown();
  }
  // Clears first, so that a dark pixel means this draw left it out and not that an earlier one was
  // wiped.
  void Draw()
  {
    Zarn::Render::ClearRenderTarget();
    node.Render();
  }
  // The low 16 bits are red and green. Blue is left out, so 0 means dark for the white frame and
  // for the meter colour used here, which has no blue.
  static int Lit(int x, int y) { return int(Pixel(x, y) & 0xFFFF); }

  Ulmara::CAppContext context = MakeContext(64, 64);
  Ulmara::CEventDispatcher dispatcher;
  SpriteScreen screen;
  Ulmara::CResourceManager* manager = nullptr;
  CRequestBubble bubble{nullptr};
  SCustomerState state{0.0f, 1.0f, 0, nullptr, 1};
  SCustomerType type{"Redhead", ""};
  CCustomerNode node{"CustomerStandNode_1", 0, nullptr, nullptr};
};

TEST_F(CustomerBubbles, TheMeterEmptiesFromTheTopInItsColourAndTheFrameStaysWhole)
{
  // Half the ratio leaves rows 32 to 48 of the meter. Rows 34 and 44 must be lit, 30 and 18 dark.
  node.m_fPatienceRatio = 0.5f;
  state.m_colors[0] = {110, 90, 0, 255};
  Draw();
  EXPECT_EQ(Pixel(16, 32) & 0xFFFFFF, 0xFFFFFFu) << "the frame";
  // The meter spans y -0.5 to 0.5 (rows 16 to 48); half of it is left.
  EXPECT_EQ(Pixel(48, 44) & 0xFFFF, 110u | 90u << 8) << "the lower half, in the meter's colour";
  EXPECT_EQ(Lit(48, 34), int(110u | 90u << 8));
  EXPECT_EQ(Lit(48, 30), 0) << "the upper half is used up";
  EXPECT_EQ(Lit(48, 18), 0);

  // A ratio of 0 draws the whole meter, not an empty one.
  node.m_fPatienceRatio = 0.0f;
  Draw();
  EXPECT_NE(Lit(48, 18), 0) << "full at the start";
}

TEST_F(CustomerBubbles, APoppingBubbleGrowsItsFrameButNotItsMeterAndWalkersDrawNoBubble)
{
  state.m_iState = CCustomerNode::BUBBLE_POPPING;
  // The frame is 16 pixels wide around column 16, from 8 to 24. At half scale it covers 12 to 20,
  // so column 10 goes dark while column 16 stays lit.
  node.m_fBubblePopScale = 0.5f;
  Draw();
  EXPECT_NE(Lit(16, 32), 0);
  EXPECT_EQ(Lit(10, 32), 0) << "half the frame's width";
  EXPECT_NE(Lit(48, 18), 0) << "the meter stays whole";

  // The walker shares the state and type of the standing customer, bubble included, so what
  // differs is the node itself.
  CCustomerNode walker("CustomerMoveNode_1", 1, nullptr, nullptr);
  walker.m_pState = &state;
  walker.m_pType = &type;
  walker.m_bFree = false;
  Zarn::Render::ClearRenderTarget();
  walker.Render();
  EXPECT_EQ(Lit(16, 32), 0);
  EXPECT_EQ(Lit(48, 40), 0);
}

TEST_F(CustomerBubbles, AGuestWhoseDishesAreAllServedShowsNoEmptyOrderBubbleWhileItWaitsForItsCupcake)
{
  auto dish = std::make_unique<SRequestVisual>();
  dish->shown = dish->taken = dish->served = true;
  dish->timer = 0.05f;
  // Moving the unique_ptr into the list leaves the dish where it is in memory, so this reference
  // stays valid for changing the timer later.
  SRequestVisual& served = *dish;
  state.m_requestVisuals.push_back(std::move(dish));
  state.m_iStateWord = CCustomerNode::WAITING;
  // Still closing, the dish keeps its bubble up.
  Draw();
  EXPECT_NE(Lit(16, 32), 0) << "the frame while the dish closes";
  // At 0 the dish has finished closing. As it is the sole request, nothing is left to show and
  // both frame and meter disappear.
  served.timer = 0.0f;
  Draw();
  EXPECT_EQ(Lit(16, 32), 0) << "an empty bubble";
  EXPECT_EQ(Lit(48, 40), 0) << "its meter";
}

} // namespace
