/*
 * Implements a table of owned heap records whose size is fixed at construction. The constructor
 * puts a default record in each slot, so the bulk setters walk the whole table without a null
 * test. AddElement fills the slot at m_iCount through SetElement, which gets the new record from
 * the derived class's MakeElement and then stamps the tags on it.
 */
#pragma once
#include <vector>

#include "Src/Dialogs/ovRenderDataArray.h"

namespace Ovenfly {

// R(t): (a, b) to (a cos t + b sin t, -a sin t + b cos t).
Vector2 RotateBy(const Vector2& v, float angle);

// A leaf with a table of capacity element records of one kind, owned. TElement
// carries the tags visible, layer, id and flags.
template <class TElement>
class CTypedDataArray : public CRenderDataArray {
public:
  // A negative count gives an empty table: -3 leaves no slots and a capacity of 0.
  CTypedDataArray(int kind, int count) : m_elements(count > 0 ? count : 0)
  {
    m_iObjectKind = kind;
    m_iCapacity = int(m_elements.size());
    // MakeElement cannot be used here, because the derived part of the object does not exist yet
    // while this constructor runs.
    for (TElement*& element : m_elements)
      element = new TElement();
  }
  CTypedDataArray(int kind, int count, int id, int flags, int layer, float x, float y, float scaleX, float scaleY,
                  float angle, float pivotX, float pivotY)
      : CTypedDataArray(kind, count)
  {
    // These tags and the transform belong to the array itself; the records keep their defaults
    // until SetElement.
    m_iId = id;
    m_iFlags = flags;
    m_iLayer = layer;
    m_transform = {x, y, scaleX, scaleY, angle, pivotX, pivotY};
  }
  ~CTypedDataArray() override
  {
    for (TElement* element : m_elements)
      delete element;
  }

  void AddElement(IObject* object, int id, int flags, int layer) override
  {
    if (!IsSlot(m_iCount))
      return;
    // The new element takes the array's own position and scale; its angle and pivot are not passed
    // on.
    SetElement(m_iCount, object, {m_transform.x, m_transform.y}, {m_transform.scaleX, m_transform.scaleY}, id,
               flags, layer);
    ++m_iCount;
  }

  void SetElement(int index, IObject* object, Vector2 position, Vector2 scale, int id, int flags,
                  int layer) override
  {
    if (!IsSlot(index))
      return;
    // The old record dies here, so a pointer taken earlier from GetElement for this index must not
    // be used afterwards. The slot is null while MakeElement runs, which keeps the destructor from
    // deleting the old record twice if that call throws.
    delete m_elements[index];
    m_elements[index] = nullptr;
    TElement* element = MakeElement(object, position, scale);
    element->id = id;
    element->flags = flags;
    element->layer = layer;
    m_elements[index] = element;
  }

  void SetFlagsAll(int flags) override
  {
    // Walks the full capacity, so slots that AddElement has not reached yet are changed too.
    for (TElement* element : m_elements)
      element->flags = flags;
  }
  void SetIdAll(int id) override
  {
    for (TElement* element : m_elements)
      element->id = id;
  }
  void SetElementsVisible(bool visible, int id, int flags, int layer) override
  {
    for (TElement* element : m_elements)
      if (MatchesFilter(id, flags, layer, element->id, element->flags, element->layer))
        element->visible = visible;
  }

  // Checked against the capacity, not the count: an unfilled slot gives its default record, not
  // null.
  TElement* GetElement(int index) const { return index >= 0 && index < m_iCapacity ? m_elements[index] : nullptr; }

protected:
  // The array takes over the returned record and frees it with delete, so it must come from new.
  virtual TElement* MakeElement(IObject* object, const Vector2& position, const Vector2& scale) = 0;

  std::vector<TElement*> m_elements;
};

} // namespace Ovenfly
