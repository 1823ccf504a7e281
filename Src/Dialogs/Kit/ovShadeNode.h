#pragma once
#include <cstdint>

#include "Framework/Core/Render/ulSceneNode.h"
#include "Framework/Core/ulValueTypes.h"
#include "Src/Game/ovManagers.h"
#include "ZarN/SimpleGeometry.h"

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

using Ulmara::Vector2;
class CSpriteDataArray;

// The screen shade: black bands over the whole screen except a rectangular
// hole framed by corner and middle pieces (tutorial highlights, the
// promo-code keyboard). Drawn through a quick node.
class CShadeNode : public Ulmara::CQuickNode::Delegate, public IGamePart {
public:
  // Direction bits of a piece's "CardinalDirection".
  enum EDirection : int {
    North = 1,
    NorthEast = 2,
    East = 4,
    SouthEast = 8,
    South = 16,
    SouthWest = 32,
    West = 64,
    NorthWest = 128,
  };
  // Piece kinds by object name.
  enum EPiece : int { Piece_Middle = 1, Piece_SquareCorner = 2, Piece_RoundCorner = 4 };
  static constexpr int kMaxPieces = 16;

  CShadeNode();
  ~CShadeNode() override;
  CShadeNode(const CShadeNode&) = delete;
  CShadeNode& operator=(const CShadeNode&) = delete;

  static int DirectionBits(const char* direction);
  static int PieceKind(const char* name);
  // The piece's own name constant, or null when the name is no piece.
  static const char* PieceName(const char* name);

  // A new empty piece array of that size; the pieces' widths are forgotten.
  void ReplacePieces(int count);
  // Sprites only; a piece past kMaxPieces is refused with a log line.
  void AddPiece(const char* name, Ulmara::Layout::IObject* object);
  // Frames a hole of that size centred at (x, y) with round or square
  // corners, recomputes the bands and shows the shade.
  void SetHole(float width, float height, float x, float y, bool rounded);
  // The bands around the visible pieces; with noHole the whole screen.
  void UpdateHole(bool noHole);
  // While shown: the pieces (when a hole is framed), then the four bands.
  void Draw() override;

  // The hole's rectangle as UpdateHole found it.
  Vector2 GetHoleMin() const { return m_holeMin; }
  Vector2 GetHoleMax() const { return m_holeMax; }
  // Quad 0 to 3 are the bands, 4 the hole (never drawn).
  static const Zarn::SimpleGeometry::SVertex* GetQuad(int index) { return s_quads[index]; }

  bool m_bDirty = false;
  bool m_bShown = false;
  float m_fMiddleWidth = 0.0f;
  float m_fRoundCornerWidth = 0.0f;
  float m_fSquareCornerWidth = 0.0f;
  uint8_t m_uAlpha = 255;
  Ulmara::CResourceBase* m_pLayout = nullptr; // the shade's layout, not owned
  CSpriteDataArray* m_pPieces;                // owned

private:
  void SetQuad(int index, float x0, float y0, float x1, float y1);

  Vector2 m_holeMin{0.0f, 0.0f};
  Vector2 m_holeMax{0.0f, 0.0f};
  // Whether the last UpdateHole framed a hole.
  bool m_bFramed = false;
  // The program has one shade.
  static Zarn::SimpleGeometry::SVertex s_quads[5][6];
};

} // namespace Ovenfly
