#pragma once
#include <map>
#include <string>

namespace Ulmara {

// Turns bracketed tags in dictionary texts into the control bytes of the
// engine fonts: "[new-line]" becomes a line feed, "[color=0xFF8000]" the
// colour byte and three colour bytes. Filled once, then only read, so many
// dictionaries share one.
class TextPreprocessor {
public:
  struct STag {
    std::string bytes;
    // 0 none, 1 one byte, 2 a 24-bit colour.
    int argumentCount = 0;
  };

  void RegisterTag(const char* name, std::string bytes, int argumentCount);
  void RegisterDefaultTags();

  // Tag by tag in name order, every "[name]" (or "[name=value]" for a tag
  // with an argument) is replaced by the tag's bytes and its argument bytes.
  // A value that is not a number counts as 0; argument bytes stop at the
  // first zero byte. An unclosed tag is left as it is.
  std::string Process(const char* text) const;

private:
  std::map<std::string, STag> m_tags;
};

} // namespace Ulmara
