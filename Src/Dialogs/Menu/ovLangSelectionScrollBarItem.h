#pragma once
#include <string>

#include "Framework/Core/ulList.h"
#include "Src/Dialogs/Kit/ovRenderDataArray.h"

namespace Ovenfly {

// A row of the language list: its own copies of the row's pictures and
// texts, an optional image for each of its two looks, and its rectangle.
class CLangSelectionScrollBarItem {
public:
  CLangSelectionScrollBarItem() = default;
  virtual ~CLangSelectionScrollBarItem();
  CLangSelectionScrollBarItem(const CLangSelectionScrollBarItem&) = delete;
  CLangSelectionScrollBarItem& operator=(const CLangSelectionScrollBarItem&) = delete;

  virtual void Render() = 0;
  virtual void Update(float dt) = 0;
  // Presses the row when the point is inside it.
  virtual bool OnPointerDown(const Vector2& point) = 0;
  // Whether the release ends a press of this row.
  virtual bool OnPointerUp(const Vector2& point) = 0;
  virtual void Select() = 0;
  virtual void Deselect() = 0;

  bool Contains(const Vector2& point) const;
  // The row and everything it draws move by dy.
  void MoveBy(float dy);

  Ulmara::CList<CRenderDataArray*> m_elements; // owned
  CRenderDataArray* m_pSelectedImage = nullptr; // owned
  CRenderDataArray* m_pIdleImage = nullptr;     // owned
  bool m_bPressed = false;
  std::string m_sName;
  Vector2 m_centre;
  Vector2 m_half;
};

} // namespace Ovenfly
