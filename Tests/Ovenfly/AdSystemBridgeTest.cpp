// The ad-system listeners and their callback objects, and the shop listener's
// value type.
#include <gtest/gtest.h>

#include "Src/Managers/ovAdSystemBridge.h"
#include "Src/Managers/ovShopValue.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Ovenfly::ShopValue;

// Hears everything the three reachable listeners can hear.
class HeardAdSystem : public adsystem::ICommunicator, public adsystem::IOffers, public adsystem::IPoints {
public:
  void Notify1() override { heard.push_back("notify1"); }
  void Notify2() override { heard.push_back("notify2"); }
  void Notify3() override { heard.push_back("notify3"); }
  // The brackets make an empty text visible as []. The text must not be null here, since appending
  // a null pointer to a string is undefined; the forwarding object turns null into an empty text
  // beforehand.
  void OfferReceived(int id, int reserved, int minutes, const char* json) override
  {
    heard.push_back("offer " + std::to_string(id) + " " + std::to_string(reserved) + " " + std::to_string(minutes) +
                    " [" + json + "]");
  }
  void OfferValues(int first, int second) override
  {
    heard.push_back("values " + std::to_string(first) + " " + std::to_string(second));
  }
  void OffersReset() override { heard.push_back("reset"); }
  // The true answer is what tells a delivered award from one refused after the listener is gone.
  bool PointsReceived(const char* name, int amount, int currency) override
  {
    heard.push_back("points [" + std::string(name) + "] " + std::to_string(amount) + " " + std::to_string(currency));
    return true;
  }
  // Refers to a log owned by the test, so the entries can still be read once the listener is
  // destroyed.
  std::vector<std::string>& heard;
  explicit HeardAdSystem(std::vector<std::string>& log) : heard(log) {}
};

// What the companion holds: the callback objects, kept past their listener.
struct CompanionHeld {
  // Shared ownership keeps these objects alive after the listener's end, so calling them stays
  // valid and only the forwarding stops.
  std::shared_ptr<adsystem::impl::ICommunicator> communicator;
  std::shared_ptr<adsystem::impl::IOffers> offers;
  std::shared_ptr<adsystem::impl::IPoints> points;

  // Every call once; the answer of the points call.
  bool CallEverything() const
  {
    communicator->Notify1();
    communicator->Notify2();
    communicator->Notify3();
    // The accented letter is one UTF-16 unit here and reaches the listener as the two UTF-8 bytes
    // C3 A9.
    offers->OfferReceived(4, 1, 90, u"{\"shop\":\"\u00e9\"}");
    offers->OfferReceived(5, 0, 30, nullptr);
    offers->OfferValues(7, 8);
    offers->OffersReset();
    return points->PointsReceived(nullptr, 25, 1);
  }
};

// The same eight calls are made twice, with the listener alive and after its destruction. The
// second round must reach nobody, and its points call must answer false.
TEST(AdSystemBridge, CallbackObjectsForwardUntilTheirListenerIsGone)
{
  std::vector<std::string> heard;
  auto listener = std::make_unique<HeardAdSystem>(heard);
  const CompanionHeld companion{listener->GetCommunicatorNative(), listener->GetOffersNative(),
                                listener->GetPointsNative()};
  EXPECT_TRUE(companion.CallEverything());
  const std::vector<std::string> expected = {
      "notify1", "notify2", "notify3", "offer 4 1 90 [{\"shop\":\"\xC3\xA9\"}]", "offer 5 0 30 []", "values 7 8", "reset",
      "points [] 25 1"};
  EXPECT_EQ(heard, expected) << "a null text arrives as an empty one";

  listener.reset();
  // Empties the log of the first round, so an entry found below could only come from a call made
  // after the listener went.
  heard.clear();
  EXPECT_FALSE(companion.CallEverything()) << "a late award is refused";
  EXPECT_TRUE(heard.empty());
}

// The slots the server manager leaves as they are take every call.
TEST(AdSystemBridge, TheUnheardSlotsAreEmpty)
{
  // Leaves Report6, Interstitial1 to Interstitial5 and Friends1 to Friends6 without an override,
  // and exactly these are called below. If one of them became pure virtual, Bare would be abstract
  // and the test would no longer compile.
  struct Bare : adsystem::IDLC, adsystem::IFriends, adsystem::ITesselbrookInterstitial {
    void Report1() override {}
    void Report2() override {}
    void Report3(int32_t, int32_t, int32_t) override {}
    void Report4(int32_t, int64_t, int32_t, int32_t) override {}
    void Report5(int32_t, int32_t) override {}
    void Report7(int32_t, int32_t) override {}
    void Report8(int32_t) override {}
    void Report9(int32_t, int32_t) override {}
    void Interstitial6() override {}
    void Interstitial7(int32_t) override {}
    void Interstitial8(int32_t, int32_t) override {}
    void Interstitial9() override {}
    void Interstitial10(int32_t) override {}
  };
  Bare bare;
  // Nothing is expected of these calls beyond returning.
  bare.Report6(1);
  bare.Interstitial1();
  bare.Interstitial2(1);
  bare.Interstitial3(1, 2);
  bare.Interstitial4();
  bare.Interstitial5(1);
  bare.Friends1(1);
  bare.Friends2(1, 2);
  bare.Friends3(1);
  bare.Friends4(1, 2);
  bare.Friends5(1);
  bare.Friends6(1, 2);
}

// The code point U+1F355 is a surrogate pair in UTF-16 and becomes the four bytes F0 9F 8D 95. The
// lone D800 has no partner and becomes EF BF BD, the replacement character, while the letters
// around it are kept. A null pointer gives an empty text.
TEST(AdSystemBridge, PlatformTextsConvertWithSurrogatesAndReplacements)
{
  const struct {
    const char16_t* text;
    const char* utf8;
  } cases[] = {
      {nullptr, ""},
      {u"", ""},
      {u"pts", "pts"},
      {u"\u00fc\u20ac", "\xC3\xBC\xE2\x82\xAC"},
      {u"\U0001F355", "\xF0\x9F\x8D\x95"},
      {u"a\xD800z", "a\xEF\xBF\xBDz"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(adsystem::WideToUtf8(c.text), c.utf8) << c.utf8;
}

ShopValue Members(ShopValue::Members members) { return ShopValue::MakeObject(std::move(members)); }

// Numbers keep at most 15 significant digits, so 1234567890.123456789 is written as
// 1234567890.12346, and 1e20 takes the exponent form. Members come out sorted by key: z is given
// first but written last. Quotes inside a key are escaped as they are in a text.
TEST(ShopValues, EachKindIsWrittenAsText)
{
  const struct {
    ShopValue value;
    const char* text;
  } cases[] = {
      {ShopValue(), "null"},
      {ShopValue::MakeBool(true), "true"},
      {ShopValue::MakeBool(false), "false"},
      {ShopValue::MakeText("say \"hi\" \\ \n\x01"), "\"say \\\"hi\\\" \\\\ \n\x01\""},
      {ShopValue::MakeNumber(0.1), "0.1"},
      {ShopValue::MakeNumber(42), "42"},
      {ShopValue::MakeNumber(-2.5), "-2.5"},
      {ShopValue::MakeNumber(1234567890.123456789), "1234567890.12346"},
      {ShopValue::MakeNumber(1e20), "1e+20"},
      {Members({}), "{}"},
      {ShopValue::MakeArray({}), "[]"},
      {Members({{"z", ShopValue::MakeNumber(1)}, {"a\"", ShopValue::MakeArray({ShopValue(), ShopValue::MakeText("x")})}}),
       "{\"a\\\"\":[null,\"x\"],\"z\":1}"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.value.ToText(), c.text);
}

// Each case is parsed and written again, so the expected text is the normalised form, with sorted
// keys and no spaces. Empty, cut-off or trailing input gives null as a whole, never the part that
// could be read.
TEST(ShopValues, TheCompanionsJsonTextIsReadIntoAValue)
{
  // A hundred nested arrays with matching brackets are well formed, so the null result comes from
  // a depth limit and not from a syntax error.
  const std::string tooDeep = std::string(100, '[') + std::string(100, ']');
  const struct {
    std::string json, text;
  } cases[] = {
      {"{\"shop\": \"abc\", \"n\": [1, 2.5, -3, true, false, null], \"o\": {}}",
       "{\"n\":[1,2.5,-3,true,false,null],\"o\":{},\"shop\":\"abc\"}"},
      {"\"say \\\"hi\\\"\"", "\"say \\\"hi\\\"\""},
      {"18446744073709551615", "1.84467440737096e+19"},
      {"", "null"},
      {"{\"shop\": ", "null"},
      {"{\"shop\": \"abc\"} tail", "null"},
      {tooDeep, "null"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ShopValue::Parse(c.json).ToText(), c.text) << c.json;
  EXPECT_EQ(ShopValue::Parse("{\"shop\": \"abc\"}").GetShopMember().GetText(), "abc");
}

// The key is matched with its case, so "Shop" does not count. Asking an array, a number, a text or
// a null value gives a null value instead of failing.
TEST(ShopValues, TheShopMemberIsFoundOnlyInAnObject)
{
  const ShopValue shop = ShopValue::MakeText("c2hvcA==");
  EXPECT_EQ(Members({{"shop", shop}, {"other", ShopValue()}}).GetShopMember().GetText(), "c2hvcA==");
  const ShopValue withoutShop[] = {ShopValue::MakeArray({shop}), ShopValue::MakeNumber(3), Members({{"Shop", shop}}),
                                   shop, ShopValue()};
  for (const ShopValue& value : withoutShop)
    EXPECT_EQ(value.GetShopMember().GetKind(), ShopValue::Null) << value.ToText();
}

// The count tells how many values hold one storage block: 1 for the first object, 2 with its copy,
// and 1 again once the first is gone.
TEST(ShopValues, CopiesShareTheirStorageUntilTheLastGoes)
{
  auto first = std::make_unique<ShopValue>(Members({{"shop", ShopValue::MakeText("abc")}}));
  EXPECT_EQ(first->UseCount(), 1);
  auto second = std::make_unique<ShopValue>(*first);
  ShopValue member = first->GetShopMember();
  EXPECT_EQ(first->UseCount(), 2);
  EXPECT_EQ(member.UseCount(), 2) << "the object holds the member's text too";
  // Equal addresses prove that the copy shares the members and does not merely hold equal ones.
  EXPECT_EQ(&first->GetMembers(), &second->GetMembers());
  first.reset();
  EXPECT_EQ(second->UseCount(), 1);
  second.reset();
  EXPECT_EQ(member.GetText(), "abc") << "the member outlives the object";
  EXPECT_EQ(member.UseCount(), 1);
  // A number has no shared storage to count, hence 0.
  EXPECT_EQ(ShopValue::MakeNumber(1).UseCount(), 0);
  // Overwriting the last holder of the text must leave an ordinary null value behind.
  member = ShopValue();
  EXPECT_EQ(member.GetKind(), ShopValue::Null);
}

} // namespace
