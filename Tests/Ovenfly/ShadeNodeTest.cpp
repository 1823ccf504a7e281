#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Framework/Core/Render/ulDrawHelpers.h"
#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovShadeNode.h"
#include "Tests/Ovenfly/SpriteScreen.h"

namespace {

using namespace Ovenfly;
using Ulmara::Layout::CSpriteObject;

// Shade pieces made in memory on a 64 x 64 headless screen (aspect 1): one
// layout unit is 32 pixels, the centre is pixel (32, 32).
class ShadeNodes : public RenderTest {
protected:
  void SetUp() override
  {
    RenderTest::SetUp();
    StartFrame();
    screen.Start(ContentDir());
  }
  void TearDown() override
  {
    shade.reset();
    pieces.clear();
    screen.Stop();
    RenderTest::TearDown();
  }

  // Pieces have no picture unless whitePieces: only their corners count.
  void Piece(const char* name, const char* direction, Vector2 size, Vector2 at)
  {
    pieces.push_back(std::make_unique<CSpriteObject>(nullptr));
    CSpriteObject* sprite = pieces.back().get();
    auto* property = new Ulmara::Layout::CStringProperty("CardinalDirection", Ulmara::Layout::PROP_STRING);
    property->SetValue(direction);
    sprite->GetProperties()->AddProperty(property);
    sprite->m_pSizeProperty->SetValue(size);
    sprite->SetOffset(at);
    if (whitePieces)
      sprite->SetImageSource(new WhitePicture(screen.white.get()));
    sprite->Update();
    shade->AddPiece(name, sprite);
  }
  // Round corners 0.2 wide; square corners 0.1 and middles 0.2.
  void Frame()
  {
    const struct {
      const char* direction;
      float x, y;
    } corners[] = {{"NorthEast", 1, 1}, {"SouthEast", 1, -1}, {"SouthWest", -1, -1}, {"NorthWest", -1, 1}};
    for (const auto& c : corners) {
      Piece("Shade_Corner_Round", c.direction, {0.2f, 0.2f}, {0.1f * c.x, 0.1f * c.y});
      Piece("Shade_Corner_Square", c.direction, {0.1f, 0.1f}, {0.15f * c.x, 0.15f * c.y});
    }
    Piece("Shade_Middle", "East", {0.1f, 0.2f}, {0.15f, 0.0f});
    Piece("Shade_Middle", "West", {0.1f, 0.2f}, {-0.15f, 0.0f});
    Piece("Shade_Middle", "North", {0.2f, 0.1f}, {0.0f, 0.15f});
    Piece("Shade_Middle", "South", {0.2f, 0.1f}, {0.0f, -0.15f});
  }
  // A white screen under the shade.
  void DrawOverWhite()
  {
    Zarn::Render::ClearRenderTarget();
    Ulmara::DrawScreenQuad(1792, 1792, 2304, 2304, ~0u);
    shade->Draw();
  }
  static bool Lit(int x, int y) { return (Pixel(x, y) & 0xFFFFFF) != 0; }

  SpriteScreen screen;
  std::unique_ptr<CShadeNode> shade = std::make_unique<CShadeNode>();
  std::vector<std::unique_ptr<CSpriteObject>> pieces;
  bool whitePieces = false;
};

TEST_F(ShadeNodes, PiecesAreSortedByDirectionAndName)
{
  EXPECT_EQ(CShadeNode::DirectionBits("North"), 1);
  EXPECT_EQ(CShadeNode::DirectionBits("SouthWest"), 32);
  EXPECT_EQ(CShadeNode::DirectionBits("NorthWest"), 128);
  EXPECT_EQ(CShadeNode::DirectionBits("north"), 0);
  EXPECT_EQ(CShadeNode::DirectionBits(""), 0);
  EXPECT_EQ(CShadeNode::PieceKind("Shade_Middle"), 1);
  EXPECT_EQ(CShadeNode::PieceKind("Shade_Corner_Square"), 2);
  EXPECT_EQ(CShadeNode::PieceKind("Shade_Corner_Round"), 4);
  EXPECT_EQ(CShadeNode::PieceKind("Shade"), 0);

  Frame();
  EXPECT_EQ(shade->m_pPieces->m_iCount, 12);
  EXPECT_FLOAT_EQ(shade->m_fRoundCornerWidth, 0.2f);
  EXPECT_FLOAT_EQ(shade->m_fSquareCornerWidth, 0.1f);
  EXPECT_FLOAT_EQ(shade->m_fMiddleWidth, 0.2f) << "the last middle piece's width";
  SSpriteElement* first = shade->m_pPieces->GetElement(0);
  EXPECT_EQ(first->id, CShadeNode::NorthEast);
  EXPECT_EQ(first->flags, CShadeNode::Piece_RoundCorner);

  // Only sprites are pieces.
  Ulmara::Layout::CDummyObject dummy(nullptr);
  shade->AddPiece("Shade_Middle", &dummy);
  shade->AddPiece("Shade_Middle", nullptr);
  EXPECT_EQ(shade->m_pPieces->m_iCount, 12);
}

TEST_F(ShadeNodes, WithoutAHoleTheWholeScreenIsDark)
{
  Frame();
  shade->m_bShown = true;
  shade->UpdateHole(true);
  EXPECT_EQ(shade->GetHoleMin().x, 0.0f);
  EXPECT_EQ(shade->GetHoleMax().y, 0.0f);
  // The bands meet at the centre of the screen.
  EXPECT_FLOAT_EQ(CShadeNode::GetQuad(0)[2].x, 2048.0f);
  EXPECT_FLOAT_EQ(CShadeNode::GetQuad(0)[2].y, 2048.0f);
  EXPECT_FLOAT_EQ(CShadeNode::GetQuad(2)[0].x, 2048.0f);
  DrawOverWhite();
  int lit = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      lit += Lit(x, y);
  EXPECT_EQ(lit, 0);

  // Hidden, it draws nothing.
  shade->m_bShown = false;
  DrawOverWhite();
  EXPECT_TRUE(Lit(32, 32));
}

// A shade with no hole (the promo-code entry's, while the keyboard is up)
// darkens the screen and draws none of the frame's pieces, which would
// stand in the middle where no hole is.
TEST_F(ShadeNodes, WithoutAHoleNoPieceOfTheFrameIsDrawn)
{
  whitePieces = true;
  Frame();
  shade->m_uAlpha = 128;
  shade->m_bShown = true;
  shade->UpdateHole(true);
  Zarn::Render::ClearRenderTarget();
  shade->Draw();
  int lit = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      lit += Lit(x, y);
  EXPECT_EQ(lit, 0) << "pieces drawn without a hole";

  // Framing a hole brings them back.
  shade->SetHole(0.4f, 0.4f, 0.0f, 0.0f, true);
  Zarn::Render::ClearRenderTarget();
  shade->Draw();
  EXPECT_TRUE(Lit(32 + 5, 32 + 5)) << "a round corner of the frame";
}

TEST_F(ShadeNodes, TheHoleIsExactlyTheFramedRectangle)
{
  Frame();
  // Both frames open a 1.0 x 0.6 hole centred at (0.2, 0.1).
  for (bool rounded : {true, false}) {
    shade->SetHole(1.0f, 0.6f, 0.2f, 0.1f, rounded);
    EXPECT_TRUE(shade->m_bShown);
    EXPECT_NEAR(shade->GetHoleMin().x, -0.3f, 1e-5f) << rounded;
    EXPECT_NEAR(shade->GetHoleMax().x, 0.7f, 1e-5f) << rounded;
    EXPECT_NEAR(shade->GetHoleMin().y, -0.2f, 1e-5f) << rounded;
    EXPECT_NEAR(shade->GetHoleMax().y, 0.4f, 1e-5f) << rounded;
    for (int i = 0; i < shade->m_pPieces->m_iCount; ++i) {
      const SSpriteElement* piece = shade->m_pPieces->GetElement(i);
      EXPECT_EQ(piece->visible, (piece->flags == CShadeNode::Piece_RoundCorner) == rounded) << i;
    }
    // Pixels: x from 22.4 to 54.4, y from 19.2 to 38.4; the edge pixels are
    // left out.
    DrawOverWhite();
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const bool inside = x >= 23 && x <= 53 && y >= 20 && y <= 37;
        const bool outside = x < 22 || x > 54 || y < 19 || y > 38;
        if (inside || outside) {
          ASSERT_EQ(Lit(x, y), inside) << x << ", " << y << (rounded ? " round" : " square");
        }
      }
  }
  // A half-transparent shade lets the screen through.
  shade->m_uAlpha = 128;
  DrawOverWhite();
  const uint32_t red = Pixel(2, 2) & 0xFF;
  EXPECT_GT(red, 100u);
  EXPECT_LT(red, 160u);
}

TEST_F(ShadeNodes, AHoleSmallerThanTheFrameKeepsThePiecesAsTheyAre)
{
  Frame();
  shade->SetHole(0.1f, 0.1f, 0.0f, 0.0f, true);
  // The round corners unscaled and unmoved: 0.4 x 0.4.
  EXPECT_NEAR(shade->GetHoleMin().x, -0.2f, 1e-5f);
  EXPECT_NEAR(shade->GetHoleMax().y, 0.2f, 1e-5f);
}

} // namespace
