/*
 * Takes a tag through the real parser and applies the resulting attribute through the feature it
 * answers to. Make's result feeds the other helpers, which work on a copy of the base settings and
 * return it.
 */
#include "Tests/Zarn/TextView/MarkupTestSupport.h"

namespace TextTest {

using namespace Zarn::Text;

AttributeRef MarkupTest::Make(const char* tag, const char* value) const
{
  const std::string text = std::string("{") + tag + ":" + value + "}";
  const AttributedText parsed = g_pTextServices->parser->Parse(text.c_str(), errors);
  EXPECT_FALSE(parsed.markers.empty()) << text;
  return parsed.markers.empty() ? AttributeRef() : parsed.markers[0].attribute;
}

std::string MarkupTest::ErrorOf(const AttributeRef& attribute)
{
  const auto* error = dynamic_cast<const Error*>(attribute.Get());
  // Drops the two characters ahead of the message; substr throws if a label is shorter than that.
  return error ? error->label.substr(2) : std::string();
}

LayoutSettings MarkupTest::ApplyLayout(const AttributeRef& attribute, LayoutSettings base, void* context)
{
  // A null attribute or one without the feature fails the test with its error message, and base
  // comes back unchanged.
  const LayoutSettingsAttribute* feature = attribute ? attribute->Query<LayoutSettingsAttribute>() : nullptr;
  EXPECT_NE(feature, nullptr) << ErrorOf(attribute);
  if (feature)
    feature->ApplyChecked(base, context, reporter);
  return base;
}

StyleSettings MarkupTest::ApplyStyle(const AttributeRef& attribute, StyleSettings base) const
{
  const StyleSettingsAttribute* feature = attribute ? attribute->Query<StyleSettingsAttribute>() : nullptr;
  EXPECT_NE(feature, nullptr) << ErrorOf(attribute);
  if (feature)
    feature->Apply(base, nullptr);
  return base;
}

} // namespace TextTest
