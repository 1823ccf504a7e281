#pragma once
#include <cstdint>
#include <vector>

#include "Framework/Core/ulValueTypes.h"

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

// The appliances' drop highlight: layout objects enlarged by one factor,
// once each, while an item they accept hovers over them, their scale from
// before remembered. Entries are known by the object's serial, not its
// address: the objects belong to layouts that free them on their own, and
// an object made later where one stood is not the one registered.
class CDropHighlighter {
public:
  struct SEntry {
    uint64_t serial;
    const void* owner; // the appliance that registered it
    Ulmara::Vector2 unscaled;
    bool enlarged;
  };

  explicit CDropHighlighter(float factor) : m_fFactor(factor) {}
  // The game's one highlighter, made by its first user.
  static CDropHighlighter& Instance();

  // The object's entry, made for the owner when missing from its "Scale"
  // (or the scale of its Spine animation).
  SEntry& Register(Ulmara::Layout::IObject* object, const void* owner);
  // Enlarges a registered object unless it already is; true when it grew.
  bool Enlarge(Ulmara::Layout::IObject* object);
  // Writes a registered object's remembered scale back, so that Enlarge
  // grows it again; false for an object never registered.
  bool Restore(Ulmara::Layout::IObject* object);
  // Drops the entry of an object that still exists.
  void Forget(const Ulmara::Layout::IObject* object);
  // Drops every entry the owner made without touching their objects, which
  // may be gone already: owners call it as they go.
  void ForgetAllOf(const void* owner);
  // The object's entry with its remembered scale; null when not registered.
  const SEntry* Find(const Ulmara::Layout::IObject* object) const;
  float GetFactor() const { return m_fFactor; }

private:
  float m_fFactor;
  std::vector<SEntry> m_entries;
};

} // namespace Ovenfly
