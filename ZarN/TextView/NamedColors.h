#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace Zarn::Text {

// The colour names of the mark-up: the CSS named colours, lower case with a
// hyphen between words, all opaque. Colours hold red in the lowest byte,
// then green, blue and alpha.
class NamedColors {
public:
  static constexpr int kCount = 148;

  // Adds every entry; one already present keeps its colour.
  void Fill();
  // Exact, case-sensitive look-up; false leaves color untouched.
  bool Find(const std::string& name, uint32_t* color) const;
  size_t Size() const { return m_colors.size(); }

private:
  std::map<std::string, uint32_t> m_colors;
};

} // namespace Zarn::Text
