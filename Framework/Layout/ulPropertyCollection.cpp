/*
 * Holds an object's named properties and switches groups of them to override values while a
 * language or screen orientation condition holds. A replacement copies no values: Apply points
 * each target's link at its override and Revert puts the saved link back, so the target's own
 * value survives underneath. The collection drives both, through ApplyReplacements for all kinds
 * or UpdateReplacements for one. Replacements keep raw pointers to their targets, so they must be
 * destroyed before the properties.
 */
#include "Framework/Layout/ulPropertyCollection.h"

#include "Framework/Core/Application/ulAppContext.h"
#include "Framework/Text/ulLanguageTags.h"
#include "ZarN/ZLanguage.h"
#include "ZarN/ZRenderDevice.h"

#include <strings.h>

namespace Ulmara::Layout {

PropertyReplacement::PropertyReplacement(CAppContext* owner) : m_pOwner(owner)
{
  const char* tag = Ulmara::GetLanguageTag(Zarn::g_CurrentLanguage);
  m_sLanguageTag = tag ? tag : "";
}

PropertyReplacement::~PropertyReplacement()
{
  // Targets still linked here are put back first, or they would keep pointing at overrides deleted
  // just below.
  Revert();
  for (SEntry& entry : m_entries)
    delete entry.replacement;
  delete m_pCondition;
}

void PropertyReplacement::SetCondition(int kind, bool (PropertyReplacement::*condition)())
{
  m_iKind = kind;
  delete m_pCondition;
  m_pCondition = condition ? new FunctionMember<PropertyReplacement, bool>(this, condition) : nullptr;
}

void PropertyReplacement::SetLanguageCondition(const char* tag)
{
  m_sLanguageTag = tag ? tag : "";
  SetCondition(KIND_LANGUAGE, &PropertyReplacement::IsLanguageActive);
}

void PropertyReplacement::SetOrientationCondition(int portrait)
{
  m_iPortrait = portrait;
  SetCondition(KIND_ORIENTATION, &PropertyReplacement::IsOrientationActive);
}

void PropertyReplacement::AddEntry(IProperty* target, IProperty* replacement)
{
  m_entries.push_back({target, replacement, false, nullptr});
}

void PropertyReplacement::Apply()
{
  for (SEntry& entry : m_entries) {
    // Skipping applied entries keeps a second Apply from saving the override itself as the link to
    // restore.
    if (entry.applied || !entry.target)
      continue;
    entry.savedLink = entry.target->GetLink();
    entry.target->SetLink(entry.replacement);
    entry.applied = true;
  }
}

void PropertyReplacement::Revert()
{
  for (SEntry& entry : m_entries) {
    if (!entry.applied || entry.target->GetLink() != entry.replacement)
      continue;
    entry.target->SetLink(entry.savedLink);
    entry.applied = false;
  }
}

bool PropertyReplacement::IsLanguageActive()
{
  return m_pOwner && m_pOwner->m_sLanguageCode == m_sLanguageTag;
}

bool PropertyReplacement::IsOrientationActive()
{
  // A back buffer of 1280 by 720 gives false here, so flag 0 is active and flag 1 is not.
  const bool portrait = Zarn::g_Device.backBufferWidth < Zarn::g_Device.backBufferHeight;
  return (m_iPortrait == 1 && portrait) || (m_iPortrait == 0 && !portrait);
}

PropertyReplacement* PropertyReplacement::Clone(const PropertyCollection& target) const
{
  auto* copy = new PropertyReplacement(m_pOwner);
  copy->m_iKind = m_iKind;
  // Going through the setters binds the condition to the copy; the pointer held here would invoke
  // this object.
  if (m_iKind == KIND_LANGUAGE)
    copy->SetLanguageCondition(m_sLanguageTag.c_str());
  else if (m_iKind == KIND_ORIENTATION)
    copy->SetOrientationCondition(m_iPortrait);
  // A name the other collection lacks gives a null target, which Apply passes over.
  for (const SEntry& entry : m_entries)
    copy->AddEntry(target.FindProperty(entry.replacement->GetName().c_str()), entry.replacement->Clone());
  return copy;
}

PropertyCollection::~PropertyCollection()
{
  // The replacements go first, because their destructors still relink properties of this
  // collection.
  ClearReplacements();
  for (IProperty* property : m_properties)
    delete property;
}

void PropertyCollection::AddProperty(IProperty* property)
{
  if (property)
    m_properties.push_back(property);
}

IProperty* PropertyCollection::FindProperty(const char* name) const
{
  if (!name)
    return nullptr;
  for (IProperty* property : m_properties)
    if (strcasecmp(property->GetName().c_str(), name) == 0)
      return property;
  return nullptr;
}

void PropertyCollection::CopyProperties(const PropertyCollection& other)
{
  for (const IProperty* property : other.m_properties) {
    // Two properties of one name in the other collection meet in a single one here, and the later
    // value wins if the classes fit.
    if (IProperty* existing = FindProperty(property->GetName().c_str()))
      existing->CopyValue(property);
    else
      m_properties.push_back(property->Clone());
  }
}

void PropertyCollection::CopyReplacements(const PropertyCollection& other)
{
  ClearReplacements();
  for (const PropertyReplacement* replacement : other.m_replacements)
    m_replacements.push_back(replacement->Clone(*this));
}

void PropertyCollection::ClearReplacements()
{
  for (PropertyReplacement* replacement : m_replacements)
    delete replacement;
  m_replacements.clear();
}

void PropertyCollection::ApplyReplacements()
{
  for (PropertyReplacement* replacement : m_replacements)
    if (replacement->IsConditionTrue())
      replacement->Apply();
}

uint64_t PropertyCollection::GetMemorySize() const
{
  return 16 + 4 * uint64_t(m_properties.size()) + 52 * uint64_t(m_replacements.size());
}

void PropertyCollection::UpdateReplacements(int kind)
{
  for (PropertyReplacement* replacement : m_replacements) {
    if (replacement->GetKind() != kind)
      continue;
    // Either call can be repeated: Apply skips entries already applied and Revert those that are
    // not, so an unchanged condition changes no link.
    if (replacement->IsConditionTrue())
      replacement->Apply();
    else
      replacement->Revert();
  }
}

} // namespace Ulmara::Layout
