/*
 * Shows a small count on one of two backgrounds, chosen by the number of digits. Build sorts a
 * nested layout's parts into a text array and two sprite arrays, SetCount clamps the number and
 * writes its text, and Render draws the matching background with the text over it. CNewBadgeIcon
 * additionally passes the result on to the layout objects' own visibility.
 */
#include "Src/Dialogs/Kit/ovBadgeIcon.h"

#include <algorithm>
#include <cstring>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Src/Game/ovLayoutProperties.h"

namespace Ovenfly {
namespace {

// Walks the full capacity and skips slots without an object, so partly filled arrays are fine.
template <class TArray, class F>
void ForEachObject(const TArray& array, F f)
{
  for (int i = 0; i < array.m_iCapacity; ++i)
    if (IObject* object = array.GetElement(i)->object)
      f(object);
}

} // namespace

// Build is virtual, but a call from this constructor runs the version of this class even when a
// derived badge is being made.
CBadgeIcon::CBadgeIcon(IObject* container)
{
  if (container)
    Build(container, 0.0f, 0.0f, 1.0f, 1.0f);
}

void CBadgeIcon::Build(IObject* container, float x, float y, float scaleX, float scaleY)
{
  // A container that is no scene object, or has no layout, leaves the badge without parts.
  auto* scene = dynamic_cast<Ulmara::Layout::CSceneObject*>(container);
  const Ulmara::Layout::CLayout2D* layout = scene ? scene->GetLayout() : nullptr;
  for (int i = 0; layout && i < layout->GetObjectCount(); ++i) {
    IObject* object = layout->GetObject(i);
    const char* part = GetPropertyUIBadgeIconPart(object);
    const SRenderElement element(object, x, y, scaleX, scaleY);
    const int kind = object->GetTypeID();
    // Type and part name must both match; a text object marked "1_Digit", for example, is ignored.
    if (kind == Ulmara::Layout::OBJECT_SPRITE2D && std::strcmp(part, "1_Digit") == 0)
      m_oneDigit.AddElementFromRecord(element);
    else if (kind == Ulmara::Layout::OBJECT_SPRITE2D && std::strcmp(part, "2_Digit") == 0)
      m_twoDigits.AddElementFromRecord(element);
    else if (kind == Ulmara::Layout::OBJECT_TEXT && std::strcmp(part, "Text_Count") == 0)
      m_countArray.AddElementFromRecord(element);
  }
}

void CBadgeIcon::Render()
{
  // A count of zero draws nothing, not a "0".
  if (!m_bVisible || m_iCount == 0)
    return;
  if (m_iCount > 9)
    m_twoDigits.Render();
  else
    m_oneDigit.Render();
  m_countArray.Render();
}

void CBadgeIcon::SetPosition(const Vector2& offset)
{
  // Both backgrounds are moved although only one is drawn, so the other is already in place when
  // the count goes from 9 to 10.
  for (CRenderDataArray* array : {static_cast<CRenderDataArray*>(&m_countArray),
                                  static_cast<CRenderDataArray*>(&m_oneDigit),
                                  static_cast<CRenderDataArray*>(&m_twoDigits)})
    array->ApplyParentTransform(offset, {1.0f, 1.0f}, {0.0f, 0.0f}, 0.0f);
}

Vector2 CBadgeIcon::GetBackgroundCenter() const
{
  const SSpriteElement* back = (m_iCount > 9 ? m_twoDigits : m_oneDigit).GetElement(0);
  if (!back || !back->object)
    return {0.0f, 0.0f};
  // Midpoint of two opposite corners: x of 10 and 30 gives 20.
  return {(back->corners[0].x + back->corners[2].x) / 2, (back->corners[0].y + back->corners[2].y) / 2};
}

void CBadgeIcon::SetCount(int count)
{
  // 150 becomes 99 and -3 becomes 0, so the text never has more than two digits.
  m_iCount = std::clamp(count, 0, 99);
  m_countText = std::to_string(m_iCount);
  for (int i = 0; i < m_countArray.m_iCapacity; ++i)
    if (STextElement* element = m_countArray.GetElement(i); element->object)
      STextElement::SetText(*element, m_countText.c_str());
}

CNewBadgeIcon::CNewBadgeIcon(IObject* container) : CBadgeIcon(container), m_pContainer(container) {}

void CNewBadgeIcon::SetCount(int count)
{
  // Must come first, since the tests below read the clamped m_iCount. A count of 12 shows the
  // container, the text and the two-digit parts and hides the one-digit ones; 0 hides them all.
  CBadgeIcon::SetCount(count);
  if (!m_pContainer)
    return;
  const bool shown = m_bVisible && m_iCount >= 1;
  m_pContainer->SetVisible(shown);
  ForEachObject(m_countArray, [&](IObject* object) { object->SetVisible(shown); });
  ForEachObject(m_twoDigits, [&](IObject* object) { object->SetVisible(m_bVisible && m_iCount >= 10); });
  ForEachObject(m_oneDigit, [&](IObject* object) { object->SetVisible(shown && m_iCount <= 9); });
}

void CNewBadgeIcon::SetVisible(bool visible)
{
  CBadgeIcon::SetVisible(visible);
  if (m_pContainer)
    m_pContainer->SetVisible(visible);
}

} // namespace Ovenfly
