#pragma once
#include <string>

#include "ZarN/TextView/Attribute.h"

namespace Ulmara {

// The error attribute of the whole text system: its span shows a red
// "ERROR: " and the message in front of the span's own text.
class ErrorAttribute : public Zarn::Text::Attribute, public Zarn::Text::TransformAttribute {
public:
  explicit ErrorAttribute(std::string message);
  // The creator the asset module installs in the text services' error
  // factory.
  static Zarn::Text::AttributeRef Create(const char* message);

  bool IsDeferred() const override { return false; }
  bool ApplyTransform(Zarn::Text::AttributedText& text, void* context) const override;

  const std::string& GetMessage() const { return m_message; }

private:
  std::string m_message;
};

} // namespace Ulmara
