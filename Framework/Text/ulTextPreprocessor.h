#pragma once
#include <map>
#include <string>

namespace Ulmara {

// Turns the bracket tags of dictionary texts into the control bytes of the
// engine bitmap font: "[new-line]" becomes a line feed, "[color=FF8000]" the
// colour byte and three colour bytes. Filled once, then only read, so many
// dictionaries share one.
class TextPreprocessor {
public:
  struct STag {
    std::string name;
    std::string replacement;
    // 0 none, 1 one byte, 2 a 24-bit colour.
    int argumentCount = 0;
  };

  virtual ~TextPreprocessor() = default;

  // The replacement itself goes through the tags registered so far.
  void AddTag(const char* name, const char* replacement, int argumentCount);
  void RegisterDefaultTags();

  // Tag by tag in name order, every "[name]" (or "[name=value]" for a tag
  // with arguments) is replaced by the tag's bytes and its argument bytes.
  // Values are hexadecimal; one without digits counts as 0, one without "]"
  // runs to the end of the text. Argument bytes stop at the first zero byte.
  std::string Process(const char* text) const;

private:
  std::map<std::string, STag> m_tags;
};

} // namespace Ulmara
