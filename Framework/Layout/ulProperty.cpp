/*
 * Follows a property's link chain to the one that holds the effective value, and builds the reads,
 * writes and copies of string properties on that walk.
 */
#include "Framework/Layout/ulProperty.h"

namespace Ulmara::Layout {

const IProperty* IProperty::GetLast() const
{
  const IProperty* property = this;
  while (property->m_pLink)
    property = property->m_pLink;
  return property;
}

const char* CStringProperty::GetValue() const
{
  auto* last = dynamic_cast<const CStringProperty*>(GetLast());
  // A chain that ends in another class falls back to this property's own text, while SetValue then
  // stores nothing.
  return (last ? last : this)->m_value.c_str();
}

void CStringProperty::SetValue(const char* text)
{
  if (auto* last = dynamic_cast<CStringProperty*>(GetLast()))
    last->m_value = text;
}

void CStringProperty::CopyValue(const IProperty* other)
{
  if (auto* string = dynamic_cast<const CStringProperty*>(other); string && string != this)
    m_value = string->m_value;
}

IProperty* CStringProperty::Clone() const
{
  auto* copy = new CStringProperty(GetName().c_str(), GetType());
  copy->m_value = m_value;
  return copy;
}

} // namespace Ulmara::Layout
