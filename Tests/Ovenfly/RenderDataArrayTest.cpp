/*
 * Builds small trees of render arrays over layout objects and checks how transforms, filters,
 * visibility and deletion travel from a parent array to its children and elements. Make creates an
 * object, sets its properties and updates it, and the fixture keeps it alive while arrays refer to
 * it by raw pointer. CProbeArray takes a child's place and records what reaches it. The expected
 * coordinates are worked out by hand, so a change in the order of composition shows up as a wrong
 * number.
 */
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <vector>

#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Src/Dialogs/Kit/ovDummyDataArray.h"
#include "Src/Dialogs/Kit/ovRenderDataArray.h"

namespace {

using namespace Ovenfly;
using Ulmara::Layout::CDummyObject;
using Ulmara::Layout::CSceneObject;

constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;

// Counts its deletions and what reaches it.
struct CProbeArray : CRenderDataArray {
  explicit CProbeArray(int* deleted = nullptr) : deleted(deleted) {}
  ~CProbeArray() override
  {
    if (deleted)
      ++*deleted;
  }
  void Render() override { ++renders; }
  void MoveBy(const Vector2& delta) override { moved = delta; }
  void SetElementsVisible(bool visible, int, int, int) override { shown = visible; }

  int* deleted;
  int renders = 0;
  Vector2 moved;
  bool shown = true;
};

class RenderDataArrays : public ::testing::Test {
protected:
  // Update runs last, after the properties are set, because the tests read computed values such as
  // GetPosition right away. The returned pointer belongs to the objects vector and must not be
  // deleted by the test.
  template <class T>
  T* Make(Vector2 offset, Vector2 scale = {1.0f, 1.0f}, float angle = 0.0f, Vector2 size = {1.0f, 1.0f})
  {
    objects.push_back(std::make_unique<T>(nullptr));
    T* object = static_cast<T*>(objects.back().get());
    object->m_pSizeProperty->SetValue(size);
    object->SetOffset(offset);
    object->SetScaleProperty(scale);
    object->m_pAngle->SetValue(angle);
    object->Update();
    return object;
  }

  std::vector<std::unique_ptr<Ulmara::Layout::IObject>> objects;
};

void ExpectCorners(const SDummyElement& element, std::vector<Vector2> expected)
{
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(element.corners[i].x, expected[i].x, 1e-5f) << "corner " << i;
    EXPECT_NEAR(element.corners[i].y, expected[i].y, 1e-5f) << "corner " << i;
  }
}

TEST_F(RenderDataArrays, TheFactoryMakesOneArrayPerKind)
{
  CDummyObject* object = Make<CDummyObject>({});
  const SRenderTransform parent{0.5f, 0.25f, 2.0f, 3.0f, 0.1f, 0.2f, 0.3f};
  // Kind 3 is the exception: it keeps the object and gets capacity 0, while the others take the
  // requested capacity of 3 and leave the object null.
  for (int kind : {0, 1, 2, 3, 4, 6, 9}) {
    std::unique_ptr<CRenderDataArray> array(CreateRenderDataArray(kind, 3, object, 4, 8, 7, parent));
    ASSERT_NE(array, nullptr) << kind;
    EXPECT_EQ(array->m_iObjectKind, kind);
    EXPECT_EQ(array->m_iCapacity, kind == 3 ? 0 : 3);
    EXPECT_EQ(array->m_iCount, 0);
    EXPECT_EQ(array->m_pObject, kind == 3 ? object : nullptr);
    EXPECT_EQ(array->m_iId, 4);
    EXPECT_EQ(array->m_iFlags, 8);
    EXPECT_EQ(array->m_iLayer, 7);
    EXPECT_EQ(array->m_transform.x, 0.5f);
    EXPECT_EQ(array->m_transform.pivotY, 0.3f);
    EXPECT_EQ(array->m_children.count, 0);
  }
  for (int kind : {5, 7, 8, 15, 16, -1})
    EXPECT_EQ(CreateRenderDataArray(kind, 3, object, 0, 0, -1, parent), nullptr) << kind;
}

// A scene inside a scene around a leaf: scales multiply, positions add after
// the parent's scale, angles add.
TEST_F(RenderDataArrays, TransformsComposeDownTheTree)
{
  CSceneObject* outer = Make<CSceneObject>({1.0f, 0.0f}, {2.0f, 2.0f});
  CSceneObject* inner = Make<CSceneObject>({0.0f, 0.5f}, {1.0f, 1.0f}, kQuarterTurn);
  CDummyObject* anchor = Make<CDummyObject>({0.25f, 0.0f}, {1.0f, 1.0f}, 0.0f, {0.2f, 0.1f});
  ASSERT_FLOAT_EQ(anchor->GetSize().x, 0.2f);
  ASSERT_FLOAT_EQ(inner->GetPosition().y, 0.5f);

  CRenderDataArray root(outer, 0, 0, -1, 0, 0, 1, 1, 0, 0, 0);
  auto* middle = new CRenderDataArray(inner, 0, 0, -1, 0, 0, 1, 1, 0, 0, 0);
  auto* leaf = new CDummyDataArray(1);
  root.AddChild(middle);
  middle->AddChild(leaf);
  leaf->AddElement(anchor, 0, 0, -1);

  // Root adds its object's position to the stored one, 0.1 + 1 = 1.1, and passes scale 2 on.
  // Middle then gives the leaf y = 0 + 2 × 0.5 = 1 and adds its quarter turn.
  root.SetTransform({0.1f, 0.0f, 1.0f, 1.0f, 0.0f, 0.05f, 0.0f});
  const SRenderTransform& passed = leaf->m_transform;
  EXPECT_FLOAT_EQ(passed.x, 1.1f);
  EXPECT_FLOAT_EQ(passed.y, 1.0f);
  EXPECT_FLOAT_EQ(passed.scaleX, 2.0f);
  EXPECT_FLOAT_EQ(passed.angle, kQuarterTurn);
  // The pivot reaches the leaf unchanged. The first corner (-0.2, -0.1) lies (-0.25, -0.1) from
  // it, turns to (-0.1, 0.25), and with the pivot added back and the centre (1.6, 1) lands on
  // (1.55, 1.25).
  EXPECT_FLOAT_EQ(passed.pivotX, 0.05f);
  // Half size (0.2, 0.1) turned a quarter about (0.05, 0), moved to
  // (1.1, 1) + 2 x (0.25, 0).
  ExpectCorners(*leaf->GetElement(0), {{1.55f, 1.25f}, {1.55f, 0.85f}, {1.75f, 0.85f}, {1.75f, 1.25f}});

  const SRenderTransform effective = middle->GetTransform();
  EXPECT_FLOAT_EQ(effective.y, 1.0f) << "its stored (1.1, 0) plus 2 x (0, 0.5)";
  EXPECT_FLOAT_EQ(effective.angle, kQuarterTurn);
  EXPECT_FLOAT_EQ(root.GetTransform().x, 1.1f);
  EXPECT_FLOAT_EQ(root.GetTransform().pivotX, 0.05f) << "the pivot stays the array's own";

  // From the layout the pivot moves by the computed pivot instead.
  root.UpdateFromLayout();
  EXPECT_FLOAT_EQ(leaf->m_transform.pivotX, 1.05f);

  // A single setter composes its own field only.
  root.SetScale({3.0f, 3.0f});
  EXPECT_FLOAT_EQ(leaf->m_transform.scaleX, 6.0f);
  EXPECT_FLOAT_EQ(leaf->m_transform.x, 0.1f) << "the position passes as stored";
  EXPECT_FLOAT_EQ(leaf->m_transform.y, 3.0f);
  root.SetPosition({0.0f, 1.0f});
  // x is 0 + 3 × 1 and y is 1 + 3 × 0.5. SetPosition hands down root's stored scale of 3, not the
  // composed 6, so inner's offset of 0.5 grows by 3 only.
  EXPECT_FLOAT_EQ(leaf->m_transform.x, 3.0f);
  EXPECT_FLOAT_EQ(leaf->m_transform.y, 2.5f);
  root.SetAngle(0.5f);
  EXPECT_FLOAT_EQ(leaf->m_transform.angle, 0.5f + kQuarterTurn);
}

TEST_F(RenderDataArrays, TransformValuesTakeThePivotBeforeTheAngle)
{
  CRenderDataArray array;
  // The struct's own order is angle, pivotX, pivotY, while this call ends with pivotX, pivotY,
  // angle. Copying a brace list into the call as it stands would mix the three up.
  array.SetTransformValues(1, 2, 3, 4, 5, 6, 7);
  EXPECT_EQ(array.m_transform.angle, 7.0f);
  EXPECT_EQ(array.m_transform.pivotX, 5.0f);
  EXPECT_EQ(array.m_transform.pivotY, 6.0f);
}

TEST_F(RenderDataArrays, LayoutWritesChangeTheObject)
{
  CDummyObject* object = Make<CDummyObject>({0.3f, 0.2f});
  CRenderDataArray array(object, 0, 0, -1, 0, 0, 1, 1, 0, 0, 0);
  const Vector2 before = object->GetPosition();
  array.SetLayoutPivot({0.1f, -0.2f});
  object->Update();
  EXPECT_NEAR(object->GetPosition().x, before.x, 1e-6f) << "the object stays where it was";
  EXPECT_NEAR(object->GetPosition().y, before.y, 1e-6f);
  EXPECT_FLOAT_EQ(object->GetPivotOffset().y, -0.2f);

  object->SetFlags(0);
  array.SetLayoutAngle(0.25f);
  EXPECT_EQ(object->GetAngle(), 0.25f);
  EXPECT_TRUE(object->GetFlags() & 1u);
  array.SetLayoutScale({2.0f, 0.5f});
  EXPECT_EQ(object->GetScale().y, 0.5f);
  array.SetLayoutOffset({-1.0f, 0.0f});
  EXPECT_FLOAT_EQ(object->GetOffset().x, -1.0f);

  // With no object bound both calls must do nothing; there is no value to check, so getting
  // through without a crash is the pass.
  CRenderDataArray unbound;
  unbound.SetLayoutPivot({1.0f, 1.0f});
  unbound.UpdateFromLayout();
}

// A filter value of -2 matches anything. Other ids and flags need a bit in common with the
// element, so id 2 matches 0b0110 and 8 does not, and the layer has to be equal. -2 needs a case
// of its own: as a mask its bit 0 is clear and it would miss flags 0b0001.
struct FilterCase {
  int id, flags, layer;
  bool matches;
};

TEST_F(RenderDataArrays, FiltersMatchBitsAndLayers)
{
  // The element: id 0b0110, flags 0b0001, layer 3.
  const FilterCase cases[] = {
      {-2, -2, -2, true}, {2, -2, -2, true},  {8, -2, -2, false}, {0, -2, -2, false}, {-2, 0, -2, false},
      {-2, 1, 3, true},   {-2, 1, -1, false}, {-2, -2, 3, true},  {6, 1, 3, true},
  };
  for (const FilterCase& c : cases)
    EXPECT_EQ(MatchesFilter(c.id, c.flags, c.layer, 6, 1, 3), c.matches) << c.id << " " << c.flags << " " << c.layer;
}

TEST_F(RenderDataArrays, ElementsHideButArraysStayVisible)
{
  CDummyObject* object = Make<CDummyObject>({});
  CRenderDataArray root;
  auto* leaf = new CDummyDataArray(2);
  root.AddChild(leaf);
  leaf->AddElement(object, 2, 1, 0);
  leaf->AddElement(object, 4, 1, 1);

  root.SetElementsVisible(false, 0, -2, -2);
  EXPECT_TRUE(leaf->GetElement(0)->visible) << "0 matches nothing";
  root.SetElementsVisible(false, 4, -2, -2);
  EXPECT_TRUE(leaf->GetElement(0)->visible);
  EXPECT_FALSE(leaf->GetElement(1)->visible);
  root.SetElementsVisible(false, -2, -2, -2);
  EXPECT_FALSE(leaf->GetElement(0)->visible);
  // Hiding works on the elements; the m_bVisible of the arrays is a separate switch that
  // SetElementsVisible leaves alone.
  EXPECT_TRUE(root.m_bVisible);
  EXPECT_TRUE(leaf->m_bVisible);

  root.SetFlagsAll(8);
  root.SetIdAll(16);
  EXPECT_EQ(leaf->GetElement(1)->flags, 8);
  EXPECT_EQ(leaf->GetElement(0)->id, 16);
}

TEST_F(RenderDataArrays, ClearDeletesChildrenAndKeepsTags)
{
  CDummyObject* object = Make<CDummyObject>({});
  int deleted = 0;
  {
    CRenderDataArray holder(object, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
    holder.m_bOwnsChildren = false;
    CProbeArray kept(&deleted);
    holder.AddChild(&kept);
    // Empties the list without deleting, which has to happen before holder.Clear: kept is on the
    // stack, and Clear deletes the children it finds.
    holder.m_children.Clear();
    holder.AddChild(new CProbeArray(&deleted));
    holder.AddChild(new CProbeArray(&deleted));
    holder.Clear();
    EXPECT_EQ(deleted, 2) << "cleared even when not owned";
    EXPECT_EQ(holder.m_children.count, 0);
    EXPECT_EQ(holder.m_iId, 1);
    EXPECT_EQ(holder.m_iFlags, 2);
    EXPECT_EQ(holder.m_iLayer, 3);
    EXPECT_EQ(holder.m_pObject, object);
    EXPECT_EQ(holder.m_transform.x, 0.0f);
    EXPECT_EQ(holder.m_transform.scaleY, 1.0f);
    EXPECT_EQ(holder.m_transform.angle, 0.0f);
    EXPECT_EQ(holder.m_transform.pivotY, 0.0f);

    // kept was declared after holder and is destroyed first, so holder's destructor must leave
    // this child alone; m_bOwnsChildren being false sees to that.
    holder.AddChild(&kept);
  }
  EXPECT_EQ(deleted, 3) << "a holder that does not own leaves its child alone; the child ends with its scope";
}

TEST_F(RenderDataArrays, SlotsPastTheTableAreRefused)
{
  CDummyObject* object = Make<CDummyObject>({});
  CDummyDataArray leaf(1);
  leaf.AddElement(object, 0, 0, -1);
  // The only slot is taken, so this element, the record and the indexes 1 and -1 are all dropped
  // without changing the count.
  leaf.AddElement(object, 0, 0, -1);
  leaf.AddElementFromRecord(SRenderElement(object, 0, 0, 1, 1));
  leaf.SetElement(1, object, {}, {1, 1}, 0, 0, -1);
  leaf.SetElement(-1, object, {}, {1, 1}, 0, 0, -1);
  EXPECT_EQ(leaf.m_iCount, 1);
  EXPECT_EQ(leaf.GetElement(0)->object, object);

  CDummyDataArray records(2);
  records.AddElementFromRecord(SRenderElement(object, 0.5f, 0.25f, 2.0f, 3.0f, 4, 8, 1));
  EXPECT_EQ(records.m_iCount, 1);
  EXPECT_EQ(records.GetElement(0)->position.y, 0.25f);
  EXPECT_EQ(records.GetElement(0)->scale.x, 2.0f);
  EXPECT_EQ(records.GetElement(0)->flags, 8);
  EXPECT_EQ(records.GetElement(1)->object, nullptr) << "a default element has no object";
}

TEST_F(RenderDataArrays, AListDrawsItsHoldersArrays)
{
  // The list data borrows this list and the probes in it: they live on the stack and are still
  // checked after the list data has gone.
  Ulmara::CList<CRenderDataArray*> rows;
  CProbeArray first, second;
  rows.PushBack(&first);
  rows.PushBack(&second);
  {
    CRenderListData list(&rows);
    EXPECT_EQ(list.m_iCapacity, 1);
    EXPECT_EQ(list.m_iObjectKind, 3);
    list.SetVisible(false);
    list.Render();
    list.MoveBy({1.0f, 2.0f});
    list.SetElementsVisible(false, -2, -2, -2);
    CRenderListData empty(nullptr);
    empty.Render();
  }
  EXPECT_EQ(second.renders, 1) << "its own visible flag is not looked at";
  EXPECT_EQ(first.moved.y, 2.0f);
  EXPECT_FALSE(second.shown);

  // A plain array, unlike the list, does obey its visible flag: first stays at the one render it
  // got from the list.
  CRenderDataArray hidden;
  hidden.m_bOwnsChildren = false;
  hidden.AddChild(&first);
  hidden.SetVisible(false);
  hidden.Render();
  EXPECT_EQ(first.renders, 1);
  EXPECT_FALSE(hidden.HitTest(0));
}

TEST_F(RenderDataArrays, DummiesFollowPlacements)
{
  CDummyObject* object = Make<CDummyObject>({0.5f, 0.0f}, {1.0f, 1.0f}, 0.0f, {0.2f, 0.4f});
  CDummyDataArray leaf(1);
  leaf.SetElement(0, object, {0.1f, 0.0f}, {2.0f, 1.0f}, 0, 0, -1);
  // Neither the parent scale of 9 nor the angle of 1 shows in the corners. The x centre is 1 + 0.1
  // + 2 × 0.5 = 2.1 and the half width 2 × 0.2 / 2 = 0.2, so x runs from 1.9 to 2.3.
  leaf.ApplyParentTransform({1.0f, 1.0f}, {9.0f, 9.0f}, {}, 1.0f);
  // Unrotated, centred at offset + position + scale x computed position.
  ExpectCorners(*leaf.GetElement(0), {{1.9f, 0.8f}, {2.3f, 0.8f}, {2.3f, 1.2f}, {1.9f, 1.2f}});
  leaf.MoveBy({0.0f, -1.0f});
  EXPECT_NEAR(leaf.GetElement(0)->corners[0].y, -0.2f, 1e-6f);
  // The centre is 2 × 0.5 = 1 and the half width 0.2, giving 1.2; the own position of 0.1 only
  // switches the computed position on and is not added.
  leaf.PlaceAt({0.0f, 0.0f}, {1.0f, 1.0f}, {}, 0.0f);
  EXPECT_NEAR(leaf.GetElement(0)->corners[2].x, 1.2f, 1e-6f) << "plus the computed position: own position is set";
  // With a zero position the computed one drops out as well, and the edge is 0 + 0.2.
  leaf.GetElement(0)->position = {};
  leaf.PlaceAt({0.0f, 0.0f}, {1.0f, 1.0f}, {}, 0.0f);
  EXPECT_NEAR(leaf.GetElement(0)->corners[2].x, 0.2f, 1e-6f);
}

} // namespace
