/*
 * Builds JSON starting inputs for the offer reader: a full descriptor, a saved offer state, an
 * array where an object would be usual, and a text cut off after its first key.
 */
#include "Tests/Fuzz/Seeds/SeedList.h"

#include <string>

namespace {

Fuzz::Seed OfferSeed(const std::string& text) { return Fuzz::Seed(text.begin(), text.end()); }

} // namespace

SR_FUZZ_SEEDS(offer_descriptor)
{
  // The descriptor mixes types: Priority is the string "3" in one place and the number 1 in
  // another, and two lists contain an element of a different type. In the saved state the end lies
  // 7,200,000 after the start, which is two hours in milliseconds and matches
  // OfferDurationInHours.
  return {
    OfferSeed(R"({"ID":"Shop1","DLC":"pack","ProductID":"p1","LayoutPath":"L","DescriptorsFile":"D",)"
              R"("Price":"1.99","Platform":"WinStore","Priority":"3","Coins":250,"Gems":"5","ShowShopButton":"true",)"
              R"("Conditions":{"MinXpLevel":2,"NoPurchasesDone":true,"LocationLevelsCompleted":[{"Location":"5",)"
              R"("LevelsCompleted":2},7],"AfterOfferExpired":{"ExpiredOfferID":"Old","WaitDurationInHours":"24",)"
              R"("MustLoginDuringWaitInterval":true}},"PopupDialog":{"Name":"P","DLC":"d","DescriptorsFile":"f",)"
              R"("LayoutPath":"l","Priority":1,"ShowOnceEveryDay":true},"InGameTrigger":{"Event":)"
              R"("EnterShopDialogDisplayed","ConditionsMustBeMet":true},"InGameTimer":{"OfferDurationInHours":2},)"
              R"("AppPromotion":{"WebLink":{"winstore":"w","android":"a"},"URLScheme":{"winstore":"s"},)"
              R"("NotInstalled":true},"PlainText":{"a":"x","b":3},"PhraseIDs":{"c":"P_1"},)"
              R"("IntsForPhraseFormatting":{"d":[1,-2,"x"]},"Visibility":{"e":"1","f":false}})"),
    OfferSeed(R"({"Shop1":{"Trigger":{"EventHappened":true,"OfferEndTimestamp":1700007200000},)"
              R"("OfferStartTimestamp":1700000000000,"Shown":true,"DayOfYearWasShown":12.7},)"
              R"("GenericData":{"InAppPurchased":true}})"),
    OfferSeed("[1,2,3]"),
    OfferSeed(R"({"ID":)"),
  };
}
