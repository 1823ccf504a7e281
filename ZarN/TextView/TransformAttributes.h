#pragma once
#include <string>

#include "ZarN/TextView/Attribute.h"

// Attributes that rewrite the text of their span before layout.
namespace Zarn::Text {

class ErrorFactory;

// "use": the span becomes the named replacement text, from the caller's
// source when it knows the name, else from the text services' cache.
class UseAttribute : public Attribute, public TransformAttribute {
public:
  explicit UseAttribute(std::string name);
  static AttributeRef Create(const char* value, const ErrorFactory& errors);

  bool IsDeferred() const override { return true; }
  bool HasContent() const override { return false; }
  bool ApplyTransform(AttributedText& text, void* context, IReplacement& replacements) const override;
  bool ApplyTransform(AttributedText& text, void* context) const override;

private:
  std::string m_name;
};

// "case": changes the letter case of the span; markers stay in place.
class CaseAttribute : public Attribute, public TransformAttribute {
public:
  enum Kind { Upper, Lower, Sentence, Start };

  explicit CaseAttribute(Kind kind);
  // "u", "upper", "uppercase", "l", "lower", "lowercase", "sentence" or
  // "start", exactly.
  static AttributeRef Create(const char* value, const ErrorFactory& errors);

  bool IsDeferred() const override { return false; }
  bool ApplyTransform(AttributedText& text, void* context) const override;

private:
  Kind m_kind;
};

// "i", "img", "image", "sprite": the span becomes U+FFFC followed by an empty
// span of the inserter below, which places the picture at layout.
class SpriteAttribute : public Attribute, public TransformAttribute {
public:
  explicit SpriteAttribute(std::string name);
  static AttributeRef Create(const char* value, const ErrorFactory& errors);

  bool IsDeferred() const override { return false; }
  bool HasContent() const override { return false; }
  bool ApplyTransform(AttributedText& text, void* context) const override;

private:
  std::string m_name;
};

} // namespace Zarn::Text

// Places a sprite of the text services' sprite registry, as wide as the cap
// height of the font in force times its aspect ratio; an unknown name is
// reported and places nothing.
class SpriteInserterAttribute : public Zarn::Text::Attribute, public Zarn::Text::LayoutAttribute {
public:
  explicit SpriteInserterAttribute(std::string name);

  void ApplyChecked(Zarn::Text::LayoutBuilder& builder, void* context,
                    Zarn::Text::LayoutErrorReporter& errors) const override;

  const std::string& GetName() const { return m_name; }

private:
  std::string m_name;
};
