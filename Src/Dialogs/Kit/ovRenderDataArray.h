#pragma once
#include "Framework/Core/ulList.h"
#include "Framework/Core/ulValueTypes.h"

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

using Ulmara::Vector2;
using Ulmara::Layout::IObject;

// One layout object a screen builder wants drawn, with its tags.
struct SRenderElement {
  SRenderElement(IObject* object, float x, float y, float scaleX, float scaleY, int id = 0, int flags = 0,
                 int layer = -1)
      : layer(layer), id(id), flags(flags), object(object), x(x), y(y), scaleX(scaleX), scaleY(scaleY)
  {
  }

  int layer;
  int id;
  int flags;
  IObject* object; // not owned
  float x;
  float y;
  float scaleX;
  float scaleY;
};

struct SRenderTransform {
  float x = 0.0f;
  float y = 0.0f;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  float angle = 0.0f;
  float pivotX = 0.0f;
  float pivotY = 0.0f;
};

// The element filter: -2 matches any value (-1 is the default layer), ids and
// flags match by a common bit.
bool MatchesFilter(int id, int flags, int layer, int elementId, int elementFlags, int elementLayer);

// A node of a screen's draw tree. The base is a composite that carries a
// transform and forwards to its children; typed leaves draw one kind of
// layout object each.
class CRenderDataArray {
public:
  CRenderDataArray() = default;
  CRenderDataArray(IObject* object, int id, int flags, int layer, float x, float y, float scaleX, float scaleY,
                   float angle, float pivotX, float pivotY);
  CRenderDataArray(const CRenderDataArray&) = delete;
  CRenderDataArray& operator=(const CRenderDataArray&) = delete;
  virtual ~CRenderDataArray();

  virtual void Render();
  virtual void Update(float seconds);
  virtual void MoveBy(const Vector2& delta);
  virtual void AddElementFromRecord(const SRenderElement& element);
  virtual void AddElement(IObject* object, int id, int flags, int layer);
  virtual void SetElement(int index, IObject* object, Vector2 position, Vector2 scale, int id, int flags, int layer);
  virtual void AddChild(CRenderDataArray* child);
  virtual void StoreTransform(const SRenderTransform& transform);
  virtual void SetFlagsAll(int flags);
  virtual void SetIdAll(int id);
  virtual void ApplyParentTransform(const Vector2& offset, const Vector2& scale, const Vector2& pivot, float angle);
  virtual void PlaceAt(const Vector2& position, const Vector2& scale, const Vector2& pivot, float angle);
  virtual void SetVisible(bool visible);
  virtual void SetElementsVisible(bool visible, int id, int flags, int layer);
  // The pivot comes before the angle here, unlike in the record.
  virtual void SetTransformValues(float x, float y, float scaleX, float scaleY, float pivotX, float pivotY,
                                  float angle);
  virtual void SetTransform(const SRenderTransform& transform);
  virtual void SetPosition(const Vector2& position);
  virtual void SetAngle(float angle);
  virtual void SetPivot(const Vector2& pivot);
  virtual void SetScale(const Vector2& scale);
  virtual void SetLayoutAngle(float angle);
  virtual void SetLayoutPivot(const Vector2& pivot);
  virtual void SetLayoutOffset(const Vector2& offset);
  virtual void SetLayoutScale(const Vector2& scale);
  virtual void UpdateFromLayout();
  virtual void RefreshFrames();
  virtual void RefreshTextures();
  virtual void PrepareVertices();
  virtual bool HitTest(int what);

  // The own transform composed with the layout object's.
  SRenderTransform GetTransform() const;
  // Deletes the children whoever owns them and resets the transform; the
  // tags and the layout object stay.
  void Clear();

  bool m_bOwnsChildren = true;
  bool m_bVisible = true;
  int m_iCapacity = 0;
  int m_iCount = 0;
  int m_iLayer = -1;
  int m_iId = 0;
  int m_iFlags = 0;
  int m_iObjectKind = 3;
  SRenderTransform m_transform;
  IObject* m_pObject = nullptr; // not owned
  Ulmara::CList<CRenderDataArray*> m_children;

protected:
  // Typed kinds: a slot index outside the table is refused with a log line.
  bool IsSlot(int index) const;
  // Passes the record on to every child's SetTransform.
  void TransformChildren(const SRenderTransform& transform);

  template <class F>
  void ForEachChild(F f)
  {
    for (auto* node = m_children.head; node; node = node->next)
      f(node->payload);
  }
};

// Draws a list of arrays kept by its holder (rows of a scrolling list).
class CRenderListData : public CRenderDataArray {
public:
  explicit CRenderListData(Ulmara::CList<CRenderDataArray*>* list);
  ~CRenderListData() override;

  void Render() override;
  void MoveBy(const Vector2& delta) override;
  void ApplyParentTransform(const Vector2& offset, const Vector2& scale, const Vector2& pivot, float angle) override;
  void PlaceAt(const Vector2& position, const Vector2& scale, const Vector2& pivot, float angle) override;
  void SetElementsVisible(bool visible, int id, int flags, int layer) override;

  Ulmara::CList<CRenderDataArray*>* m_pList; // not owned

private:
  template <class F>
  void ForEachListed(F f)
  {
    if (!m_pList)
      return;
    for (auto* node = m_pList->head; node; node = node->next)
      f(node->payload);
  }
};

// The array for a run of layout objects of one kind: a typed leaf with count
// slots, a composite bound to the scene object for kind 3, null for kinds
// without an array.
CRenderDataArray* CreateRenderDataArray(int kind, int count, IObject* first, int id, int flags, int layer,
                                        const SRenderTransform& parent);

} // namespace Ovenfly
