#pragma once
#include <string>
#include <vector>

#include "Tests/Common/RecordingReporter.h"
#include "Tests/Zarn/TextView/TextTestAttributes.h"

#include "ZarN/TextView/AttributedTextParser.h"
#include "ZarN/TextView/LayoutSettings.h"
#include "ZarN/TextView/StyleSettings.h"
#include "ZarN/TextView/TextServices.h"

#include <gtest/gtest.h>

// Text services with the engine's tags and an error factory whose errors
// show their message, for the tests of the mark-up attributes.
namespace TextTest {

class MarkupTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    Zarn::Text::TextServices* services = Zarn::Text::CreateTextServices();
    services->parser = new Zarn::Text::AttributedTextParser();
    services->parser->RegisterDefaultTags();
  }
  void TearDown() override { Zarn::Text::ReleaseTextServices(); }

  // The attribute the tag's factory makes of the value.
  AttributeRef Make(const char* tag, const char* value) const;
  // The message of an error attribute; "" for any other attribute.
  static std::string ErrorOf(const AttributeRef& attribute);
  // The layout settings after the attribute was applied to base.
  Zarn::Text::LayoutSettings ApplyLayout(const AttributeRef& attribute, Zarn::Text::LayoutSettings base = {},
                                         void* context = nullptr);
  Zarn::Text::StyleSettings ApplyStyle(const AttributeRef& attribute, Zarn::Text::StyleSettings base = {}) const;

  Zarn::Text::ErrorFactory errors = TransformErrors();
  RecordingReporter reporter;
};

} // namespace TextTest
