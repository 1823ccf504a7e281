#pragma once
#include <string>
#include <vector>

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

class CGlowHelper;

// Text objects of a reward card that show the same text and fade in
// together: the group's name is also the name of its fade group in the
// glow helper.
class CRewardTextGroup {
public:
  // Makes the fade group; the helper must outlive the group.
  CRewardTextGroup(const char* name, CGlowHelper& glow);

  // The text starts hidden and transparent, and fades to its own colour.
  void Add(Ulmara::Layout::IObject* text);
  // A phrase text takes it as its phrase id, a plain text as its text.
  void SetText(const char* text);
  // Every text becomes transparent again and the group fades in.
  void Show();
  // Every text hidden; the group no longer counts as shown.
  void Hide();
  // The first text, measured in its font at its size, is wider than the
  // limit object.
  bool IsTooWide(const Ulmara::Layout::IObject* limit) const;

  const std::string& GetName() const { return m_name; }
  bool IsShown() const { return m_bShown; }
  const std::vector<Ulmara::Layout::IObject*>& GetTexts() const { return m_texts; }

private:
  std::string m_name;
  CGlowHelper& m_glow;
  std::vector<Ulmara::Layout::IObject*> m_texts; // the layout's
  bool m_bShown = false;
};

} // namespace Ovenfly
