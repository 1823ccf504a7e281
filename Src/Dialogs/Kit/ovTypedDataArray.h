/*
 * Provides the owning element table behind the render arrays, plus two layers that decide how a
 * transform reaches the elements. AddElement appends through SetElement, which has the derived
 * class build the record in MakeElement and then tags it. CTransformCopyingArray copies the
 * array's transform into its records, and CObjectPlacingArray also moves the layout objects they
 * point to. The records belong to the table, but it never deletes the layout objects.
 */
#pragma once
#include <vector>

#include "Framework/Layout/ulIObject.h"
#include "Src/Dialogs/Kit/ovRenderDataArray.h"
#include "Src/Game/ovGeometry.h"

namespace Ovenfly {

// Sets the layout object's offset to the point and recomputes its transform.
void PlaceLayoutObject(IObject* object, const Vector2& offset);

// A leaf with a table of capacity element records of one kind, owned. TElement
// carries the tags visible, layer, id and flags.
template <class TElement>
class CTypedDataArray : public CRenderDataArray {
public:
  // A negative count gives an empty table.
  CTypedDataArray(int kind, int count) : m_elements(count > 0 ? count : 0)
  {
    m_iObjectKind = kind;
    m_iCapacity = int(m_elements.size());
    // Slots start with default records, so the loops over the table need no null check.
    // MakeElement cannot be used here, being pure virtual while the base is under construction.
    for (TElement*& element : m_elements)
      element = new TElement();
  }
  CTypedDataArray(int kind, int count, int id, int flags, int layer, float x, float y, float scaleX, float scaleY,
                  float angle, float pivotX, float pivotY)
      : CTypedDataArray(kind, count)
  {
    m_iId = id;
    m_iFlags = flags;
    m_iLayer = layer;
    // Kept on the array only; records receive place and scale from it when AddElement fills them.
    m_transform = {x, y, scaleX, scaleY, angle, pivotX, pivotY};
  }
  ~CTypedDataArray() override
  {
    for (TElement* element : m_elements)
      delete element;
  }

  void AddElement(IObject* object, int id, int flags, int layer) override
  {
    // Once the count has run past the slots, the object is dropped and the count stays as it is.
    if (!IsSlot(m_iCount))
      return;
    SetElement(m_iCount, object, {m_transform.x, m_transform.y}, {m_transform.scaleX, m_transform.scaleY}, id,
               flags, layer);
    ++m_iCount;
  }

  void SetElement(int index, IObject* object, Vector2 position, Vector2 scale, int id, int flags,
                  int layer) override
  {
    if (!IsSlot(index))
      return;
    // The old record goes with all its state, visibility included, so pointers from an earlier
    // GetElement become invalid.
    delete m_elements[index];
    // Cleared so that the destructor does not delete the old record twice if MakeElement throws.
    m_elements[index] = nullptr;
    TElement* element = MakeElement(object, position, scale);
    // The tags are set after MakeElement, which therefore cannot rely on them.
    element->id = id;
    element->flags = flags;
    element->layer = layer;
    m_elements[index] = element;
  }

  void SetFlagsAll(int flags) override
  {
    // Covers the whole table, unfilled slots too; a later SetElement replaces these flags with its
    // own.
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

  // Bounded by capacity and not by the count, so a slot not yet filled returns its default record.
  TElement* GetElement(int index) const { return index >= 0 && index < m_iCapacity ? m_elements[index] : nullptr; }

protected:
  virtual TElement* MakeElement(IObject* object, const Vector2& position, const Vector2& scale) = 0;

  std::vector<TElement*> m_elements;
};

// Kinds whose elements take the array's whole transform (position, scale,
// angle, pivot) on SetTransform, SetTransformValues and SetPosition, then
// rebuild what depends on it.
template <class TElement>
class CTransformCopyingArray : public CTypedDataArray<TElement> {
public:
  using CTypedDataArray<TElement>::CTypedDataArray;

  void SetTransformValues(float x, float y, float scaleX, float scaleY, float pivotX, float pivotY,
                          float angle) override
  {
    // The parameters have the pivot before the angle, but the transform takes the angle first. The
    // this-> is needed because the base depends on the template parameter.
    this->m_transform = {x, y, scaleX, scaleY, angle, pivotX, pivotY};
    CopyTransformToElements();
  }
  void SetTransform(const SRenderTransform& transform) override
  {
    this->m_transform = transform;
    CopyTransformToElements();
  }
  void SetPosition(const Vector2& position) override
  {
    this->m_transform.x = position.x;
    this->m_transform.y = position.y;
    // Copies the whole transform and not just the place, so a scale or angle written directly to
    // an element is overwritten.
    CopyTransformToElements();
  }

protected:
  virtual void RebuildElement(TElement&) {}

private:
  void CopyTransformToElements()
  {
    const SRenderTransform& t = this->m_transform;
    for (TElement* element : this->m_elements) {
      element->position = {t.x, t.y};
      element->scale = {t.scaleX, t.scaleY};
      element->angle = t.angle;
      element->pivot = {t.pivotX, t.pivotY};
      // Runs after all four fields are set, so an override can compute from the new values.
      RebuildElement(*element);
    }
  }
};

// Kinds drawn by their layout object at the element's place (effects, Spine):
// moving and placing move the objects themselves.
template <class TElement>
class CObjectPlacingArray : public CTransformCopyingArray<TElement> {
public:
  using CTransformCopyingArray<TElement>::CTransformCopyingArray;

  void MoveBy(const Vector2& delta) override
  {
    for (TElement* element : this->m_elements)
      if (element->object) {
        const Vector2 at = element->object->GetPosition();
        PlaceLayoutObject(element->object, {at.x + delta.x, at.y + delta.y});
      }
  }
  void ApplyParentTransform(const Vector2& offset, const Vector2&, const Vector2&, float) override
  {
    // Worked out from basePosition each time, so repeated calls do not add up: base 3 with offset
    // 10 gives 13, then offset 12 gives 15.
    for (TElement* element : this->m_elements)
      element->position = {offset.x + element->basePosition.x, offset.y + element->basePosition.y};
  }
  void PlaceAt(const Vector2& position, const Vector2&, const Vector2&, float) override
  {
    // Puts all the objects on the same point; the records' own position is left alone.
    for (TElement* element : this->m_elements)
      if (element->object)
        PlaceLayoutObject(element->object, position);
  }
};

// Every element's corners moved by delta.
template <class TElement>
void MoveCornersBy(const std::vector<TElement*>& elements, const Vector2& delta)
{
  // Changes the corners in place, so successive moves accumulate.
  for (TElement* element : elements)
    for (Vector2& corner : element->corners)
      corner = {corner.x + delta.x, corner.y + delta.y};
}

} // namespace Ovenfly
