#pragma once
#include <vector>

#include "Framework/Core/ulValueTypes.h"

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

// The appliances' drop highlight: layout objects enlarged by one factor,
// once each, while an item they accept hovers over them, their scale from
// before remembered.
class CDropHighlighter {
public:
  struct SEntry {
    Ulmara::Layout::IObject* object;
    Ulmara::Vector2 unscaled;
    bool enlarged;
  };

  explicit CDropHighlighter(float factor) : m_fFactor(factor) {}
  // The game's one highlighter, made by its first user.
  static CDropHighlighter& Instance();

  // The object's entry, made when missing from its "Scale" (or the scale of
  // its Spine animation).
  SEntry& Register(Ulmara::Layout::IObject* object);
  // Enlarges a registered object unless it already is; true when it grew.
  bool Enlarge(Ulmara::Layout::IObject* object);
  // Writes a registered object's remembered scale back, so that Enlarge
  // grows it again; false for an object never registered.
  bool Restore(Ulmara::Layout::IObject* object);
  // Drops the object's entry; owners call it before the object goes away.
  void Forget(const Ulmara::Layout::IObject* object);
  // The object's entry with its remembered scale; null when not registered.
  const SEntry* Find(const Ulmara::Layout::IObject* object) const;
  float GetFactor() const { return m_fFactor; }

private:
  float m_fFactor;
  std::vector<SEntry> m_entries;
};

} // namespace Ovenfly
