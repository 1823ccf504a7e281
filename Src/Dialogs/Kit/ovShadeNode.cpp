/*
 * Draws a dark screen shade with a framed hole in it. Frame pieces are added first, each recorded
 * with its direction and kind; SetHole then stretches and shifts them to the wanted size and
 * place. UpdateHole measures the visible pieces and lays four bands from their bounds to the
 * screen edges, and Draw renders the frame followed by the bands. The widths recorded while adding
 * pieces drive the stretching, so the pieces must be in place before the hole is set.
 */
#include "Src/Dialogs/Kit/ovShadeNode.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Framework/Core/Application/ulEngineBridge.h"
#include "Framework/Core/Render/ulDrawHelpers.h"
#include "Framework/Core/Render/ulVertex.h"
#include "Framework/Layout/ulIObject.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Game/ovLayoutProperties.h"
#include "ZarN/ZRenderState.h"

namespace Ovenfly {

namespace SG = Zarn::SimpleGeometry;

// One static set of quads serves all nodes: constructing a node zeroes it, and each new layout
// overwrites it.
SG::SVertex CShadeNode::s_quads[5][6];

namespace {

// Stretch and outward shift of one axis of the frame.
struct SAxis {
  float scale = 1.0f;
  float shift = 0.0f;
};

SAxis RoundAxis(float size, float corner)
{
  // A round corner grows to fill half the hole. For size 1 and corner 0.2 the scale is 2.5 and the
  // shift 0.15, which moves its centre from 0.1 to 0.25. Smaller holes leave the piece at its
  // natural size.
  if (corner > 0.0f && size > 2.0f * corner)
    return {size * 0.5f / corner, (size - 2.0f * corner) * 0.25f};
  return {};
}

SAxis SquareAxis(float size, float middle, float corner)
{
  // Only the middle stretches here. For size 1, middle 0.2 and corner 0.1, the inner length is
  // 0.8, so the scale is 4 and the shift 0.3.
  if (middle > 0.0f && size > middle + 2.0f * corner)
    return {(size - 2.0f * corner) / middle, ((size - 2.0f * corner) - middle) * 0.5f};
  return {};
}

} // namespace

CShadeNode::CShadeNode() : m_pPieces(new CSpriteDataArray(kMaxPieces)) { std::memset(s_quads, 0, sizeof s_quads); }

CShadeNode::~CShadeNode() { delete m_pPieces; }

int CShadeNode::DirectionBits(const char* direction)
{
  static const struct {
    const char* name;
    int bits;
  } kDirections[] = {{"North", North}, {"NorthEast", NorthEast}, {"East", East},   {"SouthEast", SouthEast},
                     {"South", South}, {"SouthWest", SouthWest}, {"West", West},   {"NorthWest", NorthWest}};
  for (const auto& entry : kDirections)
    if (direction && std::strcmp(direction, entry.name) == 0)
      return entry.bits;
  // A null or unknown name gives no direction bits, and SetHole then leaves such a piece
  // unshifted.
  return 0;
}

namespace {
struct SPieceName {
  const char* name;
  int kind;
};
constexpr SPieceName kPieceNames[] = {{"Shade_Middle", CShadeNode::Piece_Middle},
                                      {"Shade_Corner_Square", CShadeNode::Piece_SquareCorner},
                                      {"Shade_Corner_Round", CShadeNode::Piece_RoundCorner}};

const SPieceName* FindPiece(const char* name)
{
  for (const SPieceName& piece : kPieceNames)
    if (name && std::strcmp(name, piece.name) == 0)
      return &piece;
  return nullptr;
}
} // namespace

int CShadeNode::PieceKind(const char* name)
{
  const SPieceName* piece = FindPiece(name);
  return piece ? piece->kind : 0;
}

// Returns the table's own string, so the result stays valid after the caller's name is gone.
const char* CShadeNode::PieceName(const char* name)
{
  const SPieceName* piece = FindPiece(name);
  return piece ? piece->name : nullptr;
}

void CShadeNode::ReplacePieces(int count)
{
  delete m_pPieces;
  m_pPieces = new CSpriteDataArray(count);
  // Zero widths make both axis helpers return no stretch and no shift until new pieces are added.
  m_fMiddleWidth = m_fRoundCornerWidth = m_fSquareCornerWidth = 0.0f;
}

void CShadeNode::AddPiece(const char* name, Ulmara::Layout::IObject* object)
{
  if (!object || object->GetTypeID() != Ulmara::Layout::OBJECT_SPRITE2D)
    return;
  const int direction = DirectionBits(GetPropertyCardinalDirection(object));
  const int kind = PieceKind(name);
  // One width is kept per kind, so the last piece added of a kind decides it; pieces of one kind
  // are expected to match.
  const float width = object->GetSize().x;
  if (kind == Piece_Middle)
    m_fMiddleWidth = width;
  else if (kind == Piece_SquareCorner)
    m_fSquareCornerWidth = width;
  else if (kind == Piece_RoundCorner)
    m_fRoundCornerWidth = width;
  // Direction goes in as the element's id and kind as its flags, which is how SetHole reads them
  // back.
  m_pPieces->AddElement(object, direction, kind, -1);
}

void CShadeNode::SetHole(float width, float height, float x, float y, bool rounded)
{
  const SAxis roundX = RoundAxis(width, m_fRoundCornerWidth), roundY = RoundAxis(height, m_fRoundCornerWidth);
  const SAxis squareX = SquareAxis(width, m_fMiddleWidth, m_fSquareCornerWidth);
  const SAxis squareY = SquareAxis(height, m_fMiddleWidth, m_fSquareCornerWidth);
  m_pPieces->SetElementsVisible(rounded, -2, Piece_RoundCorner, -2);
  // Kinds are combined as bits here, so a new kind needs a bit of its own. Visibility has to be
  // settled before UpdateHole, which measures visible pieces only.
  m_pPieces->SetElementsVisible(!rounded, -2, Piece_Middle | Piece_SquareCorner, -2);

  for (int i = 0; i < m_pPieces->m_iCount; ++i) {
    SSpriteElement* piece = m_pPieces->GetElement(i);
    if (!piece || !piece->object)
      continue;
    const int kind = piece->flags, direction = piece->id;
    Vector2 scale{1.0f, 1.0f}, shift{0.0f, 0.0f};
    if (kind == Piece_SquareCorner || kind == Piece_RoundCorner) {
      // Square corners keep their size; the middles stretch between them.
      const SAxis& ax = kind == Piece_RoundCorner ? roundX : squareX;
      const SAxis& ay = kind == Piece_RoundCorner ? roundY : squareY;
      if (kind == Piece_RoundCorner)
        scale = {ax.scale, ay.scale};
      // Corners move outwards on both axes: east is positive x and north is positive y.
      shift.x = direction & (NorthEast | SouthEast) ? ax.shift : direction & (SouthWest | NorthWest) ? -ax.shift : 0.0f;
      shift.y = direction & (NorthEast | NorthWest) ? ay.shift : direction & (SouthEast | SouthWest) ? -ay.shift : 0.0f;
    } else if (kind == Piece_Middle) {
      if (direction & (North | South)) {
        scale.x = squareX.scale;
        shift.y = direction & North ? squareY.shift : -squareY.shift;
      } else if (direction & (East | West)) {
        scale.y = squareY.scale;
        shift.x = direction & East ? squareX.shift : -squareX.shift;
      }
    }
    // The element's place is its offset plus its scale times the object's.
    const Vector2 at = piece->object->GetPosition();
    piece->scale = scale;
    // Scaling also multiplies the object's own position, so that part is taken out again. With the
    // object at 0.5, scale 2, shift 0.1 and hole centre 0, the offset is -0.4, and -0.4 + 2 * 0.5
    // lands on 0.6.
    piece->position = {at.x + shift.x + x - scale.x * at.x, at.y + shift.y + y - scale.y * at.y};
    // UpdateHole reads the corners, so they must be recomputed before it runs.
    SSpriteElement::UpdateGeometry(*piece);
  }
  UpdateHole(false);
  m_bShown = true;
}

void CShadeNode::UpdateHole(bool noHole)
{
  Vector2 lo{0.0f, 0.0f}, hi{0.0f, 0.0f};
  if (!noHole) {
    // The bounds start inside out, so the first corner replaces them. If no piece is visible they
    // stay that way, and the check after the loop turns them into an empty hole at the centre.
    constexpr float kFar = std::numeric_limits<float>::max();
    lo = {kFar, kFar};
    hi = {-kFar, -kFar};
    for (int i = 0; i < m_pPieces->m_iCount; ++i) {
      const SSpriteElement* piece = m_pPieces->GetElement(i);
      if (!piece || !piece->visible)
        continue;
      for (const Vector2& c : piece->corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
      }
    }
    if (lo.x > hi.x)
      lo = hi = {0.0f, 0.0f};
  }
  // The bounds include the frame pieces themselves, so the bands begin where the frame ends.
  m_holeMin = lo;
  m_holeMax = hi;
  m_bFramed = !noHole;
  const float a = Ulmara::EngineBridge::GetScreenAspect();
  // A pinwheel of four bands around the hole.
  SetQuad(0, -a, -1.0f, hi.x, lo.y);
  SetQuad(1, hi.x, -1.0f, a, hi.y);
  SetQuad(2, lo.x, hi.y, a, 1.0f);
  SetQuad(3, -a, lo.y, lo.x, 1.0f);
  SetQuad(4, lo.x, lo.y, hi.x, hi.y);
  m_bDirty = false;
}

void CShadeNode::SetQuad(int index, float x0, float y0, float x1, float y1)
{
  const float a = Ulmara::EngineBridge::GetScreenAspect();
  const Vector2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  const int order[6] = {0, 1, 2, 2, 3, 0};
  const Zarn::V2 uv[6] = {{0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}};
  // Colour and alpha are baked into the vertices; Draw refreshes only the alpha.
  const uint32_t black = Ulmara::PackRGBA(0, 0, 0, m_uAlpha);
  for (int i = 0; i < 6; ++i) {
    const Vector2& c = corners[order[i]];
    s_quads[index][i] = Ulmara::MakeVertex({Ulmara::ToScreenX(c.x, a), Ulmara::ToScreenY(c.y)}, black, uv[i]);
  }
}

void CShadeNode::Draw()
{
  // Only SetHole marks the node as shown; calling UpdateHole alone draws nothing.
  if (!m_bShown)
    return;
  // Without a hole the frame's pieces would stand alone in the middle.
  if (m_bFramed)
    m_pPieces->Render();
  // The alpha may have changed since the bands were laid out.
  for (int quad = 0; quad < 4; ++quad)
    for (SG::SVertex& vertex : s_quads[quad])
      vertex.a = m_uAlpha;
  // The rows of the array lie back to back, so 24 vertices from the first row are the four bands
  // of six.
  Ulmara::DrawBlendedScreenTriangles(s_quads[0], 24);
}

} // namespace Ovenfly
