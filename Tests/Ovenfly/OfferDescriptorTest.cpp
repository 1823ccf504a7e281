/*
 * Feeds JSON texts to SOfferDescriptor::ParseText and checks what the descriptor's fields hold
 * afterwards. OfferDescriptorOf serves the cases that start from a fresh descriptor; the others
 * set a field or parse an earlier text first, because what was there before decides the result.
 * Scalars survive a text that does not name them, while nested parts are built again on each
 * parse. Text that does not hold an object changes nothing and leaves one line in the log.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "Platform/System/Log.h"
#include "Src/Managers/RVSWrapper/ovOfferDescriptor.h"
#include "Tests/Common/LogLines.h"

namespace {

using Ovenfly::RVSWrapper::SOfferDescriptor;

SOfferDescriptor OfferDescriptorOf(const nlohmann::json& document)
{
  SOfferDescriptor descriptor;
  descriptor.ParseText(document.dump());
  return descriptor;
}

TEST(OfferDescriptor, IntegersReadNumbersAndNumericTextsAndKeepTheEarlierValueOtherwise)
{
  struct Case {
    nlohmann::json coins;
    int32_t expected;
  };
  // Three outcomes are told apart. A usable number, or digits at the start of a text, is taken: "
  // 7 apples" gives 7. A text without leading digits gives -1. A negative number, a fraction, a
  // boolean or null leaves the 40 set beforehand.
  const std::vector<Case> cases = {
      {"250", 250}, {250, 250}, {-5, 40}, {"x12", -1}, {" 7 apples", 7}, {true, 40}, {2.5, 40}, {nullptr, 40},
  };
  for (const Case& c : cases) {
    SOfferDescriptor descriptor;
    descriptor.Coins = 40;
    descriptor.ParseText(nlohmann::json{{"Coins", c.coins}}.dump());
    EXPECT_EQ(descriptor.Coins, c.expected) << c.coins.dump();
  }
  // A pop-up priority without digits makes the pop-up invalid.
  const SOfferDescriptor popup = OfferDescriptorOf(
      {{"PopupDialog", {{"Name", "P"}, {"DLC", "d"}, {"DescriptorsFile", "f"}, {"LayoutPath", "l"}, {"Priority", "x"}}}});
  // The text "x" reads as -1, as "x12" does for Coins. Priority 0 is still valid below, so zero
  // belongs to the accepted range.
  EXPECT_EQ(popup.PopupDialog.Priority, -1);
  EXPECT_FALSE(popup.PopupDialog.valid);
  EXPECT_TRUE(OfferDescriptorOf({{"PopupDialog",
                                  {{"Name", "P"}, {"DLC", "d"}, {"DescriptorsFile", "f"}, {"LayoutPath", "l"}, {"Priority", 0}}}})
                  .PopupDialog.valid);
}

TEST(OfferDescriptor, PartsAreBuiltFromTheirObjects)
{
  const SOfferDescriptor waiting =
      OfferDescriptorOf({{"Conditions", {{"AfterOfferExpired", {{"ExpiredOfferID", "Old"}, {"WaitDurationInHours", 720}}}}}});
  EXPECT_TRUE(waiting.Conditions.AfterOfferExpired.present);
  // 720 hours times 3600000 ms is 2592000000, which is more than a signed 32-bit integer holds.
  EXPECT_EQ(waiting.Conditions.AfterOfferExpired.waitMs, 2592000000);
  // The wait needs the offer it follows: without ExpiredOfferID the part is absent even though the
  // hours are given.
  EXPECT_FALSE(OfferDescriptorOf({{"Conditions", {{"AfterOfferExpired", {{"WaitDurationInHours", 720}}}}}})
                   .Conditions.AfterOfferExpired.present);

  // An empty object is enough to make the timer present, with a duration of 0.
  const SOfferDescriptor timer = OfferDescriptorOf({{"InGameTimer", nlohmann::json::object()}});
  EXPECT_TRUE(timer.InGameTimer.present);
  EXPECT_EQ(timer.InGameTimer.durationMs, 0);
  EXPECT_FALSE(OfferDescriptorOf({{"InGameTrigger", {{"Event", "Other"}}}}).InGameTrigger.enabled);
  EXPECT_TRUE(OfferDescriptorOf({{"InGameTrigger", {{"Event", "EnterShopDialogDisplayed"}}}}).InGameTrigger.enabled);

  EXPECT_FALSE(OfferDescriptorOf({{"AppPromotion", {{"WebLink", {{"android", "a"}}}}}}).AppPromotion.present);
  const SOfferDescriptor promotion = OfferDescriptorOf({{"AppPromotion", {{"WebLink", {{"winstore", "w"}}}}}});
  EXPECT_TRUE(promotion.AppPromotion.present);
  EXPECT_EQ(promotion.AppPromotion.webLink, "w");
  EXPECT_EQ(promotion.AppPromotion.urlScheme, "");

  const SOfferDescriptor visibility = OfferDescriptorOf({{"Visibility", {{"a", "true"}, {"b", 1}, {"c", false}}}});
  // The text "true" and the boolean false are read, while the number 1 leaves "b" out of the map
  // altogether.
  EXPECT_EQ(visibility.Visibility, (std::map<std::string, bool>{{"a", true}, {"c", false}}));
}

TEST(OfferDescriptor, ALaterDescriptorKeepsScalarsButRebuildsParts)
{
  SOfferDescriptor descriptor;
  descriptor.ParseText(R"({"ID":"A","Price":"1.99","Conditions":{"MinXpLevel":5,"NoPurchasesDone":true},)"
                       R"("PlainText":{"t":"x"}})");
  ASSERT_EQ(descriptor.Conditions.MinXpLevel, 5);
  descriptor.ParseText(R"({"ID":"A"})");
  EXPECT_EQ(descriptor.Price, "1.99");
  // The second text has no Conditions, so MinXpLevel goes from 5 back to its default of 1 while
  // Price stays.
  EXPECT_EQ(descriptor.Conditions.MinXpLevel, 1);
  EXPECT_FALSE(descriptor.Conditions.NoPurchasesDone);
  EXPECT_TRUE(descriptor.PlainText.empty());
}

TEST(OfferDescriptor, TextThatIsNoObjectReadsAsAnEmptyDescriptorWithAWarning)
{
  LogLines().clear();
  Platform::System::SetLogSink([](const char* line) { LogLines().push_back(line); });
  for (const char* text : {"{\"ID\":", "[1,2]", "\"ID\""}) {
    SOfferDescriptor descriptor;
    descriptor.ID = "Kept";
    descriptor.ParseText(text);
    EXPECT_EQ(descriptor.ID, "Kept") << text;
    EXPECT_FALSE(descriptor.InGameTimer.present) << text;
  }
  Platform::System::SetLogSink(nullptr);
  // One line for each of the three texts: the first is cut off, the other two are valid JSON but
  // an array and a string.
  EXPECT_EQ(LogLines().size(), 3u);
}

} // namespace
