#pragma once
#include <map>
#include <string>

#include "ZarN/TextView/AttributedText.h"

namespace Zarn::Text {

// A source of named replacement texts.
class IReplacement {
public:
  virtual ~IReplacement() = default;
  // Copies the text of name into out and answers true; false leaves out as
  // it was.
  virtual bool Lookup(const std::string& name, AttributedText& out) = 0;
};

// The replacement texts of the text services; names compare byte by byte.
class ReplacementCache : public IReplacement {
public:
  bool Lookup(const std::string& name, AttributedText& out) override;
  // The first text given for a name stays.
  void Add(const std::string& name, AttributedText text);
  // "new-line", "nbsp" and "zwsp".
  void AddDefaults();

private:
  std::map<std::string, AttributedText> m_texts;
};

} // namespace Zarn::Text
