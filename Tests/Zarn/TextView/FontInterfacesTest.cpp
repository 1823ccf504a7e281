/*
 * Pins down the defaults of the font interfaces, the cap height fallback, the rectangular text
 * container and the font registry. A bare font class that overrides nothing is queried for its two
 * features, so the calls made through them reach the base implementations.
 */
#include "Tests/Common/FatalCatcher.h"

#include "ZarN/TextView/IFont.h"
#include "ZarN/TextView/TextContainer.h"
#include "ZarN/TextView/TextServices.h"

#include <gtest/gtest.h>

namespace {

using namespace Zarn::Font;

// A font with both features and no overrides: every default shows.
class BareFont : public IFont, public IBasicFont, public ISpriteFont {
public:
  BareFont() { Zarn::RegisterClass<BareFont, IBasicFont, ISpriteFont>(this); }
};

TEST(FontInterfaces, DefaultsAnswerNothingAndSetSizeIsFatal)
{
  BareFont font;
  IBasicFont* basic = font.Query<IBasicFont>();
  ISpriteFont* sprite = font.Query<ISpriteFont>();
  ASSERT_EQ(basic, static_cast<IBasicFont*>(&font));
  ASSERT_EQ(sprite, static_cast<ISpriteFont*>(&font));
  SR_EXPECT_FATAL(basic->SetSize(12), "Not implemented");
  EXPECT_EQ(basic->GetGlyphIndex('A'), -1);
  EXPECT_FALSE(basic->SupportsOutline());
  GlyphBitmap bitmap;
  // Values set beforehand show that the defaults leave their output arguments untouched.
  bitmap.width = 3;
  EXPECT_FALSE(basic->RenderGlyph(0, bitmap));
  EXPECT_FALSE(basic->RenderGlyphOutline(0, bitmap, 2));
  EXPECT_EQ(bitmap.width, 3);
  FontMetrics metrics;
  metrics.ascent = 7;
  basic->GetMetrics(metrics);
  sprite->GetMetrics(metrics, 12);
  EXPECT_EQ(metrics.ascent, 7);
  EXPECT_EQ(basic->GetKerning(1, 2), std::make_pair(0, 0));
  EXPECT_EQ(sprite->GetGlyphIndex('A'), -1);
  GlyphSprite glyph;
  EXPECT_FALSE(sprite->GetGlyphSprite(0, 12, glyph));
}

TEST(FontInterfaces, CapsWithoutAnXTakeTheSmallerOfSizeAndAscent)
{
  // A negative ascent is not taken as the smaller value: with size 10 and ascent -3 the result is
  // 10.
  const struct { unsigned size; int ascent, capTop; } cases[] = {{20, 15, 15}, {10, 15, 10}, {10, -3, 10}};
  for (const auto& c : cases) {
    FontMetrics metrics;
    metrics.ascent = c.ascent;
    metrics.capBottom = 5;
    SetCapsWithoutX(metrics, c.size);
    EXPECT_EQ(metrics.capTop, c.capTop);
    EXPECT_EQ(metrics.capBottom, 0);
  }
}

TEST(FontInterfaces, RectContainerSpansIgnoreTheLine)
{
  Zarn::Text::RectContainer box;
  EXPECT_EQ(box.GetLineSpan(5, 10), std::make_pair(0, 0));
  box.width = 120;
  box.height = 40;
  EXPECT_EQ(box.GetVerticalSpan(), std::make_pair(0, 40));
  // The range reaches far outside the 40-high box, yet the span is still the full width.
  EXPECT_EQ(box.GetLineSpan(-50, 300), std::make_pair(0, 120));
}

TEST(FontInterfaces, RegistryGivesIdsInOrderAndKeepsTheFirstFont)
{
  Zarn::Text::TextServices* services = Zarn::Text::CreateTextServices();
  BareFont regular, bold, other;
  Zarn::Text::FontRegistry* fonts = services->GetFonts();
  EXPECT_EQ(fonts->Add("A-Regular", &regular), 0);
  EXPECT_EQ(fonts->Add("A-Bold", &bold), 1);
  // A name already in use is refused with -1 and takes no id, so the size stays at 2.
  EXPECT_EQ(fonts->Add("A-Regular", &other), -1);
  EXPECT_EQ((*fonts)[0], &regular);
  EXPECT_EQ(fonts->Find("A-Bold"), 1);
  EXPECT_EQ(fonts->Size(), 2);
  Zarn::Text::ReleaseTextServices(); // does not own the fonts
}

} // namespace
