/*
 * Implements the composite nodes of a screen's draw tree and the factory for its typed leaves. A
 * call on a composite is mostly forwarded to its children, while the transform setters first store
 * the new value in m_transform and then pass down a copy, in most cases combined with the bound
 * layout object's own values. A child composite stores what it receives and combines it again with
 * its own object, so transforms add up along the tree. The SetLayout methods change the layout
 * object instead, and UpdateFromLayout carries such changes to the children.
 */
#include "Src/Dialogs/Kit/ovRenderDataArray.h"

#include "Framework/Layout/ulIObject.h"
#include "Platform/System/Log.h"
#include "Src/Dialogs/Kit/ovAnimeSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovDummyDataArray.h"
#include "Src/Dialogs/Kit/ovEffectDataArray.h"
#include "Src/Dialogs/Kit/ovSpineDataArray.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"

namespace Ovenfly {

namespace {

Vector2 Times(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
Vector2 Plus(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
Vector2 RenderDataArrayPositionOf(const SRenderTransform& t) { return {t.x, t.y}; }
Vector2 ScaleOf(const SRenderTransform& t) { return {t.scaleX, t.scaleY}; }
Vector2 PivotOf(const SRenderTransform& t) { return {t.pivotX, t.pivotY}; }

void SetPositionOf(SRenderTransform& t, const Vector2& p) { t.x = p.x, t.y = p.y; }
void SetScaleOf(SRenderTransform& t, const Vector2& s) { t.scaleX = s.x, t.scaleY = s.y; }
void SetPivotOf(SRenderTransform& t, const Vector2& p) { t.pivotX = p.x, t.pivotY = p.y; }

// The record children get: scale, position and angle composed with the
// object's; the pivot moved by the given layout pivot.
SRenderTransform Compose(const SRenderTransform& own, const IObject& object, const Vector2& layoutPivot)
{
  SRenderTransform result = own;
  SetScaleOf(result, Times(ScaleOf(own), object.GetScale()));
  // The object's position is scaled but not rotated by the own angle. With own x 10, own scaleX 2
  // and object x 5 the children get x 20.
  SetPositionOf(result, Plus(RenderDataArrayPositionOf(own), Times(ScaleOf(own), object.GetPosition())));
  result.angle = own.angle + object.GetAngle();
  SetPivotOf(result, Plus(PivotOf(own), Times(ScaleOf(own), layoutPivot)));
  return result;
}

} // namespace

bool MatchesFilter(int id, int flags, int layer, int elementId, int elementFlags, int elementLayer)
{
  // A filter id of 6 accepts element id 4 (common bit 4) and rejects 1. An element whose id is 0
  // shares no bit with anything, so only -2 accepts it; the same goes for flags. The layer must be
  // equal.
  return (id == -2 || (id & elementId) != 0) && (flags == -2 || (flags & elementFlags) != 0) &&
         (layer == -2 || layer == elementLayer);
}

CRenderDataArray::CRenderDataArray(IObject* object, int id, int flags, int layer, float x, float y, float scaleX,
                                   float scaleY, float angle, float pivotX, float pivotY)
    : m_iLayer(layer), m_iId(id), m_iFlags(flags), m_transform{x, y, scaleX, scaleY, angle, pivotX, pivotY},
      m_pObject(object)
{
}

CRenderDataArray::~CRenderDataArray()
{
  // Without ownership the children are left to their holder; the list stores only pointers to
  // them.
  if (m_bOwnsChildren)
    ForEachChild([](CRenderDataArray* child) { delete child; });
}

void CRenderDataArray::Render()
{
  // Visibility stops drawing only; updates, moves and transforms still reach the children of a
  // hidden node.
  if (m_bVisible)
    ForEachChild([](CRenderDataArray* child) { child->Render(); });
}

void CRenderDataArray::Update(float seconds)
{
  ForEachChild([&](CRenderDataArray* child) { child->Update(seconds); });
}

void CRenderDataArray::MoveBy(const Vector2& delta)
{
  ForEachChild([&](CRenderDataArray* child) { child->MoveBy(delta); });
}

void CRenderDataArray::AddElementFromRecord(const SRenderElement& element)
{
  // The next free slot is m_iCount itself: with capacity 3 and count 3 the record is refused and
  // the count stays. A plain composite has capacity 0 and refuses every record.
  if (!IsSlot(m_iCount))
    return;
  SetElement(m_iCount, element.object, {element.x, element.y}, {element.scaleX, element.scaleY}, element.id,
             element.flags, element.layer);
  ++m_iCount;
}

void CRenderDataArray::AddElement(IObject*, int, int, int) {}

void CRenderDataArray::SetElement(int, IObject*, Vector2, Vector2, int, int, int) {}

// The child keeps the transform it has until the next setter on this node passes one down.
void CRenderDataArray::AddChild(CRenderDataArray* child) { m_children.PushBack(child); }

// Stores without telling the children, unlike SetTransform.
void CRenderDataArray::StoreTransform(const SRenderTransform& transform) { m_transform = transform; }

void CRenderDataArray::SetFlagsAll(int flags)
{
  ForEachChild([&](CRenderDataArray* child) { child->SetFlagsAll(flags); });
}

void CRenderDataArray::SetIdAll(int id)
{
  ForEachChild([&](CRenderDataArray* child) { child->SetIdAll(id); });
}

void CRenderDataArray::ApplyParentTransform(const Vector2& offset, const Vector2& scale, const Vector2& pivot,
                                            float angle)
{
  ForEachChild([&](CRenderDataArray* child) { child->ApplyParentTransform(offset, scale, pivot, angle); });
}

void CRenderDataArray::PlaceAt(const Vector2& position, const Vector2& scale, const Vector2& pivot, float angle)
{
  ForEachChild([&](CRenderDataArray* child) { child->PlaceAt(position, scale, pivot, angle); });
}

void CRenderDataArray::SetVisible(bool visible) { m_bVisible = visible; }

void CRenderDataArray::SetElementsVisible(bool visible, int id, int flags, int layer)
{
  ForEachChild([&](CRenderDataArray* child) { child->SetElementsVisible(visible, id, flags, layer); });
}

void CRenderDataArray::SetTransformValues(float x, float y, float scaleX, float scaleY, float pivotX, float pivotY,
                                          float angle)
{
  // The record lists the angle before the pivot, hence the changed order. These values go down as
  // given, without the layout object's share.
  m_transform = {x, y, scaleX, scaleY, angle, pivotX, pivotY};
  TransformChildren(m_transform);
}

void CRenderDataArray::SetTransform(const SRenderTransform& transform)
{
  m_transform = transform;
  TransformChildren(m_pObject ? Compose(transform, *m_pObject, m_pObject->GetPivotOffset()) : transform);
}

void CRenderDataArray::SetPosition(const Vector2& position)
{
  SetPositionOf(m_transform, position);
  SRenderTransform passed = m_transform;
  // Only the position takes in the object's share; scale, angle and pivot go down as stored.
  // Position x 100 with stored scaleX 2 and object x 8 passes on 116, while m_transform keeps 100,
  // so repeated calls don't accumulate.
  if (m_pObject)
    SetPositionOf(passed, Plus(position, Times(ScaleOf(m_transform), m_pObject->GetPosition())));
  TransformChildren(passed);
}

void CRenderDataArray::SetAngle(float angle)
{
  m_transform.angle = angle;
  SRenderTransform passed = m_transform;
  if (m_pObject)
    passed.angle = angle + m_pObject->GetAngle();
  TransformChildren(passed);
}

void CRenderDataArray::SetPivot(const Vector2& pivot)
{
  SetPivotOf(m_transform, pivot);
  SRenderTransform passed = m_transform;
  if (m_pObject)
    SetPivotOf(passed, Plus(pivot, Times(ScaleOf(m_transform), m_pObject->GetPivotPoint())));
  TransformChildren(passed);
}

void CRenderDataArray::SetScale(const Vector2& scale)
{
  SetScaleOf(m_transform, scale);
  SRenderTransform passed = m_transform;
  if (m_pObject)
    SetScaleOf(passed, Times(scale, m_pObject->GetScale()));
  TransformChildren(passed);
}

void CRenderDataArray::SetLayoutAngle(float angle)
{
  if (!m_pObject)
    return;
  // Changes the layout object, not m_transform; the children get the new angle when a later call
  // composes with the object again.
  m_pObject->m_pAngle->SetValue(angle);
  m_pObject->MarkDirty();
}

void CRenderDataArray::SetLayoutPivot(const Vector2& pivot)
{
  if (!m_pObject)
    return;
  // Both old values are read before the pivot changes. The offset moves by the same amount as the
  // pivot, keeping their difference: pivot 10 to 14 turns offset 3 into 7.
  const Vector2 oldPivot = m_pObject->GetPivotOffset(), oldOffset = m_pObject->GetOffset();
  m_pObject->SetPivotOffset(pivot);
  m_pObject->SetOffset({oldOffset.x + pivot.x - oldPivot.x, oldOffset.y + pivot.y - oldPivot.y});
}

void CRenderDataArray::SetLayoutOffset(const Vector2& offset)
{
  if (m_pObject)
    m_pObject->SetOffset(offset);
}

void CRenderDataArray::SetLayoutScale(const Vector2& scale)
{
  if (m_pObject)
    m_pObject->SetScaleProperty(scale);
}

void CRenderDataArray::UpdateFromLayout()
{
  // With no object of its own the node has nothing to compose, so each child refreshes itself.
  if (!m_pObject) {
    ForEachChild([](CRenderDataArray* child) { child->UpdateFromLayout(); });
    return;
  }
  // Must come first, so that Compose reads the object's refreshed values.
  m_pObject->UpdateTransform();
  TransformChildren(Compose(m_transform, *m_pObject, m_pObject->GetPivotPoint()));
}

void CRenderDataArray::RefreshFrames()
{
  ForEachChild([](CRenderDataArray* child) { child->RefreshFrames(); });
}

void CRenderDataArray::RefreshTextures()
{
  ForEachChild([](CRenderDataArray* child) { child->RefreshTextures(); });
}

void CRenderDataArray::PrepareVertices()
{
  ForEachChild([](CRenderDataArray* child) { child->PrepareVertices(); });
}

bool CRenderDataArray::HitTest(int what)
{
  bool hit = false;
  // The child is called before the || on purpose: with hit on the left, children after the first
  // hit would no longer be tested.
  ForEachChild([&](CRenderDataArray* child) { hit = child->HitTest(what) || hit; });
  return hit;
}

SRenderTransform CRenderDataArray::GetTransform() const
{
  if (!m_pObject)
    return m_transform;
  SRenderTransform result = Compose(m_transform, *m_pObject, {});
  // The pivot returned is the stored one, without the object's.
  SetPivotOf(result, PivotOf(m_transform));
  return result;
}

void CRenderDataArray::Clear()
{
  ForEachChild([](CRenderDataArray* child) { delete child; });
  // Drops the pointers just deleted, so the destructor does not delete them again.
  m_children.Clear();
  m_transform = SRenderTransform{};
}

bool CRenderDataArray::IsSlot(int index) const
{
  // Capacity 4 allows indexes 0 to 3.
  if (index >= 0 && index < m_iCapacity)
    return true;
  Platform::System::LogTagged("RenderDataArray", "element slot %d refused: the array has %d", index, m_iCapacity);
  return false;
}

void CRenderDataArray::TransformChildren(const SRenderTransform& transform)
{
  ForEachChild([&](CRenderDataArray* child) { child->SetTransform(transform); });
}

// The listed arrays stay apart from m_children: the destructor never deletes them, and calls not
// overridden here, such as Update or SetTransform, do not reach them. A null list makes the
// overrides do nothing.
CRenderListData::CRenderListData(Ulmara::CList<CRenderDataArray*>* list) : m_pList(list) { m_iCapacity = 1; }

CRenderListData::~CRenderListData() = default;

void CRenderListData::Render()
{
  // m_bVisible is not consulted here, unlike in the base.
  ForEachListed([](CRenderDataArray* array) { array->Render(); });
}

void CRenderListData::MoveBy(const Vector2& delta)
{
  ForEachListed([&](CRenderDataArray* array) { array->MoveBy(delta); });
}

void CRenderListData::ApplyParentTransform(const Vector2& offset, const Vector2& scale, const Vector2& pivot,
                                           float angle)
{
  ForEachListed([&](CRenderDataArray* array) { array->ApplyParentTransform(offset, scale, pivot, angle); });
}

void CRenderListData::PlaceAt(const Vector2& position, const Vector2& scale, const Vector2& pivot, float angle)
{
  ForEachListed([&](CRenderDataArray* array) { array->PlaceAt(position, scale, pivot, angle); });
}

void CRenderListData::SetElementsVisible(bool visible, int id, int flags, int layer)
{
  ForEachListed([&](CRenderDataArray* array) { array->SetElementsVisible(visible, id, flags, layer); });
}

// Only kind 3 uses first, and it ignores count. The caller owns the result and must expect null,
// for example for kind 5.
CRenderDataArray* CreateRenderDataArray(int kind, int count, IObject* first, int id, int flags, int layer,
                                        const SRenderTransform& parent)
{
  CRenderDataArray* array = nullptr;
  switch (kind) {
  case 0:
    array = new CDummyDataArray(count);
    break;
  case 1:
    array = new CSpriteDataArray(count);
    break;
  case 2:
    array = new CAnimeSpriteDataArray(count);
    break;
  case 3:
    array = new CRenderDataArray();
    array->m_pObject = first;
    break;
  case 4:
    array = new CTextDataArray(count);
    break;
  case 6:
    array = new CEffectDataArray(count);
    break;
  case 9:
    array = new CSpineDataArray(count);
    break;
  default:
    return nullptr;
  }
  array->m_iId = id;
  array->m_iFlags = flags;
  array->m_iLayer = layer;
  // Assigned directly, so nothing is composed with the object yet.
  array->m_transform = parent;
  return array;
}

} // namespace Ovenfly
