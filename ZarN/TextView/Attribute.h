#pragma once
#include "ZarN/TextView/Interface.h"
#include "ZarN/TextView/Ref.h"

// Text attributes and the four roles (features) they play. Attributes are
// immutable once made and shared through AttributeRef; context is whatever
// the owner of the text hands through every pass.
namespace Zarn::Text {

struct LayoutSettings;
struct StyleSettings;
class LayoutBuilder;
class LayoutErrorReporter;
class AttributedText;
class IReplacement;

class Attribute : public Interface {};

using AttributeRef = Ref<Attribute>;

// Changes the layout settings of its span. One that can fail overrides
// ApplyChecked and reports through the reporter; one that cannot overrides
// Apply.
class LayoutSettingsAttribute : public Feature {
public:
  virtual void ApplyChecked(LayoutSettings& settings, void* context, LayoutErrorReporter& /*errors*/) const
  {
    Apply(settings, context);
  }
  virtual void Apply(LayoutSettings& /*settings*/, void* /*context*/) const {}
};

// Changes the render style of its span.
class StyleSettingsAttribute : public Feature {
public:
  virtual void Apply(StyleSettings& settings, void* context) const = 0;
};

// Inserts layout content at its span.
class LayoutAttribute : public Feature {
public:
  virtual void ApplyChecked(LayoutBuilder& builder, void* context, LayoutErrorReporter& /*errors*/) const
  {
    Apply(builder, context);
  }
  virtual void Apply(LayoutBuilder& /*builder*/, void* /*context*/) const {}
};

// Rewrites the text of its span before layout; answers false when it cannot.
class TransformAttribute : public Feature {
public:
  // Deferred transforms need the caller's replacement source and wait for
  // the layout pass.
  virtual bool IsDeferred() const = 0;
  // False for a transform that stands for an object: its tag closes at once.
  virtual bool HasContent() const { return true; }
  virtual bool ApplyTransform(AttributedText& text, void* context, IReplacement& /*replacements*/) const
  {
    return ApplyTransform(text, context);
  }
  virtual bool ApplyTransform(AttributedText& /*text*/, void* /*context*/) const { return false; }
};

} // namespace Zarn::Text
