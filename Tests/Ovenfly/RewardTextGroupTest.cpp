/*
 * Checks a group of text objects that show the same words and fade in as one. The group registers
 * a fade group under its own name with the glow helper; Add hides each text, Show starts the fade,
 * and the helper's Update carries it to the end. The layout comes from the result screen fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Src/Dialogs/Kit/ovRewardTextGroup.h"
#include "Src/Game/ovGlowHelper.h"
#include "Tests/Ovenfly/ResultScreenFixture.h"

namespace {

using namespace ResultScreenTest;

// Carries its words literally, unlike the fixture's Text, which refers to a dictionary phrase.
Tools::SLayoutObject RewardGroupText(const char* name, const char* text)
{
  Tools::SLayoutObject object = ButtonLayouts::Child("Text", 4, name, {});
  object.textSource = Tools::SLayoutTextSource{};
  object.textSource->text = text;
  return object;
}

class RewardTextGroupTest : public ResultScreenFixture {
protected:
  void SetUp() override
  {
    ResultScreenFixture::SetUp();
    Prepare({{"RewardTexts", {RewardGroupText("Short", "Cake"), RewardGroupText("Long", "Cake")}}});
    // TextOf reads from this layout.
    m_shownLayout = "RewardTexts";
  }
  IObject* Text(const char* name) const { return ObjectIn("RewardTexts", name); }
};

TEST_F(RewardTextGroupTest, ItsTextsShareTheirTextAndFadeInTogetherToTheirOwnColour)
{
  CGlowHelper glow;
  CRewardTextGroup group("ItemName", glow);
  ASSERT_NE(glow.FindFadeGroup("ItemName"), nullptr);
  // Not white, so that a fade towards white shows.
  const Ulmara::RGBA own(40, 160, 90, 255);
  // Set before Add, which turns alpha to 0; the fade has to find its way back to this colour.
  Text("Long")->SetColor(own);
  group.Add(Text("Short"));
  group.Add(Text("Long"));
  for (const char* name : {"Short", "Long"}) {
    EXPECT_FALSE(Text(name)->IsVisible()) << name;
    EXPECT_EQ(Text(name)->GetColor().a, 0) << name;
  }
  group.SetText("Cupcakes");
  EXPECT_EQ(TextOf("Short"), "Cupcakes");
  EXPECT_EQ(TextOf("Long"), "Cupcakes");
  EXPECT_FALSE(group.IsShown());

  group.Show();
  EXPECT_TRUE(group.IsShown());
  EXPECT_TRUE(Text("Short")->IsVisible());
  EXPECT_TRUE(glow.FindFadeGroup("ItemName")->active);
  // 60 frames of 0.05 s are 3 seconds, enough for the fade to finish and the group to become
  // inactive.
  for (int frame = 0; frame < 60; ++frame)
    glow.Update(0.05f);
  const Ulmara::RGBA color = Text("Long")->GetColor();
  EXPECT_EQ(color.a, 255);
  EXPECT_EQ(color, own);
  EXPECT_FALSE(glow.FindFadeGroup("ItemName")->active);
}

TEST_F(RewardTextGroupTest, WithoutAFontNothingIsTooWide)
{
  CGlowHelper glow;
  CRewardTextGroup group("UsedIn", glow);
  // Asked before any text was added, and below with a null text: both answers are no.
  EXPECT_FALSE(group.IsTooWide(Text("Short")));
  group.Add(Text("Short"));
  EXPECT_FALSE(group.IsTooWide(nullptr));
}

} // namespace
