#pragma once
#include <memory>
#include <vector>

#include "Src/Dialogs/Kit/ovRenderDataArray.h"

namespace Ovenfly {

// A row of the level list: its own copies of the render arrays the dialog
// built from the layout's template row.
class CLevelSelectsScrollBarItem {
public:
  CLevelSelectsScrollBarItem() = default;
  CLevelSelectsScrollBarItem(const CLevelSelectsScrollBarItem&) = delete;
  CLevelSelectsScrollBarItem& operator=(const CLevelSelectsScrollBarItem&) = delete;
  virtual ~CLevelSelectsScrollBarItem() = default;

  virtual void Render() = 0;
  virtual bool OnPointerDown(const Vector2& point) = 0;
  virtual void OnPointerMove(const Vector2& point, const Vector2& contentCentre, const Vector2& contentHalf) = 0;
  virtual bool OnPointerUp(const Vector2& point, const Vector2& contentCentre, const Vector2& contentHalf) = 0;
  virtual void CancelPress() = 0;

  void AddArray(CRenderDataArray* array) { m_arrays.emplace_back(array); }
  // Drawn first, beneath the row's other arrays.
  void AddBackgroundArray(CRenderDataArray* array) { m_arrays.emplace(m_arrays.begin(), array); }
  const std::vector<std::unique_ptr<CRenderDataArray>>& GetArrays() const { return m_arrays; }

protected:
  std::vector<std::unique_ptr<CRenderDataArray>> m_arrays;
};

} // namespace Ovenfly
