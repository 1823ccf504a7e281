#pragma once
#include <cstring>
#include <map>

#include "ZarN/TextView/AttributedText.h"

namespace Zarn::Text {

// Builds an attribute from a tag's value (zero-terminated, at most 255
// bytes); a bad value gives an error attribute made through errors.
using AttributeFactory = AttributeRef (*)(const char* value, const ErrorFactory& errors);

class IAttributedTextParser : public Interface {};

// The parsing feature, reached through Query.
class IBaseAttributeTextParser : public Feature {
public:
  virtual AttributedText Parse(const char* text, const ErrorFactory& errors) const = 0;
};

// The brace mark-up: {name:value} opens a span, {:} closes the innermost,
// {name:value:} is an empty span and {{} a literal brace. Never fails: a
// problem becomes an error attribute where it occurred.
class AttributedTextParser : public IAttributedTextParser, public IBaseAttributeTextParser {
public:
  static constexpr int kNameSize = 32;
  static constexpr int kValueSize = 256;

  AttributedTextParser();

  // The first factory registered for a name stays; names are cut to 31
  // bytes and compared exactly.
  void RegisterFactory(const char* name, AttributeFactory factory);
  void RegisterDefaultTags();
  // 0 for none (the default).
  void SetEscapeCharacter(char escape) { m_escape = escape; }

  AttributedText Parse(const char* text, const ErrorFactory& errors) const override;

private:
  struct Name {
    char bytes[kNameSize] = {};
    bool operator<(const Name& other) const { return std::strcmp(bytes, other.bytes) < 0; }
  };
  struct Tag;
  class Output;

  Tag ReadTag(const char* start) const;
  const char* FindSpecial(const char* from) const;
  size_t Unescape(const char* begin, const char* end, char* out, size_t capacity) const;
  AttributeRef MakeAttribute(const Tag& tag, const ErrorFactory& errors, bool* mustClose) const;

  std::map<Name, AttributeFactory> m_factories;
  char m_escape = 0;
};

} // namespace Zarn::Text
