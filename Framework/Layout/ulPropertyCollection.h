#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "Framework/Core/ulFunction.h"
#include "Framework/Layout/ulProperty.h"

namespace Ulmara {
class CAppContext;
}

namespace Ulmara::Layout {

class PropertyCollection;

// Overrides of some properties of one object, active while a condition holds:
// applying links each target to its override, reverting restores the link the
// target had before.
class PropertyReplacement {
public:
  // Condition kinds, numbered as the framework events that change them.
  enum : int { KIND_NONE = 0, KIND_LANGUAGE = 4, KIND_ORIENTATION = 5 };

  struct SEntry {
    IProperty* target = nullptr;      // not owned
    IProperty* replacement = nullptr; // owned
    bool applied = false;
    IProperty* savedLink = nullptr;
  };

  explicit PropertyReplacement(CAppContext* owner);
  ~PropertyReplacement();
  PropertyReplacement(const PropertyReplacement&) = delete;
  PropertyReplacement& operator=(const PropertyReplacement&) = delete;

  // Each sets kind and condition.
  void SetLanguageCondition(const char* tag);
  void SetOrientationCondition(int portrait);
  // Takes the replacement property.
  void AddEntry(IProperty* target, IProperty* replacement);

  void Apply();
  // An entry whose target was relinked by someone else meanwhile stays applied.
  void Revert();
  bool HasCondition() const { return m_pCondition != nullptr; }
  bool IsConditionTrue() { return m_pCondition && m_pCondition->Invoke(); }
  bool IsLanguageActive();
  // A square screen is landscape; a flag other than 0 and 1 is never active.
  bool IsOrientationActive();
  // Targets are the same-named properties of the other collection.
  PropertyReplacement* Clone(const PropertyCollection& target) const;

  CAppContext* GetOwner() const { return m_pOwner; }
  int GetKind() const { return m_iKind; }
  const std::string& GetLanguageTag() const { return m_sLanguageTag; }
  int GetPortrait() const { return m_iPortrait; }
  const std::vector<SEntry>& GetEntries() const { return m_entries; }

private:
  void SetCondition(int kind, bool (PropertyReplacement::*condition)());

  CAppContext* m_pOwner; // not owned
  int m_iKind = KIND_NONE;
  FunctionBase<bool>* m_pCondition = nullptr; // owned
  std::vector<SEntry> m_entries;
  std::string m_sLanguageTag;
  int m_iPortrait = 0;
};

// The properties of one object in insertion order, and its overrides. Owns both.
class PropertyCollection {
public:
  PropertyCollection() = default;
  virtual ~PropertyCollection();
  PropertyCollection(const PropertyCollection&) = delete;
  PropertyCollection& operator=(const PropertyCollection&) = delete;

  // Null is ignored.
  void AddProperty(IProperty* property);
  // First match in insertion order, ASCII case-insensitive; null for a null name.
  IProperty* FindProperty(const char* name) const;
  template <class P>
  P* Find(const char* name) const
  {
    return dynamic_cast<P*>(FindProperty(name));
  }

  // Same-named properties take the other's own values and keep their class and
  // link; the rest arrive as clones without link.
  void CopyProperties(const PropertyCollection& other);
  void CopyReplacements(const PropertyCollection& other);
  void AddReplacement(PropertyReplacement* replacement) { m_replacements.push_back(replacement); }
  void ClearReplacements();

  // Applies those whose condition holds; reverts nothing.
  virtual void ApplyReplacements();
  virtual uint64_t GetMemorySize() const;
  // Re-evaluates the replacements of one condition kind.
  virtual void UpdateReplacements(int kind);

  const std::list<IProperty*>& GetProperties() const { return m_properties; }
  const std::vector<PropertyReplacement*>& GetReplacements() const { return m_replacements; }

private:
  std::list<IProperty*> m_properties;           // owned
  std::vector<PropertyReplacement*> m_replacements; // owned
};

} // namespace Ulmara::Layout
