/*
 * Parses small pieces of markup and checks what the resulting attributes do to font settings and
 * text. Style tags look up the current font's name in the AttributeContext, swap the style part of
 * the name and select the font with the new name; problems go to the reporter and leave the font
 * as it was. Error attributes put a red message in front of the text they cover. The fixture
 * builds the global text services that all of this relies on and releases them after each test.
 */
#include "Tests/Common/RecordingReporter.h"

#include "Framework/Text/ulAttributeContext.h"
#include "Framework/Text/ulErrorAttribute.h"
#include "Framework/Text/ulStyleAttributes.h"
#include "ZarN/TextView/AttributedTextParser.h"
#include "ZarN/TextView/ColorAttributes.h"
#include "ZarN/TextView/ErrorFactory.h"
#include "ZarN/TextView/LayoutSettings.h"
#include "ZarN/TextView/StyleSettings.h"
#include "ZarN/TextView/TextServices.h"

#include <gtest/gtest.h>

namespace {

using namespace Zarn::Text;

class StyleAttributes : public ::testing::Test {
protected:
  void SetUp() override
  {
    TextServices* services = CreateTextServices();
    services->parser = new AttributedTextParser();
    services->errors = new ErrorFactory();
    // Unknown tags are turned into attributes by this function, which is what makes parser errors
    // visible in the text. RegisterStyleTags takes no argument and works on the global services,
    // so they have to exist by then.
    services->errors->Install(Ulmara::ErrorAttribute::Create);
    Ulmara::RegisterStyleTags();
    // The fonts have names but no font data, as only names and ids matter here. Each one goes into
    // both the font list, which gives the id, and the context, which leads from the id back to the
    // name.
    for (const char* name : {"Menu-Regular", "Menu-Bold", "Menu-Italic", "Menu-ItalicBold", "RegularBold-Italic",
                             "Plain"})
      context.Add(services->GetFonts()->Add(name, nullptr), name);
  }
  void TearDown() override { ReleaseTextServices(); }

  static int32_t Id(const char* name) { return g_pTextServices->GetFonts()->Find(name); }
  // The font after the tag was applied over the named font.
  std::string Switch(const char* markup, const char* from, void* withContext)
  {
    // Applies the attribute of the first marker to settings that start with the given font. The
    // result is the font's name in the context, or "?" if its id is not known there.
    const AttributedText parsed = g_pTextServices->parser->Parse(markup, *g_pTextServices->errors);
    EXPECT_FALSE(parsed.markers.empty());
    LayoutSettings settings;
    settings.font = Id(from);
    parsed.markers.at(0).attribute->Query<LayoutSettingsAttribute>()->ApplyChecked(settings, withContext, reporter);
    const auto name = context.fonts.find(settings.font);
    return name == context.fonts.end() ? "?" : name->second;
  }

  Ulmara::AttributeContext context;
  RecordingReporter reporter;
};

TEST_F(StyleAttributes, SwitchToTheSiblingStyle)
{
  // The name is cut where its style word begins and the new style is appended: "Menu-ItalicBold"
  // becomes "Menu-" and then "Menu-Bold". The fixed tags ignore the text after the colon, while
  // "style" takes its style from there.
  const struct {
    const char* markup;
    const char* from;
    const char* to;
  } cases[] = {
      {"{bold:}", "Menu-Regular", "Menu-Bold"},
      {"{regular:}", "Menu-Bold", "Menu-Regular"},
      {"{italic:ignored}", "Menu-Bold", "Menu-Italic"},
      {"{italic-bold:}", "Menu-Regular", "Menu-ItalicBold"},
      {"{bold:}", "Menu-ItalicBold", "Menu-Bold"}, // cut at "Italic"
      {"{style:Italic}", "Menu-Regular", "Menu-Italic"},
      {"{style:ItalicBold}", "Menu-Italic", "Menu-ItalicBold"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Switch(c.markup, c.from, &context), c.to) << c.markup << " from " << c.from;
  EXPECT_TRUE(reporter.reports.empty());
}

TEST_F(StyleAttributes, EachProblemIsReportedAndKeepsTheFont)
{
  // The style is used with its case unchanged, so "italic" looks for 'Menu-italic'.
  // "RegularBold-Italic" is cut at its very first style word, which leaves nothing in front of
  // 'Bold'. "Plain" contains no style word at all.
  const struct {
    const char* markup;
    const char* from;
    bool withContext;
    const char* report;
  } cases[] = {
      {"{style:italic}", "Menu-Regular", true, "No font with name 'Menu-italic'"},
      {"{bold:}", "RegularBold-Italic", true, "No font with name 'Bold'"},
      {"{bold:}", "Plain", true, "Font '' is not a style font"},
      {"{bold:}", "Menu-Regular", false, "No context set"},
  };
  for (const auto& c : cases) {
    reporter.reports.clear();
    EXPECT_EQ(Switch(c.markup, c.from, c.withContext ? &context : nullptr), c.from) << c.markup;
    EXPECT_EQ(reporter.reports, std::vector<std::string>{c.report}) << c.markup << " from " << c.from;
  }

  reporter.reports.clear();
  // This comes last because it changes the shared context. Switch would give "?" for a font the
  // context lacks, so ApplyFontStyle is called directly and the ids are compared.
  context.Remove(Id("Menu-Regular")); // a font resource without styles
  LayoutSettings settings;
  settings.font = Id("Menu-Regular");
  Ulmara::ApplyFontStyle(settings, &context, reporter, "Bold");
  EXPECT_EQ(settings.font, Id("Menu-Regular"));
  EXPECT_EQ(reporter.reports, std::vector<std::string>{"Current font index not found in the font map"});
}

TEST_F(StyleAttributes, ErrorShowsItsMessageInRedBeforeTheText)
{
  const AttributeRef error = Ulmara::ErrorAttribute::Create("x");
  const TransformAttribute* transform = error->Query<TransformAttribute>();
  ASSERT_NE(transform, nullptr);
  EXPECT_FALSE(transform->IsDeferred());
  EXPECT_TRUE(transform->HasContent());

  const AttributeRef inner(new ColorAttribute(0));
  // The message "ERROR: x" is 8 characters long. The red colour starts at 0 and an empty attribute
  // ends it at 8, while the existing markers move from 1 and 2 to 9 and 10.
  AttributedText text("abc", {{inner, 1}, {AttributeRef(), 2}});
  ASSERT_TRUE(transform->ApplyTransform(text, nullptr));
  EXPECT_EQ(text.text, "ERROR: xabc");
  ASSERT_EQ(text.markers.size(), 4u);
  EXPECT_EQ(text.markers[0].position, 0);
  EXPECT_EQ(text.markers[1].position, 8);
  EXPECT_TRUE(text.markers[1].attribute.IsNull());
  EXPECT_EQ(text.markers[2].attribute, inner);
  EXPECT_EQ(text.markers[2].position, 9);
  EXPECT_EQ(text.markers[3].position, 10);
  StyleSettings style;
  text.markers[0].attribute->Query<StyleSettingsAttribute>()->Apply(style, nullptr);
  EXPECT_EQ(style.fillTop, Rgba(255, 0, 0, 255));

  // Empty text still shows the message, with just the two markers of the red span.
  AttributedText empty;
  ASSERT_TRUE(transform->ApplyTransform(empty, nullptr));
  EXPECT_EQ(empty.text, "ERROR: x");
  EXPECT_EQ(empty.markers.size(), 2u);
}

TEST_F(StyleAttributes, ParserErrorsShowThroughTheTransformPass)
{
  const ErrorFactory& errors = *g_pTextServices->errors;
  // The message takes 36 characters after the "a", so the red span runs from 1 to 37 and the "x"
  // behind it keeps its normal colour. The closing "{:}" leaves no marker of its own.
  const AttributedText parsed = g_pTextServices->parser->Parse("a{nosuch:1}x{:}", errors);
  const AttributedText out = parsed.ApplyTransforms(false, nullptr, nullptr, errors);
  EXPECT_EQ(out.text, "aERROR: No factory found for 'nosuch'x");
  ASSERT_EQ(out.markers.size(), 2u); // the red span
  EXPECT_EQ(out.markers[0].position, 1);
  EXPECT_EQ(out.markers[1].position, 37);
}

} // namespace
