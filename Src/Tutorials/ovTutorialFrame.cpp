/*
 * Records the pieces of the tutorial box from a layout and later moves and scales them to fit a
 * box size. Bind notes each piece with its layout offset and scale; Reset and Stretch start from
 * those records, so repeated calls do not add up. Layout works from where the edges and the centre
 * stand, so Reset has to put them back before a new fitting. Stretch hides the pointers, so
 * ShowPointer has to come after it.
 */
#include "Src/Tutorials/ovTutorialFrame.h"

#include <algorithm>
#include <cstring>

#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulProperty.h"
#include "Framework/Layout/ulTextObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovNames.h"
#include "Src/Dialogs/Kit/ovShadeNode.h"

namespace Ovenfly {
namespace {

int TutorialFrameIndexOf(const char* const (&names)[STutorialFrame::kDirections], const char* name)
{
  for (int i = 0; i < STutorialFrame::kDirections; ++i)
    if (Is(name, names[i]))
      return i;
  return -1;
}

STutorialFrame::SPiece TutorialFrameRecord(IObject* object) { return {object, object->GetOffset(), object->GetScale()}; }

// A piece the layout lacks is passed over. Only the object moves; the recorded offset stays as the
// base for the next fitting.
void MoveTo(const STutorialFrame::SPiece& piece, const Vector2& offset)
{
  if (piece.object)
    piece.object->SetOffset(offset);
}

void SetScale(const STutorialFrame::SPiece& piece, const Vector2& scale)
{
  if (piece.object)
    piece.object->SetScale(scale);
}

Vector2 SizeOf(const STutorialFrame::SPiece& piece) { return piece.object ? piece.object->GetSize() : Vector2{}; }

// A stretch multiplies the scale by the target length over the current one.
float Stretched(float scale, float target, float current) { return current != 0.0f ? scale * target / current : scale; }

void Refresh(const STutorialFrame::SPiece& piece)
{
  if (piece.object)
    piece.object->Update();
}

// The growth offset of each direction for a centre grown by (dx, dy).
Vector2 Growth(int direction, float dx, float dy)
{
  static const float kSigns[STutorialFrame::kDirections][2] = {{0, 1},  {1, 1},   {1, 0},  {1, -1},
                                                              {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
  return {kSigns[direction][0] * dx, kSigns[direction][1] * dy};
}

} // namespace

// The index is shared: entry d here, entry d of kEdgeNames, the EEdge value d and row d of the
// signs in Growth all mean the same direction, so they must keep one order. South and BottomSide,
// for example, are both 4.
const char* const STutorialFrame::kDirectionNames[kDirections] = {"North", "NorthEast", "East", "SouthEast",
                                                                   "South", "SouthWest", "West", "NorthWest"};
const char* const STutorialFrame::kEdgeNames[kDirections] = {"TopSide",    "TopRightCorner",   "RightSide",
                                                              "BottomRightCorner", "BottomSide", "BottomLeftCorner",
                                                              "LeftSide",   "TopLeftCorner"};

// Clears the frame first, so a null layout leaves it unbound with all sizes zero. When two objects
// claim the same single piece the later one wins; shade pieces are collected instead.
void STutorialFrame::Bind(Ulmara::Layout::CLayout2D* layout)
{
  *this = {};
  for (int i = 0; layout && i < layout->GetObjectCount(); ++i) {
    IObject* object = layout->GetObject(i);
    const char* role = GetPropertyUIInteractiveHelpPart(object);
    if (Is(role, "MinBoxSize")) {
      minBoxSize = object->GetSize();
      object->SetVisible(false);
    } else if (Is(role, "Girl_Anim")) {
      girl = TutorialFrameRecord(object);
    } else if (Is(role, "Girl_Bounds")) {
      girlOffset = object->GetOffset() + object->GetSize() * 0.5f;
      object->SetVisible(false);
    } else if (Is(role, "Girl_Fingers")) {
      fingers = TutorialFrameRecord(object);
      object->SetVisible(false);
    } else if (Is(role, "Shade_Alpha")) {
      shadeAlpha = object->GetColor().a;
      object->SetVisible(false);
    } else if (const char* piece = CShadeNode::PieceName(role)) {
      // The name's own constant, so the frame never points into property storage.
      shadePieces.push_back({piece, object});
      object->SetVisible(false);
    } else if (Is(role, "Tutorial_Arrow")) {
      if (const int d = TutorialFrameIndexOf(kDirectionNames, GetPropertyCardinalDirection(object)); d >= 0)
        pointers[size_t(d)] = TutorialFrameRecord(object);
      object->SetVisible(false);
    } else if (Is(role, "Tutorial_Box")) {
      if (Is(object->GetName(), "Center")) {
        center = TutorialFrameRecord(object);
        centerSize = object->GetSize();
      } else if (const int d = TutorialFrameIndexOf(kEdgeNames, object->GetName()); d >= 0) {
        edges[size_t(d)] = TutorialFrameRecord(object);
      }
    } else if (Is(role, "Tutorial_Text")) {
      text = TutorialFrameRecord(object);
      textAreaSize = object->GetSize();
    }
  }
  Measure();
}

void STutorialFrame::Measure()
{
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  // The first pointer sets the bounds outright; starting from the zeros would pull the origin into
  // the box. Two pointers 20 wide at x -100 and 100 with a factor of 1 span -110 to 110, a width
  // of 220. No pointers give a size of zero.
  bool first = true;
  for (const SPiece& pointer : pointers) {
    if (!pointer.object)
      continue;
    const Vector2 half = pointer.object->GetSize() * (0.5f * pointer.object->GetScalePolicyFactor());
    const Vector2 at = pointer.offset;
    x0 = first ? at.x - half.x : std::min(x0, at.x - half.x);
    y0 = first ? at.y - half.y : std::min(y0, at.y - half.y);
    x1 = first ? at.x + half.x : std::max(x1, at.x + half.x);
    y1 = first ? at.y + half.y : std::max(y1, at.y + half.y);
    first = false;
  }
  size = {x1 - x0, y1 - y0};
}

void STutorialFrame::Reset()
{
  for (int d = 0; d < kDirections; ++d) {
    // Takes the pointer's recorded offset, not the place Stretch moved it to. An edge whose
    // pointer is missing goes to (0, 0).
    MoveTo(edges[size_t(d)], pointers[size_t(d)].offset);
    Refresh(edges[size_t(d)]);
  }
  MoveTo(center, center.offset);
  Refresh(center);
}

Vector2 STutorialFrame::Stretch(float u)
{
  // A centre of 200 by 100 with u 1.5 adds 100 by 50 to the box, and since it grows both ways each
  // side moves out by 50 and 25.
  const Vector2 box{size.x + centerSize.x * (u - 1.0f), size.y + centerSize.y * (u - 1.0f)};
  const float dx = centerSize.x * (u - 1.0f) / 2.0f;
  const float dy = centerSize.y * (u - 1.0f) / 2.0f;
  for (int d = 0; d < kDirections; ++d) {
    const Vector2 at = pointers[size_t(d)].offset + Growth(d, dx, dy);
    MoveTo(edges[size_t(d)], at);
    MoveTo(pointers[size_t(d)], at);
    if (pointers[size_t(d)].object)
      pointers[size_t(d)].object->SetVisible(false);
  }
  // The girl and her fingers keep to the north-east corner, direction 1; the flipped reference
  // point follows the north-west one, direction 7.
  MoveTo(girl, girl.offset + Growth(1, dx, dy));
  MoveTo(fingers, fingers.offset + Growth(1, dx, dy));
  girlRight = Growth(1, dx, dy) + girlOffset;
  girlLeft = Growth(7, dx, dy) + girlOffset;
  SetScale(center, center.scale * u);
  const SPiece& right = edges[RightSide];
  SetScale(right, {right.scale.x, right.scale.y * u});
  for (EEdge edge : {LeftSide, TopSide, BottomSide})
    SetScale(edges[edge], {edges[edge].scale.x * u, edges[edge].scale.y});
  return box;
}

void STutorialFrame::Layout(bool normal, float width, float height, int arrow)
{
  const Vector2 lower = SizeOf(edges[BottomLeftCorner]);
  const Vector2 upper = SizeOf(edges[TopRightCorner]);
  // Half of each corner lies inside the box line, so a width of 400 with corners 40 wide leaves
  // 360 between them.
  const float innerWidth = width - (lower.x + upper.x) / 2.0f;
  const float innerHeight = height - (lower.y + upper.y) / 2.0f;
  const bool anchored = arrow >= 1 && arrow <= kDirections;
  // The edge that faces the point: the one opposite the side the box stands on.
  const SPiece& facing = edges[size_t((arrow - 1 + 4) % kDirections)];
  // Read before anything moves, as the shift below brings this edge back here. Arrow 1 picks edge
  // 4, BottomSide.
  const Vector2 before = anchored && facing.object ? facing.object->GetOffset() : Vector2{};

  const float w2 = width / 2.0f, h2 = height / 2.0f;
  auto place = [&](EEdge edge, Vector2 at) { MoveTo(edges[edge], at); };
  place(BottomSide, {0.0f, -h2});
  place(TopSide, {0.0f, h2});
  place(LeftSide, {-w2, 0.0f});
  place(RightSide, {w2, 0.0f});
  place(BottomLeftCorner, {-w2, -h2});
  place(BottomRightCorner, {w2, -h2});
  place(TopLeftCorner, {-w2, h2});
  place(TopRightCorner, {w2, h2});
  for (EEdge edge : {BottomSide, TopSide}) {
    if (IObject* object = edges[edge].object)
      object->SetScale({Stretched(object->GetScale().x, innerWidth, object->GetSize().x), object->GetScale().y});
  }
  // The side pieces are laid out turned: the left one stretches through its
  // horizontal scale against its width, the right one through its vertical
  // scale against its height.
  if (IObject* left = edges[LeftSide].object)
    left->SetScale({Stretched(left->GetScale().x, innerHeight, left->GetSize().x), left->GetScale().y});
  if (IObject* right = edges[RightSide].object)
    right->SetScale({right->GetScale().x, Stretched(right->GetScale().y, innerHeight, right->GetSize().y)});
  if (IObject* middle = center.object) {
    const Vector2 now = middle->GetSize(), scale = middle->GetScale();
    middle->SetScale({Stretched(scale.x, innerWidth + 0.1f * lower.x, now.x),
                      Stretched(scale.y, innerHeight + 0.1f * lower.y, now.y)});
  }
  for (const SPiece& edge : edges)
    Refresh(edge);
  Refresh(center);

  Vector2 shift{0.0f, 0.0f};
  if (anchored && facing.object) {
    // If BottomSide stood at y -80 and a height of 200 put it at -100, the shift is 20 up: the
    // bottom edge is back at -80 and the box has grown upwards only.
    shift = before - facing.object->GetOffset();
    // The centre was not placed around the origin above, so the shift adds to its present offset;
    // a second anchored call without Reset would move it twice.
    MoveTo(center, center.object ? center.object->GetOffset() + shift : shift);
    for (const SPiece& edge : edges)
      MoveTo(edge, edge.object ? edge.object->GetOffset() + shift : shift);
  }
  const Vector2 centerAt = center.object ? center.object->GetOffset() : Vector2{};
  MoveTo(text, centerAt + (text.offset - center.offset));

  const Vector2 grown{(width - centerSize.x) / 2.0f, (height - centerSize.y) / 2.0f};
  for (const SPiece* piece : {&girl, &fingers}) {
    Vector2 at = piece->offset + grown + shift;
    // The flipped box mirrors the piece about the centre: with the centre at x 10, 110 becomes
    // -90.
    if (!normal)
      at.x = 2.0f * centerAt.x - at.x;
    MoveTo(*piece, at);
  }
  if (IObject* figure = girl.object) {
    const Vector2 scale = figure->GetScale();
    // True only when the sign does not match the orientation, so a repeated call does not turn the
    // figure back.
    if (normal == (scale.x < 0.0f))
      figure->SetScale({-scale.x, scale.y});
  }
  if (IObject* hand = fingers.object; hand && hand->GetFlipX() == normal)
    hand->m_pFlipX->SetValue(!normal);
  for (const SPiece* piece : {&center, &text, &girl, &fingers})
    Refresh(*piece);
  for (const SPiece& edge : edges)
    Refresh(edge);
}

// Shows the pointer opposite the given direction: 0 (North) shows pointer 4, South. The direction
// counts from 0, unlike Layout's arrow, and the double remainder keeps negative values in range:
// -6 gives 6. The other pointers are left as they are.
void STutorialFrame::ShowPointer(int direction)
{
  if (IObject* pointer = pointers[size_t(((direction + 4) % kDirections + kDirections) % kDirections)].object)
    pointer->SetVisible(true);
}

void STutorialFrame::SetGirlVisible(bool visible)
{
  for (const SPiece* piece : {&girl, &fingers})
    if (piece->object)
      piece->object->SetVisible(visible);
}

// Null when the text piece is missing or is not a text object.
Ulmara::Layout::CTextObject* STutorialFrame::GetText() const
{
  return dynamic_cast<Ulmara::Layout::CTextObject*>(text.object);
}

} // namespace Ovenfly
