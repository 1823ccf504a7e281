#pragma once
#include <string>
#include <vector>

#include "ZarN/TextView/AttributedText.h"
#include "ZarN/TextView/ErrorFactory.h"

// Small attributes for the text tests: each has a label that Render shows.
namespace TextTest {

using Zarn::Text::AttributedText;
using Zarn::Text::AttributeRef;

class Labelled : public Zarn::Text::Attribute {
public:
  std::string label;
};

// A style attribute, like a colour.
class Style : public Labelled, public Zarn::Text::StyleSettingsAttribute {
public:
  explicit Style(std::string text);
  void Apply(Zarn::Text::StyleSettings&, void*) const override {}
};

// Upper-cases ASCII and U+00DF (to U+1E9E, one byte longer).
class Upper : public Labelled, public Zarn::Text::TransformAttribute {
public:
  Upper();
  bool IsDeferred() const override { return false; }
  bool ApplyTransform(AttributedText& text, void*) const override;
};

// Wraps its text in brackets.
class Bracket : public Labelled, public Zarn::Text::TransformAttribute {
public:
  Bracket();
  bool IsDeferred() const override { return false; }
  bool ApplyTransform(AttributedText& text, void*) const override;
};

// Always fails.
class Failing : public Labelled, public Zarn::Text::TransformAttribute {
public:
  Failing();
  bool IsDeferred() const override { return false; }
};

// Stands for the replacement text of its name; needs the caller's source.
class Use : public Labelled, public Zarn::Text::TransformAttribute {
public:
  explicit Use(std::string name);
  bool IsDeferred() const override { return true; }
  bool HasContent() const override { return false; }
  bool ApplyTransform(AttributedText& text, void*, Zarn::Text::IReplacement& replacements) const override;
  std::string name;
};

// An error attribute that puts "ERROR: " and its message before the text;
// with failing set its own transform fails.
class Error : public Labelled, public Zarn::Text::TransformAttribute {
public:
  explicit Error(std::string message);
  bool IsDeferred() const override { return false; }
  bool ApplyTransform(AttributedText& text, void*) const override;
  static bool failing;
};

// Error factories over the attributes above.
Zarn::Text::ErrorFactory TransformErrors();  // Error
Zarn::Text::ErrorFactory StyleErrors();      // Style labelled "E:" and the message

// The text with "<label>" at each opening and "</>" at each closing.
std::string Marked(const AttributedText& text);

// Every transform applied, in order.
extern std::vector<std::string> g_transformLog;

} // namespace TextTest
