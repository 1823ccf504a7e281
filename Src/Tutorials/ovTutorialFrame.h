#pragma once
#include <array>
#include <vector>

#include "Framework/Core/ulValueTypes.h"
#include "Framework/Layout/ulIObject.h"

namespace Ulmara::Layout {
class CLayout2D;
class CTextObject;
} // namespace Ulmara::Layout

namespace Ovenfly {

using Ulmara::Vector2;
using Ulmara::Layout::IObject;

// Offsets and sizes of the box add up component by component.
inline Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
inline Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
inline Vector2 operator*(const Vector2& a, float s) { return {a.x * s, a.y * s}; }

// The pieces of the tutorial box as the "InteractiveHelp" layout draws them,
// with the layout values every fitting starts from. Directions run in
// compass order from North; the plain edge of rank d is the one paired with
// pointer d (TopSide with North, TopRightCorner with NorthEast, ...).
struct STutorialFrame {
  static constexpr int kDirections = 8;
  struct SPiece {
    IObject* object = nullptr;
    Vector2 offset{0.0f, 0.0f};
    Vector2 scale{1.0f, 1.0f};
  };
  enum EEdge : int {
    TopSide = 0, TopRightCorner, RightSide, BottomRightCorner, BottomSide, BottomLeftCorner, LeftSide, TopLeftCorner
  };
  static const char* const kDirectionNames[kDirections];
  static const char* const kEdgeNames[kDirections];

  // Records every object with a known "UI_InteractiveHelpPart"; the frame's
  // size is measured afterwards.
  void Bind(Ulmara::Layout::CLayout2D* layout);
  bool IsBound() const { return center.object != nullptr; }
  // Edges back onto their pointers' layout places, the centre onto its own.
  void Reset();
  // Grows the frame by u along the centre's size, hides every pointer and
  // gives the girl's reference points; the box size is returned.
  Vector2 Stretch(float u);
  // Lays the frame out for a box of width by height around the origin;
  // with an arrow of 1 to 8 the edge facing the point stays where it was.
  void Layout(bool normal, float width, float height, int arrow);
  // The pointer piece of that direction is shown.
  void ShowPointer(int direction);
  void SetGirlVisible(bool visible);
  Ulmara::Layout::CTextObject* GetText() const;

  std::array<SPiece, kDirections> pointers{};
  std::array<SPiece, kDirections> edges{};
  SPiece center, text, girl, fingers;
  Vector2 centerSize{0.0f, 0.0f};
  Vector2 textAreaSize{0.0f, 0.0f};
  Vector2 girlOffset{0.0f, 0.0f};
  Vector2 minBoxSize{0.0f, 0.0f};
  // Bounding box of the eight pointers as laid out.
  Vector2 size{0.0f, 0.0f};
  // The girl's reference points for the normal and the flipped orientation.
  Vector2 girlRight{0.0f, 0.0f};
  Vector2 girlLeft{0.0f, 0.0f};
  int shadeAlpha = -1;
  // The shade's frame pieces in layout order, each with its role
  // ("Shade_Middle", "Shade_Corner_Square", "Shade_Corner_Round").
  struct SShadePiece {
    const char* role;
    IObject* object;
  };
  std::vector<SShadePiece> shadePieces;

private:
  void Measure();
};

} // namespace Ovenfly
